// When the selected axis takes up its pending parameters: updates, stops and break points.
#include "qvdll/axis.h"

#include "export_guard.h"
#include "qv720/axis_commands.h"

namespace {

using namespace qv720;

constexpr uint16_t kAllAxes = 0x0F;

CmdResult SendBreakMode(BreakMode mode) { return qv::Send(kCmdBreakMode, static_cast<uint16_t>(mode)); }

} // namespace

CmdResult QV_Update(void) { return qv::Send(kCmdUpdate, 0); }

CmdResult QV_MltiUpdt(uint16_t axisMask) {
    if (axisMask == 0) return ResultParamError;
    return qv::SendAtMost(kCmdMultiUpdate, axisMask, kAllAxes);
}

CmdResult QV_AuUpdtOn(void) { return qv::Send(kCmdAutoUpdate, 1); }
CmdResult QV_AuUpdtOff(void) { return qv::Send(kCmdAutoUpdate, 0); }
CmdResult QV_SmthStp(void) { return qv::Send(kCmdSmoothStop, 0); }
CmdResult QV_AbptStp(void) { return qv::Send(kCmdAbruptStop, 0); }

CmdResult QV_BrkOff(void) { return SendBreakMode(BreakMode::Off); }
CmdResult QV_PosBrk(void) { return SendBreakMode(BreakMode::Positive); }
CmdResult QV_NegBrk(void) { return SendBreakMode(BreakMode::Negative); }
CmdResult QV_ExtBrk(void) { return SendBreakMode(BreakMode::External); }
CmdResult QV_MtnBrk(void) { return SendBreakMode(BreakMode::MotionDone); }
