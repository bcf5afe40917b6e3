// The edition as programs meet it: a library file of its own beside libQVDll.so, bound by
// name, with a selection state of its own.
#include "QVDllTraj.h"
#include "private_block.h"
#include "edition.h"
#include "full_shared_memory.h"
#include "plat/clock.h"
#include "shared_state.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>

namespace {

struct Library {
    explicit Library(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle) dlclose(handle);
    }
    template <class F>
    F* Find(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle, name));
    }
    void* handle;
};

TEST(TrajLibrary, BindsEveryFunctionOfItsListByName) {
    Library traj(QV_TRAJ_LIBRARY);
    ASSERT_NE(traj.handle, nullptr) << dlerror();
#define QVTRAJ_FUNCTION(name) EXPECT_NE(traj.Find<decltype(name)>(#name), nullptr) << #name;
#include "QVDllTraj.def"
#undef QVTRAJ_FUNCTION
}

TEST(TrajLibrary, KeepsItsSelectionApartFromTheMainLibrary) {
    qvtesting::UsePrivateSharedBlock("QVDLL_SHM_NAME", "qvdll-beside-traj");
    plat::ManualClock::Enable();
    sim::Machine::Instance().Reconfigure("pci:0");
    {
        Library main(QV_MAIN_LIBRARY);
        Library traj(QV_TRAJ_LIBRARY);
        ASSERT_NE(main.handle, nullptr) << dlerror();
        ASSERT_NE(traj.handle, nullptr) << dlerror();
        // The main library now addresses card 5, which does not exist; the edition still
        // addresses card 0.
        ASSERT_EQ(main.Find<CmdResult(int16_t)>("QV_SwitchtoCardNo")(5), 0);
        EXPECT_EQ(traj.Find<decltype(QV_Open)>("QV_Open")(0xFFFF, 0), 0);
        EXPECT_EQ(traj.Find<decltype(QV_Close)>("QV_Close")(), 0);
        EXPECT_EQ(main.Find<int16_t()>("QV_GetCurrentCardNo")(), 5);
    }
    plat::ManualClock::Disable();
}

// Another process of this user holding the edition's block past the time limit makes a call
// fail with -1 instead of waiting; the next call, once the block is free, goes through.
TEST(TrajLibrary, ACallFailsInsteadOfWaitingForABlockHeldElsewhere) {
    plat::ManualClock::Enable();
    sim::Machine::Instance().Reconfigure("pci:0");
    const std::string lockName = std::string("/") + std::getenv(traj::kSharedStateVariable) + qv::kInitLockSuffix;
    int lock = shm_open(lockName.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(fchmod(lock, 0600), 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    {
        Library traj(QV_TRAJ_LIBRARY);
        ASSERT_NE(traj.handle, nullptr) << dlerror();
        const auto open = traj.Find<decltype(QV_Open)>("QV_Open");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(open(0xFFFF, 0), -1);
        EXPECT_GE(std::chrono::steady_clock::now() - start, qv::kInitLockWait);
        ASSERT_EQ(flock(lock, LOCK_UN), 0);
        EXPECT_EQ(open(0xFFFF, 0), 0);
        EXPECT_EQ(traj.Find<decltype(QV_Close)>("QV_Close")(), 0);
    }
    close(lock);
    plat::ManualClock::Disable();
}

// A full /dev/shm: the edition's block is refused as the main library's is, and the program
// runs on a state of its own instead of dying at its first write.
TEST(TrajLibrary, RunsOnAStateOfItsOwnWhenDevShmIsFull) {
    const auto run = qvtesting::RunWithFullSharedMemory({QV_TRAJ_PROBE}, {std::string(traj::kSharedStateVariable) +
                                                                          "=qvdlltraj-fullshm"});
    if (!run) GTEST_SKIP() << "this machine gives the test no /dev/shm of its own";
    EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0) << "status " << run->status;
    EXPECT_EQ(run->output,
              "qvdlltraj: shared state not used, /qvdlltraj-fullshm: No space left on device; this "
              "process keeps its state to itself\nopen=0\nlmtson=0\nclose=0\n");
}

}  // namespace
