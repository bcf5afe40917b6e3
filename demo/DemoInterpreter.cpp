/*
 * Runs one text line as one call on the trajectory API. ExecCommandLine parses the line, looks its
 * name up in kCommands, checks the argument count, converts the arguments by the command's
 * signature and calls through the entry's function pointer, in that order, so a rejected line
 * throws before the call. The templates derive signature and call from the type of the TrajApi
 * member. After the call it waits if the entry has a pause and updates CardOpened in the shared
 * DemoState after opens and closes.
 */
#include "DemoInterpreter.h"

#include "DemoState.h"
#include "Language.h"
#include "TrajApi.h"

#include "cmdline/command_spec.h"
#include "w32/files.h"

#include <array>
#include <vector>

namespace {

using cmdline::Arguments;
using cmdline::CommandSpec;

// How a name's arguments are counted: exactly as its function takes them; the axis and any
// further ones (ignored); or any number, all ignored (the readers, whose value is discarded).
enum class Count : uint8_t { Exact, AxisThenAny, Any };

using Caller = CmdResult (*)(const TrajApi&, const Arguments&);

// One table row. A row built by Direct keeps the default Exact count; the reader rows set theirs,
// because their functions take an output pointer that no line can supply.
struct DemoCommand {
    CommandSpec spec;  // name, signature and host pause; its invoke is unused
    Caller call;
    Count count = Count::Exact;
};

// Room for what any reader writes (the profile velocities: 84 bytes).
using ReadBuffer = std::array<double, 12>;

template <auto Member>
struct Bound;

// A function of the table called with the converted arguments, in their order.
template <typename R, typename... P, R (*TrajApi::*Member)(P...)>
struct Bound<Member> {
    // Member points to a data member of TrajApi that holds a function pointer, so the function is
    // fetched from the api passed in at run time. The index sequence numbers the parameters for
    // CallWith.
    static CmdResult Call(const TrajApi& api, const Arguments& a) {
        return CallWith(api, a, std::index_sequence_for<P...>{});
    }
    template <size_t... I>
    static CmdResult CallWith(const TrajApi& api, const Arguments& a, std::index_sequence<I...>) {
        return (api.*Member)(cmdline::detail::ArgumentAs<P>(a, I)...);
    }
    static constexpr cmdline::Signature kSignature{uint8_t(sizeof...(P)), {cmdline::detail::ArgTypeOf<P>()...}};
};

template <auto Member>
struct Reader;

// For functions whose only parameter is the output pointer. It has no kSignature, so AxisReader
// does not compile for such a function, while AnyReader does.
template <typename R, typename T, R (*TrajApi::*Member)(T*)>
struct Reader<Member> {
    static CmdResult Call(const TrajApi& api, const Arguments&) {
        // Zeroed and aligned for double, 96 bytes in all; the step through a void pointer lets it
        // stand in for any T. It must hold the largest T, since the callee is not told its size.
        // The value is dropped on return and only the result goes back.
        ReadBuffer value{};
        return (api.*Member)(static_cast<T*>(static_cast<void*>(value.data())));
    }
};

template <typename R, typename T, R (*TrajApi::*Member)(int32_t, T*)>
struct Reader<Member> {
    static constexpr cmdline::Signature kSignature{1, {cmdline::ArgType::Long}};
    static CmdResult Call(const TrajApi& api, const Arguments& a) {
        ReadBuffer value{};
        // For an AxisReader row, ints[0] is filled because CheckCount asks for at least one
        // argument and the signature has the first converted as a Long.
        return (api.*Member)(a.ints[0], static_cast<T*>(static_cast<void*>(value.data())));
    }
};

template <auto Member>
constexpr DemoCommand Direct(std::string_view name, uint32_t pauseMs = 0) {
    return {{name, Bound<Member>::kSignature, nullptr, pauseMs}, &Bound<Member>::Call};
}
template <auto Member>
constexpr DemoCommand AxisReader(std::string_view name) {
    return {{name, Reader<Member>::kSignature}, &Reader<Member>::Call, Count::AxisThenAny};
}
template <auto Member>
constexpr DemoCommand AnyReader(std::string_view name) {
    return {{name, {}}, &Reader<Member>::Call, Count::Any};
}

constexpr uint32_t kHardResetPauseMs = 1000;
constexpr uint32_t kResetPauseMs = 500;
constexpr uint32_t kOpenPauseMs = 10;
constexpr std::string_view kOpenName = "QV_Open";  // its result says whether the display reads positions
constexpr std::string_view kCloseName = "QV_Close";

using A = TrajApi;
// The order is free, as the lookup goes by name; Specs copies it entry for entry, and Table::Find
// relies on that.
const DemoCommand kCommands[] = {
    Direct<&A::QV_AddList>("QV_AddList"),
    Direct<&A::QV_EndList>("QV_EndList"),
    Direct<&A::QV_StrtList>("QV_StrtList"),
    Direct<&A::QV_StrtMtn>("QV_StrtMtn"),
    Direct<&A::QV_StpMtn>("QV_StpMtn"),
    Direct<&A::QV_EStpMtn>("QV_EStpMtn"),
    Direct<&A::QV_RestoreMtn>("QV_RestoreMtn"),
    Direct<&A::QV_SetDccFlag>("QV_SetDccFlag"),
    Direct<&A::QV_Close>(kCloseName),
    Direct<&A::QV_HardRst>("QV_HardRst", kHardResetPauseMs),
    Direct<&A::QV_Reset>("QV_Reset", kResetPauseMs),
    Direct<&A::QV_AlarmOn>("QV_AlarmOn"),
    Direct<&A::QV_AlarmOff>("QV_AlarmOff"),
    Direct<&A::QV_AxisOn>("QV_AxisOn"),
    Direct<&A::QV_AxisOff>("QV_AxisOff"),
    Direct<&A::QV_LmtsOn>("QV_LmtsOn"),
    Direct<&A::QV_LmtsOff>("QV_LmtsOff"),
    Direct<&A::QV_StepDir>("QV_StepDir"),
    Direct<&A::QV_StepPulse>("QV_StepPulse"),
    Direct<&A::QV_ClrSts>("QV_ClrSts"),
    Direct<&A::QV_ZeroPos>("QV_ZeroPos"),
    Direct<&A::QV_CaptHome>("QV_CaptHome"),
    Direct<&A::QV_CaptIndex>("QV_CaptIndex"),
    Direct<&A::QV_DrvRst>("QV_DrvRst", kResetPauseMs),
    Direct<&A::QV_LmtSns>("QV_LmtSns"),
    Direct<&A::QV_ExOpt>("QV_ExOpt"),
    Direct<&A::QV_Open>(kOpenName, kOpenPauseMs),
    Direct<&A::QV_SetAtlPos>("QV_SetAtlPos"),
    Direct<&A::QV_RstSts>("QV_RstSts"),
    Direct<&A::QV_Override>("QV_Override"),
    Direct<&A::QV_OverrideG0>("QV_OverrideG0"),
    Direct<&A::QV_SetSynVel>("QV_SetSynVel"),
    Direct<&A::QV_SetSynAcc>("QV_SetSynAcc"),
    Direct<&A::QV_SetStrtVel>("QV_SetStrtVel"),
    Direct<&A::QV_SetMaxVel>("QV_SetMaxVel"),
    Direct<&A::QV_SetStpAcc>("QV_SetStpAcc"),
    Direct<&A::QV_LnXY>("QV_LnXY"),
    Direct<&A::QV_LnXYG0>("QV_LnXYG0"),
    Direct<&A::QV_LnXYZ>("QV_LnXYZ"),
    Direct<&A::QV_LnXYZG0>("QV_LnXYZG0"),
    Direct<&A::QV_ArcXY>("QV_ArcXY"),
    Direct<&A::QV_ArcYZ>("QV_ArcYZ"),
    Direct<&A::QV_ArcZX>("QV_ArcZX"),
    Direct<&A::QV_ArcXYP>("QV_ArcXYP"),
    Direct<&A::QV_ArcYZP>("QV_ArcYZP"),
    Direct<&A::QV_ArcZXP>("QV_ArcZXP"),
    Direct<&A::QV_MvXY>("QV_MvXY"),
    Direct<&A::QV_MvXYZ>("QV_MvXYZ"),
    AxisReader<&A::QV_GetSts>("QV_GetSts"),
    AxisReader<&A::QV_GetCapt>("QV_GetCapt"),
    AnyReader<&A::QV_GetBrkPnt>("QV_GetBrkPnt"),
    AnyReader<&A::QV_GetPrfPnt>("QV_GetPrfPnt"),
    AnyReader<&A::QV_GetSegPnt>("QV_GetSegPnt"),
    AnyReader<&A::QV_GetPrfVel>("QV_GetPrfVel"),
    AnyReader<&A::QV_GetCmdSts>("QV_GetCmdSts"),
    AnyReader<&A::QV_GetCrdSts>("QV_GetCrdSts"),
    AnyReader<&A::QV_GetLmtSwt>("QV_GetLmtSwt"),
    AnyReader<&A::QV_GetMtnNm>("QV_GetMtnNm"),
    AnyReader<&A::QV_ExInpt>("QV_ExInpt"),
};

// The index finds specs; the command of a spec is the one at the same place.
std::vector<CommandSpec> Specs() {
    std::vector<CommandSpec> specs;
    for (const DemoCommand& c : kCommands) specs.push_back(c.spec);
    return specs;
}

// specs is declared before index because members are initialised in that order and index is built
// from it. Find subtracts specs.data() from the found pointer, so index must point into this very
// vector: a spec at offset 2 belongs to kCommands[2], QV_StrtList.
struct Table {
    std::vector<CommandSpec> specs = Specs();
    cmdline::CommandIndex index{specs};

    const DemoCommand* Find(std::string_view name) const {
        const CommandSpec* spec = index.Find(name);
        return spec ? &kCommands[spec - specs.data()] : nullptr;
    }
};

const Table& Commands() {
    static const Table table;
    return table;
}

// The axis readers lack their axis with this text in both editions.
constexpr std::string_view kTooFewChinese = "参数太少，命令终止:%s";
constexpr Text kTooMany = {cmdline::kTooManyArgumentsText.data(), "参数太多，命令终止:%s"};
constexpr Text kTooFew = {cmdline::kTooFewArgumentsText.data(), kTooFewChinese.data()};

void CheckCount(const DemoCommand& command, const cmdline::ParsedLine& line) {
    switch (command.count) {
    case Count::Exact:
        cmdline::CheckArgumentCount(command.spec, line, InLanguage(kTooMany).toStdString(),
                                    InLanguage(kTooFew).toStdString());
        return;
    case Count::AxisThenAny:
        // No argument is an error; with three, the first is the axis and the other two are
        // ignored.
        if (line.argCount < 1)
            throw cmdline::CommandError(cmdline::FormatMessage(kTooFewChinese, line.MessageSubject()));
        return;
    case Count::Any: return;
    }
}

}  // namespace

CmdResult DemoInterpreter::ExecCommandLine(std::string_view text) {
    cmdline::ParsedLine line;
    if (!cmdline::ParseCommandLine(text, line)) return 0;
    const DemoCommand* command = Commands().Find(line.name);
    if (!command)
        throw cmdline::CommandError(cmdline::FormatMessage(cmdline::kUnknownCommandText, line.MessageSubject()));
    CheckCount(*command, line);
    Arguments args;
    cmdline::ConvertArguments(command->spec, line, args);
    const CmdResult result = command->call(api_, args);
    // The wait follows the call whatever its result, and comes before CardOpened is updated:
    // QV_HardRst holds the caller for 1000 ms.
    if (command->spec.pauseMs) w32::Sleep(command->spec.pauseMs);
    // The display reads positions only from a card that is open: a failed open may have made
    // another card current (an ISA address up to 15 is taken as a card number).
    if (command->spec.name == kOpenName) state_.CardOpened = result == 0;
    // A close that fails leaves the flag as it was.
    if (command->spec.name == kCloseName && result == 0) state_.CardOpened = false;
    return result;
}
