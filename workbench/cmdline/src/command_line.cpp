#include "cmdline/command_line.h"

#include <algorithm>
#include <cstring>

namespace cmdline {

std::string FormatMessage(std::string_view text, std::string_view subject) {
    std::string out(text);
    if (size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, subject);
    return out;
}

bool ParseCommandLine(std::string_view line, ParsedLine& out) {
    out.written = line;
    out.text = out.name = {};
    out.argCount = 0;
    if (line.empty() || line.front() == ';') return false;

    // Only the space character is a blank; tabs stay part of names and numbers.
    const char* semicolon = static_cast<const char*>(std::memchr(line.data(), ';', line.size()));
    std::string_view kept = line.substr(0, semicolon ? size_t(semicolon - line.data()) : line.size());
    if (!std::memchr(kept.data(), ' ', kept.size())) {
        out.text = kept;
    } else {
        char* dest = out.inline_;
        if (kept.size() > ParsedLine::kInlineChars) {
            out.spill_.resize(kept.size());
            dest = out.spill_.data();
        }
        char* last = std::remove_copy(kept.begin(), kept.end(), dest, ' ');
        out.text = std::string_view(dest, size_t(last - dest));
    }
    const std::string_view text = out.text;
    if (text.empty()) return false;

    // One "(" with no ")" before it, the last character ")", and between them no parenthesis;
    // the commas there are remembered for the split.
    const char* openAt = static_cast<const char*>(std::memchr(text.data(), '(', text.size()));
    const size_t open = openAt ? size_t(openAt - text.data()) : 0;
    const size_t close = text.size() - 1;
    bool wellFormed = openAt && text[close] == ')' && close > open && !std::memchr(text.data(), ')', open);
    int commas = 0;
    std::array<size_t, kMaxArguments> commaAt;
    for (size_t i = open + 1; i < close; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c > ',') continue;  // digits, signs, points, letters: most of it
        if (c == ',') {
            if (commas < kMaxArguments) commaAt[size_t(commas)] = i;
            ++commas;
        } else if (c == '(' || c == ')') {
            wellFormed = false;
            break;
        }
    }
    if (!wellFormed) throw CommandError(FormatMessage(kUnknownCommandText, {}));

    out.name = text.substr(0, open);
    if (close == open + 1) return true;
    if (commas >= kMaxArguments) throw CommandError(FormatMessage(kUnknownCommandText, text));
    size_t from = open + 1;
    for (int i = 0; i < commas; ++i) {
        out.args[size_t(i)] = text.substr(from, commaAt[size_t(i)] - from);
        from = commaAt[size_t(i)] + 1;
    }
    out.args[size_t(commas)] = text.substr(from, close - from);
    out.argCount = commas + 1;
    return true;
}

} // namespace cmdline
