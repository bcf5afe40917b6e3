/*
 * Puts each test on the manual clock with a machine rebuilt from Setting() and new shared and
 * process state, and undoes this afterwards. The card lookups throw when that machine lacks the
 * card asked for.
 */
#include "simulated_card.h"

#include "shared_state.h"

#include <stdexcept>

namespace qvtest {

void SimulatedCardTest::SetUp() {
    plat::ManualClock::Enable();
    sim::Machine::KeepLogs(true);
    sim::Machine::Instance().Reconfigure(Setting());
    qv::InitSharedState(qv::Shared());
    qv::Process() = qv::ProcessState{};
}

void SimulatedCardTest::TearDown() {
    // Closed first, because the fresh ProcessState assigned below overwrites the handle values.
    for (auto& h : qv::Process().handles)
        if (h && h != w32::INVALID_HANDLE_VALUE) w32::CloseHandle(h);
    qv::Process() = qv::ProcessState{};
    plat::ManualClock::Disable();
}

sim::Card& SimulatedCardTest::Pci(unsigned number) {
    sim::Card* card = sim::Machine::Instance().FindPci(number);
    if (!card) throw std::runtime_error("no such PCI card in the simulated machine");
    return *card;
}

sim::Card& SimulatedCardTest::IsaAt(unsigned base) {
    sim::Card* card = sim::Machine::Instance().FindIsaAt(base);
    if (!card) throw std::runtime_error("no ISA card at that base in the simulated machine");
    return *card;
}

}  // namespace qvtest
