#pragma once
#include <cstdint>

namespace qvcnc {

// Moves one axis toward its limit switch and stops there: +1/-1 X positive/negative, +2/-2 Y,
// +3/-3 Z. Also ends when the travel runs out (QVCNC_NO_SWITCH) or the motion is stopped from
// outside (0).
int16_t Home(int32_t code);

}  // namespace qvcnc
