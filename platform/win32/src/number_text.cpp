#include "w32/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace w32 {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The class library takes a "+" before the number, which from_chars does not: the text
// without it, or false for a second sign after it.
bool DropPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return text.empty() || text.front() != '-';
}

}  // namespace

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
    if (!DropPlus(text)) return false;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseDecimalReal(std::string_view text, double& out) {
    if (!DropPlus(text)) return false;
    // A digit or the point after the sign keeps out the "inf", "nan" and hexadecimal forms
    // that from_chars reads too.
    const size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (first >= text.size() || !(IsDigit(text[first]) || text[first] == '.')) return false;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Beyond the double range either way (overflow or underflow) is no value of ours.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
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

}  // namespace w32
