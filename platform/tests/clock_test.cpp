// Waits that end early when asked: whole and exact on the platform's clock otherwise, taken
// whole on the manual clock.
#include "plat/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using Sleeps = std::vector<uint32_t>;

TEST(SleepMillisUnless, RunsTheWholeWaitOnThePlatformClockUnlessStopped) {
    const int64_t start = plat::NowMicros();
    EXPECT_TRUE(plat::SleepMillisUnless(30, [] { return false; }));
    EXPECT_GE(plat::NowMicros() - start, 30'000);
}

TEST(SleepMillisUnless, EndsALongWaitOnceStopped) {
    std::atomic<bool> stop{false};
    std::thread asker([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    ::alarm(60);  // a wait that does not end ends the test program instead of the test run
    const bool whole = plat::SleepMillisUnless(600'000, [&stop] { return stop.load(); });
    ::alarm(0);
    asker.join();
    EXPECT_FALSE(whole);
}

TEST(SleepMillisUnless, OnTheManualClockTakesAWaitWholeOrNotAtAll) {
    plat::ManualClock::Enable();
    EXPECT_TRUE(plat::SleepMillisUnless(600'000, [] { return false; }));
    EXPECT_EQ(plat::NowMicros(), 600'000'000);
    EXPECT_FALSE(plat::SleepMillisUnless(100, [] { return true; }));
    EXPECT_EQ(plat::NowMicros(), 600'000'000);
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), Sleeps{600'000});
    plat::ManualClock::Disable();
}

}  // namespace
