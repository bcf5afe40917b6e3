// Linked into a test program: every test starts from the state a fresh process would find, so
// that the tests of one program pass alone, together and in any order. A test that leaves the
// manual clock on, the library's current card switched or a list open leaves nothing behind;
// nor does one whose fixture had the simulated cards keep their logs.
#include "private_block.h"

#include "plat/clock.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

namespace {

class FreshState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        plat::ManualClock::Disable();
        sim::Machine::KeepLogs(false);
        qvtesting::ResetPrivateSharedBlocks();
    }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return true;
}();

}  // namespace
