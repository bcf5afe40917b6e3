#pragma once
// A command table's entries and what an interpreter does with one after the lookup: check
// the argument count, convert the arguments, call, pause. The argument types of a direct
// call come from the C function's own parameters, so an argument is refused when it does
// not fit the parameter it goes to ("QV_SetMtrCmd(40000)" must not become -25536).
#include "cmdline/command_line.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace cmdline {

// Argument types, by the C parameter they end in.
enum class ArgType : uint8_t {
    Real,   // double
    Long,   // signed 32-bit
    Short,  // signed 16-bit
    Word,   // unsigned 16-bit
    DWord,  // unsigned 32-bit (the text is a signed 32-bit integer, so 0..2^31-1)
};

struct Signature {
    uint8_t count = 0;
    std::array<ArgType, kMaxArguments> types{};
};

// Converted arguments by position: integers in ints, reals in reals (only the positions of
// the signature are set).
struct Arguments {
    std::array<int32_t, kMaxArguments> ints{};
    std::array<double, kMaxArguments> reals{};
};

// Which bad argument a conversion error names: the default converts the last one first;
// RestThenFirst converts the second to the last in order, then the first (the axis map).
enum class ConversionOrder : uint8_t { LastToFirst, RestThenFirst };

using Invoker = int16_t (*)(const Arguments&);

struct CommandSpec {
    std::string_view name;
    Signature signature;
    Invoker invoke = nullptr;
    uint32_t pauseMs = 0;  // host pause after the call, whatever its result
    ConversionOrder order = ConversionOrder::LastToFirst;
};

// Conversion of one argument (the panels' field readers use these too); ConversionError
// on failure.
int32_t ConvertInteger(std::string_view text, ArgType type = ArgType::Long);
// The same without throwing: false where those throw.
bool TryConvertInteger(std::string_view text, ArgType type, int32_t& out) noexcept;
bool TryConvertReal(std::string_view text, double& out) noexcept;
double ConvertReal(std::string_view text);
// The real format of recorded command lines ("%g"), which ConvertReal reads back.
std::string FormatReal(double value);

// More or fewer arguments than the signature: CommandError with the given text and the
// line's message subject.
void CheckArgumentCount(const CommandSpec& spec, const ParsedLine& line,
                        std::string_view tooManyText = kTooManyArgumentsText,
                        std::string_view tooFewText = kTooFewArgumentsText);
// Converts the line's arguments by the entry's signature, in the entry's order.
void ConvertArguments(const CommandSpec& spec, const ParsedLine& line, Arguments& out);
// Converts the arguments, calls the entry, takes the host pause through the platform's Sleep
// and returns the call's result.
int16_t Run(const CommandSpec& spec, const ParsedLine& line);

// Name lookup: whole names, with case. Throws std::logic_error for a table with a name twice.
class CommandIndex {
public:
    explicit CommandIndex(std::span<const CommandSpec> specs);
    const CommandSpec* Find(std::string_view name) const;

private:
    std::unordered_map<std::string_view, const CommandSpec*> byName_;
};

// ---- Building table entries from the functions they call ----

namespace detail {

template <typename T>
constexpr ArgType ArgTypeOf() {
    if constexpr (std::is_same_v<T, double>)
        return ArgType::Real;
    else if constexpr (std::is_same_v<T, int32_t>)
        return ArgType::Long;
    else if constexpr (std::is_same_v<T, int16_t>)
        return ArgType::Short;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return ArgType::Word;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return ArgType::DWord;
    else
        static_assert(sizeof(T) == 0, "no command-line argument type for this parameter");
}

template <typename T>
T ArgumentAs(const Arguments& a, size_t i) {
    if constexpr (std::is_same_v<T, double>)
        return a.reals[i];
    else
        return static_cast<T>(a.ints[i]);  // in range: the conversion checked it
}

template <auto Fn>
struct FunctionOf;

template <typename R, typename... P, R (*Fn)(P...)>
struct FunctionOf<Fn> {
    static constexpr Signature kSignature{uint8_t(sizeof...(P)), {ArgTypeOf<P>()...}};

    static int16_t Call(const Arguments& a) { return CallWith(a, std::index_sequence_for<P...>{}); }

    template <size_t... I>
    static int16_t CallWith(const Arguments& a, std::index_sequence<I...>) {
        return Fn(ArgumentAs<P>(a, I)...);
    }
};

template <auto Fn>
struct ReaderOf;

template <typename R, typename T, R (*Fn)(T*)>
struct ReaderOf<Fn> {
    using Value = T;
};

}  // namespace detail

// The function called with the line's arguments, converted to its parameter types.
template <auto Fn>
constexpr CommandSpec Call(std::string_view name, uint32_t pauseMs = 0) {
    return {name, detail::FunctionOf<Fn>::kSignature, &detail::FunctionOf<Fn>::Call, pauseMs};
}

// A reading function without arguments in the line: it reads into a value of its own
// (Receiver, by default the type its pointer points to), which is discarded.
template <auto Fn, typename Receiver = typename detail::ReaderOf<Fn>::Value>
constexpr CommandSpec Read(std::string_view name) {
    using Value = typename detail::ReaderOf<Fn>::Value;
    return {name, {}, [](const Arguments&) -> int16_t {
                Receiver value{};
                if constexpr (std::is_same_v<Receiver, Value>)
                    return Fn(&value);
                else
                    return Fn(reinterpret_cast<Value*>(&value));
            }};
}

}  // namespace cmdline
