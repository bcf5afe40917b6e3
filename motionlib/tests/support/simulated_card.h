#pragma once
// Tests against the simulated machine on the manual clock: fresh cards and a fresh library
// state for every test, and the cards' transaction logs at hand. The library edition under
// test is the deriving fixture's.
#include "plat/clock.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

class SimulatedCardTest : public ::testing::Test {
protected:
    // The simulated machine each test starts with.
    virtual std::string Setting() const { return "isa:0x300,pci:0"; }

    void SetUp() override;
    void TearDown() override;

    sim::Card& Pci(unsigned number = 0);
    sim::Card& IsaAt(unsigned base = 0x300);

    std::vector<sim::Transaction> Log(sim::Card& card) { return card.Log(); }
    std::vector<sim::Transaction> Take(sim::Card& card) { return card.TakeLog(); }
};

// Words of a transaction as a vector, for compact expectations.
using Words = std::vector<uint16_t>;

}  // namespace qvtest
