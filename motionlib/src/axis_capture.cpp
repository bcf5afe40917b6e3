// Input senses of the card and position capture on home, index and probe.
#include "qvdll/status.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

namespace qv {

namespace {

using namespace qv720;

// The value is all ones, so using it as an upper bound also works as a bit test: 0xFF fits, while
// 0x100 needs a ninth bit and exceeds it.
constexpr uint32_t kLimitSenseBits = 0xFF;

// The home and index captures share one command and differ only in the mode word it carries.
CmdResult SendCapture(CaptureMode mode) { return Send(kCmdCapture, static_cast<uint16_t>(mode)); }

}  // namespace

CmdResult QV_LmtSns(uint16_t mask) { return SendAtMost(kCmdLimitSense, mask, kLimitSenseBits); }
CmdResult QV_GetLmtSwt(uint16_t* switches) { return ReadWord(kReadLimitSwitches, switches); }
CmdResult QV_HomeSns(uint16_t mask) { return Send(kCmdHomeSense, mask); }
CmdResult QV_IndexSns(uint16_t mask) { return Send(kCmdIndexSense, mask); }
CmdResult QV_EncSns(uint16_t mask) { return Send(kCmdEncoderSense, mask); }

CmdResult QV_CaptIndex(void) { return SendCapture(CaptureMode::Index); }
CmdResult QV_CaptHome(void) { return SendCapture(CaptureMode::Home); }
CmdResult QV_CaptHomInx(void) { return SendCapture(CaptureMode::HomeThenIndex); }
// The probe capture is card-wide, so it has its own command instead of a CaptureMode sent for the
// selected axis.
CmdResult QV_CaptProb(void) { return Send(kCmdProbeCapture, 0); }
CmdResult QV_GetCapt(int32_t* position) { return ReadLong(kReadCapturedPosition, position); }

}  // namespace qv
