/*
 * Gives the process shared-memory blocks named after its process id and keeps their names in one
 * list, which both the reset and the removal at exit walk through.
 */
#include "private_block.h"

#include "shared_state.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace qvtesting {
namespace {

std::vector<std::string>& BlocksToRemove() {
    static std::vector<std::string> names;
    return names;
}

void RemoveBlocks() {
    for (const auto& base : BlocksToRemove())
        for (const char* suffix : {qv::kSharedBlockSuffix, qv::kInitLockSuffix, qv::kUserLockSuffix})
            shm_unlink((base + suffix).c_str());
}

}  // namespace

void UsePrivateSharedBlock(const char* variable, const std::string& prefix) {
    const std::string name = prefix + "-" + std::to_string(getpid());
    setenv(variable, name.c_str(), 1);
    // Registered once, with the first block. The list is constructed by this very call, before the
    // handler is registered, so at exit the handler runs before the list is destroyed.
    if (BlocksToRemove().empty()) std::atexit(&RemoveBlocks);
    BlocksToRemove().push_back("/" + name);
}

void ResetPrivateSharedBlocks() {
    for (const auto& base : BlocksToRemove()) {
        const int block = shm_open((base + qv::kSharedBlockSuffix).c_str(), O_RDWR, 0600);
        if (block < 0) continue;
        void* memory = mmap(nullptr, sizeof(qv::QV_DLL_S), PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
        // The mapping stays valid after its descriptor is closed.
        close(block);
        if (memory == MAP_FAILED) continue;
        qv::InitSharedState(*static_cast<qv::QV_DLL_S*>(memory));
        munmap(memory, sizeof(qv::QV_DLL_S));
    }
}

}  // namespace qvtesting
