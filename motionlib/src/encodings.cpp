#include "encodings.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace qv {

void IN_ToCardFloat(double x, int32_t* mantissa, int16_t* exponent) {
    // A value that is not finite would halve for ever: it encodes as zero, and every export
    // refuses such values before it gets here.
    if (!std::isfinite(x)) {
        *mantissa = 0;
        *exponent = 0;
        return;
    }
    const bool negative = x < 0;
    double a = std::fabs(x);
    int e = 31;
    if (a <= 1e-12) {
        a = 0;
    } else {
        // Halving or doubling into [0.5, 1) is exact in binary, so this lands on the very
        // fraction and exponent the card's own step-by-step conversion reaches. Beyond 1e-12
        // the value is normal: its exponent field says how far, without a library call.
        constexpr uint64_t kExponentField = uint64_t{0x7FF} << 52;
        const uint64_t bits = std::bit_cast<uint64_t>(a);
        e = static_cast<int>((bits & kExponentField) >> 52) - 1022;
        a = std::bit_cast<double>((bits & ~kExponentField) | uint64_t{1022} << 52);
    }
    double m = 2147483648.0 * a;
    // m + 0.5 lies in [0, 2^31 + 1): converting it truncates it exactly.
    int64_t rounded = static_cast<int64_t>(m + 0.5);
    if (rounded == int64_t{1} << 31) {
        m *= 0.5;
        ++e;
        rounded = static_cast<int64_t>(m + 0.5);
    }
    *mantissa = static_cast<int32_t>(negative ? -rounded : rounded);
    *exponent = static_cast<int16_t>(e - 31);
}

void IN_PutCardFloat(uint16_t* words, int index, double x) {
    int32_t mantissa;
    int16_t exponent;
    IN_ToCardFloat(x, &mantissa, &exponent);
    IN_PutLong(words, index, mantissa);
    words[index + 2] = static_cast<uint16_t>(exponent);
}

void IN_PutLong(uint16_t* words, int index, int32_t value) {
    words[index] = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
    words[index + 1] = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
}

int32_t LongOf(const uint16_t* words) { return static_cast<int32_t>(uint32_t(words[0]) | (uint32_t(words[1]) << 16)); }

double CardFloatOf(const uint16_t* words) {
    const int32_t mantissa = LongOf(words);
    const int exponent = static_cast<int16_t>(words[2]);
    // Where the product stays a normal double (a 31-bit mantissa, 2^-1022 up to 2^1023), the
    // power of two is made from its bits and the product is exact, as ldexp's is.
    if (exponent >= -1022 && exponent <= 992)
        return mantissa * std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52);
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

double Fix16Of(const uint16_t* words) { return LongOf(words) * (1.0 / 65536.0); }

double Frac32Of(const uint16_t* words) { return static_cast<uint32_t>(LongOf(words)) * 2.3283064365386963e-10; }

double Fix48Of(const uint16_t* words) { return words[0] * (1.0 / 65536.0) + LongOf(words + 1); }

namespace {

// x * scale truncated toward zero, when that fits the card's magnitude limit.
std::optional<int64_t> ScaledInteger(double x, double scale) {
    double product = x * scale;
    if (!(std::fabs(product) < 1073741824.0)) return std::nullopt;  // also NaN
    return static_cast<int64_t>(product);
}

}  // namespace

std::optional<int32_t> ToFix16(double x) {
    auto v = ScaledInteger(x, 65536.0);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<int32_t> ToFrac32(double x) {
    auto v = ScaledInteger(x, 4294967296.0);
    if (!v || *v < 0) return std::nullopt;
    return static_cast<int32_t>(*v);
}

void PutInverse(uint16_t* words, int index, double value) {
    if (std::fabs(value) < 1e-12) {
        words[index] = 0xFFFF;
        words[index + 1] = 0x7FFF;
        words[index + 2] = 0x0000;
        return;
    }
    IN_PutCardFloat(words, index, 1.0 / value);
}

}  // namespace qv
