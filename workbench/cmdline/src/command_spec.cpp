/*
 * Turns a parsed line's argument strings into numbers and calls the table entry with them. Run
 * converts every argument before the call, so a bad one throws with nothing called. It neither
 * looks up the name nor compares counts: CommandIndex::Find and CheckArgumentCount come first, or
 * a missing argument would be converted as an empty string and a surplus one ignored.
 */
#include "cmdline/command_spec.h"

#include "w32/files.h"
#include "w32/number_text.h"

#include <stdexcept>

namespace cmdline {
namespace {

struct Range {
    int32_t low;
    int32_t high;
};

Range RangeOf(ArgType type) {
    switch (type) {
    case ArgType::Short: return {INT16_MIN, INT16_MAX};
    case ArgType::Word: return {0, UINT16_MAX};
    case ArgType::DWord: return {0, INT32_MAX};
    case ArgType::Long:
    case ArgType::Real: break;
    }
    return {INT32_MIN, INT32_MAX};
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

void Convert(const CommandSpec& spec, const ParsedLine& line, size_t i, Arguments& out) {
    ArgType type = spec.signature.types[i];
    if (type == ArgType::Real)
        out.reals[i] = ConvertReal(line.args[i]);
    else
        out.ints[i] = ConvertInteger(line.args[i], type);
}

}  // namespace

// A false return may still have changed out: 40000 as Short is stored, then refused for exceeding
// 32767.
bool TryConvertInteger(std::string_view text, ArgType type, int32_t& out) noexcept {
    if (!w32::ParseDecimalInt(text, out)) return false;
    const Range range = RangeOf(type);
    return out >= range.low && out <= range.high;
}

bool TryConvertReal(std::string_view text, double& out) noexcept { return w32::ParseDecimalReal(text, out); }

int32_t ConvertInteger(std::string_view text, ArgType type) {
    int32_t value;
    if (TryConvertInteger(text, type, value)) return value;
    // Parsing again without a range tells text that is no integer from a number outside the type's
    // limits.
    if (!w32::ParseDecimalInt(text)) throw ConversionError(Quoted(text) + " is not a valid integer value");
    Range range = RangeOf(type);
    throw ConversionError(Quoted(text) + " is not within " + std::to_string(range.low) + ".." +
                          std::to_string(range.high));
}

double ConvertReal(std::string_view text) {
    double value;
    if (!TryConvertReal(text, value)) throw ConversionError(Quoted(text) + " is not a valid floating point value");
    return value;
}

std::string FormatReal(double value) { return w32::FormatGeneral(value); }

void CheckArgumentCount(const CommandSpec& spec, const ParsedLine& line, std::string_view tooManyText,
                        std::string_view tooFewText) {
    if (line.argCount > spec.signature.count) throw CommandError(FormatMessage(tooManyText, line.MessageSubject()));
    if (line.argCount < spec.signature.count) throw CommandError(FormatMessage(tooFewText, line.MessageSubject()));
}

void ConvertArguments(const CommandSpec& spec, const ParsedLine& line, Arguments& out) {
    size_t n = spec.signature.count;
    if (spec.order == ConversionOrder::RestThenFirst && n > 0) {
        // With three bad arguments this order reports the second; the loop below reports the
        // third.
        for (size_t i = 1; i < n; ++i) Convert(spec, line, i, out);
        Convert(spec, line, 0, out);
    } else {
        // The test precedes the decrement, so the unsigned index stops at 0 and a count of 0
        // converts nothing.
        for (size_t i = n; i-- > 0;) Convert(spec, line, i, out);
    }
}

int16_t Run(const CommandSpec& spec, const ParsedLine& line) {
    Arguments args;
    ConvertArguments(spec, line, args);
    const int16_t result = spec.invoke(args);
    // Reached only once the call has returned; a conversion error skips the pause too.
    if (spec.pauseMs) w32::Sleep(spec.pauseMs);
    return result;
}

// The map keeps pointers to the entries and views of their names, so the table must outlive the
// index and stay in place.
CommandIndex::CommandIndex(std::span<const CommandSpec> specs) {
    for (const CommandSpec& spec : specs)
        if (!byName_.try_emplace(spec.name, &spec).second)
            throw std::logic_error("command table holds " + std::string(spec.name) + " twice");
}

// An unknown name gives nullptr, which the caller must check before using the entry.
const CommandSpec* CommandIndex::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

}  // namespace cmdline
