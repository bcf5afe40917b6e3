/*
 * Cuts a command line into views of its name and arguments, copying the text only when blanks must
 * go, and builds the messages for refused lines. The public fields are reset before the first
 * check, so a no-op line leaves no name or argument of an earlier one.
 */
#include "cmdline/command_line.h"

#include <algorithm>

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
    out.args = {};
    if (line.empty() || line.front() == ';') return false;

    // The comment, then every blank (only the space: tabs stay part of names and numbers).
    std::string_view text = line.substr(0, line.find(';'));
    if (text.find(' ') != std::string_view::npos) {
        // The copy belongs to out because name and args still view it after the return.
        out.withoutBlanks_.assign(text);
        std::erase(out.withoutBlanks_, ' ');
        text = out.withoutBlanks_;
    }
    out.text = text;
    if (text.empty()) return false;

    // One "(" and one ")", which is the last character.
    const size_t open = text.find('(');
    const size_t close = text.size() - 1;
    // The first ")" must be the last character, which also rules out a second one.
    if (open == std::string_view::npos || text.find('(', open + 1) != std::string_view::npos || text.find(')') != close)
        throw CommandError(FormatMessage(kUnknownCommandText, {}));

    out.name = text.substr(0, open);
    std::string_view rest = text.substr(open + 1, close - open - 1);
    if (rest.empty()) return true;
    // Ten commas would mean eleven arguments; "A(1,,2)" has three, the middle one empty.
    if (std::count(rest.begin(), rest.end(), ',') >= kMaxArguments)
        throw CommandError(FormatMessage(kUnknownCommandText, text));
    for (;;) {
        const size_t comma = rest.find(',');
        out.args[size_t(out.argCount++)] = rest.substr(0, comma);
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace cmdline
