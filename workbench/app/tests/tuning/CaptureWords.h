#pragma once
// The words a read of the card's capture delivers for two-word values, low half first.
#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<int16_t> Words(std::initializer_list<int32_t> values) {
    std::vector<int16_t> words;
    for (int32_t v : values) {
        words.push_back(int16_t(uint32_t(v) & 0xFFFF));
        words.push_back(int16_t(uint32_t(v) >> 16));
    }
    return words;
}
