#pragma once
// What the test motions of the assistant work out before they move anything: the travel each
// test is expected to cover, checked against the axis's travel limit, and how long the single
// tests run. Lengths in millimetres, times in seconds.
#include <cstdint>

// The test axis's limits (the machine's) and units.
struct TestLimits {
    double velocity = 0;                // VLim, mm/s
    double acceleration = 0;            // ALim, mm/s²
    double travel = 0;                  // TLim, mm
    double cycleMin = 0, cycleMax = 0;  // CMin, CMax, s
};

// An expected travel: the one checked against the limit, and the one the plot's position scale
// is made of.
struct Travel {
    double tested = 0;
    double kept = 0;
};

// A test may cover no more than 0.85 of the travel limit.
bool TravelFits(double tested, double travelLimit);

// The reversing trapezoid (a = its acceleration) and S-curve (a = its maximum acceleration)
// tests, reversing every halfCycle.
Travel ReversingTravel(double velocity, double acceleration, double halfCycle);
// The triangle test: a quarter of acceleration x halfCycle².
double TriangleTravel(double acceleration, double halfCycle);
// The sine test of period P: (1 - cos(P / 2)) x v x P / 3.14159265353846, the period taken
// in radians and the divisor the constant as it stands.
double SineTravel(double velocity, double period);

// The single tests, by their number 1..4.
enum class SingleTest { VelocityStep = 1, ConstantAcceleration, SCurveStart, DisplacementStep };
// When the stop follows the click, in milliseconds.
int StopDelayMs(SingleTest test, double halfCycle);
// The motion starts this long after the click.
inline constexpr int kStartDelayMs = 50;
// How long the motion of a single test runs: from its start to its stop.
double RunSeconds(SingleTest test, double halfCycle);
// Test 1: half of v x c while the velocity is reached within c, else half of a x c², is
// tested; the plot keeps the travel of its whole run, up to its stop.
Travel VelocityStepTravel(double velocity, double acceleration, double halfCycle);
// Test 2: the axis accelerates for the whole run: half of a x t², t the run's time.
double ConstantAccelerationTravel(double acceleration, double halfCycle);
// Test 3: v x c while the velocity is reached within c, else M x c²; the plot keeps twice that.
Travel SCurveStartTravel(double velocity, double maxAcceleration, double halfCycle);
