#pragma once
// The profile generators of a single axis: where its profile goes in the next servo period.
#include "sim/axes.h"

namespace sim {

struct ProfileStep {
    double position;
    double velocity;
    bool moving;  // false: the axis rests after this period (arrived, stopped, or unable to move)
};

// masterStep: what the master of a geared axis gained in this period.
ProfileStep NextProfileStep(const AxisState& axis, double masterStep);

}  // namespace sim
