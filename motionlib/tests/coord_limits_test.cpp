// The simulated card carrying a table: the single-segment bit of the coordinate status, limit
// switches placed along the axes, coordinated motion that never runs into a closed switch, and
// the automatic stop on a tripped limit.
#include "axis_fixture.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"

#include "plat/sim_setting.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>

namespace {

using namespace qv720;

// Axis 1 follows x and axis 2 follows y, both with factor 1, so the path coordinates in these
// tests are also axis positions in pulses.
class CoordLimits : public qvtest::AxisCardTest {
protected:
    void SetUp() override {
        AxisCardTest::SetUp();
        std::array<double, 5> x{1, 0, 0, 0, 0}, y{0, 1, 0, 0, 0};
        ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
        ASSERT_EQ(QV_MapAxis(2, y.data()), 0);
        ASSERT_EQ(QV_SetSynVel(2), 0);
        ASSERT_EQ(QV_SetSynAcc(0.5), 0);
    }
    uint16_t CrdStatus() {
        uint16_t status = 0;
        // A function that returns a value cannot use ASSERT, so a failed read is recorded here and
        // the caller goes on with the status 0.
        EXPECT_EQ(QV_GetCrdSts(&status), 0);
        return status;
    }
    double X() {
        double point[4];
        EXPECT_EQ(QV_GetPrfPnt(point), 0);
        return point[0];
    }
    void LimitsOnAxis1() {
        // QV_LmtsOn names no axis and works on the current one, so the axis must be chosen first.
        // Axis 1 stays current afterwards.
        ASSERT_EQ(QV_Axis(1), 0);
        ASSERT_EQ(QV_LmtsOn(), 0);
    }
    // Axis 1's positive switch sits at +100 pulses, its negative one at -100.
    void PlaceSwitchesOfAxis1() {
        // The fields are set, negative and positive, in that order, and index 0 is axis 1.
        OnFirmware([](sim::Firmware& fw) { fw.axes.switchPlaces[0] = {true, -100.0, 100.0}; });
    }
};

TEST_F(CoordLimits, SingleSegmentBitClearsWithASegmentAndSetsWhenItEndsOrIsStopped) {
    // The bit is also clear before the first segment, so a clear bit alone does not mean that a
    // segment is running.
    EXPECT_FALSE(CrdStatus() & kCrdSegmentDone) << "no segment yet";
    ASSERT_EQ(QV_LnXY(50, 0), 0);
    EXPECT_FALSE(CrdStatus() & kCrdSegmentDone);
    plat::ManualClock::AdvanceMillis(100);
    EXPECT_TRUE(CrdStatus() & kCrdSegmentDone);
    EXPECT_EQ(X(), 50.0);

    // This segment is a hundred times as long as the first, so after 10 ms it is still under way
    // when the stop comes.
    ASSERT_EQ(QV_LnXY(5000, 0), 0);
    plat::ManualClock::AdvanceMillis(10);
    EXPECT_FALSE(CrdStatus() & kCrdSegmentDone);
    ASSERT_EQ(QV_EStpMtn(), 0);
    EXPECT_TRUE(CrdStatus() & kCrdSegmentDone) << "a stopped segment has ended too";
}

TEST_F(CoordLimits, SwitchesPlacedAlongAnAxisCloseByItsPositionAndSurviveAReset) {
    PlaceSwitchesOfAxis1();
    // The move ends 50 pulses beyond the positive switch at +100. LimitsOnAxis1 is not called
    // here, and the test checks the switch word, not a halt.
    ASSERT_EQ(QV_LnXY(150, 0), 0);
    plat::ManualClock::AdvanceMillis(200);
    uint16_t switches = 0;
    ASSERT_EQ(QV_GetLmtSwt(&switches), 0);
    EXPECT_EQ(switches, 1u) << "axis 1 positive";
    // The reset goes to the card, while the switch places belong to the simulated table and must
    // stay.
    ASSERT_EQ(QV_Reset(), 0);
    OnFirmware([](sim::Firmware& fw) { EXPECT_TRUE(fw.axes.switchPlaces[0].set); });
}

TEST_F(CoordLimits, MotionIntoAClosedSwitchHaltsWithAnAxisErrorButMotionAwayRuns) {
    LimitsOnAxis1();
    PlaceSwitchesOfAxis1();
    ASSERT_EQ(QV_LnXY(1000, 0), 0);
    plat::ManualClock::AdvanceMillis(500);
    const uint16_t status = CrdStatus();
    EXPECT_TRUE(status & kCrdMotionDone);
    EXPECT_TRUE(status & kCrdAxisError);
    const double stopped = X();
    // The switch closes once the axis has reached it, so the halt comes at 100 or slightly beyond.
    // The exact place is kept in stopped for the moves that follow.
    EXPECT_GE(stopped, 100.0);
    EXPECT_LT(stopped, 104.0) << "halted at the switch";

    // The target is measured from the halt, so it lies deeper in the closed switch wherever
    // exactly the axis stopped.
    ASSERT_EQ(QV_LnXY(stopped + 10, 0), 0);
    plat::ManualClock::AdvanceMillis(100);
    EXPECT_EQ(X(), stopped) << "further into the switch: nothing";
    ASSERT_EQ(QV_LnXY(0, 0), 0);
    // Read before the clock moves: loading the segment is enough to clear the error, even though
    // the axis still stands on the switch.
    EXPECT_FALSE(CrdStatus() & kCrdAxisError) << "a new segment forgets the error";
    plat::ManualClock::AdvanceMillis(500);
    EXPECT_EQ(X(), 0.0) << "away from it: the whole way";
}

TEST_F(CoordLimits, ArmedAutomaticStopEndsMotionOnAnyTrippedLimitOfAMappedAxis) {
    LimitsOnAxis1();
    // The switch is closed directly instead of being given a place, so it stays closed wherever
    // the axis goes.
    OnFirmware([](sim::Firmware& fw) { fw.axes.limitSwitches = 1u << 0; });  // axis 1 positive
    // Lets the card run with the closed switch before the automatic stop is armed.
    plat::ManualClock::AdvanceMillis(1);
    ASSERT_EQ(QV_CrdAuStpOn(), 0);
    ASSERT_EQ(QV_LnXY(-50, 0), 0);
    plat::ManualClock::AdvanceMillis(100);
    EXPECT_TRUE(CrdStatus() & kCrdAxisError);
    // Without the automatic stop, motion away from a closed switch runs, as the previous test
    // shows. Armed, it halts within the first pulse.
    EXPECT_GT(X(), -1.0) << "stopped at once, though it ran away from the switch";

    ASSERT_EQ(QV_CrdAuStpOff(), 0);
    // The same move with the switch still closed now reaches its end, so the earlier halt came
    // from the automatic stop.
    ASSERT_EQ(QV_LnXY(-50, 0), 0);
    plat::ManualClock::AdvanceMillis(200);
    EXPECT_EQ(X(), -50.0);
}

// Where the simulated machine's setting places the table's switches: the same on every card.
struct MachineCase {
    const char* name;
    std::string setting;
    // One entry for each axis, with index 0 for axis 1.
    std::array<sim::AxisBank::SwitchPlaces, 4> switches;
};

class MachineSwitches : public qvtest::SimulatedCardTest, public ::testing::WithParamInterface<MachineCase> {
protected:
    std::string Setting() const override { return GetParam().setting; }
};

TEST_P(MachineSwitches, AreWhereTheSettingPlacesThem) {
    // Without a card the loop below would check nothing and the test would pass.
    ASSERT_FALSE(sim::Machine::Instance().Cards().empty());
    for (sim::Card* card : sim::Machine::Instance().Cards()) {
        // The firmware is read under the card's mutex, which is released again before the next
        // card.
        std::lock_guard lock(card->mutex());
        for (size_t axis = 0; axis < 4; ++axis) {
            const sim::AxisBank::SwitchPlaces& placed = card->firmware().axes.switchPlaces[axis];
            const sim::AxisBank::SwitchPlaces& expected = GetParam().switches[axis];
            EXPECT_EQ(placed.set, expected.set) << "axis " << axis + 1;
            // The places carry no meaning when none is set, so they are not compared.
            if (!expected.set) continue;
            EXPECT_EQ(placed.negative, expected.negative) << "axis " << axis + 1;
            EXPECT_EQ(placed.positive, expected.positive) << "axis " << axis + 1;
        }
    }
}

constexpr sim::AxisBank::SwitchPlaces kTable{true, -7000, 7000}, kNone{};

// Elsewhere places switches on axis 2 alone, keeps the fraction of 250.5 and has its limits entry
// ahead of the cards. Malformed holds a reversed range, an axis 5, a bound that is no number, an
// entry without a range and one with trailing text. Each is dropped by itself: the axis stays
// without switches and the card in the same setting still exists.
INSTANTIATE_TEST_SUITE_P(
    Settings, MachineSwitches,
    ::testing::Values(
        MachineCase{"Default", std::string(plat::SimSetting::kDefault), {kTable, kTable, kTable, kNone}},
        MachineCase{"Elsewhere", "limits:2:-100..250.5,pci:0,isa:0x300", {kNone, {true, -100, 250.5}, kNone, kNone}},
        MachineCase{"LeftOut", "isa:0x300,pci:0", {kNone, kNone, kNone, kNone}},
        MachineCase{"Malformed",
                    "pci:0,limits:1:100..-100,limits:5:0..1,limits:2:abc..5,limits:3:-5,limits:4:1..2x",
                    {kNone, kNone, kNone, kNone}}),
    [](const ::testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });

}  // namespace
