#pragma once
// Routines of the workbench's import layer for which the card's driver has no request: the
// interrupt counter and the interrupt status. They leave the value as it was and succeed, so
// both numbers stay as the caller set them.
#include <cstdint>

inline int16_t IntrCounterStub(int32_t& /*counter*/) { return 0; }
inline int16_t IntrStatusStub(int32_t& /*status*/) { return 0; }
