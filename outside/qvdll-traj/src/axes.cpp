// The single-axis functions: each selects its axis, then acts as the main library's function
// of the same name acts on the selected axis.
#include "QVDllTraj.h"

#include "edition.h"
#include "exported.h"
#include "library.h"
#include "status_reset.h"

namespace {

// The body of every export here.
template <class Action>
CmdResult OnAxis(int32_t axis, Action action) {
    return traj::Exported([&] {
        if (axis < traj::kFirstAxis || axis > traj::kLastAxis) return ResultCardRejected;
        if (CmdResult result = qv::QV_Axis(static_cast<int16_t>(axis)); result != ResultOk) return result;
        return action();
    });
}

}  // namespace

CmdResult QV_LmtsOn(int32_t axis) { return OnAxis(axis, qv::QV_LmtsOn); }
CmdResult QV_LmtsOff(int32_t axis) { return OnAxis(axis, qv::QV_LmtsOff); }
CmdResult QV_StepDir(int32_t axis) { return OnAxis(axis, qv::QV_StepDir); }
CmdResult QV_StepPulse(int32_t axis) { return OnAxis(axis, qv::QV_StepPulse); }
CmdResult QV_AlarmOn(int32_t axis) { return OnAxis(axis, qv::QV_AlarmOn); }
CmdResult QV_AlarmOff(int32_t axis) { return OnAxis(axis, qv::QV_AlarmOff); }
CmdResult QV_ClrSts(int32_t axis) { return OnAxis(axis, qv::QV_ClrSts); }
CmdResult QV_DrvRst(int32_t axis) { return OnAxis(axis, qv::QV_DrvRst); }
CmdResult QV_CaptHome(int32_t axis) { return OnAxis(axis, qv::QV_CaptHome); }
CmdResult QV_CaptIndex(int32_t axis) { return OnAxis(axis, qv::QV_CaptIndex); }
CmdResult QV_ZeroPos(int32_t axis) { return OnAxis(axis, qv::QV_ZeroPos); }

// An axis that is on runs closed-loop: programs check both status bits before they move it.
CmdResult QV_AxisOn(int32_t axis) {
    return OnAxis(axis, [] {
        CmdResult result = qv::QV_AxisOn();
        return result == ResultOk ? qv::QV_CloseLp() : result;
    });
}

CmdResult QV_AxisOff(int32_t axis) {
    return OnAxis(axis, [] {
        CmdResult result = qv::QV_AxisOff();
        return result == ResultOk ? qv::QV_OpenLp() : result;
    });
}

// A mask the card cannot take is refused before the axis is selected: nothing is sent.
CmdResult QV_RstSts(int32_t axis, int32_t mask) {
    if (mask < 0 || !qv::ResettableStatusMask(uint32_t(mask))) return ResultParamError;
    return OnAxis(axis, [&] { return qv::QV_RstSts(uint16_t(mask)); });
}

CmdResult QV_SetAtlPos(int32_t axis, int32_t position) {
    return OnAxis(axis, [&] { return qv::QV_SetAtlPos(position); });
}

// A null pointer is refused before the axis is selected: nothing is sent.
CmdResult QV_GetSts(int32_t axis, uint16_t* status) {
    if (!status) return ResultParamError;
    return OnAxis(axis, [&] { return qv::QV_GetSts(status); });
}

CmdResult QV_GetCapt(int32_t axis, int32_t* position) {
    if (!position) return ResultParamError;
    return OnAxis(axis, [&] { return qv::QV_GetCapt(position); });
}
