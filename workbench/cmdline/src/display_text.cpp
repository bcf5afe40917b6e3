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

} // namespace cmdline
