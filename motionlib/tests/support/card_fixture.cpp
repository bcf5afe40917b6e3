#include "card_fixture.h"

#include <cstdlib>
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

sim::Card& CardTest::OpenPci() {
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
    sim::Card& card = Pci();
    card.ClearLogs();
    return card;
}

} // namespace qvtest
