/*
 * Serves time from the steady clock or, while a process-wide flag is set, from a counter that
 * sleeps and Advance add to. The flag and the counter are atomics; the list of recorded sleeps has
 * a mutex of its own.
 */
#include "plat/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace plat {
namespace {

// How long a wait that may end early sleeps before it asks again.
constexpr std::chrono::milliseconds kStopPoll{10};

std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualNow{0};
std::mutex g_sleepsMutex;
std::vector<uint32_t> g_sleeps;

}  // namespace

int64_t NowMicros() {
    if (g_manual.load(std::memory_order_relaxed)) return g_manualNow.load(std::memory_order_relaxed);
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMillis(uint32_t ms) {
    if (g_manual.load(std::memory_order_relaxed)) {
        {
            std::lock_guard lock(g_sleepsMutex);
            g_sleeps.push_back(ms);
        }
        // Widened before the multiplication: 5,000,000 ms is 5,000,000,000 microseconds, more than
        // 32 bits hold.
        g_manualNow.fetch_add(int64_t(ms) * 1000, std::memory_order_relaxed);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SleepMillisUnless(uint32_t ms, const std::function<bool()>& stop) {
    if (g_manual.load(std::memory_order_relaxed)) {
        if (stop()) return false;
        SleepMillis(ms);
        return true;
    }
    using namespace std::chrono;
    // The end is fixed once, so late wake-ups and the time spent in stop do not lengthen the wait.
    const steady_clock::time_point end = steady_clock::now() + milliseconds(ms);
    for (steady_clock::time_point now = steady_clock::now(); now < end; now = steady_clock::now()) {
        if (stop()) return false;
        // A wait of 25 ms sleeps about 10, 10 and 5 ms. A stop that comes during the last sleep
        // goes unasked, and the result is true.
        std::this_thread::sleep_for(std::min<steady_clock::duration>(end - now, kStopPoll));
    }
    return true;
}

void ManualClock::Enable() {
    g_manualNow = 0;
    {
        std::lock_guard lock(g_sleepsMutex);
        g_sleeps.clear();
    }
    g_manual = true;
}

void ManualClock::Disable() { g_manual = false; }

bool ManualClock::Enabled() { return g_manual.load(); }

void ManualClock::Advance(int64_t micros) { g_manualNow.fetch_add(micros); }

std::vector<uint32_t> ManualClock::TakeSleeps() {
    std::lock_guard lock(g_sleepsMutex);
    return std::exchange(g_sleeps, {});
}

}  // namespace plat
