#pragma once
// A line of a command file as the programs show it. A file may hold a line of any length (the
// programs keep every byte of it), but a window that lays out megabytes of text at once takes
// minutes and gigabytes: what is shown of such a line is its beginning and a mark that it was
// cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace cmdline {

// The most characters of a line that a box shows.
inline constexpr std::size_t kShownLineChars = 200;
// What follows a cut line, in UTF-8 and in UTF-16 (the text areas' own encoding).
inline constexpr std::string_view kCutMark = "\u2026";
inline constexpr std::u16string_view kCutMark16 = u"\u2026";

// The UTF-8 line whole when it has at most kShownLineChars characters, else its first
// kShownLineChars characters (never part of one) followed by kCutMark.
std::string LineForDisplay(std::string_view line);

// The longest line, in UTF-16 code units, that a text area (an editor or a file area) shows
// whole. A text area lays a line out all at once, at some 40 bytes and a microsecond or two per
// character: a line of megabytes would take gigabytes and minutes to show.
inline constexpr std::size_t kAreaLineUnits = 10000;

// Whether a text area shows a line of so many UTF-16 code units only in part.
constexpr bool AreaShowsInPart(std::size_t units) { return units > kAreaLineUnits; }

// Whether a text area starts a new block at the code unit when it takes text (0xFDD0 and
// 0xFDD1 stand for the edges of a frame).
constexpr bool BreaksAreaBlock(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2029' || c == 0xFDD0 || c == 0xFDD1;
}

// What a text area shows of a UTF-16 line for which AreaShowsInPart holds, while the area
// keeps the whole line elsewhere: its first kAreaLineUnits code units (never half a character)
// with each block break among them replaced by U+FFFD, so that the part is one block whatever
// the line holds, followed by kCutMark16. It is longer than any line shown whole, which tells
// a shown part from a line.
std::u16string AreaPartOfLine(std::u16string_view line);

}  // namespace cmdline
