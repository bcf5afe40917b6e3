/*
 * Readies a simulated card for each test in a fixed order: configure the machine, open and reset
 * through the library, then look the card up.
 */
#include "card_session.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "sim/machine.h"

namespace qvtest {

void CardSession::SetUp() {
    plat::ManualClock::Enable();
    sim::Machine::KeepLogs(true);
    sim::Machine::Instance().Reconfigure("isa:0x300,pci:0");
    ChangeFlag(0);
    ASSERT_EQ(QV_Open(0x300, 0), 0);
    ASSERT_EQ(QV_Reset(), 0);
    card_ = sim::Machine::Instance().FindIsaAt(0x300);
    ASSERT_NE(card_, nullptr);
    // Drops the traffic and sleeps caused by opening and resetting, so tests see only their own.
    card_->ClearLogs();
    plat::ManualClock::TakeSleeps();
}

void CardSession::TearDown() {
    QV_Close();
    plat::ManualClock::Disable();
}

std::vector<uint16_t> CardSession::TakeCodes() {
    std::vector<uint16_t> codes;
    for (const sim::Transaction& t : card_->TakeLog()) codes.push_back(t.code);
    return codes;
}

}  // namespace qvtest
