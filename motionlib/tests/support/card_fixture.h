#pragma once
// A fixture for tests of the motion library against the simulated machine on the manual
// clock: fresh cards, fresh library state, and the card's transaction log at hand.
#include "QVDll.h"
#include "simulated_card.h"

namespace qvtest {

class CardTest : public SimulatedCardTest {
protected:
    // Opens PCI card 0 (which resets it) and forgets what the open sent.
    sim::Card& OpenPci();
};

}  // namespace qvtest
