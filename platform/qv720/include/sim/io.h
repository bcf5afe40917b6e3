#pragma once
// Card-wide settings and signals of the simulated firmware: outputs, inputs, encoders, ADC.
#include <cstdint>

namespace sim {

struct CardIo {
};

} // namespace sim
