#pragma once
// What the coordinate exports share: the list mode, the start point of a segment, the
// remembered synthesized velocity, and the finiteness test of their arguments.
#include "qvdll/types.h"
#include "shared_state.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace qv {

inline constexpr double kTiny = 1e-12;  // below this a length, radius or value counts as zero

inline bool InListMode() { return Shared().ListMode == 1; }

// The start of the next segment: the remembered end point while a list is open, else the
// profile point read from the card (a failed read ends the call with its result).
CmdResult SegmentStart(double start[kAxisCount]);

// ListMode follows CrdSts bit 1 (set while no list is open); a failed read keeps it.
void IN_RefreshCrdMode();

// The synthesized velocity remembered for the current mode.
double& RememberedSynVel();

// A line through the first `axes` coordinates (2, 3 or 4) to `end`, with the words of the line
// commands under `code`: 0, 1, -1, 3 or 7.
CmdResult IN_SendLn(int axes, const double* end, uint16_t code);

// A factor beside its inverse, as the override sends it: 0, 1, -1 or 7.
CmdResult IN_SendFactor(uint16_t code, double factor);

inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace qv
