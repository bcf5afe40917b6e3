#pragma once
/* Opening, closing, resetting and switching cards. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* address 0xFFFF: the PCI card of the current card number; else an ISA base I/O address
 * (or, failing that, an ISA card number). irq: 0 or 10..15, ignored for PCI. */
QVDLL_API CmdResult QV_Open(int32_t address, int32_t irq);
QVDLL_API CmdResult QV_OpenPCI(void);
QVDLL_API CmdResult QV_OpenISA(int32_t address, int32_t irq);
QVDLL_API CmdResult IN_OpenPCI(void);                         /* _IN_OpenPCI@0 */
QVDLL_API CmdResult IN_OpenISA(int32_t address, int32_t irq); /* _IN_OpenISA@8 */
QVDLL_API CmdResult QV_Close(void);
QVDLL_API CmdResult QV_Reset(void);
QVDLL_API CmdResult QV_HardRst(void);
QVDLL_API CmdResult QV_SwitchtoCardNo(int16_t card);
QVDLL_API CmdResult QV_SetDeviceIndex(uint32_t card); /* _QV_SetDeviceIndex@4 */
QVDLL_API int16_t QV_GetCurrentCardNo(void);
