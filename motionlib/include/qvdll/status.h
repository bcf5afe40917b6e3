#pragma once
/* Axis status and mode words, switches, limits, capture and interrupts. */
#include "qvdll/api.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_GetSts(uint16_t* status);
