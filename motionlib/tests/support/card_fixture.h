#pragma once
// A fixture for tests of the motion library against the simulated machine on the manual
// clock: fresh cards, fresh library state, and the card's transaction log at hand.
#include "QVDll.h"
#include "plat/clock.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

class CardTest : public ::testing::Test {
protected:
    // The simulated machine each test starts with.
    virtual std::string Setting() const { return "isa:0x300,pci:0"; }

    void SetUp() override;
    void TearDown() override;

    // Opens PCI card 0 (which resets it) and forgets what the open sent.
    sim::Card& OpenPci();
    sim::Card& Pci(unsigned number = 0);
    sim::Card& IsaAt(unsigned base = 0x300);

    std::vector<sim::Transaction> Log(sim::Card& card) { return card.Log(); }
    std::vector<sim::Transaction> Take(sim::Card& card) { return card.TakeLog(); }
};

// Words of a transaction as a vector, for compact expectations.
using Words = std::vector<uint16_t>;

} // namespace qvtest
