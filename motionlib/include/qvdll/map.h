#pragma once
/* Coordinate mapping: each axis tied to the coordinate system X, Y, Z, A by its axis map
 * (axis = MapX*X + MapY*Y + MapZ*Z + MapA*A + MapC), and the axis commands that keep the
 * coordinate point in step with the maps. */
#include "qvdll/api.h"
#include "qvdll/types.h"

/* AxisMap: five doubles MapX, MapY, MapZ, MapA, MapC; MapC is rounded half away from zero and
 * written back. */
QVDLL_API CmdResult QV_MapAxis(int16_t axis, double* map);
QVDLL_API CmdResult QV_SetAccLmt(double limit);
QVDLL_API CmdResult QV_SetAtlPos(int32_t position);
QVDLL_API CmdResult QV_ZeroPos(void);
QVDLL_API CmdResult QV_SynchPos(void);
