#pragma once
// The two-axis capture test: axes 1 and 2 follow an arc while the card samples two values
// (their profile positions) as card floats, three words each; the samples gather in two
// arrays of at most 9,000,000 values.
#include "QVDll.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TwoAxisCapture {
public:
    static constexpr size_t kCapacity = 9000000;
    static constexpr int kWordsPerSample = 6;
    // The capture's mode word: it names no axis, so the items count from axis 1.
    static constexpr int16_t kMode = 0x20BF;

    // The items: the profile positions of axes 1 and 2, each a card float.
    static std::array<SpyItem, QV_SPY_ITEMS> Items();
    // The value of a card float of three words: mantissa low half, high half, exponent.
    static double CardFloat(const int16_t* words);

    void Clear();
    // Stores the samples of one read of `words` words, as far as there is room; the number of
    // samples the read held.
    int Store(const int16_t* words, int wordCount);
    bool Full() const { return values_[0].size() >= kCapacity; }
    size_t Count() const { return values_[0].size(); }
    const std::vector<double>& Values(int which) const { return values_[size_t(which)]; }

private:
    std::array<std::vector<double>, 2> values_;
};
