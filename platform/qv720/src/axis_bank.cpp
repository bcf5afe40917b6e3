// The axes' servo period and their updates: limit switches, drive alarms, break points and
// capture are looked at first, then every axis that is not coordinated takes its profile step.
#include "sim/axes.h"

#include "axis_profiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {
namespace {

using namespace qv720;

// The two status bits are kept as opposites: one assignment sets one and clears the other, so
// neither both nor none is set after this call.
void SetInMotion(AxisState& a, bool moving) {
    a.status = moving ? (a.status | kStsInMotion) & ~kStsMotionDone : (a.status & ~kStsInMotion) | kStsMotionDone;
}

// Stops at once, without a ramp. The profile position stays where it is. lastStep must be cleared
// too, because Advance hands it to axes geared to this one as their master's movement.
void Halt(AxisState& a) {
    a.profileVelocity = 0.0;
    a.profileAcceleration = 0.0;
    a.lastStep = 0.0;
    a.stopping = false;
    SetInMotion(a, false);
}

// Disarming makes the capture one-shot: a later signal leaves the captured position alone until
// the host arms again.
void Latch(AxisState& a, uint16_t inputBit) {
    a.capturedPosition = a.ActualCount();
    a.status |= kStsCaptured | inputBit;
    a.captureArmed = false;
}

bool Geared(const AxisState& a) { return a.active.mode == uint16_t(ProfileMode::G); }

void SenseCapture(AxisBank& bank, unsigned index) {
    AxisState& a = bank.axis[index];
    if (!a.captureArmed) return;
    switch (a.capture) {
    case CaptureMode::Index:
        if (bank.IndexActive(index)) Latch(a, kStsIndexCaptured);
        break;
    case CaptureMode::Home:
        if (bank.HomeActive(index)) Latch(a, kStsHomeCaptured);
        break;
    // Home merely moves the capture on to its index stage: the status bit is set, but no position
    // is latched and the capture stays armed. The index input is first looked at in the next
    // period.
    case CaptureMode::HomeThenIndex:
        if (bank.HomeActive(index)) {
            a.status |= kStsHomeCaptured;
            a.capture = CaptureMode::Index;
        }
        break;
    }
}

void SenseBreakPoint(AxisBank& bank, unsigned index) {
    AxisState& a = bank.axis[index];
    bool reached = false;
    switch (a.breakMode) {
    case BreakMode::Off: return;
    case BreakMode::Positive: reached = a.actualPosition >= a.breakPosition; break;
    case BreakMode::Negative: reached = a.actualPosition <= a.breakPosition; break;
    case BreakMode::External: reached = bank.HomeActive(index); break;
    case BreakMode::MotionDone: reached = !a.InMotion(); break;
    }
    if (!reached) return;
    // Switched off before the update so that a break point fires once. The update then carries out
    // whatever profile or stop is pending.
    a.breakMode = BreakMode::Off;
    a.status |= kStsBreakReached;
    bank.Update(index);
}

void Advance(AxisBank& bank, unsigned index) {
    AxisState& a = bank.axis[index];
    if (!a.InMotion()) {
        a.lastStep = 0.0;
        a.profileAcceleration = 0.0;
        return;
    }
    const unsigned master = a.active.master;
    // A master number beyond the axis array gives the gear a master step of 0 instead of reading
    // past the end.
    const ProfileStep next = NextProfileStep(a, master < bank.axis.size() ? bank.axis[master].lastStep : 0.0);
    const double step = next.position - a.profilePosition;
    const bool limitsOn = a.status & kStsLimitsOn;
    // Tested before the new step is stored, so a halted axis keeps its last profile position. The
    // direction counts: with the positive switch tripped a negative step still passes, and the
    // axis can drive off the switch.
    if (limitsOn && step != 0.0 && bank.LimitTripped(index, step > 0)) {
        Halt(a);
        return;
    }
    a.profileAcceleration = next.velocity - a.profileVelocity;
    a.profileVelocity = next.velocity;
    a.profilePosition = next.position;
    a.lastStep = step;
    if (!next.moving) {
        a.stopping = false;
        SetInMotion(a, false);
    }
}

}  // namespace

int32_t AxisState::ActualCount() const {
    // The clamp keeps the conversion to 64 bits defined. The count then wraps to 32 bits:
    // 2147483648 reads as -2147483648.
    const double limited = std::clamp(std::round(actualPosition), -9.0e18, 9.0e18);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(limited)));
}

uint16_t AxisBank::LimitInputs() const {
    uint16_t inputs = limitSwitches;
    for (unsigned i = 0; i < axis.size(); ++i) {
        const SwitchPlaces& places = switchPlaces[i];
        if (!places.set) continue;
        // Axis i owns bit 2i (positive) and bit 2i + 1 (negative): axis 1 at or past its positive
        // place sets bit 2, value 4. Bits already set in limitSwitches stay set.
        if (axis[i].actualPosition >= places.positive) inputs |= uint16_t(1u << (2 * i));
        if (axis[i].actualPosition <= places.negative) inputs |= uint16_t(1u << (2 * i + 1));
    }
    return inputs;
}

bool AxisBank::LimitTripped(unsigned index, bool positive) const {
    const unsigned bit = 2 * index + (positive ? 0 : 1);
    // A set sense bit inverts its input. For the positive switch of axis 1, bit 2, an input of 0
    // with a sense word of 4 counts as tripped.
    return ((LimitInputs() ^ limitSense) >> bit) & 1;
}

void AxisBank::Update(unsigned index) {
    AxisState& a = axis[index];
    a.active = a.pending;
    // A stop request serves a single update. It is used up even if the coordinate system keeps the
    // axis and the function returns early.
    const StopRequest stop = std::exchange(a.pendingStop, StopRequest::None);
    // The coordinate system keeps the axis until a profile of its own is commanded.
    if (a.coordinated && !a.profileCommanded) return;
    a.coordinated = false;
    a.profileCommanded = false;
    a.mode = static_cast<uint16_t>((a.mode & ~kModeProfileField) | (a.active.mode << kModeProfileShift));
    switch (stop) {
    case StopRequest::Abrupt: Halt(a); break;
    // An axis at rest ignores a smooth stop. A moving one keeps its motion bit until Advance sees
    // the profile step report the end.
    case StopRequest::Smooth: a.stopping = a.InMotion(); break;
    case StopRequest::None:
        a.stopping = false;
        SetInMotion(a, true);
        break;
    }
}

// With auto update on, a changed parameter takes effect at once, and with no stop pending that
// also sets the axis in motion.
void AxisBank::PendingChanged() {
    if (Selected().autoUpdate) Update(selected);
}

void AxisBank::Tick(Firmware&) {
    // Sensing is finished for all axes before the first one advances, so a profile started by a
    // break point takes its first step in this same period.
    for (unsigned i = 0; i < axis.size(); ++i) {
        AxisState& a = axis[i];
        const bool limitsOn = a.status & kStsLimitsOn;
        if (limitsOn && LimitTripped(i, true)) a.status |= kStsPositiveLimit;
        if (limitsOn && LimitTripped(i, false)) a.status |= kStsNegativeLimit;
        if (!a.alarmInputOff && ((alarmInputs >> i) & 1)) {
            // Set again in each period while the input is active, so clearing the status alone
            // does not last. A coordinated axis gets the bit but is not halted here.
            a.status |= kStsServoAlarm;
            if (!a.coordinated && a.InMotion()) Halt(a);
        }
        SenseCapture(*this, i);
        SenseBreakPoint(*this, i);
    }
    // A gear follows what its master did in this very period.
    for (bool geared : {false, true})
        for (unsigned i = 0; i < axis.size(); ++i)
            if (!axis[i].coordinated && Geared(axis[i]) == geared) Advance(*this, i);
}

}  // namespace sim
