#pragma once
// The samples of the last capture, one block per timer tick that brought data, kept until the
// next capture starts or the dump writes them out. A capture holds at most kMaxSamples
// samples (minutes of them); a tick that would pass the bound is not stored and the capture
// is full.
#include "CaptureSignals.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CaptureList {
public:
    // The most samples one tick may bring; a tick with more is dropped.
    static constexpr int kMaxTickSamples = 80;
    // About six minutes at the card's usual sample time of 162 us.
    static constexpr int64_t kMaxSamples = int64_t(1) << 21;

    enum class TickResult {
        Nothing,   // fewer words than one sample
        Overload,  // more samples than a tick may bring: dropped
        Stored,
        Full,  // the samples would pass the bound: not stored
    };

    // Frees what the list held and begins an empty capture of the mask's signals.
    void Start(uint16_t spyMask);
    // Frees the samples; the list is then empty (not started).
    void Free();
    // Stores the samples of one read of `words` words, as one block.
    TickResult Store(const int16_t* words, int wordCount);

    // A capture was started and not yet freed.
    bool Started() const { return started_; }
    uint16_t SpyMask() const { return spyMask_; }
    int WordsPerSample() const { return ::WordsPerSample(spyMask_); }
    bool Has(Signal s) const { return HasSignal(spyMask_, s); }
    int64_t SampleCount() const { return signalCount_ == 0 ? 0 : int64_t(raw_.size()) / signalCount_; }
    // The number of samples of each block, in order.
    const std::vector<int>& Blocks() const { return blocks_; }

    // Sample (counted from 0 over the whole capture) of a signal the capture holds.
    int32_t Raw(int64_t sample, Signal s) const { return raw_[size_t(sample * signalCount_ + column_[int(s)])]; }
    double Value(int64_t sample, Signal s) const { return ValueOfRaw(s, Raw(sample, s)); }

private:
    bool started_ = false;
    uint16_t spyMask_ = 0;
    int signalCount_ = 0;
    int column_[kSignalCount] = {};  // where each signal lies within a sample
    std::deque<int32_t> raw_;        // sample after sample, the held signals in the fixed order; grows without copying
    std::vector<int> blocks_;
};
