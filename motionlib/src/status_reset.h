#pragma once
// The status bits QV_RstSts can reset: a mask with any other bit set is refused with 7 before
// anything is sent, also by an edition that selects the axis first.
#include <cstdint>

namespace qv {

inline constexpr uint16_t kResettableStatusBits = 0xFF;

inline constexpr bool ResettableStatusMask(uint32_t mask) { return mask <= kResettableStatusBits; }

}  // namespace qv
