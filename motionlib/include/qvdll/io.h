#pragma once
/* Card-wide settings and signals: sample time, general outputs and inputs, the two auxiliary
 * encoder channels, the analogue inputs and the handwheel. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* Servo period in microseconds, 48.0 to 1976.0. */
QVDLL_API CmdResult QV_SetSmplTm(double micros);
QVDLL_API CmdResult QV_GetSmplTm(double* micros);

/* OutputWord: the 16 general outputs written whole; InputWord: the 16 general inputs. */
QVDLL_API CmdResult QV_ExOpt(uint16_t outputs);
QVDLL_API CmdResult QV_ExInpt(uint16_t* inputs);
/* One output bit 0..15 cleared (QV_OutPut) or set (QV_CloseOutPut) in the shared output word. */
QVDLL_API CmdResult QV_OutPut(int16_t bit);
QVDLL_API CmdResult QV_CloseOutPut(int16_t bit);

/* Auxiliary encoder channels 1 and 2. */
QVDLL_API CmdResult QV_SetEncCapt(void);
QVDLL_API CmdResult QV_GetEncCapt(int32_t* position);
QVDLL_API CmdResult QV_GetEncSts(uint16_t* status);
QVDLL_API CmdResult QV_ClrEncPos(uint16_t channel);
QVDLL_API CmdResult QV_EncPos(int16_t channel, int32_t* position);
QVDLL_API CmdResult QV_EncVel(int16_t channel, double* velocity);

/* Analogue input channels 1..8. */
QVDLL_API CmdResult QV_SetAdcChn(uint16_t channel);
QVDLL_API CmdResult QV_GetAdc(int16_t channel, int16_t* value);

/* Handwheel. */
QVDLL_API CmdResult QV_SetHBFrq(uint16_t frequency);
QVDLL_API CmdResult QV_GetHBCmd(int16_t* command);
