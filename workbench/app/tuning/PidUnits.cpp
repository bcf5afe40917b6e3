/*
 * Converts millimetre values to pulses and servo periods, then reproduces the rounding each card
 * number form applies, so that checks can see a value vanish. Each power of time in a unit brings
 * one factor of the sample time in seconds.
 */
#include "PidUnits.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kMicrosPerSecond = 1000000.0;
constexpr double kFrac32One = 4294967296.0;
constexpr double kCardFloatZero = 1e-12;

}  // namespace

double CardUnits::Velocity(double mmPerS) const { return mmPerS * pulsesPerMm * sampleTimeUs / kMicrosPerSecond; }

double CardUnits::Acceleration(double mmPerS2) const {
    return mmPerS2 * pulsesPerMm * sampleTimeUs / kMicrosPerSecond * sampleTimeUs / kMicrosPerSecond;
}

double CardUnits::Jerk(double mmPerS3) const {
    return mmPerS3 * pulsesPerMm * (sampleTimeUs * sampleTimeUs * sampleTimeUs) / 1e18;
}

int32_t CardUnits::Pulses(double mm) const { return TruncToInt32(mm * pulsesPerMm); }

int32_t TruncToInt32(double value) {
    // NaN fails both range comparisons below, and casting it or an out-of-range double to int32_t
    // is undefined, so these tests must precede the cast.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (value <= lo) return std::numeric_limits<int32_t>::min();
    if (value >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(value));
}

// 0.00001 is 0.66 of a step and becomes 0.
double AsFix16(double value) { return std::trunc(value / kFix16Step) * kFix16Step; }

double AsFrac32(double value) { return std::trunc(value * kFrac32One) / kFrac32One; }

double AsCardFloat(double value) { return std::fabs(value) <= kCardFloatZero ? 0.0 : value; }
