#pragma once
/* Servo filter and motor output of the selected axis. Gains and feed-forwards travel as Fix16
 * (|value| < 16384); limits are unsigned and bias and command signed 16-bit values. */
#include "qvdll/api.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_SetKp(double kp);
QVDLL_API CmdResult QV_SetKi(double ki);
QVDLL_API CmdResult QV_SetKd(double kd);
QVDLL_API CmdResult QV_SetKvff(double kvff);
QVDLL_API CmdResult QV_SetKaff(double kaff);
QVDLL_API CmdResult QV_SetILmt(uint16_t limit);
QVDLL_API CmdResult QV_SetPosErr(uint16_t limit);
QVDLL_API CmdResult QV_SetMtrLmt(uint16_t limit);
QVDLL_API CmdResult QV_SetMtrBias(int16_t bias);
QVDLL_API CmdResult QV_SetMtrCmd(int16_t command); /* open loop */

QVDLL_API CmdResult QV_GetKp(double* kp);
QVDLL_API CmdResult QV_GetKi(double* ki);
QVDLL_API CmdResult QV_GetKd(double* kd);
QVDLL_API CmdResult QV_GetKvff(double* kvff);
QVDLL_API CmdResult QV_GetKaff(double* kaff);
QVDLL_API CmdResult QV_GetILmt(uint16_t* limit);
QVDLL_API CmdResult QV_GetPosErr(uint16_t* limit);
QVDLL_API CmdResult QV_GetMtrLmt(uint16_t* limit);
QVDLL_API CmdResult QV_GetMtrBias(int16_t* bias);
QVDLL_API CmdResult QV_GetMtrCmd(int16_t* command);
QVDLL_API CmdResult QV_GetAtlErr(int16_t* error);
QVDLL_API CmdResult QV_GetIntgr(int16_t* integrator);
