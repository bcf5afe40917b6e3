#include "CaptureSignals.h"

#include <bit>
#include <cstddef>

namespace {

// The card's signal code of each signal, by Signal.
constexpr uint16_t kSignalCodes[kSignalCount] = {SpyAtlPos, SpyAtlVel, SpyPosErr, SpyPrflPos, SpyPrflVel, SpyPrflAcc};
constexpr uint16_t kWordsPerValue = 2;
// The type of an item asks QV_GetSpy for a Fix16 rate (0) or a whole number (1).
constexpr uint16_t kRateType = 0;
constexpr uint16_t kIntegerType = 1;
constexpr uint16_t kAllSignals = (1u << kSignalCount) - 1;

}  // namespace

int SignalCountOf(uint16_t spyMask) { return std::popcount(unsigned(spyMask & kAllSignals)); }

int16_t CaptureMode(int axis) { return int16_t(QV_SPY_MODE_AXIS1 + QV_SPY_NEXT_AXIS * (axis - 1)); }

std::array<SpyItem, QV_SPY_ITEMS> CaptureItems(uint16_t spyMask) {
    std::array<SpyItem, QV_SPY_ITEMS> items{};
    size_t n = 0;
    for (Signal s : kSampleOrder)
        if (HasSignal(spyMask, s))
            items[n++] = {kSignalCodes[int(s)], kWordsPerValue, IsRate(s) ? kRateType : kIntegerType};
    return items;
}
