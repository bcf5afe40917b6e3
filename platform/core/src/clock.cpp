#include "plat/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace plat {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualNow{0};
std::mutex g_sleepsMutex;
std::vector<uint32_t> g_sleeps;

} // namespace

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
        g_manualNow.fetch_add(int64_t(ms) * 1000, std::memory_order_relaxed);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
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

} // namespace plat
