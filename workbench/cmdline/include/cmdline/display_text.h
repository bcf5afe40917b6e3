#pragma once
// A line of a command file as a message box shows it. A file may hold a line of any length
// (the document keeps every byte), but a box that lays out megabytes of text takes minutes and
// gigabytes: the box shows the line's beginning and a mark that it was cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace cmdline {

// The most characters of a line that a box shows.
inline constexpr std::size_t kShownLineChars = 200;
// What follows a cut line.
inline constexpr std::string_view kCutMark = "\u2026";

// The UTF-8 line whole when it has at most kShownLineChars characters, else its first
// kShownLineChars characters (never part of one) followed by kCutMark.
std::string LineForDisplay(std::string_view line);

} // namespace cmdline
