#include "cmdline/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cmdline {

std::string FormatMessage(std::string_view text, std::string_view subject) {
    std::string out(text);
    if (size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, subject);
    return out;
}

namespace {

// What the split looks at in a character; the rest is name or argument text.
enum CharClass : uint8_t { kText, kBlank, kOpen, kClose, kComma, kComment };

constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    classes[' '] = kBlank;  // only the space: tabs stay part of names and numbers
    classes['('] = kOpen;
    classes[')'] = kClose;
    classes[','] = kComma;
    classes[';'] = kComment;
    return classes;
}();

// The marks of a text, found in one pass: it ends at its first comment character.
struct Marks {
    size_t length = 0;  // up to the comment
    bool blanks = false;
    int opens = 0, closes = 0;
    size_t open = 0;  // of the first "("
    int commas = 0;   // after the first "("
    std::array<size_t, kMaxArguments> commaAt;
};

// Takes in the character at i; false at the comment.
inline bool Mark(Marks& marks, std::string_view text, size_t i) {
    switch (kClasses[static_cast<unsigned char>(text[i])]) {
    case kBlank: marks.blanks = true; break;
    case kOpen:
        if (marks.opens++ == 0) marks.open = i;
        break;
    case kClose: ++marks.closes; break;
    case kComma:
        if (marks.opens > 0) {
            if (marks.commas < kMaxArguments) marks.commaAt[size_t(marks.commas)] = i;
            ++marks.commas;
        }
        break;
    case kComment: marks.length = i; return false;
    }
    return true;
}

#if defined(__SSE2__)
// The characters of the 16 at p that Mark takes in, as bits.
inline unsigned MarkedIn16(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i blanks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i opens = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('('));
    const __m128i closes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(')'));
    const __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
    const __m128i comments = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_or_si128(blanks, opens), _mm_or_si128(closes, commas)), comments);
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// Names and numbers are most of a line: sixteen characters are looked at together where the
// line has them, and only the marked ones one by one.
Marks Scan(std::string_view text) {
    Marks marks;
    marks.length = text.size();
    size_t i = 0;
#if defined(__SSE2__)
    if (text.size() >= 16) {
        auto markAll = [&](size_t base, unsigned hits) {
            for (; hits != 0; hits &= hits - 1)
                if (!Mark(marks, text, base + size_t(__builtin_ctz(hits)))) return false;
            return true;
        };
        for (; i + 16 <= text.size(); i += 16)
            if (!markAll(i, MarkedIn16(text.data() + i))) return marks;
        if (i < text.size()) {
            // The last sixteen characters, without those already taken in.
            const size_t base = text.size() - 16;
            markAll(base, MarkedIn16(text.data() + base) & ~((1u << (i - base)) - 1));
        }
        return marks;
    }
#endif
    for (; i < text.size(); ++i)
        if (kClasses[static_cast<unsigned char>(text[i])] != kText && !Mark(marks, text, i)) break;
    return marks;
}

} // namespace

#if defined(__SSE2__)
// Sixteen characters at a time, each kind of mark as bits.
bool SplitUsualLine(std::string_view line, UsualLine& out) {
    const size_t n = line.size();
    if (n < 8 || n > UsualLine::kMaxLength) return false;
    size_t open = 0;  // none yet: the name is never empty
    int commas = 0;
    // Takes in the characters of `bytes` (from `base` on) that `keep` keeps; false for a line
    // the general split takes.
    const auto take = [&](size_t base, __m128i bytes, unsigned keep) {
        const auto same = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        const auto bits = [&](__m128i hits) { return unsigned(_mm_movemask_epi8(hits)) & keep; };
        // No blank or comment, and a ")" nowhere but last (that it is there is checked at the end).
        const size_t lastAt = n - 1 - base;
        const unsigned misplaced = bits(_mm_or_si128(_mm_or_si128(same(' '), same(';')), same(')')));
        if ((misplaced & ~(lastAt < 16 ? 1u << lastAt : 0u)) != 0) return false;
        // One "(", after the name.
        if (const unsigned opens = bits(same('(')); opens != 0) {
            if (open != 0 || (opens & (opens - 1)) != 0) return false;
            open = base + size_t(__builtin_ctz(opens));
            if (open == 0) return false;
        }
        unsigned commaBits = bits(same(','));
        for (; commaBits != 0; commaBits &= commaBits - 1) {
            if (++commas == kMaxArguments) return false;
            out.cut[size_t(commas)] = uint32_t(base + size_t(__builtin_ctz(commaBits)));
        }
        return true;
    };
    if (n < 16) {
        // Two loads within the line; what follows it is no mark.
        uint64_t low, high = 0;
        std::memcpy(&low, line.data(), 8);
        if (n > 8) {
            std::memcpy(&high, line.data() + n - 8, 8);
            high >>= 8 * (16 - n);
        }
        if (!take(0, _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)), 0xFFFF)) return false;
    } else {
        size_t k = 0;
        for (; k + 16 <= n; k += 16)
            if (!take(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + k)), 0xFFFF)) return false;
        // The last sixteen characters, without those already taken in.
        if (k < n && !take(n - 16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + n - 16)),
                           0xFFFFu << (k - (n - 16))))
            return false;
    }
    // The ")" last, and the commas after the "(" (a comma in a name is for the general split).
    if (open == 0 || line[n - 1] != ')' || (commas > 0 && out.cut[1] < open)) return false;
    out.name = line.substr(0, open);
    out.cut[0] = uint32_t(open);
    out.argCount = n - 1 == open + 1 ? 0 : commas + 1;
    out.cut[size_t(commas) + 1] = uint32_t(n - 1);
    return true;
}
#else
bool SplitUsualLine(std::string_view, UsualLine&) { return false; }
#endif

bool ParseCommandLine(std::string_view line, ParsedLine& out) {
    out.written = line;
    out.text = {};
    out.name = {};
    out.argCount = 0;
#pragma GCC unroll 10
    for (std::string_view& arg : out.args) arg = {};
    if (line.empty() || line.front() == ';') return false;
    if (UsualLine usual; SplitUsualLine(line, usual)) {
        out.text = line;
        out.name = usual.name;
        out.argCount = usual.argCount;
        for (int i = 0; i < usual.argCount; ++i) out.args[size_t(i)] = usual.Arg(line, i);
        return true;
    }

    Marks marks = Scan(line);
    std::string_view text = line.substr(0, marks.length);
    if (marks.blanks) {
        char* dest = out.inline_;
        if (text.size() > ParsedLine::kInlineChars) {
            out.spill_.resize(text.size());
            dest = out.spill_.data();
        }
        char* last = std::remove_copy(text.begin(), text.end(), dest, ' ');
        text = std::string_view(dest, size_t(last - dest));
        marks = Scan(text);  // the positions in the text without its blanks
    }
    out.text = text;
    if (text.empty()) return false;

    // One "(", one ")" as the last character after it, and the commas between them.
    const size_t open = marks.open, close = text.size() - 1;
    if (marks.opens != 1 || marks.closes != 1 || text[close] != ')' || close < open)
        throw CommandError(FormatMessage(kUnknownCommandText, {}));

    out.name = text.substr(0, open);
    if (close == open + 1) return true;
    if (marks.commas >= kMaxArguments) throw CommandError(FormatMessage(kUnknownCommandText, text));
    size_t from = open + 1;
    for (int i = 0; i < marks.commas; ++i) {
        out.args[size_t(i)] = text.substr(from, marks.commaAt[size_t(i)] - from);
        from = marks.commaAt[size_t(i)] + 1;
    }
    out.args[size_t(marks.commas)] = text.substr(from, close - from);
    out.argCount = marks.commas + 1;
    return true;
}

} // namespace cmdline
