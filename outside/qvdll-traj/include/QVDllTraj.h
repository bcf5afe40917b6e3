#pragma once
/* The trajectory edition of the motion library (libQVDllTraj.so), which the demo binds to.
 *
 * It shares the main library's card commands, result codes and status words. Integers take one
 * 32-bit slot and axes are numbered 1..3: the single-axis functions take the axis as their
 * first argument instead of acting on a selected one. Coordinates X, Y and Z are axes 1, 2 and
 * 3 from the open on; nothing is mapped by the caller. Every function returns a CmdResult. */
#include "qvdll/api.h"
#include "qvdll/status_words.h"
#include "qvdll/types.h"

/* Card: as the main library. The open, the reset and the hardware reset also tie X, Y, Z to
 * axes 1, 2, 3. */
QVDLL_API CmdResult QV_Open(int32_t address, int32_t irq);
QVDLL_API CmdResult QV_Close(void);
QVDLL_API CmdResult QV_Reset(void);
QVDLL_API CmdResult QV_HardRst(void);

/* Card-wide settings and I/O; values that do not fit the card's word give 7. */
QVDLL_API CmdResult QV_LmtSns(int32_t mask);
QVDLL_API CmdResult QV_ExOpt(int32_t outputs);
QVDLL_API CmdResult QV_ExInpt(uint16_t* inputs);
QVDLL_API CmdResult QV_GetCmdSts(uint16_t* commandStatus);
QVDLL_API CmdResult QV_GetLmtSwt(uint16_t* switches);

/* Single axes, axis first (1..3; another axis gives 1 and sends nothing). QV_AxisOn enables
 * the drive and closes the loop, QV_AxisOff disables and opens it. */
QVDLL_API CmdResult QV_LmtsOn(int32_t axis);
QVDLL_API CmdResult QV_LmtsOff(int32_t axis);
QVDLL_API CmdResult QV_AxisOn(int32_t axis);
QVDLL_API CmdResult QV_AxisOff(int32_t axis);
QVDLL_API CmdResult QV_StepDir(int32_t axis);
QVDLL_API CmdResult QV_StepPulse(int32_t axis);
QVDLL_API CmdResult QV_AlarmOn(int32_t axis);
QVDLL_API CmdResult QV_AlarmOff(int32_t axis);
QVDLL_API CmdResult QV_ClrSts(int32_t axis);
QVDLL_API CmdResult QV_DrvRst(int32_t axis);
QVDLL_API CmdResult QV_CaptHome(int32_t axis);
QVDLL_API CmdResult QV_CaptIndex(int32_t axis);
QVDLL_API CmdResult QV_ZeroPos(int32_t axis);
QVDLL_API CmdResult QV_RstSts(int32_t axis, int32_t mask);
QVDLL_API CmdResult QV_SetAtlPos(int32_t axis, int32_t position);
QVDLL_API CmdResult QV_GetSts(int32_t axis, uint16_t* status);
QVDLL_API CmdResult QV_GetCapt(int32_t axis, int32_t* position);

/* The segment list, start and stop. */
QVDLL_API CmdResult QV_StrtList(void);
QVDLL_API CmdResult QV_EndList(void);
QVDLL_API CmdResult QV_AddList(void);
QVDLL_API CmdResult QV_StrtMtn(void);
QVDLL_API CmdResult QV_StpMtn(void);
QVDLL_API CmdResult QV_EStpMtn(void);
/* Runs on what QV_StpMtn interrupted. */
QVDLL_API CmdResult QV_RestoreMtn(void);

/* Segments in X, Y, Z. */
QVDLL_API CmdResult QV_LnXY(double x, double y);
QVDLL_API CmdResult QV_LnXYZ(double x, double y, double z);
QVDLL_API CmdResult QV_MvXY(double x, double y, double vel, double acc);
QVDLL_API CmdResult QV_MvXYZ(double x, double y, double z, double vel, double acc);
QVDLL_API CmdResult QV_ArcXY(double xCentre, double yCentre, double angle);
QVDLL_API CmdResult QV_ArcYZ(double yCentre, double zCentre, double angle);
QVDLL_API CmdResult QV_ArcZX(double zCentre, double xCentre, double angle);
QVDLL_API CmdResult QV_ArcXYP(double x, double y, double radius, int32_t dir);
QVDLL_API CmdResult QV_ArcYZP(double y, double z, double radius, int32_t dir);
QVDLL_API CmdResult QV_ArcZXP(double z, double x, double radius, int32_t dir);
/* Lines that run at the G0 rate (QV_OverrideG0) instead of the override. */
QVDLL_API CmdResult QV_LnXYG0(double x, double y);
QVDLL_API CmdResult QV_LnXYZG0(double x, double y, double z);
/* The segment programmed last slows to the start velocity at its end. */
QVDLL_API CmdResult QV_SetDccFlag(void);

/* Velocities: pulses per servo period; the stop deceleration per period squared. */
QVDLL_API CmdResult QV_SetSynVel(double velocity);
QVDLL_API CmdResult QV_SetSynAcc(double acceleration);
QVDLL_API CmdResult QV_Override(double factor);
QVDLL_API CmdResult QV_OverrideG0(double rate);
/* The velocity a segment starts at (0 or more); the highest it runs at (above 0, higher
 * requests run at it); the deceleration of QV_EStpMtn (above 0). */
QVDLL_API CmdResult QV_SetStrtVel(double velocity);
QVDLL_API CmdResult QV_SetMaxVel(double velocity);
QVDLL_API CmdResult QV_SetStpAcc(double deceleration);

/* Coordinate status and points. */
QVDLL_API CmdResult QV_GetCrdSts(uint16_t* status);
QVDLL_API CmdResult QV_GetMtnNm(uint16_t* number);
/* The profile positions of axes 1, 2, 3: writes three 32-bit values (12 bytes). */
QVDLL_API CmdResult QV_GetPrfPnt(int32_t* positions);
/* 40-byte buffers: four doubles X, Y, Z, A of the break point (the target of the last move),
 * and of the end point of the segment being run. */
QVDLL_API CmdResult QV_GetBrkPnt(void* point);
QVDLL_API CmdResult QV_GetSegPnt(void* point);
/* An 84-byte buffer: four doubles, the path velocity and the profile velocities of axes 1..3. */
QVDLL_API CmdResult QV_GetPrfVel(void* velocities);
