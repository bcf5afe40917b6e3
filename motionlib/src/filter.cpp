// Servo filter and motor output of the selected axis. Unsigned limits travel zero-extended,
// bias and command sign-extended.
#include "qvdll/filter.h"

#include "export_guard.h"
#include "library.h"
#include "qv720/axis_commands.h"

namespace qv {

using namespace qv720;

// The gains go out as given, with no range check at this level; an exception from below comes back
// as ResultCommError.
CmdResult QV_SetKp(double kp) { return SendFixed(kCmdKp, kp); }
CmdResult QV_SetKi(double ki) { return SendFixed(kCmdKi, ki); }
CmdResult QV_SetKd(double kd) { return SendFixed(kCmdKd, kd); }
CmdResult QV_SetKvff(double kvff) { return SendFixed(kCmdKvff, kvff); }
CmdResult QV_SetKaff(double kaff) { return SendFixed(kCmdKaff, kaff); }
// The full 16-bit range is accepted: 0xFFFF widens to 65535 and cannot turn negative on its way
// through Send.
CmdResult QV_SetILmt(uint16_t limit) { return Send(kCmdIntegralLimit, limit); }
CmdResult QV_SetPosErr(uint16_t limit) { return Send(kCmdPositionErrorLimit, limit); }
CmdResult QV_SetMtrLmt(uint16_t limit) { return Send(kCmdMotorLimit, limit); }
// Being signed, a bias of -1 reaches Send as -1, not as 65535.
CmdResult QV_SetMtrBias(int16_t bias) { return Send(kCmdMotorBias, bias); }
CmdResult QV_SetMtrCmd(int16_t command) { return Send(kCmdMotorCommand, command); }

CmdResult QV_GetKp(double* kp) { return ReadFixed(kReadKp, kp); }
CmdResult QV_GetKi(double* ki) { return ReadFixed(kReadKi, ki); }
CmdResult QV_GetKd(double* kd) { return ReadFixed(kReadKd, kd); }
CmdResult QV_GetKvff(double* kvff) { return ReadFixed(kReadKvff, kvff); }
CmdResult QV_GetKaff(double* kaff) { return ReadFixed(kReadKaff, kaff); }
// The unsigned limits are read straight into the caller's variable, after the null check.
CmdResult QV_GetILmt(uint16_t* limit) { return ReadWord(kReadIntegralLimit, limit); }
CmdResult QV_GetPosErr(uint16_t* limit) { return ReadWord(kReadPositionErrorLimit, limit); }
CmdResult QV_GetMtrLmt(uint16_t* limit) { return ReadWord(kReadMotorLimit, limit); }
// Signed values are read into a local word first and reinterpreted, so 0xFFFE becomes -2; the
// caller's variable changes only when the read succeeds.
CmdResult QV_GetMtrBias(int16_t* bias) { return ReadShort(kReadMotorBias, bias); }
CmdResult QV_GetMtrCmd(int16_t* command) { return ReadShort(kReadMotorCommand, command); }
CmdResult QV_GetAtlErr(int16_t* error) { return ReadShort(kReadPositionError, error); }
CmdResult QV_GetIntgr(int16_t* integrator) { return ReadShort(kReadIntegrator, integrator); }

}  // namespace qv
