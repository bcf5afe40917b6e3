/*
 * Hands tests an opened card whose logs start empty, so request counts hold.
 */
#include "card_fixture.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace qvtest {
namespace {}  // namespace

sim::Card& CardTest::OpenPci() {
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
    sim::Card& card = Pci();
    card.ClearLogs();
    return card;
}

}  // namespace qvtest
