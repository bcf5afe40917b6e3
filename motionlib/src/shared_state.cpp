// The shared block lives in POSIX shared memory. Its life must be that of the processes using
// the library: it starts again from the initial values when no process has it. Shared memory
// outlives its users, so every attached process holds a shared flock on a user lock for its
// whole life (the kernel drops it when the process ends, however it ends); whoever attaches
// while a non-blocking exclusive lock succeeds is alone and writes the initial values. A
// separate exclusive init lock keeps two processes from attaching at the same moment.
#include "shared_state.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qv {
namespace {

// Constant-initialised, so that an edition may name its block from its own static initialisers.
const char* g_name = "qvdll";
const char* g_variable = "QVDLL_SHM_NAME";

int OpenShm(const std::string& name, int flags) { return shm_open(name.c_str(), flags, 0600); }

std::string BaseName() {
    // Tests run side by side, each with a block of its own.
    if (const char* override = std::getenv(g_variable); override && *override) return std::string("/") + override;
    return std::string("/") + g_name + "-" + std::to_string(getuid());
}

QV_DLL_S* Attach() {
    const std::string base = BaseName();
    int initLock = OpenShm(base + kInitLockSuffix, O_RDWR | O_CREAT);
    int userLock = OpenShm(base + kUserLockSuffix, O_RDWR | O_CREAT);
    int block = OpenShm(base + kSharedBlockSuffix, O_RDWR | O_CREAT);
    int locked = -1;
    if (initLock >= 0 && userLock >= 0 && block >= 0) {
        do locked = flock(initLock, LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    if (locked != 0) {
        for (int fd : {initLock, userLock, block})
            if (fd >= 0) close(fd);
        return nullptr;
    }
    bool alone = flock(userLock, LOCK_EX | LOCK_NB) == 0;
    void* memory = MAP_FAILED;
    if (ftruncate(block, sizeof(QV_DLL_S)) == 0)
        memory = mmap(nullptr, sizeof(QV_DLL_S), PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
    QV_DLL_S* state = memory == MAP_FAILED ? nullptr : static_cast<QV_DLL_S*>(memory);
    if (state && (alone || state->magic != kSharedMagic || state->version != kSharedVersion)) InitSharedState(*state);
    flock(userLock, LOCK_SH);  // held, with the descriptor, until the process ends
    flock(initLock, LOCK_UN);
    close(initLock);
    close(block);
    return state;
}

} // namespace

void InitSharedState(QV_DLL_S& s) {
    std::memset(&s, 0, sizeof s);
    s.magic = kSharedMagic;
    s.version = kSharedVersion;
    s.maxChordError = 32767.0;
    for (double& limit : s.accLimits) limit = 16384.0;
    s.currentAxis = 1;
    s.currentCard = 0;
    s.outputShadow = 0xFFFF;
}

void SetSharedStateName(const char* name, const char* overrideVariable) {
    g_name = name;
    g_variable = overrideVariable;
}

QV_DLL_S& Shared() {
    static QV_DLL_S* state = [] {
        QV_DLL_S* attached = Attach();
        if (attached) return attached;
        // No shared memory on this system: the process keeps the block to itself.
        static QV_DLL_S local;
        InitSharedState(local);
        return &local;
    }();
    return *state;
}

ProcessState& Process() {
    static ProcessState state;
    return state;
}

} // namespace qv
