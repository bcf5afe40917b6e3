#include "card_fixture.h"

#include "shared_state.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace qvtest {
namespace {

// Every test process gets a shared block of its own, so that tests run side by side do not
// see each other's current card or dry-run flag; the block is removed when the process ends.
struct PrivateSharedBlock {
    std::string name = "qvdll-test-" + std::to_string(getpid());
    PrivateSharedBlock() {
        setenv("QVDLL_SHM_NAME", name.c_str(), 0);
        std::atexit(&Remove);
    }
    static void Remove() {
        const char* n = std::getenv("QVDLL_SHM_NAME");
        if (!n) return;
        std::string base = std::string("/") + n;
        shm_unlink(base.c_str());
        shm_unlink((base + ".init").c_str());
        shm_unlink((base + ".users").c_str());
    }
} const kPrivateBlock;

} // namespace

void CardTest::SetUp() {
    plat::ManualClock::Enable();
    sim::Machine::Instance().Reconfigure(Setting());
    qv::InitSharedState(qv::Shared());
    qv::Process() = qv::ProcessState{};
}

void CardTest::TearDown() {
    for (auto& h : qv::Process().handles)
        if (h && h != w32::INVALID_HANDLE_VALUE) w32::CloseHandle(h);
    qv::Process() = qv::ProcessState{};
    plat::ManualClock::Disable();
}

sim::Card& CardTest::OpenPci() {
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
    sim::Card& card = Pci();
    card.ClearLogs();
    return card;
}

sim::Card& CardTest::Pci(unsigned number) {
    sim::Card* card = sim::Machine::Instance().FindPci(number);
    if (!card) throw std::runtime_error("no such PCI card in the simulated machine");
    return *card;
}

sim::Card& CardTest::IsaAt(unsigned base) {
    sim::Card* card = sim::Machine::Instance().FindIsaAt(base);
    if (!card) throw std::runtime_error("no ISA card at that base in the simulated machine");
    return *card;
}

} // namespace qvtest
