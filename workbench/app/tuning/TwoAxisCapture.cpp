/*
 * Describes the two values the card samples and decodes its three-word floats into two arrays.
 * Both grow together, so the size of the first stands for both.
 */
#include "TwoAxisCapture.h"

#include <cmath>

namespace {

constexpr uint16_t kCardFloatWords = 3;
constexpr uint16_t kCardFloatType = 1;

}  // namespace

std::array<SpyItem, QV_SPY_ITEMS> TwoAxisCapture::Items() {
    std::array<SpyItem, QV_SPY_ITEMS> items{};
    items[0] = {SpyPrflPos, kCardFloatWords, kCardFloatType};
    items[1] = {uint16_t(SpyPrflPos + QV_SPY_NEXT_AXIS * 1), kCardFloatWords, kCardFloatType};
    return items;
}

double TwoAxisCapture::CardFloat(const int16_t* words) {
    // Going through uint16_t keeps a negative low word from spreading its sign into the high half.
    // Words 0, 1, 3 give 65536 x 8 = 524288.
    const auto mantissa = int32_t(uint32_t(uint16_t(words[0])) | (uint32_t(uint16_t(words[1])) << 16));
    return std::ldexp(double(mantissa), words[2]);
}

void TwoAxisCapture::Clear() {
    // Swapping with an empty vector frees the memory, which clear() would keep.
    for (auto& v : values_) std::vector<double>().swap(v);
}

int TwoAxisCapture::Store(const int16_t* words, int wordCount) {
    const int samples = wordCount / kWordsPerSample;
    for (int i = 0; i < samples && !Full(); ++i) {
        values_[0].push_back(CardFloat(words + kWordsPerSample * i));
        values_[1].push_back(CardFloat(words + kWordsPerSample * i + 3));
    }
    return samples;
}
