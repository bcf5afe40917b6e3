/*
 * Drives the edition through its exported calls, with time moved by hand, and hands the tests the
 * card and its profile positions.
 */
#include "traj_fixture.h"

namespace trajtest {

sim::Card& TrajTest::OpenPci() {
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
    sim::Card& card = Pci();
    card.ClearLogs();
    return card;
}

void TrajTest::Run(int64_t ms) {
    plat::ManualClock::AdvanceMillis(ms);
    uint16_t status;
    QV_GetCrdSts(&status);  // the card catches up when the host talks to it
}

std::array<int32_t, 3> TrajTest::Positions() {
    constexpr int32_t kUntouched = -7;
    // The fourth element is a guard: any value but -7 written there fails the check.
    int32_t buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(QV_GetPrfPnt(buffer), 0);
    EXPECT_EQ(buffer[3], kUntouched) << "the profile point is three positions";
    return {buffer[0], buffer[1], buffer[2]};
}

}  // namespace trajtest
