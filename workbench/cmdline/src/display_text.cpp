#include "cmdline/display_text.h"

namespace cmdline {

std::string LineForDisplay(std::string_view line) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Each character starts with a byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        if (chars++ == kShownLineChars) return std::string(line.substr(0, i)) + std::string(kCutMark);
    }
    return std::string(line);
}

std::u16string AreaPartOfLine(std::u16string_view line) {
    std::size_t units = kAreaLineUnits < line.size() ? kAreaLineUnits : line.size();
    // A character beyond the basic plane is two code units, a high surrogate first.
    if (units > 0 && units < line.size() && line[units - 1] >= 0xD800 && line[units - 1] <= 0xDBFF) ++units;
    std::u16string shown(line.substr(0, units));
    for (char16_t& c : shown)
        if (BreaksAreaBlock(c)) c = u'\uFFFD';
    return shown.append(kCutMark16);
}

}  // namespace cmdline
