// Servo filter and motor output of the selected axis. Unsigned limits travel zero-extended,
// bias and command sign-extended.
#include "qvdll/filter.h"

#include "export_guard.h"
#include "qv720/axis_commands.h"

using namespace qv720;

CmdResult QV_SetKp(double kp) { return qv::SendFixed(kCmdKp, kp); }
CmdResult QV_SetKi(double ki) { return qv::SendFixed(kCmdKi, ki); }
CmdResult QV_SetKd(double kd) { return qv::SendFixed(kCmdKd, kd); }
CmdResult QV_SetKvff(double kvff) { return qv::SendFixed(kCmdKvff, kvff); }
CmdResult QV_SetKaff(double kaff) { return qv::SendFixed(kCmdKaff, kaff); }
CmdResult QV_SetILmt(uint16_t limit) { return qv::Send(kCmdIntegralLimit, limit); }
CmdResult QV_SetPosErr(uint16_t limit) { return qv::Send(kCmdPositionErrorLimit, limit); }
CmdResult QV_SetMtrLmt(uint16_t limit) { return qv::Send(kCmdMotorLimit, limit); }
CmdResult QV_SetMtrBias(int16_t bias) { return qv::Send(kCmdMotorBias, bias); }
CmdResult QV_SetMtrCmd(int16_t command) { return qv::Send(kCmdMotorCommand, command); }

CmdResult QV_GetKp(double* kp) { return qv::ReadFixed(kReadKp, kp); }
CmdResult QV_GetKi(double* ki) { return qv::ReadFixed(kReadKi, ki); }
CmdResult QV_GetKd(double* kd) { return qv::ReadFixed(kReadKd, kd); }
CmdResult QV_GetKvff(double* kvff) { return qv::ReadFixed(kReadKvff, kvff); }
CmdResult QV_GetKaff(double* kaff) { return qv::ReadFixed(kReadKaff, kaff); }
CmdResult QV_GetILmt(uint16_t* limit) { return qv::ReadWord(kReadIntegralLimit, limit); }
CmdResult QV_GetPosErr(uint16_t* limit) { return qv::ReadWord(kReadPositionErrorLimit, limit); }
CmdResult QV_GetMtrLmt(uint16_t* limit) { return qv::ReadWord(kReadMotorLimit, limit); }
CmdResult QV_GetMtrBias(int16_t* bias) { return qv::ReadShort(kReadMotorBias, bias); }
CmdResult QV_GetMtrCmd(int16_t* command) { return qv::ReadShort(kReadMotorCommand, command); }
CmdResult QV_GetAtlErr(int16_t* error) { return qv::ReadShort(kReadPositionError, error); }
CmdResult QV_GetIntgr(int16_t* integrator) { return qv::ReadShort(kReadIntegrator, integrator); }
