// Reading the number after a word letter. Internal to the translator.
//
// After the letter, blanks are skipped; the word then runs to a blank, comma, semicolon,
// letter or the line end. Its digits and decimal points are collected, at most kWordChars of
// them (the rest of the word is passed over); a minus sign anywhere makes it negative; every
// other character is passed over. A real word is the leading decimal number of the collected
// text, as the C library reads it ("1.2.3" is 1.2); an integer word is its digits before any
// point, modulo 256. A word without a collected digit leaves its value alone.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pathxlat.h"

namespace pathxlat::detail {

inline constexpr std::size_t kWordChars = PATHXLAT_WORD_DIGITS;

// The common shapes of a word are read eight characters at a time: a byte loop mispredicts a
// branch at every change between digits, point and word end, and that cost dominated
// translation. So a line is examined where kLinePadding characters after it can be read and
// the first of them ends a word as the line end does (a line feed or a blank): then no
// shortcut reads past the line's last word, and the padding changes no result.
inline constexpr std::size_t kLinePadding = 64;

inline constexpr std::array<bool, 256> kEndsWord = [] {
    std::array<bool, 256> ends{};
    for (int c = 'A'; c <= 'Z'; ++c) ends[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) ends[c] = true;
    ends[' '] = ends[','] = ends[';'] = ends['\n'] = true;
    return ends;
}();

inline bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

inline constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

[[gnu::noinline]] inline double longDecimalValue(uint64_t mantissa, unsigned fraction) {
    char text[32];
    char* end = std::to_chars(text, text + 20, mantissa).ptr;
    *end++ = 'e';
    *end++ = '-';
    end = std::to_chars(end, text + sizeof text, fraction).ptr;
    double value = 0.0;
    std::from_chars(text, end, value);
    return value;
}

// mantissa * 10^-fraction, rounded as a full decimal conversion rounds; 19 digits fit.
inline double decimalValue(uint64_t mantissa, unsigned fraction) {
    // Both operands exact, so the one division rounds correctly.
    if (mantissa <= (uint64_t{1} << 53)) return static_cast<double>(mantissa) / kPowersOf10[fraction];
    return longDecimalValue(mantissa, fraction);
}

// Eight characters at a time in one 64-bit word. These helpers are the translator's own: its
// library links nothing else of the project, so it shares them with no other part.
namespace swar {

inline constexpr uint64_t kOnes = 0x0101010101010101;

// Eight characters from q (reaching into the padding at most), the first in the low byte.
inline uint64_t load8(const char* q) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

inline constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The shortcuts work on characters in digit space, where a digit is its value and every
// other character is above 9.
inline uint64_t digitSpace(uint64_t w) { return w ^ (0x30 * kOnes); }

// Bit 7 of every byte of x (in digit space) that is no digit. Exact up to the first byte above
// 0x89, the only kind that carries into the next byte (and no ASCII character is one).
inline uint64_t notDigits(uint64_t x) { return ((x + 0x76 * kOnes) | x) & (0x80 * kOnes); }

// The bit offset of the first character of x (in digit space) that is no digit; 57 for none.
inline unsigned firstNotDigit(uint64_t x) { return static_cast<unsigned>(std::countr_zero(notDigits(x))) - 7; }

// The value of the digits (in digit space) that fill the high bytes of x, the rest zero: the
// lowest byte holds the most significant digit.
inline uint64_t highDigitsValue(uint64_t x) {
    x = x * 10 + (x >> 8);
    return (((x & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((x >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

// The value of the digits (in digit space) below bit offset `bits` of x (0 to 64, none for 0):
// shifted in two steps, so that none of them is a shift by 64.
inline uint64_t lowDigitsValue(uint64_t x, unsigned bits) { return highDigitsValue((x << 1) << (63 - bits)); }

inline constexpr std::array<bool, 256> kEndsWordInDigitSpace = [] {
    std::array<bool, 256> ends{};
    for (unsigned c = 0; c < 256; ++c) ends[c ^ 0x30] = kEndsWord[c];
    return ends;
}();

// The sign goes with the divisor (or the factor 1), where it stays in the floating-point unit:
// a / -b rounds as -(a / b) does, and 0 / -b is the -0 that "-0" reads as.
inline constexpr double kSignedPowersOf10[2][8] = {{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7},
                                                   {-1e0, -1e1, -1e2, -1e3, -1e4, -1e5, -1e6, -1e7}};

// A blank in digit space: the usual gap between words.
inline constexpr unsigned kBlank = ' ' ^ '0';

// The rest of a usual word whose digits after the point run on past the eight characters of x
// (in digit space), the point being at bit offset `point` of x: the fraction comes from a load
// right after the point. Sets `value` and `end` as readShortReal does.
template <bool ThenBlank>
[[gnu::always_inline]] inline bool readLongFraction(const char* p, std::size_t i, uint64_t x, unsigned point,
                                                    bool negative, double& value, std::size_t& end) {
    const std::size_t fractionAt = i + point / 8 + 1;
    const uint64_t y = digitSpace(load8(p + fractionAt));
    const unsigned stop = firstNotDigit(y);
    const unsigned ender = (y >> stop) & 0xFF;
    if (stop > 56 || !kEndsWordInDigitSpace[ender]) return false;
    // At most seven digits either side of the point: the digits and the power of ten are
    // exact, so the one division rounds as a full conversion does.
    const uint64_t digits = lowDigitsValue(x, point) * kPowers[stop / 8] + lowDigitsValue(y, stop);
    value = static_cast<double>(digits) / kSignedPowersOf10[negative][stop / 8];
    end = fractionAt + stop / 8 + (ThenBlank && ender == kBlank);
    return true;
}

// The usual word, [-]digits[.digits] with at most seven digits either side of the point, read
// from one load where it has at most seven characters after the sign: the point is taken out
// of the eight characters, so that one conversion reads the digits on both sides of it. A
// longer fraction (as CAM writes four decimals after three digits) takes a second load.
// Sets `end` to the index of the character that ended the word, or with ThenBlank of the one
// after it when that is a blank (told from the characters already loaded, so the next word's
// index waits on no further load); false when the word has another shape.
template <bool ThenBlank>
[[gnu::always_inline]] inline bool readShortReal(const char* p, std::size_t i, double& value, std::size_t& end) {
    // Both loads start at once and the sign picks one: the next word's index waits on one
    // load, not on the sign's load and then the digits'.
    const uint64_t atSign = load8(p + i), afterSign = load8(p + i + 1);
    const bool negative = static_cast<unsigned char>(atSign) == '-';
    i += negative;
    const uint64_t x = digitSpace(negative ? afterSign : atSign);
    const uint64_t notDigit = notDigits(x);
    // Bit offset of the first character that is no digit (57 for none).
    const unsigned first = static_cast<unsigned>(std::countr_zero(notDigit)) - 7;
    const unsigned stop = (x >> first) & 0xFF;
    if (stop != ('.' ^ '0')) {
        // Digits only: one to seven, and a character after them that ends the word.
        if (first - 8 > 48 || !kEndsWordInDigitSpace[stop]) return false;
        value = static_cast<double>(highDigitsValue(x << (64 - first))) * kSignedPowersOf10[negative][0];
        end = i + first / 8 + (ThenBlank && stop == kBlank);
        return true;
    }
    // A point carries nothing into the next byte: notDigit is exact up to the next character
    // that is no digit.
    const unsigned last = static_cast<unsigned>(std::countr_zero(notDigit & (notDigit - 1))) - 7;
    if (last == 57) return readLongFraction<ThenBlank>(p, i, x, first, negative, value, end);
    // A point without digits, or another character than an end after the digits, is for the
    // character loop.
    const unsigned ender = (x >> last) & 0xFF;
    if (last < 16 || !kEndsWordInDigitSpace[ender]) return false;
    const uint64_t before = (uint64_t{1} << first) - 1;
    const uint64_t digits = (x & before) | ((x >> 8) & ~before);
    // At most seven digits: the division of two exact values rounds as a full conversion does.
    value = static_cast<double>(highDigitsValue(digits << (72 - last))) /
            kSignedPowersOf10[negative][(last - first) / 8 - 1];
    end = i + last / 8 + (ThenBlank && ender == kBlank);
    return true;
}

// 1 to 7 digits. Sets `end` as readShortReal does; false when the word has another shape.
template <bool ThenBlank, typename T>
[[gnu::always_inline]] inline bool readInteger(const char* p, std::size_t i, T& value, std::size_t& end) {
    const uint64_t x = digitSpace(load8(p + i));
    const unsigned stop = firstNotDigit(x);  // a bit offset
    const unsigned ender = (x >> stop) & 0xFF;
    if (stop - 8 > 48 || !kEndsWordInDigitSpace[ender]) return false;
    value = static_cast<T>(highDigitsValue(x << (64 - stop)) & 0xFF);
    end = i + stop / 8 + (ThenBlank && ender == kBlank);
    return true;
}

// The number of digits from q on.
inline std::size_t digitRun(const char* q) {
    std::size_t run = 0;
    unsigned stop;
    while ((stop = firstNotDigit(digitSpace(load8(q + run)))) == 57) run += 8;  // the padding ends the run
    return run + stop / 8;
}

}  // namespace swar

// The word character by character, from its first character after the blanks.
template <bool Integer, typename T>
[[gnu::noinline]] std::size_t readWordSlowly(const char* p, std::size_t i, std::size_t n, T& value) {
    uint64_t mantissa = 0;  // real: digits of the leading number
    unsigned whole = 0;     // integer: digits before the point, modulo 256
    unsigned fraction = 0;
    std::size_t collected = 0;
    bool digit = false, point = false, ended = false, negative = false;
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        const unsigned d = c - unsigned{'0'};
        if (d <= 9) {
            if (collected < kWordChars) {
                ++collected;
                digit = true;
                if constexpr (Integer) {
                    if (!point) whole = (whole * 10 + d) & 0xFF;
                } else if (!ended) {
                    mantissa = mantissa * 10 + d;
                    fraction += point;
                }
            }
        } else if (kEndsWord[c]) {
            break;
        } else if (c == '.') {
            if (collected < kWordChars) {
                ++collected;
                ended = ended || point;  // a second point ends the number
                point = true;
            }
        } else if (c == '-') {
            negative = true;
        }
    }
    if (digit) {
        if constexpr (Integer) {
            value = static_cast<T>(whole);
        } else {
            const double v = decimalValue(mantissa, fraction);
            value = negative ? -v : v;
        }
    }
    return i;
}

// i is the index just after the word's letter; p[n] ends a word and kLinePadding characters
// after the line can be read. Returns the index of the character that ended the word (n at
// the line end); with ThenBlank, of the character after it when that one is a blank (so
// n + 1 at a line end followed by a blank).
template <bool Integer, bool ThenBlank = false, typename T>
[[gnu::always_inline]] inline std::size_t readWord(const char* p, std::size_t i, std::size_t n, T& value) {
    if (p[i] == ' ') [[unlikely]] {
        while (i < n && p[i] == ' ') ++i;
    }
    std::size_t end;
    if constexpr (Integer) {
        if (swar::readInteger<ThenBlank>(p, i, value, end)) [[likely]]
            return end;
        end = readWordSlowly<true>(p, i, n, value);
    } else {
        if (swar::readShortReal<ThenBlank>(p, i, value, end)) [[likely]]
            return end;
        end = readWordSlowly<false>(p, i, n, value);
    }
    if constexpr (ThenBlank) end += p[end] == ' ';
    return end;
}

}  // namespace pathxlat::detail
