#pragma once
// The four axes of the simulated firmware.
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

struct AxisState {
    // Where the profile generator (or the coordinate system, for a coordinated axis) has the
    // axis, in pulses; fractional while moving.
    double profilePosition = 0.0;
    double profileVelocity = 0.0;      // pulses per servo period
    double profileAcceleration = 0.0;  // pulses per period squared
    // Where the encoder says the axis is; the servo model moves it after the profile.
    double actualPosition = 0.0;
    uint16_t status = 0x0001;  // AxisSts: motion done at reset
    uint16_t mode = 0;         // mode word; bits 11-13 the profile mode, 5 for coordinated motion
    bool coordinated = false;  // driven by the coordinate system
    ServoFilter filter;
};

struct AxisBank {
    std::array<AxisState, 4> axis{};
    void Tick(Firmware&) {}
};

} // namespace sim
