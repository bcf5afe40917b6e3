#pragma once
// The scales the plot draws the captured signals on, set by each test start, and the order in
// which the traces are drawn.
#include "CaptureSignals.h"
#include "PidUnits.h"
#include "SweepPlot.h"

#include <cstdint>
#include <vector>

// Both positions share one scale, both velocities another; the error has a fixed one.
struct PlotScale {
    int32_t PosMin = 0, PosMax = 0;  // pulses
    double VelMin = 0, VelMax = 0;   // pulses per servo period
    double AccMin = 0, AccMax = 0;   // pulses per servo period²
};

inline constexpr double kErrorScale = 1500.0;  // pulses each way

// A test's scales from millimetres and seconds: velocities velMin..velMax, accelerations
// accMin..accMax and positions 0..travel, converted for the test axis.
PlotScale CardScale(const CardUnits& units, double velMin, double velMax, double accMin, double accMax, double travel);

// The traces of a capture of the mask's signals, in the order they are drawn: actual
// position, actual velocity, profile position, profile velocity, profile acceleration,
// actual error.
std::vector<Signal> DrawOrder(uint16_t spyMask);
TraceScale ScaleOf(Signal s, const PlotScale& scale);
