#include "sim/servo_model.h"

#include "sim/firmware.h"

#include <algorithm>

namespace sim {
namespace {

// The motor and its load, per servo period: acceleration = kTorque * output - kFriction *
// velocity; the integrator sums the position errors and its term is kIntegralScale times
// weaker than the proportional one, as the card's filter weighs it. With the assistant's
// start values (Kp 20, Ki 10, Kd 20) a step overshoots by about a third and settles within
// some 150 periods; a higher Kp without Kd overshoots more, a small Kp lags, and a derivative
// gain of a few hundred damps the step.
constexpr double kTorque = 1.0 / 8192.0;
constexpr double kFriction = 1.0 / 32.0;
constexpr double kIntegralScale = 1024.0;
constexpr double kDacLimit = 32767.0;
constexpr int kServoCard = 1;

double Gain(int32_t fix16) { return fix16 / 65536.0; }

void CloseLoop(AxisState& a, MotorState& m) {
    const ServoFilter& f = a.filter;
    double error = a.profilePosition - a.actualPosition;
    double integralLimit = f.integralLimit;
    m.integral = std::clamp(m.integral + error, -integralLimit, integralLimit);
    double output = Gain(f.kp) * error + Gain(f.ki) * m.integral / kIntegralScale + Gain(f.kd) * (error - m.lastError) +
                    Gain(f.kvff) * a.profileVelocity + Gain(f.kaff) * a.profileAcceleration + f.motorBias;
    double outputLimit = std::min<double>(f.motorLimit, kDacLimit);
    output = std::clamp(output, -outputLimit, outputLimit);
    m.lastError = error;
    m.velocity += kTorque * output - kFriction * m.velocity;
    a.actualPosition += m.velocity;
}

}  // namespace

void FollowProfiles(Firmware& fw) {
    for (unsigned i = 0; i < fw.axes.axis.size(); ++i) {
        AxisState& a = fw.axes.axis[i];
        MotorState& m = fw.servo.axis[i];
        if (fw.cardType == kServoCard) {
            CloseLoop(a, m);
        } else {
            a.actualPosition = a.profilePosition;
            m.velocity = a.profileVelocity;
        }
    }
}

}  // namespace sim
