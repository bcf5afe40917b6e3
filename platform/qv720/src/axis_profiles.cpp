// Trapezoidal (T) and S-curve (S) moves to a target, velocity mode (V), the electronic gear
// (G) and the smooth stop, each computed one servo period at a time on an ideal axis. A move
// that cannot get anywhere (no velocity, acceleration or jerk to speak of) rests at once, so
// that the host sees motion done rather than an axis in motion for ever.
#include "axis_profiles.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

using qv720::ProfileMode;

double FromFix16(int32_t raw) { return raw / 65536.0; }
double FromFrac32(int32_t raw) { return static_cast<uint32_t>(raw) / 4294967296.0; }

// To the target, never faster than topSpeed, speeding up by at most `accel` per period and
// braking at `brake` so as to stop on the target. A speed away from the target (after a new
// target) is first taken back at `accel`.
ProfileStep ToTarget(const AxisState& a, double topSpeed, double accel, double brake) {
    const double remaining = a.active.position - a.profilePosition;
    const double direction = remaining < 0 ? -1.0 : 1.0;
    const double distance = std::fabs(remaining);
    const double speed = a.profileVelocity * direction;
    const double next = std::min({speed + accel, topSpeed, std::sqrt(2.0 * brake * distance)});
    if (next >= distance) return {static_cast<double>(a.active.position), 0.0, false};
    if (next <= 0.0 && next <= speed) return {a.profilePosition, 0.0, false};  // no way forward
    return {a.profilePosition + next * direction, next * direction, true};
}

ProfileStep Trapezoid(const AxisState& a) {
    const double accel = std::fabs(FromFix16(a.active.acceleration));
    return ToTarget(a, std::fabs(FromFix16(a.active.velocity)), accel, accel);
}

// The acceleration grows by the jerk each period up to the maximum acceleration; braking
// uses the maximum acceleration.
ProfileStep SCurve(const AxisState& a) {
    const double maxAccel = std::fabs(FromFix16(a.active.maxAcceleration));
    const double direction = a.active.position < a.profilePosition ? -1.0 : 1.0;
    const double accel =
        std::min(std::max(a.profileAcceleration * direction, 0.0) + FromFrac32(a.active.jerk), maxAccel);
    return ToTarget(a, std::fabs(FromFix16(a.active.velocity)), accel, maxAccel);
}

ProfileStep Velocity(const AxisState& a) {
    const double target = FromFix16(a.active.velocity);
    const double accel = std::fabs(FromFix16(a.active.acceleration));
    const double v = a.profileVelocity + std::clamp(target - a.profileVelocity, -accel, accel);
    return {a.profilePosition + v, v, v != 0.0 || (target != 0.0 && accel > 0.0)};
}

ProfileStep Gear(const AxisState& a, double masterStep) {
    const double step = a.active.ratio * masterStep;
    return {a.profilePosition + step, step, true};
}

ProfileStep SlowDown(const AxisState& a) {
    const int32_t raw = a.active.mode == uint16_t(ProfileMode::S) ? a.active.maxAcceleration : a.active.acceleration;
    const double decel = std::fabs(FromFix16(raw));
    const double speed = decel > 0.0 ? std::max(std::fabs(a.profileVelocity) - decel, 0.0) : 0.0;
    const double v = std::copysign(speed, a.profileVelocity);
    return {a.profilePosition + v, v, speed > 0.0};
}

}  // namespace

ProfileStep NextProfileStep(const AxisState& a, double masterStep) {
    if (a.stopping) return SlowDown(a);
    switch (ProfileMode(a.active.mode)) {
    case ProfileMode::T: return Trapezoid(a);
    case ProfileMode::S: return SCurve(a);
    case ProfileMode::V: return Velocity(a);
    case ProfileMode::G: return Gear(a, masterStep);
    default: return {a.profilePosition, 0.0, false};
    }
}

}  // namespace sim
