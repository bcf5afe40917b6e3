#include "sim/servo_model.h"

#include "sim/firmware.h"

#include <algorithm>

namespace sim {
namespace {

// The motor and its load, per servo period: acceleration = kTorque * output - kFriction *
// velocity. With Kp 20 a derivative gain near 800 damps a step critically; a much higher Kp
// or a small Kd overshoots, a small Kp responds slowly, as on a real axis.
constexpr double kTorque = 1.0 / 8192.0;
constexpr double kFriction = 1.0 / 512.0;
constexpr double kDacLimit = 32767.0;
constexpr int kServoCard = 1;

double Gain(int32_t fix16) { return fix16 / 65536.0; }

void CloseLoop(AxisState& a, MotorState& m) {
    const ServoFilter& f = a.filter;
    double error = a.profilePosition - a.actualPosition;
    double integralLimit = f.integralLimit;
    m.integral = std::clamp(m.integral + error, -integralLimit, integralLimit);
    double output = Gain(f.kp) * error + Gain(f.ki) * m.integral + Gain(f.kd) * (error - m.lastError) +
                    Gain(f.kvff) * a.profileVelocity + Gain(f.kaff) * a.profileAcceleration + f.motorBias;
    double outputLimit = std::min<double>(f.motorLimit, kDacLimit);
    output = std::clamp(output, -outputLimit, outputLimit);
    m.lastError = error;
    m.velocity += kTorque * output - kFriction * m.velocity;
    a.actualPosition += m.velocity;
}

} // namespace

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

} // namespace sim
