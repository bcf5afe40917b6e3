// The shared block lives in POSIX shared memory. Its life must be that of the processes using
// the library: it starts again from the initial values when no process has it. Shared memory
// outlives its users, so every attached process holds a shared flock on a user lock for its
// whole life (the kernel drops it when the process ends, however it ends); whoever attaches
// while a non-blocking exclusive lock succeeds is alone and writes the initial values. A
// separate exclusive init lock keeps two processes from attaching at the same moment.
//
// The objects belong to their user. Whoever could create or open them could set the dry-run
// flag (every call then reports success and nothing reaches the card) or hold the init lock
// (every first call would wait for ever): they are created exclusively with mode 0600, an
// existing one that belongs to another user or is open to others is refused (the process then
// keeps its state to itself, and says why once), and the init lock is waited for only so long.
// A block whose pages cannot be had (a full /dev/shm) is refused the same way.
#include "shared_state.h"

#include "plat/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qv {
namespace {

// Constant-initialised, so that an edition may name its block from its own static initialisers.
const char* g_name = "qvdll";
const char* g_variable = "QVDLL_SHM_NAME";

constexpr auto kInitLockPoll = std::chrono::milliseconds(2);

std::string BaseName() {
    // Tests run side by side, each with a block of its own.
    if (const char* override = std::getenv(g_variable); override && *override) return std::string("/") + override;
    return std::string("/") + g_name + "-" + std::to_string(getuid());
}

// One of the block's objects as this user's own: created exclusively for this user alone, or
// an existing one that belongs to this user and that no other user may open. -1 with the
// reason in `why` otherwise.
int OpenOwnObject(const std::string& name, std::string& why) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            fchmod(fd, 0600);  // whatever the umask took away
            return fd;
        }
        if (errno != EEXIST) break;
        fd = shm_open(name.c_str(), O_RDWR, 0);
        if (fd < 0 && errno == ENOENT) continue;  // removed in between: create it again
        if (fd < 0) break;
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            close(fd);
            break;
        }
        if (st.st_uid != geteuid()) {
            why = name + " belongs to another user";
        } else if ((st.st_mode & 077) != 0) {
            why = name + " is open to other users";
        } else {
            return fd;
        }
        close(fd);
        return -1;
    }
    why = name + ": " + std::strerror(errno);
    return -1;
}

enum class Attachment { kAttached, kRefused, kBusy };

// Waits for the init lock no longer than the time limit: kAttached when it is taken.
Attachment LockWithin(int fd, std::chrono::milliseconds limit, std::string& why) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Attachment::kAttached;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = std::string("no lock: ") + std::strerror(errno);
            return Attachment::kRefused;
        }
        if (std::chrono::steady_clock::now() >= deadline) return Attachment::kBusy;
        std::this_thread::sleep_for(kInitLockPoll);
    }
}

Attachment Attach(QV_DLL_S*& state, std::string& why) {
    const std::string base = BaseName();
    plat::UniqueFd initLock(OpenOwnObject(base + kInitLockSuffix, why));
    if (initLock.get() < 0) return Attachment::kRefused;
    plat::UniqueFd userLock(OpenOwnObject(base + kUserLockSuffix, why));
    if (userLock.get() < 0) return Attachment::kRefused;
    plat::UniqueFd block(OpenOwnObject(base + kSharedBlockSuffix, why));
    if (block.get() < 0) return Attachment::kRefused;
    if (Attachment locked = LockWithin(initLock.get(), kInitLockWait, why); locked != Attachment::kAttached)
        return locked;
    bool alone = flock(userLock.get(), LOCK_EX | LOCK_NB) == 0;
    // The block's pages are reserved before it is mapped: a mapping of pages that a full
    // shared-memory file system cannot give maps all the same and kills the process with
    // SIGBUS at its first write (and any local user can fill that file system).
    if (int error = posix_fallocate(block.get(), 0, sizeof(QV_DLL_S)); error != 0) {
        why = base + ": " + std::strerror(error);
        return Attachment::kRefused;
    }
    void* memory = mmap(nullptr, sizeof(QV_DLL_S), PROT_READ | PROT_WRITE, MAP_SHARED, block.get(), 0);
    if (memory == MAP_FAILED) {
        why = base + ": " + std::strerror(errno);
        return Attachment::kRefused;
    }
    // Held, with the descriptor, until the process ends; a process of this user that holds the
    // user lock exclusively without the init lock is not waited for either.
    if (flock(userLock.get(), LOCK_SH | LOCK_NB) != 0) {
        munmap(memory, sizeof(QV_DLL_S));
        return Attachment::kBusy;
    }
    state = static_cast<QV_DLL_S*>(memory);
    if (alone || state->magic != kSharedMagic || state->version != kSharedVersion) InitSharedState(*state);
    userLock.release();
    flock(initLock.get(), LOCK_UN);
    return Attachment::kAttached;
}

std::mutex g_attaching;

}  // namespace

namespace detail {
std::atomic<QV_DLL_S*> g_sharedState{nullptr};
}  // namespace detail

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

QV_DLL_S& detail::AttachShared() {
    std::lock_guard lock(g_attaching);
    if (QV_DLL_S* state = g_sharedState.load(std::memory_order_relaxed)) return *state;
    QV_DLL_S* state = nullptr;
    std::string why;
    switch (Attach(state, why)) {
    case Attachment::kAttached: break;
    case Attachment::kBusy: throw SharedBlockBusy();
    case Attachment::kRefused: {
        std::fprintf(stderr, "%s: shared state not used, %s; this process keeps its state to itself\n", g_name,
                     why.c_str());
        static QV_DLL_S local;
        InitSharedState(local);
        state = &local;
        break;
    }
    }
    detail::g_sharedState.store(state, std::memory_order_release);
    return *state;
}

ProcessState& Process() {
    static ProcessState state;
    return state;
}

}  // namespace qv
