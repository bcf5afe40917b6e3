#pragma once
/* Axis selection, profiles and motion parameters of the selected axis. */
#include "qvdll/api.h"
#include "qvdll/types.h"

QVDLL_API CmdResult QV_SetVel(double velocity);
