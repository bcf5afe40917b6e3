// The single-axis commands of the firmware. Values with a read of their own are kept as the
// host sent them and read back unchanged; a value that does not fit its field is refused.
#include "sim/firmware.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace sim {
namespace {

using namespace qv720;

// Where a value lives: the card, the selected axis, its pending profile or its filter.
template <class Owner>
Owner& OwnerIn(Firmware& fw);
// The owner type picks the object at compile time, so a command names just a member pointer.
// Card-wide values do not depend on the selected axis.
template <>
AxisBank& OwnerIn<AxisBank>(Firmware& fw) {
    return fw.axes;
}
template <>
AxisState& OwnerIn<AxisState>(Firmware& fw) {
    return fw.axes.Selected();
}
// Writes go to the pending profile, not the active one; AxisBank::Update copies them over.
template <>
ProfileParameters& OwnerIn<ProfileParameters>(Firmware& fw) {
    return fw.axes.Selected().pending;
}
// The filter has no pending copy: a gain written here is changed in place without waiting for an
// update.
template <>
ServoFilter& OwnerIn<ServoFilter>(Firmware& fw) {
    return fw.axes.Selected().filter;
}

template <class>
struct MemberOf;
// Splits a member pointer's type into the class that holds the member and the member's own type,
// from which SetValue and ReadValue derive owner, range and width.
template <class O, class T>
struct MemberOf<T O::*> {
    using Owner = O;
    using Type = T;
};

// The value arrives as a signed 32-bit number and must fit the member's type: for a uint16_t
// member 65535 is taken, while 65536 and -1 are refused and the old value stays.
template <auto Member>
Outcome SetValue(Firmware& fw, const Command& c) {
    using M = MemberOf<decltype(Member)>;
    const int32_t value = c.Long(0);
    if (!std::in_range<typename M::Type>(value)) return Outcome::Rejected;
    OwnerIn<typename M::Owner>(fw).*Member = static_cast<typename M::Type>(value);
    // Profile parameters alone pass through the update mechanism. This must follow the store,
    // since auto update copies the pending profile immediately.
    if constexpr (std::is_same_v<typename M::Owner, ProfileParameters>) fw.axes.PendingChanged();
    return Outcome::Accepted;
}

// The member's size decides the answer: four bytes go out as a long, anything else as one word, so
// an int16_t of -1 is sent as 0xFFFF. For a profile parameter the host reads the pending value,
// which may not be active yet.
template <auto Member>
Outcome ReadValue(Firmware& fw, const Command& c) {
    using M = MemberOf<decltype(Member)>;
    const auto value = OwnerIn<typename M::Owner>(fw).*Member;
    if constexpr (sizeof value == sizeof(int32_t))
        c.SetLong(0, static_cast<int32_t>(value));
    else
        c.SetWord(0, static_cast<uint16_t>(value));
    return Outcome::Answered;
}

struct ValueCommands {
    uint16_t set, read;
    CommandRoutine setter, reader;
};

// The member is a template argument, so each one gets its own pair of plain functions that fit the
// command table without extra data.
template <auto Member>
constexpr ValueCommands Value(uint16_t set, uint16_t read) {
    return {set, read, &SetValue<Member>, &ReadValue<Member>};
}

// One line gives a member both its set and its read command. The member's declared type is also
// the range check, so changing that type changes which values the host may send.
const ValueCommands kValues[] = {
    Value<&ProfileParameters::position>(kCmdTargetPosition, kReadTargetPosition),
    Value<&ProfileParameters::velocity>(kCmdVelocity, kReadVelocity),
    Value<&ProfileParameters::acceleration>(kCmdAcceleration, kReadAcceleration),
    Value<&ProfileParameters::jerk>(kCmdJerk, kReadJerk),
    Value<&ProfileParameters::maxAcceleration>(kCmdMaxAcceleration, kReadMaxAcceleration),
    Value<&AxisState::breakPosition>(kCmdBreakPosition, kReadBreakPosition),
    Value<&AxisState::interruptMask>(kCmdInterruptMask, kReadInterruptMask),
    Value<&AxisBank::interruptPeriod>(kCmdInterruptPeriod, kReadInterruptPeriod),
    Value<&ServoFilter::kp>(kCmdKp, kReadKp),
    Value<&ServoFilter::ki>(kCmdKi, kReadKi),
    Value<&ServoFilter::kd>(kCmdKd, kReadKd),
    Value<&ServoFilter::kvff>(kCmdKvff, kReadKvff),
    Value<&ServoFilter::kaff>(kCmdKaff, kReadKaff),
    Value<&ServoFilter::integralLimit>(kCmdIntegralLimit, kReadIntegralLimit),
    Value<&ServoFilter::positionErrorLimit>(kCmdPositionErrorLimit, kReadPositionErrorLimit),
    Value<&ServoFilter::motorLimit>(kCmdMotorLimit, kReadMotorLimit),
    Value<&ServoFilter::motorBias>(kCmdMotorBias, kReadMotorBias),
    Value<&ServoFilter::motorCommand>(kCmdMotorCommand, kReadMotorCommand),
};

template <class T>
T Saturated(double integral) {
    // A NaN would pass through the clamp, and converting it to an integer is undefined, so it
    // becomes 0. Other values stop at the type's limits: 40000 as int16_t gives 32767.
    if (std::isnan(integral)) return T{};
    return static_cast<T>(
        std::clamp(integral, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())));
}

// A measured count to the nearest unit.
template <class T>
T Rounded(double value) {
    // Rounding comes before the limit, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return Saturated<T>(std::round(value));
}

// Fix16 as the card forms it: truncated toward zero.
int32_t Fix16Of(double value) { return Saturated<int32_t>(std::trunc(value * 65536.0)); }

// A command whose value must be one of 0..last.
bool Within(const Command& c, uint32_t last) { return static_cast<uint32_t>(c.Long(0)) <= last; }

// The selection stays until the next such command and decides which axis the single-axis routines
// below act on. Within compares unsigned, so a negative number is refused as well.
Outcome SelectAxis(Firmware& fw, const Command& c) {
    if (!Within(c, fw.axes.axis.size() - 1)) return Outcome::Rejected;
    fw.axes.selected = c.Word(0);
    return Outcome::Accepted;
}

// T, V, S; or G with a master that is not the axis itself.
Outcome SetProfileMode(Firmware& fw, const Command& c) {
    const uint16_t mode = c.Word(0), master = c.Word(1);
    const bool gear = mode == uint16_t(ProfileMode::G);
    // For a gear the second word is the master and must differ from the selected axis, or the axis
    // would follow itself. For the other modes that word must be 0. Both are checked before
    // anything is stored.
    if (gear ? master >= kGearMasters || master == fw.axes.selected : mode > uint16_t(ProfileMode::S) || master != 0)
        return Outcome::Rejected;
    ProfileParameters& p = fw.axes.Selected().pending;
    p.mode = mode;
    p.master = master;
    // Must be set before PendingChanged: under auto update that call runs Update, which leaves a
    // coordinated axis with the coordinate system unless this flag is set.
    fw.axes.Selected().profileCommanded = true;
    fw.axes.PendingChanged();
    return Outcome::Accepted;
}

Outcome SetGearRatio(Firmware& fw, const Command& c) {
    fw.axes.Selected().pending.ratio = c.CardFloat(0);
    fw.axes.PendingChanged();
    return Outcome::Accepted;
}

// The ratio arrives as a card float but is answered in Fix16: 1.5 reads as 98304 and -0.5 as
// -32768. Finer fractions are cut off and large ratios saturate.
Outcome ReadGearRatio(Firmware& fw, const Command& c) {
    c.SetLong(0, Fix16Of(fw.axes.Selected().pending.ratio));
    return Outcome::Answered;
}

// The stop is noted and carried out by the next update, at once under auto update. A second
// request before that update replaces the first.
template <StopRequest Stop>
Outcome RequestStop(Firmware& fw, const Command&) {
    fw.axes.Selected().pendingStop = Stop;
    fw.axes.PendingChanged();
    return Outcome::Accepted;
}

Outcome Update(Firmware& fw, const Command&) {
    fw.axes.Update(fw.axes.selected);
    return Outcome::Accepted;
}

// Bit i stands for axis i. With four axes the highest mask is 15: a mask of 5 updates axes 0 and
// 2, while 0 or 16 is refused as a whole and updates nothing. The axes' auto update settings play
// no part.
Outcome MultiUpdate(Firmware& fw, const Command& c) {
    const uint32_t mask = static_cast<uint32_t>(c.Long(0));
    const uint32_t all = (1u << fw.axes.axis.size()) - 1;
    if (mask == 0 || mask > all) return Outcome::Rejected;
    for (unsigned i = 0; i < fw.axes.axis.size(); ++i)
        if ((mask >> i) & 1) fw.axes.Update(i);
    return Outcome::Accepted;
}

// Turning this on does not apply changes already pending; they wait for the next change or an
// explicit update.
Outcome SetAutoUpdate(Firmware& fw, const Command& c) {
    if (!Within(c, 1)) return Outcome::Rejected;
    fw.axes.Selected().autoUpdate = c.Word(0) == 1;
    return Outcome::Accepted;
}

// The check against the highest mode comes before the cast to the enumeration. SenseBreakPoint
// resets the mode to Off once it fires, so the host sets it again for another break.
Outcome SetBreakMode(Firmware& fw, const Command& c) {
    if (!Within(c, uint32_t(BreakMode::MotionDone))) return Outcome::Rejected;
    fw.axes.Selected().breakMode = BreakMode(c.Word(0));
    return Outcome::Accepted;
}

// Arming again restarts a capture in progress, including one that had already moved from home to
// index. Status bits of an earlier capture are not cleared here.
Outcome ArmCapture(Firmware& fw, const Command& c) {
    if (!Within(c, uint32_t(CaptureMode::HomeThenIndex))) return Outcome::Rejected;
    AxisState& a = fw.axes.Selected();
    a.capture = CaptureMode(c.Word(0));
    a.captureArmed = true;
    return Outcome::Accepted;
}

// A switch shown in the status word: on or off as the command says.
template <uint16_t Bit, bool On>
Outcome SwitchStatusBit(Firmware& fw, const Command&) {
    // Taken by reference so that the axis's other status bits survive; the host sees the switch
    // through the status read.
    uint16_t& status = fw.axes.Selected().status;
    status = On ? status | Bit : status & ~Bit;
    return Outcome::Accepted;
}

// A switch shown in the status word, set by a value of 1 (on) or 0 (off).
template <uint16_t Bit>
Outcome SwitchStatusBitByValue(Firmware& fw, const Command& c) {
    if (!Within(c, 1)) return Outcome::Rejected;
    return c.Word(0) ? SwitchStatusBit<Bit, true>(fw, c) : SwitchStatusBit<Bit, false>(fw, c);
}

// The sense is reversed against the limit switch command: 1 turns the alarm input off. Tick then
// neither records an alarm nor halts the axis for one, but an alarm bit already set remains.
Outcome SetAlarmInput(Firmware& fw, const Command& c) {
    if (!Within(c, 1)) return Outcome::Rejected;
    fw.axes.Selected().alarmInputOff = c.Word(0) == 1;
    return Outcome::Accepted;
}

// Bits 1-7 record events; a set mask bit resets its status bit. Motion done follows the axis.
constexpr uint16_t kResettableEvents = 0xFE;
// These bits describe the present state rather than a past event, so ClearStatus keeps them;
// losing them would, for instance, switch the axis off or make a moving axis look still.
constexpr uint16_t kStateBits = kStsMotionDone | kStsLoopClosed | kStsAxisOn | kStsInMotion | kStsLimitsOn |
                                kStsAxisField;

// Bit 0 is accepted in the mask but has no effect: a mask of 0x03 clears bit 1 alone.
Outcome ResetStatus(Firmware& fw, const Command& c) {
    if (!Within(c, 0xFF)) return Outcome::Rejected;
    fw.axes.Selected().status &= static_cast<uint16_t>(~(c.Word(0) & kResettableEvents));
    return Outcome::Accepted;
}

// Drops everything outside kStateBits. A limit or alarm whose cause persists is recorded again by
// the next Tick.
Outcome ClearStatus(Firmware& fw, const Command&) {
    fw.axes.Selected().status &= kStateBits;
    return Outcome::Accepted;
}

// The drive's alarm is reset: its input drops and the status forgets it.
Outcome ResetDrive(Firmware& fw, const Command&) {
    // The input has to drop together with the status bit, since Tick would otherwise set the bit
    // again. For axis 2 this clears 0x0004 and leaves the other axes' alarms.
    fw.axes.alarmInputs &= static_cast<uint16_t>(~(1u << fw.axes.selected));
    fw.axes.Selected().status &= static_cast<uint16_t>(~kStsServoAlarm);
    return Outcome::Accepted;
}

// Answers for all axes in one word, whichever is selected, and with the input levels before
// limitSense is applied.
Outcome ReadLimitSwitches(Firmware& fw, const Command& c) {
    c.SetWord(0, fw.axes.LimitInputs());
    return Outcome::Answered;
}

Outcome ReadActualPosition(Firmware& fw, const Command& c) {
    c.SetLong(0, fw.axes.Selected().ActualCount());
    return Outcome::Answered;
}

// The difference is formed in full precision, then rounded and limited to 16 bits: an error of
// 40000 reads as 32767 and one of -40000 as -32768, rather than wrapping to the wrong sign.
Outcome ReadPositionError(Firmware& fw, const Command& c) {
    const AxisState& a = fw.axes.Selected();
    c.SetWord(0, static_cast<uint16_t>(Rounded<int16_t>(a.profilePosition - a.actualPosition)));
    return Outcome::Answered;
}

Outcome ReadActualVelocity(Firmware& fw, const Command& c) {
    c.SetLong(0, Fix16Of(fw.servo.axis[fw.axes.selected].velocity));
    return Outcome::Answered;
}

// Limited to a signed word in the same way as the position error, so a large integral shows as
// 32767 or -32768.
Outcome ReadIntegrator(Firmware& fw, const Command& c) {
    c.SetWord(0, static_cast<uint16_t>(Rounded<int16_t>(fw.servo.axis[fw.axes.selected].integral)));
    return Outcome::Answered;
}

// Sent as a card float, unlike the actual velocity in Fix16. It reads 0 after a halt.
Outcome ReadProfileVelocity(Firmware& fw, const Command& c) {
    c.SetCardFloat(0, fw.axes.Selected().profileVelocity);
    return Outcome::Answered;
}

void RegisterAxisCommands(CommandTable& t) {
    // Both codes of a pair are entered together, so a value in kValues needs no line of its own
    // below.
    for (const ValueCommands& v : kValues) {
        t.Set(v.set, v.setter);
        t.Set(v.read, v.reader);
    }
    t.Set(kCmdSelectAxis, &SelectAxis);
    t.Set(kCmdProfileMode, &SetProfileMode);
    t.Set(kCmdGearRatio, &SetGearRatio);
    t.Set(kReadGearRatio, &ReadGearRatio);
    t.Set(kCmdUpdate, &Update);
    t.Set(kCmdMultiUpdate, &MultiUpdate);
    t.Set(kCmdAutoUpdate, &SetAutoUpdate);
    t.Set(kCmdSmoothStop, &RequestStop<StopRequest::Smooth>);
    t.Set(kCmdAbruptStop, &RequestStop<StopRequest::Abrupt>);
    t.Set(kCmdBreakMode, &SetBreakMode);
    t.Set(kCmdCapture, &ArmCapture);
    t.Set(kCmdAxisOn, &SwitchStatusBit<kStsAxisOn, true>);
    t.Set(kCmdAxisOff, &SwitchStatusBit<kStsAxisOn, false>);
    t.Set(kCmdCloseLoop, &SwitchStatusBit<kStsLoopClosed, true>);
    t.Set(kCmdOpenLoop, &SwitchStatusBit<kStsLoopClosed, false>);
    t.Set(kCmdLimits, &SwitchStatusBitByValue<kStsLimitsOn>);
    t.Set(kCmdAlarmInput, &SetAlarmInput);
    t.Set(kCmdResetStatus, &ResetStatus);
    t.Set(kCmdClearStatus, &ClearStatus);
    t.Set(kCmdDriveReset, &ResetDrive);
    // The sense words have a set command without a read, so they use SetValue directly instead of
    // a pair in kValues.
    t.Set(kCmdLimitSense, &SetValue<&AxisBank::limitSense>);
    t.Set(kCmdHomeSense, &SetValue<&AxisBank::homeSense>);
    t.Set(kCmdIndexSense, &SetValue<&AxisBank::indexSense>);
    // Read-only for the host: these use ReadValue without a matching setter.
    t.Set(kReadStatus, &ReadValue<&AxisState::status>);
    t.Set(kReadMode, &ReadValue<&AxisState::mode>);
    t.Set(kReadCapturedPosition, &ReadValue<&AxisState::capturedPosition>);
    t.Set(kReadAccelerationLimit, &ReadValue<&AxisState::accelerationLimit>);
    t.Set(kReadCommandStatus, &ReadValue<&AxisBank::commandStatus>);
    t.Set(kReadLimitSwitches, &ReadLimitSwitches);
    t.Set(kReadActualPosition, &ReadActualPosition);
    t.Set(kReadPositionError, &ReadPositionError);
    t.Set(kReadActualVelocity, &ReadActualVelocity);
    t.Set(kReadIntegrator, &ReadIntegrator);
    t.Set(kReadProfileVelocity, &ReadProfileVelocity);
}

// Constructing this object hands over the registration routine. It stands after kValues because
// objects in one file are initialized in order, so the table is ready whenever the routine runs.
const CommandRegistration kAxisCommands(&RegisterAxisCommands);

}  // namespace
}  // namespace sim
