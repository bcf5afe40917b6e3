#pragma once
/* Status and mode words, switches, limits, capture and interrupts of the selected axis (some
 * settings are card-wide, as noted). Decorated name: _QV_GetAxis@4 is QV_GetAxis. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* AxisSts: the status word of an axis; each name is its bit's mask. */
enum AxisSts {
    MtnDone = 0x0001,         /* motion done */
    ServoAlm = 0x0002,        /* servo (drive) alarm */
    BrkReached = 0x0004,      /* break point reached */
    Captured = 0x0008,        /* position captured */
    MtnErr = 0x0010,          /* motion error */
    PosLmtTriggered = 0x0020, /* positive limit tripped */
    NegLmtTriggered = 0x0040, /* negative limit tripped */
    HostCmdErr = 0x0080,      /* host command error */
    LoopClosed = 0x0100,      /* servo loop closed */
    AxisOn = 0x0200,          /* drive enabled */
    InMtn = 0x0400,           /* axis in motion */
    LmtOn = 0x0800,           /* limit switches enabled */
    AxisField = 0x3000,       /* the two-bit field QV_GetAxis returns */
    HomeCapt = 0x4000,        /* home capture */
    IndexCapt = 0x8000        /* index capture */
};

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
