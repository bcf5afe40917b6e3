// Gives this process a shared block of the trajectory edition of its own, so that processes
// run side by side do not see each other's list state or end point.
#include "edition.h"
#include "private_block.h"

namespace {

const bool kPrivateBlock = [] {
    qvtesting::UsePrivateSharedBlock(traj::kSharedStateVariable, std::string(traj::kSharedStateName) + "-private");
    return true;
}();

}  // namespace
