#pragma once
// Command codes and values of the single-axis commands, and the bits of an axis's status and
// mode words: shared by the motion library and the simulated firmware so that each stands in
// one place. Unless a comment says card-wide, a command acts on the axis selected on the card.
#include <cstdint>

namespace qv720 {

// Selection, profiles and motion parameters.
inline constexpr uint16_t kCmdSelectAxis = 0x10;   // axis index 0..3
inline constexpr uint16_t kCmdProfileMode = 0x12;  // ProfileMode; G: master index in the high word
inline constexpr uint16_t kCmdBreakPosition = 0x40;
inline constexpr uint16_t kCmdTargetPosition = 0x41;
inline constexpr uint16_t kCmdVelocity = 0x42;         // Fix16
inline constexpr uint16_t kCmdAcceleration = 0x43;     // Fix16
inline constexpr uint16_t kCmdJerk = 0x44;             // Frac32
inline constexpr uint16_t kCmdGearRatio = 0x45;        // one card float, three words
inline constexpr uint16_t kCmdMaxAcceleration = 0x48;  // Fix16, fraction bits only
inline constexpr uint16_t kCmdAutoUpdate = 0x1A;       // 1 on, 0 off
inline constexpr uint16_t kCmdBreakMode = 0x1B;        // BreakMode
inline constexpr uint16_t kCmdUpdate = 0x1C;
inline constexpr uint16_t kCmdSmoothStop = 0x1D;
inline constexpr uint16_t kCmdAbruptStop = 0x1E;
inline constexpr uint16_t kCmdMultiUpdate = 0x1F;  // bit n: axis index n
inline constexpr uint16_t kReadBreakPosition = 0xA0;
inline constexpr uint16_t kReadTargetPosition = 0xA1;
inline constexpr uint16_t kReadVelocity = 0xA2;
inline constexpr uint16_t kReadAcceleration = 0xA3;
inline constexpr uint16_t kReadJerk = 0xA4;
inline constexpr uint16_t kReadGearRatio = 0xA5;  // Fix16, though set as a card float
inline constexpr uint16_t kReadMaxAcceleration = 0xA8;
inline constexpr uint16_t kReadAccelerationLimit = 0xA9;  // Fix16, as set with kCmdAccLimit
inline constexpr uint16_t kReadActualPosition = 0xC0;
inline constexpr uint16_t kReadActualVelocity = 0xC2;   // Fix16
inline constexpr uint16_t kReadProfileVelocity = 0xE8;  // card float

enum class ProfileMode : uint16_t { T = 0, V = 1, S = 2, G = 3, Coordinated = 5 };
inline constexpr unsigned kGearMasters = 6;  // axes 1..4 and the two auxiliary encoders

enum class BreakMode : uint16_t { Off = 0, Positive = 1, Negative = 2, External = 3, MotionDone = 4 };

// Status, switches, senses, capture and interrupts.
inline constexpr uint16_t kCmdEventInterrupts = 0x02;  // card-wide
inline constexpr uint16_t kCmdTimerInterrupts = 0x03;  // card-wide
inline constexpr uint16_t kCmdProbeCapture = 0x04;     // card-wide
inline constexpr uint16_t kCmdInterruptPeriod = 0x07;  // card-wide
inline constexpr uint16_t kCmdLimitSense = 0x08;       // card-wide, 8 bits
inline constexpr uint16_t kCmdEncoderSense = 0x09;     // card-wide
inline constexpr uint16_t kCmdHomeSense = 0x0A;        // card-wide
inline constexpr uint16_t kCmdIndexSense = 0x0B;       // card-wide
inline constexpr uint16_t kCmdCapture = 0x13;          // CaptureMode
inline constexpr uint16_t kCmdAxisOn = 0x14;
inline constexpr uint16_t kCmdAxisOff = 0x15;
inline constexpr uint16_t kCmdCloseLoop = 0x16;
inline constexpr uint16_t kCmdOpenLoop = 0x17;
inline constexpr uint16_t kCmdLimits = 0x18;    // 1 on, 0 off
inline constexpr uint16_t kCmdAutoStop = 0x19;  // 1 on, 0 off
inline constexpr uint16_t kCmdInterruptMask = 0x20;
inline constexpr uint16_t kCmdResetInterrupts = 0x21;
inline constexpr uint16_t kCmdResetStatus = 0x22;  // mask: 1 bits are reset
inline constexpr uint16_t kCmdClearStatus = 0x23;
inline constexpr uint16_t kCmdDriveReset = 0x24;
inline constexpr uint16_t kCmdControlMode = 0x28;  // 0 servo motor, 1 step motor
inline constexpr uint16_t kCmdPulseForm = 0x29;    // 0 step and direction, 1 pulse
inline constexpr uint16_t kCmdPulseTime = 0x2A;    // duty ratio or pulse width
inline constexpr uint16_t kCmdAlarmInput = 0x2B;   // 0 enabled, 1 disabled
inline constexpr uint16_t kCmdEncoder = 0x2C;      // 0 counting, 1 not
inline constexpr uint16_t kReadCapturedPosition = 0xC4;
inline constexpr uint16_t kReadStatus = 0xC5;
inline constexpr uint16_t kReadMode = 0xC6;
inline constexpr uint16_t kReadInterruptMask = 0xC7;
inline constexpr uint16_t kReadCommandStatus = 0xD1;    // card-wide: the last refused command
inline constexpr uint16_t kReadLimitSwitches = 0xD2;    // card-wide
inline constexpr uint16_t kReadInterruptPeriod = 0xD4;  // card-wide

enum class CaptureMode : uint16_t { Index = 0, Home = 1, HomeThenIndex = 2 };

// Servo filter and motor output.
inline constexpr uint16_t kCmdMotorCommand = 0x50;  // 16 bits, signed
inline constexpr uint16_t kCmdMotorLimit = 0x51;    // 16 bits
inline constexpr uint16_t kCmdMotorBias = 0x52;     // 16 bits, signed
inline constexpr uint16_t kCmdKp = 0x53;            // gains and feed-forwards: Fix16
inline constexpr uint16_t kCmdKi = 0x54;
inline constexpr uint16_t kCmdKd = 0x55;
inline constexpr uint16_t kCmdKvff = 0x56;
inline constexpr uint16_t kCmdKaff = 0x57;
inline constexpr uint16_t kCmdIntegralLimit = 0x58;       // 16 bits
inline constexpr uint16_t kCmdPositionErrorLimit = 0x59;  // 16 bits
inline constexpr uint16_t kReadMotorCommand = 0xB0;
inline constexpr uint16_t kReadMotorLimit = 0xB1;
inline constexpr uint16_t kReadMotorBias = 0xB2;
inline constexpr uint16_t kReadKp = 0xB3;
inline constexpr uint16_t kReadKi = 0xB4;
inline constexpr uint16_t kReadKd = 0xB5;
inline constexpr uint16_t kReadKvff = 0xB6;
inline constexpr uint16_t kReadKaff = 0xB7;
inline constexpr uint16_t kReadIntegralLimit = 0xB8;
inline constexpr uint16_t kReadPositionErrorLimit = 0xB9;
inline constexpr uint16_t kReadPositionError = 0xC1;  // profile - actual, 16 bits
inline constexpr uint16_t kReadIntegrator = 0xC3;     // 16 bits

// The status word of an axis (AxisSts). Bits 0, 8-11 follow the axis's state; the others
// record what happened until the host resets them.
inline constexpr uint16_t kStsMotionDone = 1u << 0;
inline constexpr uint16_t kStsServoAlarm = 1u << 1;
inline constexpr uint16_t kStsBreakReached = 1u << 2;
inline constexpr uint16_t kStsCaptured = 1u << 3;
inline constexpr uint16_t kStsMotionError = 1u << 4;
inline constexpr uint16_t kStsPositiveLimit = 1u << 5;
inline constexpr uint16_t kStsNegativeLimit = 1u << 6;
// Either limit switch tripped.
inline constexpr uint16_t kStsLimits = kStsPositiveLimit | kStsNegativeLimit;
inline constexpr uint16_t kStsHostCommandError = 1u << 7;
inline constexpr uint16_t kStsLoopClosed = 1u << 8;
inline constexpr uint16_t kStsAxisOn = 1u << 9;
inline constexpr uint16_t kStsInMotion = 1u << 10;
inline constexpr uint16_t kStsLimitsOn = 1u << 11;
inline constexpr uint16_t kStsAxisField = 3u << 12;
inline constexpr uint16_t kStsHomeCaptured = 1u << 14;
inline constexpr uint16_t kStsIndexCaptured = 1u << 15;

// The mode word of an axis: the ProfileMode in bits 11-13.
inline constexpr unsigned kModeProfileShift = 11;
inline constexpr uint16_t kModeProfileField = 7u << kModeProfileShift;

}  // namespace qv720
