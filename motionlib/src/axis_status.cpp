// Status and mode words of the selected axis.
#include "qvdll/status.h"

#include "transport.h"

CmdResult QV_GetSts(uint16_t* status) { return qv::GetWord(0xC5, status); }
