// Single-axis motion on the simulated card (ideal servo), watched period by period on the
// manual clock: profiles, updates, stops, gearing and break points.
#include "axis_fixture.h"

#include <cmath>

namespace {

// StartT is the trapezoid counterpart of the fixture's StartV: it gives a target as well, so the
// move ends by itself. Tests that never call QV_Axis act on axis 1, the axis whose state sits at
// index 0 of the firmware's array.
class AxisMotion : public qvtest::AxisCardTest {
protected:
    // The mode and the three values are sent first and take effect together at the closing
    // QV_Update. An ASSERT that fails here returns from this helper and not from the test that
    // called it.
    void StartT(int32_t target, double velocity, double acceleration) {
        ASSERT_EQ(QV_PrflT(), 0);
        ASSERT_EQ(QV_SetPos(target), 0);
        ASSERT_EQ(QV_SetVel(velocity), 0);
        ASSERT_EQ(QV_SetAcc(acceleration), 0);
        ASSERT_EQ(QV_Update(), 0);
    }
};

TEST_F(AxisMotion, TrapezoidShowsInMotionThenDoneAndEndsOnTheTarget) {
    EXPECT_EQ(Status() & (MtnDone | InMtn), MtnDone);
    StartT(1000, 10.0, 1.0);
    EXPECT_EQ(Status() & (MtnDone | InMtn), InMtn);
    double fastest = 0.0;
    int periods = 0;
    // Velocity is read before the clock moves, so the peak is taken over the states the loop
    // passes through. The bound of 200 turns a move that never finishes into a failed check
    // instead of an endless loop.
    while (!Done() && periods < 200) {
        fastest = std::max(fastest, std::fabs(ProfileVelocity()));
        Periods(1);
        ++periods;
    }
    EXPECT_EQ(Status() & (MtnDone | InMtn), MtnDone);
    EXPECT_EQ(Position(), 1000);
    EXPECT_EQ(fastest, 10.0);
    // 1000 pulses at 10 per period with 10 periods to speed up and 10 to slow down take about
    // 110 periods.
    EXPECT_GE(periods, 105);
    EXPECT_LE(periods, 112);
}

TEST_F(AxisMotion, TrapezoidRunsBackwards) {
    // Velocity and acceleration stay positive; the target's sign gives the direction. Getting up
    // to 7.5 in steps of 0.5 takes 15 periods, so the move needs about 300 / 7.5 + 15 = 55
    // periods, well inside the limit.
    StartT(-300, 7.5, 0.5);
    EXPECT_NE(PeriodsUntilDone(200), -1);
    EXPECT_EQ(Position(), -300);
}

TEST_F(AxisMotion, SCurveRaisesItsAccelerationByTheJerk) {
    ASSERT_EQ(QV_PrflS(), 0);
    ASSERT_EQ(QV_SetMAcc(0.5), 0);
    ASSERT_EQ(QV_SetJerk(0.125), 0);
    ASSERT_EQ(QV_SetVel(10.0), 0);
    ASSERT_EQ(QV_SetPos(2000), 0);
    ASSERT_EQ(QV_Update(), 0);
    Periods(3);
    // The acceleration grows by the jerk before it is added to the velocity: 0.125, 0.25 and 0.375
    // in the first three periods, which sum to 0.75.
    EXPECT_DOUBLE_EQ(ProfileVelocity(), 0.125 + 0.25 + 0.375);
    Periods(1);
    EXPECT_DOUBLE_EQ(ProfileVelocity(), 0.75 + 0.5);  // at the maximum acceleration now
    EXPECT_NE(PeriodsUntilDone(400), -1);
    EXPECT_EQ(Position(), 2000);
}

TEST_F(AxisMotion, VelocityModeRunsUntilStoppedSmoothly) {
    StartV(5.0, 1.0);
    Periods(20);
    // The new velocity applies within the period that raises it: four periods cover 1 + 2 + 3 + 4
    // pulses and the other 16 run at 5, 90 pulses in all.
    EXPECT_EQ(Position(), 1 + 2 + 3 + 4 + 5 * 16);
    Periods(1000);
    EXPECT_EQ(Status() & (MtnDone | InMtn), InMtn);
    const int32_t before = Position();
    ASSERT_EQ(QV_SmthStp(), 0);
    ASSERT_EQ(QV_Update(), 0);
    // Slowing from 5 by 1 a period gives steps of 4, 3, 2, 1 and 0 pulses. The fifth period brings
    // the velocity to zero and shows motion done.
    EXPECT_EQ(PeriodsUntilDone(10), 5);
    EXPECT_EQ(Position(), before + 4 + 3 + 2 + 1);
}

TEST_F(AxisMotion, AbruptStopEndsTheMotionAtOnce) {
    StartV(-5.0, 1.0);
    Periods(10);
    const int32_t before = Position();
    ASSERT_EQ(QV_AbptStp(), 0);
    ASSERT_EQ(QV_Update(), 0);
    // No clock time passes between the update and this check, so the update itself must end the
    // motion.
    EXPECT_TRUE(Done());
    Periods(10);
    EXPECT_EQ(Position(), before);
}

TEST_F(AxisMotion, StopWaitsForTheUpdate) {
    StartV(5.0, 1.0);
    // StartV has already sent its own update, so this stop stays pending while the axis runs on
    // for ten periods.
    ASSERT_EQ(QV_AbptStp(), 0);
    Periods(10);
    EXPECT_FALSE(Done());
    ASSERT_EQ(QV_Update(), 0);
    EXPECT_TRUE(Done());
}

TEST_F(AxisMotion, ParametersWaitForTheUpdate) {
    ASSERT_EQ(QV_SetPos(100), 0);
    ASSERT_EQ(QV_SetVel(10.0), 0);
    ASSERT_EQ(QV_SetAcc(1.0), 0);
    // A move of 100 pulses with these values takes about 20 periods, so 100 periods would show it
    // if the values had been applied early.
    Periods(100);
    EXPECT_TRUE(Done());
    EXPECT_EQ(Position(), 0);
    ASSERT_EQ(QV_Update(), 0);
    EXPECT_NE(PeriodsUntilDone(100), -1);
    EXPECT_EQ(Position(), 100);
}

TEST_F(AxisMotion, AutomaticUpdateAppliesEachValueAtOnce) {
    ASSERT_EQ(QV_AuUpdtOn(), 0);
    ASSERT_EQ(QV_SetVel(10.0), 0);
    ASSERT_EQ(QV_SetAcc(1.0), 0);
    // The target comes last so that velocity and acceleration are already in force when it sets
    // the axis moving.
    ASSERT_EQ(QV_SetPos(100), 0);
    EXPECT_FALSE(Done());
    EXPECT_NE(PeriodsUntilDone(100), -1);
    EXPECT_EQ(Position(), 100);
    ASSERT_EQ(QV_AuUpdtOff(), 0);
    // With automatic update off again the new target is pending, and no update follows to send the
    // axis back to 0.
    ASSERT_EQ(QV_SetPos(0), 0);
    Periods(100);
    EXPECT_EQ(Position(), 100);
}

TEST_F(AxisMotion, MultiUpdateStartsTheAxesOfItsMask) {
    for (int16_t axis : {1, 2, 3}) {
        ASSERT_EQ(QV_Axis(axis), 0);
        ASSERT_EQ(QV_SetPos(50 * axis), 0);
        ASSERT_EQ(QV_SetVel(10.0), 0);
        ASSERT_EQ(QV_SetAcc(1.0), 0);
    }
    // Bit n stands for axis n+1, so 0b0101 starts axes 1 and 3. Axis 2 keeps its target of 100
    // pending and stays at 0.
    ASSERT_EQ(QV_MltiUpdt(0b0101), 0);
    Periods(100);
    const int32_t expected[] = {50, 0, 150};
    for (int16_t axis : {1, 2, 3}) {
        ASSERT_EQ(QV_Axis(axis), 0);
        EXPECT_EQ(Position(), expected[axis - 1]) << "axis " << axis;
    }
}

TEST_F(AxisMotion, GearFollowsItsMasterTimesTheRatio) {
    ASSERT_EQ(QV_Axis(2), 0);
    ASSERT_EQ(QV_PrflG(1), 0);
    ASSERT_EQ(QV_SetRatio(-0.5), 0);
    ASSERT_EQ(QV_Update(), 0);
    // Commands go to the selected axis, so the master has to be selected before StartT and the
    // geared axis again before its position is read.
    ASSERT_EQ(QV_Axis(1), 0);
    StartT(1000, 10.0, 1.0);
    ASSERT_NE(PeriodsUntilDone(200), -1);
    ASSERT_EQ(QV_Axis(2), 0);
    EXPECT_EQ(Position(), -500);
    EXPECT_EQ(Status() & InMtn, InMtn);  // geared until stopped
    ASSERT_EQ(QV_AbptStp(), 0);
    ASSERT_EQ(QV_Update(), 0);
    EXPECT_TRUE(Done());
}

// The coordinate system moves a coordinated axis; an update alone leaves it there, a profile
// mode of its own takes it back.
TEST_F(AxisMotion, CoordinatedAxisIsFreedByAProfileMode) {
    constexpr uint16_t kCoordinated = PrflModeCrd << 11;
    // The test puts axis 1 into the coordinated state directly in the firmware, with no coordinate
    // system set up.
    OnFirmware([&](sim::Firmware& fw) {
        fw.axes.axis[0].coordinated = true;
        fw.axes.axis[0].mode = kCoordinated;
    });
    ASSERT_EQ(QV_SetVel(5.0), 0);
    ASSERT_EQ(QV_SetAcc(5.0), 0);
    ASSERT_EQ(QV_SetPos(100), 0);
    ASSERT_EQ(QV_Update(), 0);
    Periods(50);
    uint16_t mode = 0;
    ASSERT_EQ(QV_GetMode(&mode), 0);
    EXPECT_EQ(mode, kCoordinated);
    EXPECT_EQ(Position(), 0);
    // The target, velocity and acceleration are not sent again: the values given before the mode
    // change carry the axis to 100 once it is free.
    ASSERT_EQ(QV_PrflT(), 0);
    ASSERT_EQ(QV_Update(), 0);
    EXPECT_NE(PeriodsUntilDone(50), -1);
    ASSERT_EQ(QV_GetMode(&mode), 0);
    EXPECT_EQ(mode, PrflModeT << 11);
    EXPECT_EQ(Position(), 100);
}

TEST_F(AxisMotion, EveryAxisRestsWithMotionDoneAfterAReset) {
    StartV(5.0, 1.0);
    Periods(10);
    ASSERT_EQ(QV_Reset(), 0);
    for (int16_t axis = 1; axis <= 4; ++axis) {
        ASSERT_EQ(QV_Axis(axis), 0);
        // The whole status word is compared, so any other bit left over from the interrupted
        // motion fails the test.
        EXPECT_EQ(Status(), MtnDone) << "axis " << axis;
    }
}

// A break point applies the pending values when its condition holds, once.
struct BreakCase {
    const char* name;
    // The command that arms the break, called after the condition's inputs are in place.
    CmdResult (*arm)();
    int32_t breakPosition;
    bool home;
    bool reached;
};

class BreakPoint : public AxisMotion, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakPoint, AppliesThePendingValues) {
    const BreakCase& c = GetParam();
    // With an acceleration equal to the velocity the axis runs at 5 from the first period. At that
    // speed it passes 100 in period 20 and is at 200 after 40, far short of 1000.
    StartV(5.0, 5.0);
    ASSERT_EQ(QV_SetVel(10.0), 0);  // pending
    ASSERT_EQ(QV_SetBrkCn(c.breakPosition), 0);
    // The bool becomes bit 0 of the home word, the input of axis 1.
    SetInputs(0, c.home, 0);
    ASSERT_EQ(c.arm(), 0);
    Periods(40);
    // QV_Update is not called after the pending velocity is set, so a profile velocity of 10 can
    // come from the break alone.
    EXPECT_EQ(bool(Status() & BrkReached), c.reached);
    EXPECT_EQ(ProfileVelocity(), c.reached ? 10.0 : 5.0);
}

// The negative break at 100 holds from the start because the axis is still below it, while the one
// at -100 lies behind an axis moving forwards. The last case meets both the position and the home
// condition with breaks off, and nothing happens.
INSTANTIATE_TEST_SUITE_P(Modes, BreakPoint,
                         ::testing::Values(BreakCase{"Positive", &QV_PosBrk, 100, false, true},
                                           BreakCase{"PositiveNotYet", &QV_PosBrk, 1000, false, false},
                                           BreakCase{"Negative", &QV_NegBrk, 100, false, true},
                                           BreakCase{"NegativeBehind", &QV_NegBrk, -100, false, false},
                                           BreakCase{"External", &QV_ExtBrk, 0, true, true},
                                           BreakCase{"ExternalWithoutHome", &QV_ExtBrk, 0, false, false},
                                           BreakCase{"MotionDoneWhileMoving", &QV_MtnBrk, 0, false, false},
                                           BreakCase{"Off", &QV_BrkOff, 100, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
