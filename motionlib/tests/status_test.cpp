// The status and mode words of the simulated card's axes: switches, limit switches, capture,
// drive alarms, refused commands, and what resetting and clearing the status leaves.
#include "axis_fixture.h"
#include "transport.h"

#include <functional>
#include <vector>

namespace {

class AxisStatus : public qvtest::AxisCardTest {
protected:
    // Pins the second argument at 5.0, so tests give only the velocity; this form hides the
    // inherited StartV in the fixtures derived from here.
    void StartV(double velocity) { AxisCardTest::StartV(velocity, 5.0); }
};

// ---------------------------------------------------------------------------------------------
struct SwitchCase {
    const char* name;
    CmdResult (*on)();
    CmdResult (*off)();
    uint16_t bit;
};

class Switch : public AxisStatus, public ::testing::WithParamInterface<SwitchCase> {};

// Reading the bit first matters: a bit already set at the start would pass the second check
// without the call doing anything.
TEST_P(Switch, ShowsInTheStatusWord) {
    EXPECT_EQ(Status() & GetParam().bit, 0);
    ASSERT_EQ(GetParam().on(), 0);
    EXPECT_EQ(Status() & GetParam().bit, GetParam().bit);
    ASSERT_EQ(GetParam().off(), 0);
    EXPECT_EQ(Status() & GetParam().bit, 0);
}

INSTANTIATE_TEST_SUITE_P(Bits, Switch,
                         ::testing::Values(SwitchCase{"Drive", &QV_AxisOn, &QV_AxisOff, AxisOn},
                                           SwitchCase{"Loop", &QV_CloseLp, &QV_OpenLp, LoopClosed},
                                           SwitchCase{"Limits", &QV_LmtsOn, &QV_LmtsOff, LmtOn}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
struct ModeCase {
    const char* name;
    // A std::function rather than a plain pointer, because the gear profile needs its argument
    // bound, as in QV_PrflG(2).
    std::function<CmdResult()> select;
    uint16_t mode;
};

class ModeWord : public AxisStatus, public ::testing::WithParamInterface<ModeCase> {};

// A selected profile is only pending: the mode word must still read 0 until QV_Update. Starting
// from 0xFFFF keeps a read that wrote nothing from passing as that 0.
TEST_P(ModeWord, ShowsTheProfileOnceUpdated) {
    uint16_t mode = 0xFFFF;
    ASSERT_EQ(GetParam().select(), 0);
    ASSERT_EQ(QV_GetMode(&mode), 0);
    EXPECT_EQ(mode, 0);
    ASSERT_EQ(QV_Update(), 0);
    ASSERT_EQ(QV_GetMode(&mode), 0);
    // The profile number sits from bit 11 up and the whole word is compared, so a number of 1 must
    // read as exactly 0x0800.
    EXPECT_EQ(mode, GetParam().mode << 11);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ModeWord,
                         ::testing::Values(ModeCase{"T", [] { return QV_PrflT(); }, PrflModeT},
                                           ModeCase{"V", [] { return QV_PrflV(); }, PrflModeV},
                                           ModeCase{"S", [] { return QV_PrflS(); }, PrflModeS},
                                           ModeCase{"G", [] { return QV_PrflG(2); }, PrflModeG}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Switches of axis 1: bit 0 positive, bit 1 negative; bit 2 is axis 2's positive switch.
struct LimitCase {
    const char* name;
    bool limitsOn;
    uint16_t switches;
    // A 1 bit inverts the switch at the same place: with switches 0 and sense 0b01 the positive
    // limit counts as tripped.
    uint16_t sense;
    double velocity;
    bool moves;
    // Expected limit bits. They tell of the switch, not of a stop: an axis backing off a tripped
    // switch moves with its bit set.
    uint16_t bits;
};

class LimitSwitch : public AxisStatus, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitSwitch, StopsTheAxisTowardsItWhenEnabled) {
    const LimitCase& c = GetParam();
    if (c.limitsOn) {
        ASSERT_EQ(QV_LmtsOn(), 0);
    }
    ASSERT_EQ(QV_LmtSns(c.sense), 0);
    SetInputs(c.switches, 0, 0);
    uint16_t switches = 0;
    ASSERT_EQ(QV_GetLmtSwt(&switches), 0);
    // Raw levels are expected here, before the sense is applied: SenseInvertsTheSwitch reads 0
    // although its limit trips.
    EXPECT_EQ(switches, c.switches);
    StartV(c.velocity);
    Periods(10);
    EXPECT_EQ(Position() != 0, c.moves);
    const uint16_t status = Status();
    EXPECT_EQ(status & (PosLmtTriggered | NegLmtTriggered), c.bits);
    EXPECT_EQ(status & (MtnDone | InMtn), c.moves ? InMtn : MtnDone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitSwitch,
    ::testing::Values(LimitCase{"PositiveStopsForward", true, 0b01, 0, 5.0, false, PosLmtTriggered},
                      LimitCase{"PositiveLetsTheAxisBackOff", true, 0b01, 0, -5.0, true, PosLmtTriggered},
                      LimitCase{"NegativeStopsBackward", true, 0b10, 0, -5.0, false, NegLmtTriggered},
                      LimitCase{"DisabledLimitsAreIgnored", false, 0b11, 0, 5.0, true, 0},
                      LimitCase{"SenseInvertsTheSwitch", true, 0, 0b01, 5.0, false, PosLmtTriggered},
                      LimitCase{"OtherAxisSwitch", true, 0b100, 0, 5.0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Inputs of axis 1, each held for one servo period, in order.
struct InputStep {
    bool home, index;
};

struct CaptureCase {
    const char* name;
    CmdResult (*arm)();
    uint16_t homeSense;
    std::vector<InputStep> steps;
    // Also picks the expected position: a latched one only when Captured is among the bits,
    // otherwise 0.
    uint16_t bits;
};

class Capture : public AxisStatus, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(Capture, LatchesTheActualPosition) {
    const CaptureCase& c = GetParam();
    StartV(5.0);
    // Ten periods of motion bring the axis away from 0, the value that stands for no capture.
    Periods(10);
    ASSERT_EQ(QV_HomeSns(c.homeSense), 0);
    ASSERT_EQ(c.arm(), 0);
    for (const InputStep& step : c.steps) {
        SetInputs(0, step.home, step.index);
        Periods(1);
        Status();  // the card looks at its inputs in the periods that end before a command
    }
    const int32_t position = Position();
    EXPECT_EQ(Status() & (Captured | HomeCapt | IndexCapt), c.bits);
    int32_t captured = 1;
    ASSERT_EQ(QV_GetCapt(&captured), 0);
    // Latched at the start of the last period, before the axis moved on by 5.
    EXPECT_EQ(captured, c.bits & Captured ? position - 5 : 0);
}

// HomeThenIndex checks the order: the index in its first step comes before home and must not
// latch. With the axis at P before the steps and moving 5 a period, it ends at P + 15. The third
// step latches P + 10, which is position - 5; a latch in the first step would give P.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Capture,
    ::testing::Values(CaptureCase{"Home", &QV_CaptHome, 0, {{true, false}}, Captured | HomeCapt},
                      CaptureCase{"HomeIgnoresIndex", &QV_CaptHome, 0, {{false, true}}, 0},
                      CaptureCase{"Index", &QV_CaptIndex, 0, {{false, true}}, Captured | IndexCapt},
                      CaptureCase{"HomeSenseInverts", &QV_CaptHome, 1, {{false, false}}, Captured | HomeCapt},
                      CaptureCase{"HomeThenIndex",
                                  &QV_CaptHomInx,
                                  0,
                                  {{false, true}, {true, false}, {false, true}},
                                  Captured | HomeCapt | IndexCapt},
                      CaptureCase{"HomeThenIndexWaitsForTheIndex", &QV_CaptHomInx, 0, {{true, false}}, HomeCapt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
struct RefusalCase {
    const char* name;
    std::function<CmdResult()> call;
    uint16_t code;
};

class RefusedByTheCard : public AxisStatus, public ::testing::WithParamInterface<RefusalCase> {};

// Result 1 is a refusal by the card, unlike the 7 of the library's own value check. The error bit
// belongs to the axis selected at the time, so axis 2 shows it and axis 1 stays clear. Selecting
// axis 2 also makes QV_PrflG(2) a gear on itself.
TEST_P(RefusedByTheCard, SetsTheCommandStatusAndTheSelectedAxisError) {
    ASSERT_EQ(QV_Axis(2), 0);
    EXPECT_EQ(Status() & HostCmdErr, 0);
    EXPECT_EQ(GetParam().call(), 1);
    uint16_t commandStatus = 0;
    ASSERT_EQ(QV_GetCmdSts(&commandStatus), 0);
    EXPECT_EQ(commandStatus, GetParam().code);
    EXPECT_EQ(Status() & HostCmdErr, HostCmdErr);
    ASSERT_EQ(QV_Axis(1), 0);
    EXPECT_EQ(Status() & HostCmdErr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedByTheCard,
    ::testing::Values(RefusalCase{"NoFifthAxis", [] { return qv::IN_SendLong(0x10, 4); }, 0x10},
                      RefusalCase{"GearOnItself", [] { return QV_PrflG(2); }, 0x12},
                      RefusalCase{"UnknownBreakMode", [] { return qv::IN_SendLong(0x1B, 5); }, 0x1B},
                      RefusalCase{"LimitWiderThan16Bits", [] { return qv::IN_SendLong(0x58, 0x10000); }, 0x58}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
constexpr uint16_t kState = MtnDone | AxisOn | LmtOn;
// kState describes the axis as it is now; the bits added here are events that stay set after their
// cause has gone.
constexpr uint16_t kAll = kState | PosLmtTriggered | Captured | HomeCapt | HostCmdErr;

// After a tripped limit, a capture and a refused command, with the switches released again.
class StatusEvents : public AxisStatus {
protected:
    void SetUp() override {
        AxisStatus::SetUp();
        ASSERT_EQ(QV_AxisOn(), 0);
        ASSERT_EQ(QV_LmtsOn(), 0);
        ASSERT_EQ(QV_CaptHome(), 0);
        SetInputs(0b01, 1, 0);
        Periods(1);
        // Called for its effect: the card takes in its inputs when a command arrives, so releasing
        // them without this would lose both events.
        Status();
        SetInputs(0, 0, 0);
        ASSERT_EQ(qv::IN_SendLong(0x10, 4), 1);
        // The tests below compare whole status words, so they rest on this exact start; a failure
        // here keeps the test body from running.
        ASSERT_EQ(Status(), kAll);
    }
};

TEST_F(StatusEvents, ClearKeepsOnlyTheAxisState) {
    ASSERT_EQ(QV_ClrSts(), 0);
    EXPECT_EQ(Status(), kState);
}

struct ResetCase {
    const char* name;
    uint16_t mask;
    uint16_t left;
};

class ResetStatus : public StatusEvents, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetStatus, TakesTheEventBitsOfItsMask) {
    ASSERT_EQ(QV_RstSts(GetParam().mask), 0);
    EXPECT_EQ(Status(), GetParam().left);
}

// Each 1 in the mask takes one event away: 0x88 has two bits, so Captured and HostCmdErr go while
// HomeCapt stays. MtnDone survives 0x01 because the axis is still at rest.
INSTANTIATE_TEST_SUITE_P(Masks, ResetStatus,
                         ::testing::Values(ResetCase{"Limit", 0x20, kAll & ~PosLmtTriggered},
                                           ResetCase{"MotionDoneFollowsTheAxis", 0x01, kAll},
                                           ResetCase{"CapturedAndHostError", 0x88,
                                                     kState | PosLmtTriggered | HomeCapt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clear removes the flag but not its cause: the switch is already active, and the next period
// sets the flag again. The capture and the command error stay away, as home is low and nothing new
// is refused.
TEST_F(StatusEvents, TrippedSwitchShowsAgainAfterAClear) {
    SetInputs(0b01, 0, 0);
    ASSERT_EQ(QV_ClrSts(), 0);
    Periods(1);
    EXPECT_EQ(Status(), kState | PosLmtTriggered);
}

// ---------------------------------------------------------------------------------------------
TEST_F(AxisStatus, DriveAlarmStopsTheAxisUntilTheDriveIsReset) {
    StartV(5.0);
    Periods(2);
    EXPECT_EQ(Status() & InMtn, InMtn);
    SetInputs(0, 0, 0, 0b1);
    Periods(1);
    EXPECT_EQ(Status() & (ServoAlm | MtnDone), ServoAlm | MtnDone);
    const int32_t stopped = Position();
    Periods(5);
    EXPECT_EQ(Position(), stopped);
    // The test does not lower the alarm input itself; the drive reset alone has to end the alarm.
    ASSERT_EQ(QV_DrvRst(), 0);
    Periods(1);
    EXPECT_EQ(Status() & ServoAlm, 0);

    ASSERT_EQ(QV_AlarmOff(), 0);
    SetInputs(0, 0, 0, 0b1);
    // The stopped axis needs an update to move again, and the velocity from StartV is still in
    // force. With alarms off, the same input neither sets ServoAlm nor holds the axis.
    ASSERT_EQ(QV_Update(), 0);
    Periods(5);
    EXPECT_EQ(Status() & (ServoAlm | InMtn), InMtn);
}

}  // namespace
