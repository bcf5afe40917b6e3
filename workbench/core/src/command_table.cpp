// The workbench's command table: every name a command line may call, with its arguments and
// the host pause after it. The argument types of direct calls come from the library's own
// declarations.
#include "qvcmd/interpreter.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "plat/end_request.h"

#include <array>

namespace qvcmd {
namespace {

using cmdline::ArgType;
using cmdline::Arguments;
using cmdline::CommandSpec;

// The gains and feed-forwards are written as integers in a command line but passed as doubles.
template <auto Fn>
constexpr CommandSpec GainFromInteger(std::string_view name) {
    return {name, {1, {ArgType::Long}}, [](const Arguments& a) -> int16_t { return Fn(double(a.ints[0])); }};
}

// The axis, then the five reals of its map in the order written; the library writes the
// rounded offset back into the array, which nobody reads here.
int16_t MapAxis(const Arguments& a) {
    double map[5] = {a.reals[1], a.reals[2], a.reals[3], a.reals[4], a.reals[5]};
    return QV_MapAxis(int16_t(a.ints[0]), map);
}

// The workbench's own command: a wait on the host; the library's buffered delay is not
// reachable from a command line. A wait of up to weeks ends early when the program is asked to
// end, so that the run stops before its next line and the program closes.
int16_t HostDelay(const Arguments& a) {
    plat::SleepMillisUnless(uint32_t(a.ints[0]), plat::EndRequested);
    return 0;
}

using Point = std::array<double, 4>;  // CrdPoint

constexpr uint32_t kResetPauseMs = 500;
constexpr uint32_t kSensePauseMs = 20;

#define DIRECT(fn, ...) cmdline::Call<&fn>(#fn __VA_OPT__(, ) __VA_ARGS__)
#define READ(fn, ...) cmdline::Read<&fn __VA_OPT__(, ) __VA_ARGS__>(#fn)
#define GAIN(fn) GainFromInteger<&fn>(#fn)

// clang-format off
constexpr CommandSpec kCommands[] = {
    DIRECT(QV_AbptStp), DIRECT(QV_AddList), DIRECT(QV_AuStpOff), DIRECT(QV_AuStpOn), DIRECT(QV_AuUpdtOff),
    DIRECT(QV_AuUpdtOn), DIRECT(QV_AxisI), DIRECT(QV_AxisOff), DIRECT(QV_AxisOn), DIRECT(QV_BrkOff),
    DIRECT(QV_CaptHome), DIRECT(QV_CaptIndex), DIRECT(QV_Close), DIRECT(QV_CloseLp), DIRECT(QV_ClrSts),
    DIRECT(QV_CrdAuStpOff), DIRECT(QV_CrdAuStpOn), DIRECT(QV_DrvRst), DIRECT(QV_EndList), DIRECT(QV_EStpMtn),
    DIRECT(QV_EvntIntr), DIRECT(QV_ExtBrk), DIRECT(QV_HardRst), DIRECT(QV_LmtsOff), DIRECT(QV_LmtsOn),
    DIRECT(QV_MtnBrk), DIRECT(QV_NegBrk), DIRECT(QV_OpenLp), DIRECT(QV_PosBrk), DIRECT(QV_PrflS),
    DIRECT(QV_PrflT), DIRECT(QV_PrflV), DIRECT(QV_SmthStp), DIRECT(QV_StepDir), DIRECT(QV_StepPulse),
    DIRECT(QV_StpMtn), DIRECT(QV_StrtList), DIRECT(QV_StrtMtn), DIRECT(QV_SynchPos), DIRECT(QV_TmrIntr),
    DIRECT(QV_Update), DIRECT(QV_ZeroPos),

    DIRECT(QV_Reset, kResetPauseMs),

    READ(QV_ExInpt), READ(QV_GetAcc), READ(QV_GetAccLmt), READ(QV_GetAtlErr), READ(QV_GetAtlPos),
    READ(QV_GetBrkCn), READ(QV_GetBrkPnt, Point), READ(QV_GetCapt), READ(QV_GetCmdSts), READ(QV_GetCrdSts),
    READ(QV_GetILmt), READ(QV_GetIntgr), READ(QV_GetIntr), READ(QV_GetIntrMsk), READ(QV_GetIntrTm),
    READ(QV_GetJerk), READ(QV_GetKaff), READ(QV_GetKd), READ(QV_GetKi), READ(QV_GetKp),
    READ(QV_GetKvff), READ(QV_GetLmtSwt), READ(QV_GetMAcc), READ(QV_GetMode), READ(QV_GetMtnNm),
    READ(QV_GetMtrBias), READ(QV_GetMtrCmd), READ(QV_GetMtrLmt), READ(QV_GetPos), READ(QV_GetPosErr),
    READ(QV_GetPrfPnt, Point), READ(QV_GetRatio), READ(QV_GetSmplTm), READ(QV_GetSts), READ(QV_GetVel),

    DIRECT(QV_Axis), DIRECT(QV_CtrlMode), DIRECT(QV_ExOpt), DIRECT(QV_MltiUpdt), DIRECT(QV_PrflG),
    DIRECT(QV_RstIntr), DIRECT(QV_RstSts), DIRECT(QV_SetAtlPos), DIRECT(QV_SetBrkCn), DIRECT(QV_SetILmt),
    DIRECT(QV_SetIntrMsk), DIRECT(QV_SetIntrTm), DIRECT(QV_SetMtrBias), DIRECT(QV_SetMtrCmd), DIRECT(QV_SetMtrLmt),
    DIRECT(QV_SetPos), DIRECT(QV_SetPosErr), DIRECT(QV_SetTime),

    DIRECT(QV_LmtSns, kSensePauseMs), DIRECT(QV_EncSns, kSensePauseMs),

    GAIN(QV_SetKp), GAIN(QV_SetKi), GAIN(QV_SetKd), GAIN(QV_SetKvff), GAIN(QV_SetKaff),

    DIRECT(QV_SetAcc), DIRECT(QV_SetAccLmt), DIRECT(QV_SetJerk), DIRECT(QV_SetMAcc), DIRECT(QV_SetRatio),
    DIRECT(QV_SetSmplTm), DIRECT(QV_SetSynAcc), DIRECT(QV_SetSynVel), DIRECT(QV_SetVel),

    DIRECT(QV_LnXY), DIRECT(QV_LnXYZ), DIRECT(QV_LnXYZA),
    DIRECT(QV_ArcXY), DIRECT(QV_ArcYZ), DIRECT(QV_ArcZX),
    DIRECT(QV_ArcXYP), DIRECT(QV_ArcYZP), DIRECT(QV_ArcZXP),
    DIRECT(QV_MvXY), DIRECT(QV_MvXYZ), DIRECT(QV_MvXYZA),

    {"QV_MapAxis",
     {6, {ArgType::Short, ArgType::Real, ArgType::Real, ArgType::Real, ArgType::Real, ArgType::Real}},
     &MapAxis, 0, cmdline::ConversionOrder::RestThenFirst},
    {"QV_Delay", {1, {ArgType::DWord}}, &HostDelay},
};
// clang-format on

#undef DIRECT
#undef READ
#undef GAIN

}  // namespace

std::span<const CommandSpec> WorkbenchCommands() { return kCommands; }

}  // namespace qvcmd
