// Status and mode words of the selected axis.
#include "qvdll/status.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"
#include "status_reset.h"

namespace qv {

namespace {

using namespace qv720;

// Position of the lowest bit of AxisField (0x3000, bits 12 and 13). The assertion below checks the
// mask but not this shift, so change the two together.
constexpr unsigned kAxisFieldShift = 12;

// Callers test status words with the public names while the card's protocol has its own constants;
// a mismatch between them stops the build here.
static_assert(MtnDone == kStsMotionDone && ServoAlm == kStsServoAlarm && BrkReached == kStsBreakReached &&
              Captured == kStsCaptured && MtnErr == kStsMotionError && PosLmtTriggered == kStsPositiveLimit &&
              NegLmtTriggered == kStsNegativeLimit && HostCmdErr == kStsHostCommandError &&
              LoopClosed == kStsLoopClosed && AxisOn == kStsAxisOn && InMtn == kStsInMotion && LmtOn == kStsLimitsOn &&
              AxisField == kStsAxisField && HomeCapt == kStsHomeCaptured && IndexCapt == kStsIndexCaptured);

}  // namespace

CmdResult QV_GetSts(uint16_t* status) { return ReadWord(kReadStatus, status); }
CmdResult QV_GetMode(uint16_t* mode) { return ReadWord(kReadMode, mode); }
CmdResult QV_GetCmdSts(uint16_t* commandStatus) { return ReadWord(kReadCommandStatus, commandStatus); }
// The mask has 8 bits, so it reaches the flags from MtnDone to HostCmdErr; LoopClosed (0x0100) and
// those above it lie outside.
CmdResult QV_RstSts(uint16_t mask) { return SendAtMost(kCmdResetStatus, mask, kResettableStatusBits); }
CmdResult QV_ClrSts(void) { return Send(kCmdClearStatus, 0); }

// A failed read leaves the caller's word as it was.
CmdResult QV_GetAxis(uint16_t* field) {
    if (!field) return ResultParamError;
    uint16_t status;
    CmdResult result = QV_GetSts(&status);
    // Masking first drops the neighbouring flags: a status of 0x6001 leaves 0x2000, which shifts
    // down to 2.
    if (result == ResultOk) *field = static_cast<uint16_t>((status & AxisField) >> kAxisFieldShift);
    return result;
}

}  // namespace qv
