#pragma once
// How the library drives the table: its rates, and the card's units for them. Lengths are the
// coordinate system's units (mm once the table is mapped), the card's time unit its servo period.
#include "QVCNCLib.h"

#include <cstdint>

namespace qvcnc {

inline constexpr double kRapidFeed = 6000.0;                         // mm/min: G00, and every move of a dry run
inline constexpr double kDefaultFeed = QVCNC_DEFAULT_FEED;           // mm/min: cutting moves before any F
inline constexpr double kHomingFeed = 600.0;                         // mm/min
inline constexpr double kHomingTravel = 2000.0;                      // mm: longer than any table
inline constexpr double kPathAcceleration = 2000.0;                  // mm/s^2 of programs and homing
inline constexpr double kLongestDwellSeconds = QVCNC_LONGEST_DWELL;  // a longer G04 is refused
inline constexpr uint32_t kPollMillis = 1;                           // between card reads while waiting
inline constexpr uint32_t kStopWaitPolls = 10000;                    // bound of the wait after a stop

// mm/min to mm per servo period.
inline double PerPeriod(double feed, double servoMicros) { return feed / 60.0 * servoMicros / 1e6; }
// mm/s^2 to mm per servo period squared.
inline double PerPeriodSquared(double acceleration, double servoMicros) {
    return acceleration * (servoMicros / 1e6) * (servoMicros / 1e6);
}

}  // namespace qvcnc
