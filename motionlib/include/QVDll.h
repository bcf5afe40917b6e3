#pragma once
/* QVDll: the host library of the QV720 motion-controller cards.
 *
 * Every export is a flat C function. Names that carried the Windows __stdcall decoration are
 * exported under their undecorated C names; the mapping is:
 *   _IN_OpenPCI@0        IN_OpenPCI          _IN_OpenISA@8       IN_OpenISA
 *   _QV_SetDeviceIndex@4 QV_SetDeviceIndex
 * (the headers of each area list the rest of their own).
 *
 * Threads: a process calls the library from one thread at a time. Nothing inside it is locked
 * (the transaction buffer, the device handles, the state shared with other processes), so two
 * threads calling at once corrupt each other's transactions: calls fail with -1, or a value
 * meant for one call reaches the card with another. A program calls it from one thread, or lets
 * its threads take turns under a lock of its own; processes share the current card, the
 * current axis and the coordinate state, and each keeps its own calls in order. */
#include "qvdll/api.h"
#include "qvdll/types.h"
#include "qvdll/transport.h"
#include "qvdll/card.h"
#include "qvdll/axis.h"
#include "qvdll/status.h"
#include "qvdll/filter.h"
#include "qvdll/io.h"
#include "qvdll/map.h"
#include "qvdll/segments.h"
#include "qvdll/coord.h"
#include "qvdll/dsp.h"
#include "qvdll/capture.h"
