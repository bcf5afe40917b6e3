#pragma once
// Tests of the trajectory edition against the simulated machine on the manual clock.
#include "QVDllTraj.h"
#include "simulated_card.h"

#include <array>
#include <cstdint>

namespace trajtest {

class TrajTest : public qvtest::SimulatedCardTest {
protected:
    // Opens PCI card 0 (reset, X, Y, Z tied to axes 1, 2, 3) and forgets what the open sent.
    sim::Card& OpenPci();
    // Lets the card run for ms milliseconds.
    static void Run(int64_t ms);
    // The profile positions of axes 1..3, checking that no fourth one was written.
    static std::array<int32_t, 3> Positions();
};

}  // namespace trajtest
