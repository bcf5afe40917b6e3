#pragma once
/* The DSP's program and data memories reached through the card's registers, the host
 * interrupt-control register, and loading DSP programs.
 *
 * Decorated names are exported undecorated:
 *   _QV_DSPINT@0   QV_DSPINT      _QV_EXTINT@0     QV_EXTINT      _QV_INTOff@0   QV_INTOff
 *   _QV_INTOn@0    QV_INTOn       _QV_RiseEdge@0   QV_RiseEdge    _QV_TrailEdge@0 QV_TrailEdge
 *   _QV_ShowProg@12 QV_ShowProg   _QV_WriteProg@8  QV_WriteProg   _QV_WriteData@8 QV_WriteData
 *   _dspsts@0      dspsts         _downsys@4       downsys        _bnmrow@4      bnmrow
 *   _sendinfo@8    sendinfo       _initial@0       initial        _download_@8   download_
 *   _downbnm@8     downbnm
 *
 * Program addresses name 24-bit words, data addresses 16-bit words, 0..16383 each. A program
 * address of 0 is taken as 1 by the exports that read or write program memory. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* Host interrupt control: each changes one bit of this process's shadow and writes the whole
 * shadow to the card. Always 0. */
QVDLL_API CmdResult QV_DSPINT(void); /* interrupts from the DSP */
QVDLL_API CmdResult QV_EXTINT(void); /* interrupts from the external input */
QVDLL_API CmdResult QV_INTOff(void);
QVDLL_API CmdResult QV_INTOn(void);
QVDLL_API CmdResult QV_RiseEdge(void);
QVDLL_API CmdResult QV_TrailEdge(void);

/* Memory access; 0 unless told otherwise. */
QVDLL_API CmdResult QV_ShowData(int16_t* out, uint16_t address, uint16_t count);
QVDLL_API CmdResult QV_ShowProg(int32_t* out, uint16_t address, uint16_t count);
/* The program word becomes value << 8. */
QVDLL_API CmdResult QV_WriteProg(uint16_t address, uint16_t value);
QVDLL_API CmdResult QV_WriteData(uint16_t address, uint16_t value);
/* -1 when the card's register cannot be reached (nothing is read). */
QVDLL_API CmdResult GetDspMem(uint16_t address, int16_t* value);
/* The DSP's status word (data word 0x102); not a result code. */
QVDLL_API uint16_t dspsts(void);

/* Loading DSP programs. A DSP program file is text: the start marker ESC ESC 'i', sections
 * "@PA" (program memory) or "@DA" (data memory) each with a hexadecimal start address,
 * hexadecimal words and a token beginning with '#', then the end marker ESC ESC 'o'. */
/* Hardware reset, memory clear, load, reset: the result of the final reset; -2 when the file
 * cannot be opened. */
QVDLL_API CmdResult download(const char* file);
/* Every program word written and read back: 0 loaded; 1 the file cannot be opened, holds no
 * start marker or does not fit, or a word failed its read-back six times. */
QVDLL_API CmdResult downsys(const char* file);
/* One row of eleven program words: 0 written and verified, 1 a bad row or a word failed six
 * times, 2 the end row. */
QVDLL_API CmdResult bnmrow(const char* row);
/* Two information words for the DSP program, verified: 0, or 1 when one failed six times. */
QVDLL_API CmdResult sendinfo(uint16_t a, uint16_t b);
/* Clears program words 1..16383 and data words 0..16382. Always 0. */
QVDLL_API CmdResult initial(void);
/* Clears the memories; its loader is not there, so always 1. */
QVDLL_API CmdResult download_(const char* file, int32_t unused);
QVDLL_API CmdResult downbnm(int32_t unused1, int32_t unused2); /* always 1 */
