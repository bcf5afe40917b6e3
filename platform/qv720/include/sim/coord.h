#pragma once
// The coordinate system of the simulated firmware: map, segment list, synthesized motion.
#include <cstdint>

namespace sim {

class Firmware;

struct CoordSystem {
    void Tick(Firmware&) {}
};

} // namespace sim
