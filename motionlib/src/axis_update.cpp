// When the selected axis takes up its pending parameters: updates, stops and break points.
#include "qvdll/axis.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

namespace qv {

namespace {

using namespace qv720;

// One bit for each of the four axes, so 0x0F names them all.
constexpr uint16_t kAllAxes = 0x0F;

CmdResult SendBreakMode(BreakMode mode) { return Send(kCmdBreakMode, static_cast<uint16_t>(mode)); }

}  // namespace

// Carries no axis, so it applies to the one last selected with QV_Axis; QV_MltiUpdt names its axes
// in a mask instead.
CmdResult QV_Update(void) { return Send(kCmdUpdate, 0); }

CmdResult QV_MltiUpdt(uint16_t axisMask) {
    // An upper bound alone would let an empty mask through, so zero is refused before anything is
    // sent.
    if (axisMask == 0) return ResultParamError;
    return SendAtMost(kCmdMultiUpdate, axisMask, kAllAxes);
}

CmdResult QV_AuUpdtOn(void) { return Send(kCmdAutoUpdate, 1); }
CmdResult QV_AuUpdtOff(void) { return Send(kCmdAutoUpdate, 0); }
CmdResult QV_SmthStp(void) { return Send(kCmdSmoothStop, 0); }
CmdResult QV_AbptStp(void) { return Send(kCmdAbruptStop, 0); }

// The five break functions send one command with different modes, so they are alternatives, not
// switches that add up.
CmdResult QV_BrkOff(void) { return SendBreakMode(BreakMode::Off); }
CmdResult QV_PosBrk(void) { return SendBreakMode(BreakMode::Positive); }
CmdResult QV_NegBrk(void) { return SendBreakMode(BreakMode::Negative); }
CmdResult QV_ExtBrk(void) { return SendBreakMode(BreakMode::External); }
CmdResult QV_MtnBrk(void) { return SendBreakMode(BreakMode::MotionDone); }

}  // namespace qv
