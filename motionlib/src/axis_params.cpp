// Axis selection, profiles and motion parameters of the selected axis.
#include "qvdll/axis.h"

#include "transport.h"

CmdResult QV_SetVel(double velocity) { return qv::SendFix16(0x42, velocity); }
