/*
 * Collects a capture tick by tick as one flat run of 32-bit values, with the column of each signal
 * fixed at the start.
 */
#include "CaptureList.h"

void CaptureList::Start(uint16_t spyMask) {
    Free();
    started_ = true;
    spyMask_ = spyMask;
    signalCount_ = 0;
    for (Signal s : kSampleOrder)
        if (HasSignal(spyMask, s)) column_[int(s)] = signalCount_++;
}

void CaptureList::Free() {
    started_ = false;
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::deque<int32_t>().swap(raw_);
    std::vector<int>().swap(blocks_);
}

CaptureList::TickResult CaptureList::Store(const int16_t* words, int wordCount) {
    const int perSample = WordsPerSample();
    // Words beyond the last whole sample are dropped: 9 words at 4 per sample store 2 samples.
    const int samples = perSample == 0 ? 0 : wordCount / perSample;
    if (samples < 1) return TickResult::Nothing;
    if (samples > kMaxTickSamples) return TickResult::Overload;
    if (SampleCount() + samples > kMaxSamples) return TickResult::Full;
    const int values = samples * signalCount_;
    for (int i = 0; i < values; ++i) raw_.push_back(LongOfWords(words[2 * i], words[2 * i + 1]));
    blocks_.push_back(samples);
    return TickResult::Stored;
}
