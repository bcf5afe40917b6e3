// Switches of the selected axis: drive, servo loop, limits, automatic stop, drive alarm,
// encoder, control mode and pulse output.
#include "qvdll/status.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

namespace qv {

namespace {

using namespace qv720;

constexpr uint32_t kLargestDutyRatio = 16;
// The argument is 32 bits wide so that an oversized width can still be seen: cut to 16 bits first,
// 65536 would look like 0.
constexpr uint32_t kLargestPulseWidth = 0xFFFF;

}  // namespace

CmdResult QV_AxisOn(void) { return Send(kCmdAxisOn, 0); }
CmdResult QV_AxisOff(void) { return Send(kCmdAxisOff, 0); }
CmdResult QV_CloseLp(void) { return Send(kCmdCloseLoop, 0); }
CmdResult QV_OpenLp(void) { return Send(kCmdOpenLoop, 0); }
CmdResult QV_LmtsOn(void) { return Send(kCmdLimits, 1); }
CmdResult QV_LmtsOff(void) { return Send(kCmdLimits, 0); }
CmdResult QV_AuStpOn(void) { return Send(kCmdAutoStop, 1); }
CmdResult QV_AuStpOff(void) { return Send(kCmdAutoStop, 0); }
CmdResult QV_DrvRst(void) { return Send(kCmdDriveReset, 0); }
// The value is inverted compared with the limit and automatic stop switches: here 0 turns the
// input on and 1 turns it off. The encoder pair below works the same way.
CmdResult QV_AlarmOn(void) { return Send(kCmdAlarmInput, 0); }
CmdResult QV_AlarmOff(void) { return Send(kCmdAlarmInput, 1); }
CmdResult QV_EncOn(void) { return Send(kCmdEncoder, 0); }
CmdResult QV_EncOff(void) { return Send(kCmdEncoder, 1); }
CmdResult QV_CtrlMode(int32_t mode) { return Send(kCmdControlMode, mode); }
CmdResult QV_StepDir(void) { return Send(kCmdPulseForm, 0); }
CmdResult QV_StepPulse(void) { return Send(kCmdPulseForm, 1); }
// This sends the same command as QV_SetTime and only the bound differs, so a ratio of 12 and a
// pulse width of 12 make the same request.
CmdResult QV_DutyRatio(uint32_t ratio) { return SendAtMost(kCmdPulseTime, ratio, kLargestDutyRatio); }
CmdResult QV_SetTime(uint32_t pulseWidth) { return SendAtMost(kCmdPulseTime, pulseWidth, kLargestPulseWidth); }

}  // namespace qv
