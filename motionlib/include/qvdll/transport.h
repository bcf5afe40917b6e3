#pragma once
/* Raw requests of the card's driver: interrupts, background command sets, registers, dry run. */
#include "qvdll/api.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_GetIntr(uint16_t* status);
QVDLL_API CmdResult QV_SetBgCommandSet(void* set, uint32_t capacity);
QVDLL_API CmdResult QV_GetBgCommandResult(void* buffer, uint32_t length);
QVDLL_API CmdResult QV_SetIntSyncEvent(void* event);
QVDLL_API uint16_t IN_inport(uint16_t offset);
QVDLL_API uint16_t IN_outport(uint16_t offset, uint16_t value);
/* The dry-run flag: while it is 1, command transactions are not sent (shared by all processes). */
QVDLL_API char ChangeFlag(char flag);
QVDLL_API char GetFlag(void);
