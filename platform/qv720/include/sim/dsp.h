#pragma once
// The DSP's memories behind the address and data registers, and data capture.
#include <cstdint>

namespace sim {

class Firmware;

struct DspMemory {
    void Tick(Firmware&) {}
};

} // namespace sim
