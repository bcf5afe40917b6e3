#pragma once
// Numbers as text, the way the programs' class library converted them, except that the
// decimal separator is always "." whatever the locale: a value written on one machine must
// read back on any other, and a command line recorded as "QV_SetVel(2,5)" would never replay.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w32 {

// Decimal integer text with an optional sign, within the signed 32-bit range. No blanks.
std::optional<int32_t> ParseDecimalInt(std::string_view text);

// Decimal real text: optional sign, digits with an optional ".", optional exponent.
// No blanks, no hexadecimal, no infinity or NaN; a value beyond the double range is refused.
std::optional<double> ParseDecimalReal(std::string_view text);

// The same without std::optional: false where those give none.
bool ParseDecimalInt(std::string_view text, int32_t& value);
bool ParseDecimalReal(std::string_view text, double& value);

// The general real format: 15 significant digits without trailing zeros, fixed notation when
// the decimal exponent lies in -5..14, else scientific with "E" ("1E20", "1.5E-6").
std::string FormatGeneral(double value);

}  // namespace w32
