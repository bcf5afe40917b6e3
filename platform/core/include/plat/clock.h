#pragma once
// The platform clock. Programs run on real time; tests switch to a manual clock, so that
// waits of seconds (a hardware reset, a USB time-out, a motion on the simulated card) cost
// nothing and happen exactly when the test says.
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

// Microseconds since an arbitrary start; monotonic.
int64_t NowMicros();

// Blocks the calling thread for ms milliseconds. On the manual clock it returns at once,
// advances the clock by ms and records the duration asked for.
void SleepMillis(uint32_t ms);

// SleepMillis that ends early once `stop` says so, which it asks at least every 10 ms of the
// wait; otherwise it ends when ms have passed on the platform's clock. True when the whole wait
// passed. On the manual clock it asks once, before a wait that it then takes whole, as
// SleepMillis does.
bool SleepMillisUnless(uint32_t ms, const std::function<bool()>& stop);

class ManualClock {
public:
    // Switches the process to the manual clock (starting at 0) and forgets recorded sleeps.
    static void Enable();
    // Back to real time.
    static void Disable();
    static bool Enabled();
    static void Advance(int64_t micros);
    static void AdvanceMillis(int64_t ms) { Advance(ms * 1000); }
    // Durations passed to SleepMillis since Enable or the last TakeSleeps.
    static std::vector<uint32_t> TakeSleeps();
};

}  // namespace plat
