#pragma once
// Conversions between host values and the card's 16-bit word groups; the low half always
// comes first.
#include <cstdint>
#include <optional>

namespace qv {

// CardFloat: signed 32-bit mantissa normalised to 2^30..2^31-1 in magnitude, 16-bit exponent.
void IN_ToCardFloat(double x, int32_t* mantissa, int16_t* exponent);
void IN_PutCardFloat(uint16_t* words, int index, double x);
void IN_PutLong(uint16_t* words, int index, int32_t value);

double CardFloatOf(const uint16_t* words);
int32_t LongOf(const uint16_t* words);
double Fix16Of(const uint16_t* words);
double Frac32Of(const uint16_t* words);
double Fix48Of(const uint16_t* words);

// x * 65536 truncated toward zero; nullopt where that is not a usable card value (magnitude
// above 0x3FFFFFFF, or x not a number) — the caller answers 7.
std::optional<int32_t> ToFix16(double x);
// x * 2^32 truncated toward zero, for 0 <= x < 0.25; nullopt otherwise.
std::optional<int32_t> ToFrac32(double x);

// The inverse a command carries beside a value: a value below 1e-12 has the largest mantissa.
void PutInverse(uint16_t* words, int index, double value);

inline constexpr int32_t kMaxSentMagnitude = 0x3FFFFFFF;

}  // namespace qv
