#pragma once
// How an axis's actual position follows its profile position each servo period. A card
// without a type option (and a step/direction card) has an ideal servo; a servo card
// (QV720-R1) closes its loop through a motor model driven by the servo filter's values. The
// drive and loop switches do not reach the model: its loop is always closed.
#include <array>

namespace sim {

class Firmware;

// What the motor of a servo card keeps from one period to the next.
struct MotorState {
    double velocity = 0.0;  // actual velocity, pulses per servo period (any card type)
    double integral = 0.0;  // sum of position errors, within the integral limit
    double lastError = 0.0;
};

struct ServoModel {
    std::array<MotorState, 4> axis{};
};

void FollowProfiles(Firmware& firmware);

}  // namespace sim
