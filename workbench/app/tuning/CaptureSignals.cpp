#include "CaptureSignals.h"

#include "qv720/protocol.h"

#include <bit>

namespace {

// The card's signal code of each signal, by Signal.
constexpr uint16_t kSignalCodes[kSignalCount] = {qv720::kSpyActualPosition,  qv720::kSpyActualVelocity,
                                                 qv720::kSpyPositionError,   qv720::kSpyProfilePosition,
                                                 qv720::kSpyProfileVelocity, qv720::kSpyProfileAcceleration};
constexpr uint16_t kWordsPerValue = 2;
// The type of an item asks QV_GetSpy for a Fix16 rate (0) or a whole number (1).
constexpr uint16_t kRateType = 0;
constexpr uint16_t kIntegerType = 1;
constexpr uint16_t kFirstAxisMode = 0x500;
constexpr uint16_t kAxisModeStep = 0x100;
constexpr uint16_t kAllSignals = (1u << kSignalCount) - 1;

} // namespace

int SignalCountOf(uint16_t spyMask) { return std::popcount(unsigned(spyMask & kAllSignals)); }

int16_t CaptureMode(int axis) { return int16_t(kFirstAxisMode + kAxisModeStep * (axis - 1)); }

std::array<SpyItem, QV_SPY_ITEMS> CaptureItems(uint16_t spyMask) {
    std::array<SpyItem, QV_SPY_ITEMS> items{};
    size_t n = 0;
    for (Signal s : kSampleOrder)
        if (HasSignal(spyMask, s))
            items[n++] = {kSignalCodes[int(s)], kWordsPerValue, IsRate(s) ? kRateType : kIntegerType};
    return items;
}
