// The edition as programs meet it: a library file of its own beside libQVDll.so, bound by
// name, with a selection state of its own.
#include "QVDllTraj.h"
#include "private_block.h"
#include "edition.h"
#include "plat/clock.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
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

} // namespace
