#pragma once
// The grammar of one command line, "Name(arg,arg,...)": the no-op lines, the comment, the
// blanks, the parentheses and the split into a name and at most 10 argument strings. It
// knows no command table; each interpreter looks the name up in its own.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cmdline {

inline constexpr int kMaxArguments = 10;

// The two failure kinds of an interpreter; the caller tells them apart by type and shows
// what() as the message.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// An argument that does not convert to its type (or does not fit the parameter it goes to).
class ConversionError final : public CommandLineError {
public:
    using CommandLineError::CommandLineError;
};
// A malformed line, more than 10 arguments, a name not in the table, a wrong argument count.
class CommandError final : public CommandLineError {
public:
    using CommandLineError::CommandLineError;
};

// Texts shared by the interpreters; "%s" stands for the line (see MessageSubject).
inline constexpr std::string_view kUnknownCommandText = "没有该指令,指令错误:%s";
inline constexpr std::string_view kTooManyArgumentsText = "Too much parameters，Command terminated:%s";
inline constexpr std::string_view kTooFewArgumentsText = "Lack of parameter，Command terminated:%s";

// The text with its first "%s" replaced by subject.
std::string FormatMessage(std::string_view text, std::string_view subject);

// A line split into its name and argument strings. The views point into the line given to
// ParseCommandLine or into this object, which therefore is neither copied nor moved.
class ParsedLine {
public:
    ParsedLine() = default;
    ParsedLine(const ParsedLine&) = delete;
    ParsedLine& operator=(const ParsedLine&) = delete;

    std::string_view written;  // the line as given
    std::string_view text;     // after the comment and the blanks are removed
    std::string_view name;
    int argCount = 0;
    std::array<std::string_view, kMaxArguments> args{};  // the first argCount; the rest empty

    // What "%s" shows in the workbench's messages: the line as written when it has
    // arguments, the stripped text when it has none.
    std::string_view MessageSubject() const { return argCount > 0 ? written : text; }

private:
    friend bool ParseCommandLine(std::string_view line, ParsedLine& out);
    std::string withoutBlanks_;  // the text, when the line had blanks to remove
};

// Splits a line. False for a no-op line (empty, starting with ";", or nothing but blanks and
// a comment). Throws CommandError (with the unknown-command text) for parentheses that are not
// one "(" and one final ")", and for more than 10 arguments. `line` must outlive `out`.
bool ParseCommandLine(std::string_view line, ParsedLine& out);

}  // namespace cmdline
