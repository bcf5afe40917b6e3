#pragma once
/* Status and mode words, switches, limits, capture and interrupts of the selected axis (some
 * settings are card-wide, as noted). Decorated name: _QV_GetAxis@4 is QV_GetAxis. */
#include "qvdll/api.h"
#include "qvdll/status_words.h"
#include "qvdll/types.h"

/* AxisSts: the status word (qvdll/status_words.h). */
QVDLL_API CmdResult QV_GetSts(uint16_t* status);
QVDLL_API CmdResult QV_GetMode(uint16_t* mode); /* bits 11-13: PrflMode */
QVDLL_API CmdResult QV_GetCmdSts(uint16_t* commandStatus);
QVDLL_API CmdResult QV_RstSts(uint16_t mask); /* 8 bits */
QVDLL_API CmdResult QV_ClrSts(void);
QVDLL_API CmdResult QV_GetAxis(uint16_t* field); /* _QV_GetAxis@4 */

QVDLL_API CmdResult QV_AxisOn(void);
QVDLL_API CmdResult QV_AxisOff(void);
QVDLL_API CmdResult QV_CloseLp(void);
QVDLL_API CmdResult QV_OpenLp(void);
QVDLL_API CmdResult QV_LmtsOn(void);
QVDLL_API CmdResult QV_LmtsOff(void);
QVDLL_API CmdResult QV_AuStpOn(void);
QVDLL_API CmdResult QV_AuStpOff(void);
QVDLL_API CmdResult QV_DrvRst(void);
QVDLL_API CmdResult QV_AlarmOn(void);
QVDLL_API CmdResult QV_AlarmOff(void);
QVDLL_API CmdResult QV_EncOn(void);
QVDLL_API CmdResult QV_EncOff(void);
QVDLL_API CmdResult QV_CtrlMode(int32_t mode); /* CtrlModeValue: 0 servo motor, 1 step motor */
QVDLL_API CmdResult QV_StepDir(void);
QVDLL_API CmdResult QV_StepPulse(void);
QVDLL_API CmdResult QV_DutyRatio(uint32_t ratio);    /* 0..16 */
QVDLL_API CmdResult QV_SetTime(uint32_t pulseWidth); /* 0..65535 */

QVDLL_API CmdResult QV_LmtSns(uint16_t mask); /* card-wide, 8 bits */
QVDLL_API CmdResult QV_GetLmtSwt(uint16_t* switches);
QVDLL_API CmdResult QV_HomeSns(uint16_t mask);  /* card-wide */
QVDLL_API CmdResult QV_IndexSns(uint16_t mask); /* card-wide */
QVDLL_API CmdResult QV_EncSns(uint16_t mask);   /* card-wide */

QVDLL_API CmdResult QV_CaptIndex(void);
QVDLL_API CmdResult QV_CaptHome(void);
QVDLL_API CmdResult QV_CaptHomInx(void);
QVDLL_API CmdResult QV_CaptProb(void); /* card-wide */
QVDLL_API CmdResult QV_GetCapt(int32_t* position);

QVDLL_API CmdResult QV_SetIntrMsk(uint16_t mask); /* 7 bits */
QVDLL_API CmdResult QV_RstIntr(uint16_t mask);    /* 7 bits */
QVDLL_API CmdResult QV_GetIntrMsk(uint16_t* mask);
QVDLL_API CmdResult QV_SetIntrTm(uint16_t period); /* card-wide */
QVDLL_API CmdResult QV_GetIntrTm(uint16_t* period);
QVDLL_API CmdResult QV_TmrIntr(void);  /* card-wide */
QVDLL_API CmdResult QV_EvntIntr(void); /* card-wide */
