#pragma once
/* Axis selection, profiles and motion parameters. Every call but QV_Axis acts on the axis last
 * selected on the card with QV_Axis; the setters leave their values pending until the axis is
 * updated (QV_Update, QV_MltiUpdt, or at once while automatic update is on).
 * Units: pulses, servo periods; velocities and accelerations travel as Fix16. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* PrflMode: the profile mode, as bits 11-13 of the mode word show it (QV_GetMode): the word
 * AND QV_MODE_PRFL_FIELD, shifted right by QV_MODE_PRFL_SHIFT. */
enum PrflMode { PrflModeT = 0, PrflModeV = 1, PrflModeS = 2, PrflModeG = 3, PrflModeCrd = 5 };
enum { QV_MODE_PRFL_SHIFT = 11, QV_MODE_PRFL_FIELD = 0x3800 };

QVDLL_API CmdResult QV_Axis(int16_t axis); /* 1..4; any other axis gives 1 */
QVDLL_API CmdResult QV_AxisI(void);        /* always -7 */

QVDLL_API CmdResult QV_PrflT(void);
QVDLL_API CmdResult QV_PrflV(void);
QVDLL_API CmdResult QV_PrflS(void);
QVDLL_API CmdResult QV_PrflG(int16_t master); /* master axis 1..6 */

QVDLL_API CmdResult QV_SetPos(int32_t position);
QVDLL_API CmdResult QV_SetVel(double velocity);
QVDLL_API CmdResult QV_SetAcc(double acceleration);
QVDLL_API CmdResult QV_SetMAcc(double maxAcceleration); /* only its fraction reaches the card */
QVDLL_API CmdResult QV_SetJerk(double jerk);            /* 0 <= jerk < 0.25 */
QVDLL_API CmdResult QV_SetRatio(double ratio);

QVDLL_API CmdResult QV_GetPos(int32_t* position);
QVDLL_API CmdResult QV_GetVel(double* velocity);
QVDLL_API CmdResult QV_GetAcc(double* acceleration);
QVDLL_API CmdResult QV_GetJerk(double* jerk);
QVDLL_API CmdResult QV_GetMAcc(double* maxAcceleration);
QVDLL_API CmdResult QV_GetRatio(double* ratio);
QVDLL_API CmdResult QV_GetAccLmt(double* limit);
QVDLL_API CmdResult QV_GetAtlPos(int32_t* position);
QVDLL_API CmdResult QV_GetAtlVel(double* velocity);
QVDLL_API CmdResult QV_GetPrflVel(double* velocity);

QVDLL_API CmdResult QV_Update(void);
QVDLL_API CmdResult QV_MltiUpdt(uint16_t axisMask); /* 1..15; bit n-1 stands for axis n */
QVDLL_API CmdResult QV_AuUpdtOn(void);
QVDLL_API CmdResult QV_AuUpdtOff(void);
QVDLL_API CmdResult QV_SmthStp(void);
QVDLL_API CmdResult QV_AbptStp(void);

QVDLL_API CmdResult QV_SetBrkCn(int32_t position);
QVDLL_API CmdResult QV_GetBrkCn(int32_t* position);
QVDLL_API CmdResult QV_BrkOff(void);
QVDLL_API CmdResult QV_PosBrk(void);
QVDLL_API CmdResult QV_NegBrk(void);
QVDLL_API CmdResult QV_ExtBrk(void);
QVDLL_API CmdResult QV_MtnBrk(void);
