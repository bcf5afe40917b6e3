/*
 * Works out, before anything moves, how far a test should travel and when a single test stops. The
 * functions are pure arithmetic on millimetres and seconds and keep no state between calls. The
 * single tests' travels take their run time from RunSeconds, which builds on StopDelayMs, so
 * changing a delay also changes the travel predicted from it.
 */
#include "PidTestPlans.h"

#include <cmath>

namespace {

constexpr double kTravelShare = 0.85;
// The divisor of the sine test's travel, close to pi but not pi.
constexpr double kSineDivisor = 3.14159265353846;

}  // namespace

// Exactly the share still fits: with a limit of 1000 mm, 860 is refused.
bool TravelFits(double tested, double travelLimit) { return !(kTravelShare * travelLimit < tested); }

Travel ReversingTravel(double velocity, double acceleration, double halfCycle) {
    // The full swing from -v to +v fits in the half cycle. With v = 100, a = 1000, c = 0.5 it
    // takes 0.2 s, giving 50 and 50; with a = 300 it takes 0.67 s, so the next case keeps 150.
    if (2 * velocity / acceleration <= halfCycle) return {velocity * halfCycle, velocity * halfCycle};
    if (velocity / acceleration <= halfCycle) return {velocity * halfCycle, 3 * velocity * halfCycle};
    const double travel = acceleration * halfCycle * halfCycle;
    return {travel, 3 * travel};
}

double TriangleTravel(double acceleration, double halfCycle) { return 0.25 * acceleration * halfCycle * halfCycle; }

double SineTravel(double velocity, double period) {
    return (1 - std::cos(period / 2)) * velocity * period / kSineDivisor;
}

int StopDelayMs(SingleTest test, double halfCycle) {
    switch (test) {
    case SingleTest::VelocityStep:
    case SingleTest::SCurveStart: return int(std::trunc(500 * halfCycle + 300));
    case SingleTest::ConstantAcceleration: return int(std::trunc(1000 * halfCycle + 200));
    case SingleTest::DisplacementStep: break;
    }
    return 500;
}

double RunSeconds(SingleTest test, double halfCycle) { return (StopDelayMs(test, halfCycle) - kStartDelayMs) / 1000.0; }

Travel VelocityStepTravel(double velocity, double acceleration, double halfCycle) {
    const double tested = velocity / acceleration <= halfCycle ? 0.5 * velocity * halfCycle
                                                               : 0.5 * acceleration * halfCycle * halfCycle;
    // The axis speeds up to the velocity and keeps it from its start to its stop.
    const double t = RunSeconds(SingleTest::VelocityStep, halfCycle);
    // Speeding up costs v²/2a against constant velocity: v = 100, a = 200, t = 0.75 gives 75 - 25
    // = 50.
    const double run = velocity / acceleration <= t ? velocity * t - velocity * velocity / (2 * acceleration)
                                                    : 0.5 * acceleration * t * t;
    return {tested, run};
}

double ConstantAccelerationTravel(double acceleration, double halfCycle) {
    const double t = RunSeconds(SingleTest::ConstantAcceleration, halfCycle);
    return 0.5 * acceleration * t * t;
}

Travel SCurveStartTravel(double velocity, double maxAcceleration, double halfCycle) {
    const double tested = velocity / maxAcceleration <= halfCycle ? velocity * halfCycle
                                                                  : maxAcceleration * halfCycle * halfCycle;
    return {tested, 2 * tested};
}
