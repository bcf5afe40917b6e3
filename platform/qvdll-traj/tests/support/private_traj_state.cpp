// Gives this process a shared block of the trajectory edition of its own, so that processes
// run side by side do not see each other's list state or end point. It runs before main, ahead
// of the edition's first call, and removes the block when the process ends.
#include "edition.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void RemoveBlock() {
    const char* name = std::getenv(traj::kSharedStateVariable);
    if (!name) return;
    const std::string base = std::string("/") + name;
    for (const char* suffix : {"", ".init", ".users"}) shm_unlink((base + suffix).c_str());
}

const bool kPrivateBlock = [] {
    const std::string name = std::string(traj::kSharedStateName) + "-private-" + std::to_string(getpid());
    setenv(traj::kSharedStateVariable, name.c_str(), 1);
    std::atexit(&RemoveBlock);
    return true;
}();

} // namespace
