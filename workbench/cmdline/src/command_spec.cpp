#include "cmdline/command_spec.h"

#include "w32/files.h"
#include "w32/number_text.h"

#include <bit>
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

} // namespace

bool TryConvertInteger(std::string_view text, ArgType type, int32_t& out) noexcept {
    if (!w32::ParseDecimalInt(text, out)) return false;
    const Range range = RangeOf(type);
    return out >= range.low && out <= range.high;
}

bool TryConvertReal(std::string_view text, double& out) noexcept { return w32::ParseDecimalReal(text, out); }

int32_t ConvertInteger(std::string_view text, ArgType type) {
    int32_t value;
    if (TryConvertInteger(text, type, value)) return value;
    if (!w32::ParseDecimalInt(text)) throw ConversionError(Quoted(text) + " is not a valid integer value");
    Range range = RangeOf(type);
    throw ConversionError(Quoted(text) + " is not within " + std::to_string(range.low) + ".." + std::to_string(range.high));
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
        for (size_t i = 1; i < n; ++i) Convert(spec, line, i, out);
        Convert(spec, line, 0, out);
    } else {
        for (size_t i = n; i-- > 0;) Convert(spec, line, i, out);
    }
}

namespace {

int16_t Call(const CommandSpec& spec, const Arguments& args) {
    int16_t result = spec.invoke(args);
    if (spec.pauseMs) w32::Sleep(spec.pauseMs);
    return result;
}

} // namespace

int16_t Run(const CommandSpec& spec, const ParsedLine& line) {
    Arguments args;
    ConvertArguments(spec, line, args);
    return Call(spec, args);
}

// Flattened: the split, the lookup and the conversion calls inline into one frame (linked as one
// unit, the split is inlined from its own file).
[[gnu::flatten]] bool TryRunUsualLine(const CommandIndex& index, std::string_view line, int16_t& result) {
    UsualLine usual;
    if (!SplitUsualLine(line, usual)) return false;
    const CommandSpec* spec = index.FindPadded(usual.name);
    if (!spec || usual.argCount != spec->signature.count) return false;
    // Conversions have no effects, so the order in which they run matters only for which
    // failure is reported, and a failure is left to the general path.
    Arguments args;
    for (int i = 0; i < usual.argCount; ++i) {
        const ArgType type = spec->signature.types[size_t(i)];
        const std::string_view text = usual.Arg(line, i);
        const bool converted = type == ArgType::Real ? TryConvertReal(text, args.reals[size_t(i)])
                                                     : TryConvertInteger(text, type, args.ints[size_t(i)]);
        if (!converted) return false;
    }
    result = Call(*spec, args);
    return true;
}

namespace {

// A name's first eight characters and its last eight (overlapping), with zeros after the end of
// a shorter one: with its length, they tell every name of up to 16 characters from any other.
struct NameWords {
    uint64_t head, tail;
};

// Eight characters, the first in the low byte.
uint64_t Load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// From eight characters readable at the name's start, whatever its length.
NameWords WordsOfPadded(std::string_view name) {
    const size_t n = name.size();
    const bool short_ = n < 8;
    const uint64_t keep = short_ ? ~(~uint64_t{0} << (8 * n)) : ~uint64_t{0};
    return {Load8(name.data()) & keep, Load8(name.data() + (short_ ? 0 : n - 8)) & keep};
}

NameWords WordsOf(std::string_view name) {
    if (name.size() >= 8) return WordsOfPadded(name);
    char padded[8] = {};
    std::memcpy(padded, name.data(), name.size());
    return WordsOfPadded(std::string_view(padded, name.size()));
}

// Names longer than their two words, which no table of ours has.
[[gnu::noinline]] bool SameLongName(std::string_view a, std::string_view b) { return a == b; }

} // namespace

size_t CommandIndex::Slot(size_t length, uint64_t tail) const {
    return size_t(((tail ^ length) * multiplier_) >> shift_);
}

CommandIndex::CommandIndex(std::span<const CommandSpec> specs) {
    if (specs.size() >= UINT16_MAX) throw std::logic_error("command table too large");
    for (const CommandSpec& spec : specs) {
        for (const Entry& entry : entries_)
            if (entry.spec->name == spec.name) throw std::logic_error("command table holds " + std::string(spec.name) + " twice");
        const NameWords words = WordsOf(spec.name);
        entries_.push_back({words.head, words.tail, spec.name.size(), &spec});
    }
    // Slots enough that some multiplier gives every name a slot of its own, whereupon a lookup
    // is one slot and one comparison; should none be found, a collision costs a probe.
    size_t bits = 4;
    while ((size_t{1} << bits) < entries_.size() * entries_.size() / 8) ++bits;
    shift_ = 64 - unsigned(bits);
    const size_t size = size_t{1} << bits;
    uint64_t candidate = 0x9E3779B97F4A7C15ull;
    uint64_t best = candidate;
    size_t fewest = SIZE_MAX;
    for (int attempt = 0; attempt < 256 && fewest != 0; ++attempt, candidate = candidate * 6364136223846793005ull + 1442695040888963407ull) {
        multiplier_ = candidate | 1;
        std::vector<bool> used(size);
        size_t collisions = 0;
        for (const Entry& entry : entries_) {
            const size_t slot = Slot(entry.length, entry.tail);
            collisions += used[slot];
            used[slot] = true;
        }
        if (collisions < fewest) {
            fewest = collisions;
            best = multiplier_;
        }
    }
    multiplier_ = best;
    slots_.assign(size, 0);
    for (size_t k = 0; k < entries_.size(); ++k) {
        size_t i = Slot(entries_[k].length, entries_[k].tail);
        while (slots_[i] != 0) i = (i + 1) & (size - 1);
        slots_[i] = uint16_t(k + 1);
    }
}

inline const CommandSpec* CommandIndex::Find(std::string_view name, uint64_t head, uint64_t tail) const noexcept {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Slot(name.size(), tail);; i = (i + 1) & mask) {
        const uint16_t k = slots_[i];
        if (k == 0) return nullptr;
        const Entry& entry = entries_[k - 1];
        if (((entry.head ^ head) | (entry.tail ^ tail) | (entry.length ^ name.size())) == 0 &&
            (name.size() <= 16 || SameLongName(entry.spec->name, name)))
            return entry.spec;
    }
}

const CommandSpec* CommandIndex::Find(std::string_view name) const noexcept {
    const NameWords words = WordsOf(name);
    return Find(name, words.head, words.tail);
}

const CommandSpec* CommandIndex::FindPadded(std::string_view name) const noexcept {
    const NameWords words = WordsOfPadded(name);
    return Find(name, words.head, words.tail);
}

} // namespace cmdline
