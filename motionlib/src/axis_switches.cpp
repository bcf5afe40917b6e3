// Switches of the selected axis: drive, servo loop, limits, automatic stop, drive alarm,
// encoder, control mode and pulse output.
#include "qvdll/status.h"

#include "export_guard.h"
#include "qv720/axis_commands.h"

namespace {

using namespace qv720;

constexpr uint32_t kLargestDutyRatio = 16;
constexpr uint32_t kLargestPulseWidth = 0xFFFF;

} // namespace

CmdResult QV_AxisOn(void) { return qv::Send(kCmdAxisOn, 0); }
CmdResult QV_AxisOff(void) { return qv::Send(kCmdAxisOff, 0); }
CmdResult QV_CloseLp(void) { return qv::Send(kCmdCloseLoop, 0); }
CmdResult QV_OpenLp(void) { return qv::Send(kCmdOpenLoop, 0); }
CmdResult QV_LmtsOn(void) { return qv::Send(kCmdLimits, 1); }
CmdResult QV_LmtsOff(void) { return qv::Send(kCmdLimits, 0); }
CmdResult QV_AuStpOn(void) { return qv::Send(kCmdAutoStop, 1); }
CmdResult QV_AuStpOff(void) { return qv::Send(kCmdAutoStop, 0); }
CmdResult QV_DrvRst(void) { return qv::Send(kCmdDriveReset, 0); }
CmdResult QV_AlarmOn(void) { return qv::Send(kCmdAlarmInput, 0); }
CmdResult QV_AlarmOff(void) { return qv::Send(kCmdAlarmInput, 1); }
CmdResult QV_EncOn(void) { return qv::Send(kCmdEncoder, 0); }
CmdResult QV_EncOff(void) { return qv::Send(kCmdEncoder, 1); }
CmdResult QV_CtrlMode(int32_t mode) { return qv::Send(kCmdControlMode, mode); }
CmdResult QV_StepDir(void) { return qv::Send(kCmdPulseForm, 0); }
CmdResult QV_StepPulse(void) { return qv::Send(kCmdPulseForm, 1); }
CmdResult QV_DutyRatio(uint32_t ratio) { return qv::SendAtMost(kCmdPulseTime, ratio, kLargestDutyRatio); }
CmdResult QV_SetTime(uint32_t pulseWidth) { return qv::SendAtMost(kCmdPulseTime, pulseWidth, kLargestPulseWidth); }
