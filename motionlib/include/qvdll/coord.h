#pragma once
/* Coordinate motion control: the segment list, start and stop, synthesized velocity and
 * acceleration, override, coordinate status and points, buffered commands.
 * Decorated name: _QV_GetAxPrflPnt@4 is QV_GetAxPrflPnt. */
#include "qvdll/api.h"
#include "qvdll/status_words.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_StrtList(void);
QVDLL_API CmdResult QV_AddList(void);
QVDLL_API CmdResult QV_EndList(void);
QVDLL_API CmdResult QV_StpMtn(void);
QVDLL_API CmdResult QV_StopMotion(int32_t unused);
QVDLL_API CmdResult QV_EStpMtn(void);
QVDLL_API CmdResult QV_CrdAuStpOn(void);
QVDLL_API CmdResult QV_CrdAuStpOff(void);

QVDLL_API CmdResult QV_SetSynVel(double velocity);
QVDLL_API CmdResult QV_SetSynAcc(double acceleration);
QVDLL_API CmdResult QV_Override(double factor);
QVDLL_API CmdResult QV_SetVelMul(double factor);
/* Host only: the bound of the arc velocity check. */
QVDLL_API CmdResult QV_SetMaxE(double maxChordError);
QVDLL_API CmdResult QV_ArcRErrLmt(double limit);

/* CrdSts: the coordinate status word (qvdll/status_words.h). */
QVDLL_API CmdResult QV_GetCrdSts(uint16_t* status);
QVDLL_API CmdResult QV_GetMtnNm(uint16_t* number);
/* CrdPoint: four doubles X, Y, Z, A; the axis points hold axes 1..4. */
QVDLL_API CmdResult QV_GetPrfPnt(double* point);
QVDLL_API CmdResult QV_GetBrkPnt(double* point);
QVDLL_API CmdResult QV_GetAxPnt(double* positions);
/* AxisPoint: four 32-bit positions of axes 1..4. */
QVDLL_API CmdResult QV_GetAxAtlPnt(int32_t* positions);
QVDLL_API CmdResult QV_GetAxPrflPnt(int32_t* positions); /* _QV_GetAxPrflPnt@4 */
QVDLL_API CmdResult QV_GetPrflPos(int32_t* positions);
QVDLL_API CmdResult QV_GetEndPoint(void* unused);

QVDLL_API CmdResult QV_BufSetTime(uint32_t time);
QVDLL_API CmdResult QV_BufPrflV(int32_t axis, double vel, double acc);
QVDLL_API CmdResult QV_BufPrflG(int32_t axis, double vel);
QVDLL_API CmdResult QV_BufPrflT(int32_t axis, int32_t time, double vel, double acc);
QVDLL_API CmdResult QV_Delay(int32_t delay);
