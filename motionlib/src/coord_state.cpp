/*
 * Mirrors the card's segment-list state in the shared ListMode flag, which decides whether a
 * segment starts at the remembered end point or at the card's profile point, and which of two
 * velocities in the process state is used.
 */
#include "coord_state.h"

#include "qvdll/coord.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "export_guard.h"

namespace qv {

// The public names of the coordinate status bits are the card's.
static_assert(CrdMtnDone == qv720::kCrdMotionDone && CrdListEnd == qv720::kCrdListClosed &&
              CrdSegDone == qv720::kCrdSegmentDone && CrdAuStp == qv720::kCrdAutoStop &&
              CrdImmediate == qv720::kCrdImmediate && CrdNoMap == qv720::kCrdNoMap &&
              CrdAxisErr == qv720::kCrdAxisError);

CmdResult SegmentStart(double start[kAxisCount]) {
    if (!InListMode()) return QV_GetPrfPnt(start);
    for (int i = 0; i < kAxisCount; ++i) start[i] = Shared().endPoint[i];
    return ResultOk;
}

void IN_RefreshCrdMode() {
    uint16_t status = 0;
    if (ReadWord(qv720::kReadCrdStatus, &status) != ResultOk) return;
    // The closed bit is inverted: set gives 0, clear gives 1.
    Shared().ListMode = (status & qv720::kCrdListClosed) ? 0 : 1;
}

double& RememberedSynVel() { return InListMode() ? Process().synVelList : Process().synVelImmediate; }

}  // namespace qv
