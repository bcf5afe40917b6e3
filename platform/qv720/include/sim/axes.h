#pragma once
// The four axes of the simulated firmware: what the host set on each (raw, as sent), their
// profile generators, their status and mode words, and the inputs tests drive.
//
// Profile values are pending until the axis is updated (update, multi-update, a break point,
// or at once while automatic update is on); so are the profile mode and the two stops. A
// refused command sets the command status word to its code and the host-command-error bit of
// the selected axis.
#include "qv720/axis_commands.h"

#include <array>
#include <cstdint>

namespace sim {

class Firmware;

// The servo filter of an axis as the host set it (raw card values; gains are Fix16).
struct ServoFilter {
    int32_t kp = 0, ki = 0, kd = 0, kvff = 0, kaff = 0;
    uint16_t integralLimit = 0, positionErrorLimit = 0, motorLimit = 0;
    int16_t motorBias = 0, motorCommand = 0;
};

// The profile values of an axis, as the host sent them.
struct ProfileParameters {
    uint16_t mode = 0;            // qv720::ProfileMode
    uint16_t master = 0;          // G: master index 0..3 an axis; 4, 5 the auxiliary encoders (not
                                  // simulated: a gear on them stands still)
    int32_t position = 0;         // target, pulses
    int32_t velocity = 0;         // Fix16, pulses per period
    int32_t acceleration = 0;     // Fix16, pulses per period squared
    int32_t jerk = 0;             // Frac32 (S)
    int32_t maxAcceleration = 0;  // Fix16 (S)
    double ratio = 0.0;           // G, from the card float it was sent as
};

enum class StopRequest : uint8_t { None, Smooth, Abrupt };

struct AxisState {
    // Where the profile generator (or the coordinate system, for a coordinated axis) has the
    // axis, in pulses; fractional while moving.
    double profilePosition = 0.0;
    double profileVelocity = 0.0;      // pulses per servo period
    double profileAcceleration = 0.0;  // pulses per period squared
    // Where the encoder says the axis is; the servo model moves it after the profile.
    double actualPosition = 0.0;
    uint16_t status = qv720::kStsMotionDone;  // AxisSts
    uint16_t mode = 0;                        // mode word; bits 11-13 the profile mode, 5 for coordinated motion
    bool coordinated = false;                 // driven by the coordinate system
    ServoFilter filter;

    ProfileParameters pending;  // as last set: what the reads answer
    ProfileParameters active;   // in effect since the last update
    StopRequest pendingStop = StopRequest::None;
    bool profileCommanded = false;  // a profile mode is pending: the update frees a coordinated axis
    bool autoUpdate = false;
    bool stopping = false;  // a smooth stop is slowing the axis down
    bool alarmInputOff = false;
    qv720::BreakMode breakMode = qv720::BreakMode::Off;
    int32_t breakPosition = 0;
    bool captureArmed = false;
    qv720::CaptureMode capture = qv720::CaptureMode::Index;
    int32_t capturedPosition = 0;
    uint16_t interruptMask = 0;
    int32_t accelerationLimit = 0x40000000;  // Fix16 16384.0, the host's own starting value
    double lastStep = 0.0;                   // profile position gained in the last period: what a gear follows

    bool InMotion() const { return status & qv720::kStsInMotion; }
    // The encoder counter: the actual position to the nearest pulse, in 32 bits that wrap.
    int32_t ActualCount() const;
};

struct AxisBank {
    std::array<AxisState, 4> axis{};
    uint16_t selected = 0;
    uint16_t commandStatus = 0;  // the code of the last refused command
    uint8_t limitSense = 0;      // a set bit inverts the switch of the same bit
    uint16_t homeSense = 0;      // bit n inverts axis n's home input
    uint16_t indexSense = 0;     // and its index input
    uint16_t interruptPeriod = 0;

    // Inputs, as tests set them (the senses above invert them). Like the rest of the card's
    // command-level state they start released at every reset.
    uint16_t limitSwitches = 0;  // bit 2n: positive, bit 2n+1: negative limit of axis index n
    uint16_t homeInputs = 0;     // bit n: axis index n
    uint16_t indexInputs = 0;
    uint16_t alarmInputs = 0;  // drive alarms

    // Where a wired table's limit switches sit, by the axis's actual position in pulses: the
    // positive switch closes at or beyond `positive`, the negative one at or below `negative`.
    // The switches belong to the machine, not to the card: a reset keeps them.
    struct SwitchPlaces {
        bool set = false;
        double negative = 0.0, positive = 0.0;
    };
    std::array<SwitchPlaces, 4> switchPlaces{};
    // The limit switch inputs: those set above and those the axes' positions close.
    uint16_t LimitInputs() const;

    AxisState& Selected() { return axis[selected]; }

    // The pending values of an axis take effect.
    void Update(unsigned index);
    // After a pending value was set: with automatic update on it takes effect at once.
    void PendingChanged();

    // One servo period: inputs, break points and capture, then the profiles of the axes that
    // are not coordinated (geared axes after their masters).
    void Tick(Firmware&);

    bool LimitTripped(unsigned index, bool positive) const;
    bool HomeActive(unsigned index) const { return ((homeInputs ^ homeSense) >> index) & 1; }
    bool IndexActive(unsigned index) const { return ((indexInputs ^ indexSense) >> index) & 1; }
};

}  // namespace sim
