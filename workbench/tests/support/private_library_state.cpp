// Gives this process a shared block of the motion library of its own, so that processes run
// side by side (tests, a benchmark, a fuzzer) do not see each other's current card, axis map
// or dry-run flag. It runs before main, ahead of the library's first call, and removes the
// block when the process ends.
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void RemoveBlock() {
    const char* name = std::getenv("QVDLL_SHM_NAME");
    if (!name) return;
    const std::string base = std::string("/") + name;
    for (const char* suffix : {"", ".init", ".users"}) shm_unlink((base + suffix).c_str());
}

const bool kPrivateBlock = [] {
    const std::string name = "qvdll-private-" + std::to_string(getpid());
    setenv("QVDLL_SHM_NAME", name.c_str(), 1);
    std::atexit(&RemoveBlock);
    return true;
}();

} // namespace
