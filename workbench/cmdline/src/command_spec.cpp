#include "cmdline/command_spec.h"

#include "w32/files.h"
#include "w32/number_text.h"

#include <cstring>
#include <limits>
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

// The names share their "QV_" head, so their last eight bytes and their length tell them
// apart well enough for a table of a hundred or so; collisions only cost a probe.
size_t HashName(std::string_view name) {
    uint64_t tail = 0;
    if (name.size() >= 8) {
        std::memcpy(&tail, name.data() + name.size() - 8, 8);
    } else {
        for (char c : name) tail = tail << 8 | static_cast<unsigned char>(c);
    }
    return size_t(((tail ^ name.size()) * 0x9E3779B97F4A7C15ull) >> 32);
}

} // namespace

int32_t ConvertInteger(std::string_view text, ArgType type) {
    std::optional<int32_t> value = w32::ParseDecimalInt(text);
    if (!value) throw ConversionError(Quoted(text) + " is not a valid integer value");
    Range range = RangeOf(type);
    if (*value < range.low || *value > range.high)
        throw ConversionError(Quoted(text) + " is not within " + std::to_string(range.low) + ".." + std::to_string(range.high));
    return *value;
}

double ConvertReal(std::string_view text) {
    std::optional<double> value = w32::ParseDecimalReal(text);
    if (!value) throw ConversionError(Quoted(text) + " is not a valid floating point value");
    return *value;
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
        for (size_t i = 1; i < n; ++i) Convert(spec, line, i, out);
        Convert(spec, line, 0, out);
    } else {
        for (size_t i = n; i-- > 0;) Convert(spec, line, i, out);
    }
}

int16_t Run(const CommandSpec& spec, const ParsedLine& line) {
    Arguments args;
    ConvertArguments(spec, line, args);
    int16_t result = spec.invoke(args);
    if (spec.pauseMs) w32::Sleep(spec.pauseMs);
    return result;
}

CommandIndex::CommandIndex(std::span<const CommandSpec> specs) {
    size_t size = 16;
    while (size < specs.size() * 4) size *= 2;
    slots_.assign(size, nullptr);
    mask_ = size - 1;
    for (const CommandSpec& spec : specs) {
        size_t i = HashName(spec.name) & mask_;
        for (; slots_[i]; i = (i + 1) & mask_)
            if (slots_[i]->name == spec.name) throw std::logic_error("command table holds " + std::string(spec.name) + " twice");
        slots_[i] = &spec;
    }
}

namespace {

// Names of 8 to 16 characters, most of a table, compare as two overlapping words.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() < 8 || a.size() > 16) return a == b;
    uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&a2, a.data() + a.size() - 8, 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&b2, b.data() + b.size() - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

} // namespace

const CommandSpec* CommandIndex::Find(std::string_view name) const noexcept {
    for (size_t i = HashName(name) & mask_; slots_[i]; i = (i + 1) & mask_)
        if (SameName(slots_[i]->name, name)) return slots_[i];
    return nullptr;
}

} // namespace cmdline
