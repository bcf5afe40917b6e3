#pragma once
// Command codes of the trajectory edition's further functions: codes of our own that the main
// library never sends, shared by that edition and the simulated firmware.
#include <cstdint>

namespace qv720 {

// Lines at the G0 rate: the words of the line commands with the same number of axes.
inline constexpr uint16_t kCmdLineXYG0 = 0x120;
inline constexpr uint16_t kCmdLineXYZG0 = 0x121;
// The G0 rate beside its inverse, as the override carries its factor.
inline constexpr uint16_t kCmdOverrideG0 = 0x122;
// Runs again what the last smooth stop (kCmdStopMotion) interrupted; single value 0.
inline constexpr uint16_t kCmdRestoreMotion = 0x123;
// Marks the segment programmed last to slow to the start velocity at its end; single value 0.
inline constexpr uint16_t kCmdDecelerationFlag = 0x124;
// One card float each: pulses per servo period, and per period squared for the stop.
inline constexpr uint16_t kCmdStartVelocity = 0x125;
inline constexpr uint16_t kCmdMaxVelocity = 0x126;
inline constexpr uint16_t kCmdStopDeceleration = 0x127;
// Four card floats: the path velocity, then the profile velocities of axes 1, 2 and 3.
inline constexpr uint16_t kReadVelocities = 0x128;
// Four card floats: the end point X, Y, Z, A of the segment being run.
inline constexpr uint16_t kReadSegmentPoint = 0x129;

}  // namespace qv720
