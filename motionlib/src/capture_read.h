#pragma once
// Collecting capture buffers, shared by the word-level read and the unpacking read.
#include "qvdll/capture.h"

#include <cstdint>

namespace qv {

// The words of the buffer the card has ready, into words (QV_SPY_READ_WORDS of them); their
// number, 0 when there is nothing new.
uint16_t ReadSpyBuffer(uint16_t* words);

// The items of a list: those before the first without words, at most nine.
unsigned ItemCount(const SpyItem* items);
// The words of one sample: the word counts of those items.
unsigned SampleWords(const SpyItem* items);

}  // namespace qv
