#pragma once
// The four axes of the simulated firmware.
#include <array>
#include <cstdint>

namespace sim {

class Firmware;

struct AxisState {
};

struct AxisBank {
    std::array<AxisState, 4> axis{};
    void Tick(Firmware&) {}
};

} // namespace sim
