#include "w32/number_text.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace w32 {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr uint64_t kOnes = 0x0101010101010101;

// Eight characters from p, the first in the low byte.
uint64_t Load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// How many of the characters in w are digits before the first one that is not.
unsigned LeadingDigits(uint64_t w) {
    const uint64_t high = 0xF0 * kOnes;
    // A carry out of a non-digit byte can only disturb the bytes after it.
    const uint64_t notDigit = ((w & high) ^ (0x30 * kOnes)) | (((w + 0x06 * kOnes) & high) ^ (0x30 * kOnes));
    return notDigit == 0 ? 8 : unsigned(std::countr_zero(notDigit)) / 8;
}

// The value of the first k (1..8) characters of w, all digits.
uint64_t DigitsValue(uint64_t w, unsigned k) {
    w = k == 8 ? w : (w << (8 * (8 - k))) | ((0x30 * kOnes) >> (8 * k));  // leading '0's
    w -= 0x30 * kOnes;
    w = (w * 10) + (w >> 8);
    return (((w & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((w >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
}

constexpr uint64_t kIntegerPowersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Characters in digit space: a digit is its value, every other character is above 9.
uint64_t DigitSpace(uint64_t w) { return w ^ (0x30 * kOnes); }

// Bit 7 of each byte of x (in digit space) that is no digit; exact up to the first byte above
// 0x89, the only kind that carries into the next.
uint64_t NotDigits(uint64_t x) { return ((x + 0x76 * kOnes) | x) & (0x80 * kOnes); }

// The value of the digits (in digit space) in the high bytes of x, zero bytes below them: the
// lowest byte holds the most significant digit.
uint64_t HighDigitsValue(uint64_t x) {
    x = x * 10 + (x >> 8);
    return (((x & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((x >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
}

// The digits of a recorded real, [-]digits.digits with fewer than eight before the point and
// one to sixteen after it, at least eight characters after the sign: read from three loads
// within the text (the first eight characters, the eight after the point where there are more
// than eight, the last eight) without a branch on the shape. Sets the digits, how many there
// are and how many follow the point; false (setting nothing) when the text has another shape.
bool ReadRecordedDigits(const char* p, const char* end, uint64_t& digits, int& count, int& fraction) {
    const uint64_t first = DigitSpace(Load8(p));
    const unsigned point = unsigned(std::countr_zero(NotDigits(first))) - 7;  // a bit offset; 57: none
    if (point > 56 || ((first >> point) & 0xFF) != ('.' ^ '0')) return false;
    const char* const fractionAt = p + point / 8 + 1;
    const auto after = unsigned(end - fractionAt);
    if (after - 1 > 15) return false;  // none, or more than sixteen
    const bool long_ = after > 8;
    const unsigned last = long_ ? after - 8 : after;  // 1..8, at the end
    // The eight after the point, when there are more than eight; else the last eight again,
    // which are then not taken in.
    const uint64_t middle = DigitSpace(Load8(long_ ? fractionAt : end - 8));
    // The last characters at the top of a word whose bottom is zero (leading zeros).
    const uint64_t tail = DigitSpace(Load8(end - 8)) & (~uint64_t{0} << (8 * (8 - last)));
    if (((long_ ? NotDigits(middle) : 0) | NotDigits(tail)) != 0) return false;
    // The digits before the point at the top of a word (none: a shift by 64 in two steps).
    uint64_t value = HighDigitsValue((first << 1) << (63 - point));
    value = value * kIntegerPowersOf10[long_ ? 8 : 0] + (long_ ? HighDigitsValue(middle) : 0);
    digits = value * kIntegerPowersOf10[last] + HighDigitsValue(tail);
    count = int(point / 8 + after);
    fraction = int(after);
    return true;
}

// Any [-]digits[.digits], eight digits at a time where the text has them. Sets the digits
// (which wrap beyond 19 of them), how many there are and how many follow the point; false when
// the text has another shape.
bool ReadDigits(const char* p, const char* end, uint64_t& digits, int& count, int& fraction) {
    digits = 0;
    count = fraction = 0;
    bool point = false;
    while (p != end) {
        unsigned run = 0;  // digits from p on
        uint64_t runValue = 0;
        if (end - p >= 8) {
            const uint64_t w = Load8(p);
            run = LeadingDigits(w);
            if (run != 0) runValue = DigitsValue(w, run);
        } else {
            for (; p + run != end && IsDigit(p[run]); ++run) runValue = runValue * 10 + uint64_t(p[run] - '0');
        }
        digits = digits * kIntegerPowersOf10[run] + runValue;
        count += int(run);
        fraction += point ? int(run) : 0;
        p += run;
        if (run == 8 || p == end) continue;
        if (*p != '.' || point) return false;
        point = true;
        ++p;
    }
    return true;
}

// The quotient of digits and a power of ten, when both are exact doubles: then it is the
// correctly rounded value a full conversion gives, at a fraction of its cost.
bool ExactQuotient(bool negative, uint64_t digits, int count, int fraction, double& value) {
    if (count == 0 || count > 19 || digits > (uint64_t{1} << 53) || fraction > 22) return false;
    const double magnitude = double(digits) / kPowersOf10[fraction];
    // The sign by its bit: signs in a list of coordinates come at random.
    value = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | uint64_t{negative} << 63);
    return true;
}

// Any other text: the plain shapes, [-]digits[.digits] with at most 19 digits, read by
// ReadDigits where their value is exact; the rest of the grammar by from_chars.
[[gnu::noinline]] bool ParseOtherReal(std::string_view text, double& out) {
    double value = 0.0;
    if (!text.empty()) {
        const char* p = text.data();
        const char* const end = p + text.size();
        const bool negative = *p == '-';
        p += negative;
        uint64_t digits;
        int count, fraction;
        if (ReadDigits(p, end, digits, count, fraction) && ExactQuotient(negative, digits, count, fraction, out))
            return true;
    }
    // from_chars reads the rest of the grammar ([sign] digits [. digits] [exponent], whole
    // text); it takes no "+" of its own, and the first character after the sign keeps out
    // the "inf", "nan" and hexadecimal forms it would read too.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    size_t first = (!text.empty() && text.front() == '-') ? 1 : 0;
    if (first >= text.size() || !(IsDigit(text[first]) || text[first] == '.')) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Beyond the double range either way (overflow or underflow) is no value of ours.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace

std::optional<int32_t> ParseDecimalInt(std::string_view text) {
    int32_t value;
    if (ParseDecimalInt(text, value)) return value;
    return std::nullopt;
}

std::optional<double> ParseDecimalReal(std::string_view text) {
    double value;
    if (ParseDecimalReal(text, value)) return value;
    return std::nullopt;
}

bool ParseDecimalInt(std::string_view text, int32_t& out) {
    // The usual shape first, [-]digits with at most nine digits: it cannot overflow.
    if (const size_t sign = !text.empty() && text.front() == '-'; text.size() - sign - 1 < 9) {
        uint32_t value = 0;
        bool digits = true;
        for (size_t i = sign; i < text.size(); ++i) {
            const uint32_t digit = uint32_t(static_cast<unsigned char>(text[i])) - '0';
            digits = digits && digit <= 9;
            value = value * 10 + digit;
        }
        if (digits) {
            out = sign ? -int32_t(value) : int32_t(value);
            return true;
        }
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseDecimalReal(std::string_view text, double& out) {
    // Recorded reals first: all of them are valid, and most texts are one of them.
    const bool negative = !text.empty() && text.front() == '-';
    const char* const p = text.data() + negative;
    const char* const end = text.data() + text.size();
    uint64_t digits;
    int count, fraction;
    if (end - p >= 8 && ReadRecordedDigits(p, end, digits, count, fraction) &&
        ExactQuotient(negative, digits, count, fraction, out))
        return true;
    return ParseOtherReal(text, out);
}

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";

    // Rounded once, to 15 significant digits: "d.dddddddddddddde[+-]x".
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (error != std::errc{}) return "0";
    std::string_view sci(buffer, size_t(end - buffer));
    size_t ePos = sci.find('e');
    std::string_view mantissa = sci.substr(0, ePos);
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    bool negative = mantissa.front() == '-';
    if (negative) mantissa.remove_prefix(1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent > 14) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        size_t intDigits = size_t(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + '.' + digits.substr(intDigits);
        }
    }
    return out;
}

} // namespace w32
