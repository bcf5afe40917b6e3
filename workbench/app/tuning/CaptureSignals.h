#pragma once
// The six signals of the test axis that the assistant captures: their bits in the capture's
// signal mask, how the card is asked for them and how their words come back.
#include "QVDll.h"

#include <array>
#include <cstdint>

// In the fixed order of a sample: the order of the mask bits, of the words of a sample and of
// the dump's columns.
enum class Signal { ActualPos, ActualVel, ActualErr, ProfilePos, ProfileVel, ProfileAcc };
inline constexpr int kSignalCount = 6;
inline constexpr std::array<Signal, kSignalCount> kSampleOrder{Signal::ActualPos,  Signal::ActualVel,
                                                               Signal::ActualErr,  Signal::ProfilePos,
                                                               Signal::ProfileVel, Signal::ProfileAcc};

constexpr uint16_t SignalBit(Signal s) { return uint16_t(1u << int(s)); }
constexpr bool HasSignal(uint16_t spyMask, Signal s) { return (spyMask & SignalBit(s)) != 0; }

// Velocities and the acceleration travel in Fix16; positions and the error in whole pulses.
constexpr bool IsRate(Signal s) { return s == Signal::ActualVel || s == Signal::ProfileVel || s == Signal::ProfileAcc; }

// How many signals the mask selects, and the words a sample of them takes (two per signal).
int SignalCountOf(uint16_t spyMask);
inline int WordsPerSample(uint16_t spyMask) { return 2 * SignalCountOf(spyMask); }

// The capture mode word that names the test axis (1..4) to the card.
int16_t CaptureMode(int axis);
// The capture items of the mask's signals of that axis, each a signed 32-bit value in two
// words, in the fixed order; the list ends with an empty item.
std::array<SpyItem, QV_SPY_ITEMS> CaptureItems(uint16_t spyMask);

// The 32-bit value of two words of a read, low half first.
inline int32_t LongOfWords(int16_t low, int16_t high) {
    return int32_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
// A stored raw value in the signal's unit: pulses, or pulses per servo period (squared).
inline double ValueOfRaw(Signal s, int32_t raw) { return IsRate(s) ? raw / 65536.0 : double(raw); }
