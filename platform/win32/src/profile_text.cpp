// The line structure of a profile file and the single-line edits of a write.
#include "w32/profile.h"

#include <algorithm>

namespace w32 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    size_t begin = 0;       // first byte of the line
    size_t contentEnd = 0;  // before its line break
    size_t next = 0;        // first byte of the next line
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section or key name
    std::string_view value;  // key value
};

// Walks the lines of a text; f returns false to stop.
template <typename F>
void ForEachLine(std::string_view text, F f) {
    size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        size_t nl = text.find('\n', pos);
        line.next = nl == std::string_view::npos ? text.size() : nl + 1;
        line.contentEnd = nl == std::string_view::npos ? text.size() : nl;
        if (line.contentEnd > pos && text[line.contentEnd - 1] == '\r') --line.contentEnd;
        std::string_view content = Trim(text.substr(pos, line.contentEnd - pos));
        if (content.empty()) {
            line.kind = LineKind::Blank;
        } else if (content.front() == ';') {
            line.kind = LineKind::Comment;
        } else if (content.front() == '[') {
            line.kind = LineKind::Section;
            std::string_view inner = content.substr(1);
            line.name = Trim(inner.substr(0, inner.find(']')));
        } else if (size_t eq = content.find('='); eq != std::string_view::npos) {
            line.kind = LineKind::Key;
            line.name = Trim(content.substr(0, eq));
            line.value = Unquote(Trim(content.substr(eq + 1)));
        } else {
            line.kind = LineKind::Other;
        }
        if (!f(line)) return;
        pos = line.next;
    }
}

// Where a section and a key stand in a text. Only the first section of a name counts, as
// only its keys are ever found.
struct Location {
    bool sectionFound = false;
    size_t sectionBegin = 0;
    size_t sectionEnd = 0;    // first byte after the section's last line
    size_t afterContent = 0;  // first byte after the section's last non-blank line
    std::optional<Line> key;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location at;
    bool inside = false;
    ForEachLine(text, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            if (inside) return false;
            if (!at.sectionFound && SameName(line.name, section)) {
                at.sectionFound = inside = true;
                at.sectionBegin = line.begin;
                at.afterContent = at.sectionEnd = line.next;
            }
            return true;
        }
        if (!inside) return true;
        at.sectionEnd = line.next;
        if (line.kind != LineKind::Blank) at.afterContent = line.next;
        if (line.kind == LineKind::Key && !at.key && SameName(line.name, key)) at.key = line;
        return true;
    });
    return at;
}

std::string_view LineBreakOf(std::string_view text) {
    size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return "\r\n";
    return (nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

// What must follow the last line of a text before a line can be added after it: nothing after
// a line break, the missing half of a CR LF after a bare CR, else a whole line break.
std::string_view BreakBeforeAppending(std::string_view text, std::string_view lineBreak) {
    if (text.empty() || text.back() == '\n') return {};
    return text.back() == '\r' ? "\n" : lineBreak;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void AddUnique(std::vector<std::string>& names, std::string_view name) {
    for (const auto& n : names)
        if (SameName(n, name)) return;
    names.emplace_back(name);
}

}  // namespace

std::optional<std::string_view> ProfileText::Find(std::string_view section, std::string_view key) const {
    Location at = Locate(text_, section, key);
    if (!at.key) return std::nullopt;
    return at.key->value;
}

std::vector<std::string> ProfileText::SectionNames() const {
    std::vector<std::string> names;
    ForEachLine(text_, [&](const Line& line) {
        if (line.kind == LineKind::Section) AddUnique(names, line.name);
        return true;
    });
    return names;
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    bool inside = false, seen = false;
    ForEachLine(text_, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            if (inside) return false;
            inside = seen = !seen && SameName(line.name, section);
        } else if (inside && line.kind == LineKind::Key) {
            AddUnique(names, line.name);
        }
        return true;
    });
    return names;
}

bool ProfileText::IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    if (Trim(section).empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos) return false;
    std::string_view k = Trim(key);
    if (k.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos || k.front() == ';' ||
        k.front() == '[')
        return false;
    return !HasLineBreak(value);
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    Location at = Locate(text_, section, key);
    std::string_view lineBreak = LineBreakOf(text_);
    if (at.key) {
        text_.replace(at.key->begin, at.key->contentEnd - at.key->begin, line);
        return;
    }
    if (at.sectionFound) {
        // The section's last line ends with a break unless it is the last line of the text.
        size_t insertAt = at.afterContent;
        std::string_view before = std::string_view(text_).substr(0, insertAt);
        text_.insert(insertAt, std::string(BreakBeforeAppending(before, lineBreak)) + line + std::string(lineBreak));
        return;
    }
    text_ += BreakBeforeAppending(text_, lineBreak);
    text_ += "[" + std::string(section) + "]" + std::string(lineBreak) + line + std::string(lineBreak);
}

void ProfileText::DeleteKey(std::string_view section, std::string_view key) {
    Location at = Locate(text_, section, key);
    if (at.key) text_.erase(at.key->begin, at.key->next - at.key->begin);
}

void ProfileText::DeleteSection(std::string_view section) {
    Location at = Locate(text_, section, {});
    if (at.sectionFound) text_.erase(at.sectionBegin, at.sectionEnd - at.sectionBegin);
}

}  // namespace w32
