#include "sim/servo_model.h"

#include "sim/firmware.h"

namespace sim {

void FollowProfiles(Firmware& fw) {
    for (auto& a : fw.axes.axis) a.actualPosition = a.profilePosition;
}

} // namespace sim
