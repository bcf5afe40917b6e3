#include "words.h"

#include "pathxlat.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace qvcnc {
namespace {

// G numbers the library carries out, or that name the one mode it always works in (millimetres,
// no cutter or length compensation, the first work offset, absolute coordinates, feed per minute).
constexpr int kKnownG[] = {0, 1, 2, 3, 4, 17, 18, 19, 21, 40, 49, 54, 73, 80, 81, 83, 90, 92, 94, 98, 99};
// M numbers: the optional stop (never taken), program end, and the spindle, tool and coolant
// functions a table has no use for.
constexpr int kKnownM[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
constexpr int kDwell = 4, kSetZero = 92;
// An unknown word is shown this long at most.
constexpr std::size_t kShownWord = 32;

enum class Number { None, Integer, Real };

// Letters with a number after them, and which number.
Number NumberOf(char letter) {
    switch (letter) {
    // clang-format off
    case 'G': case 'M': case 'N': case 'T': case 'D': case 'H': return Number::Integer;
    case 'X': case 'Y': case 'Z': case 'I': case 'J': case 'K': case 'F': case 'R': case 'Q': case 'S': case 'P':
        return Number::Real;
    // clang-format on
    default: return Number::None;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Between words.
bool Separates(char c) { return IsBlank(c) || c == ',' || c == ';'; }
// What ends a word's number, as the translator reads it.
bool EndsNumber(char c) { return Separates(c) || c == '(' || IsLetter(c); }

template <std::size_t N>
bool Listed(const int (&numbers)[N], int value) {
    return std::find(std::begin(numbers), std::end(numbers), value) != std::end(numbers);
}

class Reader {
public:
    explicit Reader(std::string_view line) : line_(line) {}

    LineWords Read() {
        while (at_ < line_.size() && words_.unknown.empty()) {
            const char c = line_[at_];
            if (c == '(' || c == '%' || c == 'O') break;  // the translator skips the rest of the line
            if (Separates(c) || c == '/') {
                ++at_;
                continue;
            }
            Word(c);
        }
        return std::move(words_);
    }

private:
    void Word(char letter) {
        const std::size_t begin = at_;
        const Number kind = NumberOf(letter);
        int value = 0;
        if (kind == Number::None || !ReadNumber(kind, value) || !Known(letter, value)) {
            Unknown(begin);
            return;
        }
        if (letter == 'G' && value == kDwell) dwell_ = true;
        if (letter == 'G' && value == kSetZero) words_.setsZero = true;
        // The first X or P after G04 is its time.
        if (dwell_ && !dwellTimed_ && (letter == 'X' || letter == 'P')) {
            dwellTimed_ = true;
            words_.dwellInMillis = letter == 'P';
        }
    }

    bool Known(char letter, int value) const {
        switch (letter) {
        case 'G': return Listed(kKnownG, value);
        case 'M': return Listed(kKnownM, value);
        case 'P': return dwell_;  // a dwell's time and nothing else
        default: return true;
        }
    }

    // After the letter: blanks, then the number (an integer takes digits only, a real a sign,
    // digits and one point), no longer than the translator keeps, up to what ends a word.
    // `value` is the integer's.
    bool ReadNumber(Number kind, int& value) {
        ++at_;
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
        if (kind == Number::Real && at_ < line_.size() && (line_[at_] == '+' || line_[at_] == '-')) ++at_;
        const std::size_t digitsBegin = at_;
        std::size_t digits = 0, points = 0;
        for (; at_ < line_.size() && !EndsNumber(line_[at_]); ++at_) {
            const char c = line_[at_];
            if (IsDigit(c))
                ++digits;
            else if (c == '.' && kind == Number::Real)
                ++points;
            else
                return false;
        }
        if (digits == 0 || points > 1 || digits + points > PATHXLAT_WORD_DIGITS) return false;
        if (kind == Number::Real) return true;
        const char* first = line_.data() + digitsBegin;
        const auto [end, error] = std::from_chars(first, line_.data() + at_, value);
        return error == std::errc{} && end == line_.data() + at_;
    }

    // The word from `begin` up to the next blank, comma, semicolon or comment, its control
    // characters shown as '?' (a message ends at a zero byte).
    void Unknown(std::size_t begin) {
        std::size_t end = begin + 1;
        while (end < line_.size() && !Separates(line_[end]) && line_[end] != '(') ++end;
        words_.unknown = std::string(line_.substr(begin, std::min(end - begin, kShownWord)));
        for (char& c : words_.unknown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }

    std::string_view line_;
    std::size_t at_ = 0;
    LineWords words_;
    bool dwell_ = false, dwellTimed_ = false;
};

}  // namespace

LineWords ReadWords(std::string_view line) { return Reader(line).Read(); }

}  // namespace qvcnc
