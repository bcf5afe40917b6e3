// Homing of one axis toward its limit switch.
#include "gcode_fixture.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/coord_commands.h"
#include "w32/messages.h"

#include <mutex>

namespace qvcnctest {
namespace {

// Axis and direction are written out beside the code instead of being computed from it, so the
// test does not repeat the library's own mapping.
struct HomingCase {
    int32_t code;
    int axis;  // 1..3
    int sign;  // direction of travel
};

class Homing : public GCodeTest, public ::testing::WithParamInterface<HomingCase> {};

// The switch of the homing direction closes 12 mm from the start.
TEST_P(Homing, StopsAtTheSwitchOfItsAxisAndDirection) {
    const HomingCase c = GetParam();
    // QV_LmtsOn acts on the axis selected last, so the selection has to come first.
    ASSERT_EQ(QV_Axis(static_cast<int16_t>(c.axis)), 0);
    ASSERT_EQ(QV_LmtsOn(), 0);
    // Each axis has two bits, the even one for the positive switch and the odd one for the
    // negative. Axis 2 negative gives bit 2 * 1 + 1 = 3, the value 8.
    const uint16_t switchBit = static_cast<uint16_t>(1u << (2 * (c.axis - 1) + (c.sign > 0 ? 0 : 1)));
    // The hook looks at the position on every transaction and changes the card's state under its
    // mutex. It holds references to locals of this test, so it is removed once Retract has
    // returned.
    card_->SetTransactionHook([&](const sim::Transaction&) {
        std::lock_guard<std::mutex> lock(card_->mutex());
        if (c.sign * card_->firmware().coord.point[c.axis - 1] > 12.0) card_->firmware().axes.limitSwitches = switchBit;
    });
    EXPECT_EQ(Retract(c.code), 0);
    card_->SetTransactionHook(nullptr);
    EXPECT_TRUE(CrdStatus() & qv720::kCrdMotionDone) << "the homing move has ended";
    const Point at = ProfilePoint();
    EXPECT_GT(c.sign * at[c.axis - 1], 12.0);
    EXPECT_LT(c.sign * at[c.axis - 1], 14.0) << "stopped at the switch, not at the end of its travel";
    for (int other = 0; other < 3; ++other)
        EXPECT_EQ(other == c.axis - 1 ? 0.0 : at[other], 0.0) << "axis " << other + 1 << " stays";
}

INSTANTIATE_TEST_SUITE_P(Codes, Homing,
                         ::testing::Values(HomingCase{1, 1, +1}, HomingCase{-1, 1, -1}, HomingCase{2, 2, +1},
                                           HomingCase{-2, 2, -1}, HomingCase{3, 3, +1}, HomingCase{-3, 3, -1}));

// Codes outside 1 to 3 in either direction give 7 before anything is sent to the card.
TEST_F(GCodeTest, UnknownHomingCodeMovesNothing) {
    for (int32_t code : {0, 4, -4}) {
        EXPECT_EQ(Retract(code), 7);
        EXPECT_TRUE(Log(*card_).empty()) << code;
    }
}

TEST_F(GCodeTest, HomingEndsWhenStoppedFromOutside) {
    int reads = 0;
    card_->SetTransactionHook([&](const sim::Transaction& t) {
        // The count equals 100 only once, so the stop is sent a single time even if it causes
        // further transactions and runs this hook again.
        if (t.code == qv720::kReadCrdStatus && ++reads == 100) QV_StpMtn();
    });
    EXPECT_EQ(Retract(1), 0);
    card_->SetTransactionHook(nullptr);
    EXPECT_LT(ProfilePoint()[0], 1.0);
}

// The pump lambdas capture nothing, so their count lives here; each test that uses it sets it to 0
// first.
int g_pumped = 0;

TEST_F(GCodeTest, HomingHandsTheCallersWindowsTheirMessagesSoTheirStopEndsIt) {
    g_pumped = 0;
    w32::SetToolkitMessagePump([] {
        if (++g_pumped == 50) QV_StpMtn();
    });
    EXPECT_EQ(Retract(-2), 0);
    w32::SetToolkitMessagePump(nullptr);
    EXPECT_GE(g_pumped, 50);
    EXPECT_GT(ProfilePoint()[1], -1.0) << "stopped soon after the 50th pass, at 10 mm/s";
}

TEST_F(GCodeTest, HomingThatRunsItsWholeTravelFindsNoSwitch) {
    g_pumped = 0;
    // The whole travel passes at the first look at the windows.
    w32::SetToolkitMessagePump([] {
        // At 10 mm/s the travel of 2000 mm takes 200 s, so 210 s carry the axis to its end with no
        // switch closed.
        if (++g_pumped == 1) plat::ManualClock::AdvanceMillis(210000);
    });
    EXPECT_EQ(Retract(-1), QVCNC_NO_SWITCH);
    w32::SetToolkitMessagePump(nullptr);
    EXPECT_NEAR(ProfilePoint()[0], -2000.0, 1e-6);
}

}  // namespace
}  // namespace qvcnctest
