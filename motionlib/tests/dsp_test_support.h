#pragma once
// Reaching the simulated card's DSP from tests: its memories, under the card's lock, and its
// register accesses as short texts ("W4 0001" a write of 0x0001 to register 4, "R5 ABCD" a
// read of register 5 that answered 0xABCD), for exact expectations; and what capture tests
// share.
#include "QVDll.h"
#include "sim/card.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

template <class F>
auto OnFirmware(sim::Card& card, F f) {
    std::lock_guard lock(card.mutex());
    return f(card.firmware());
}

template <class F>
auto OnDsp(sim::Card& card, F f) {
    return OnFirmware(card, [&](sim::Firmware& fw) { return f(fw.dsp); });
}

using PortTrace = std::vector<std::string>;

inline std::string PortText(const sim::PortAccess& p) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%u %04X", p.direction ? 'W' : 'R', unsigned(p.offset), unsigned(p.value));
    return text;
}

// Takes the card's register log; only what followed the last access equal to `after`, if given.
inline PortTrace TakePortTrace(sim::Card& card, const std::string& after = {}) {
    PortTrace trace;
    for (const sim::PortAccess& p : card.TakePortLog()) {
        trace.push_back(PortText(p));
        if (!after.empty() && trace.back() == after) trace.clear();
    }
    return trace;
}

// An element of a QV_GetSpy row seen as 32-bit integers.
inline int32_t SpyInteger(const double* out, int item, int index) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(out + item * QV_SPY_ROW) + 4 * index, sizeof v);
    return v;
}

// A trapezoid move of axis 1 from where it stands.
inline void StartMove(int32_t position, double velocity, double acceleration) {
    ASSERT_EQ(QV_Axis(1), 0);
    ASSERT_EQ(QV_PrflT(), 0);
    ASSERT_EQ(QV_SetPos(position), 0);
    ASSERT_EQ(QV_SetVel(velocity), 0);
    ASSERT_EQ(QV_SetAcc(acceleration), 0);
    ASSERT_EQ(QV_Update(), 0);
}

}  // namespace qvtest
