#pragma once
// The library's state: one block shared by every process that loads the library, and the
// state each process keeps for itself.
#include "qv720/protocol.h"
#include "w32/types.h"
#include "w32/files.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>

namespace qv {

inline constexpr int kAxisCount = 4;
inline constexpr int kCardCount = 16;

// QV_DLL_S: a fixed-layout plain record in shared memory (no pointers, fixed widths).
struct QV_DLL_S {
    uint32_t magic;
    uint32_t version;
    double endPoint[kAxisCount];  // last commanded coordinate end point X, Y, Z, A
    uint16_t ListMode;            // 1 while a list is open
    uint16_t mvAxisCount;         // axes of the last QV_MvXY/QV_MvXYZ/QV_MvXYZA
    uint16_t currentAxis;         // 0-based index of the selected axis
    int16_t currentCard;          // 0..15
    double maxChordError;
    double accLimits[kAxisCount];
    uint16_t mapped[kAxisCount];
    uint16_t solveIndex[kAxisCount];
    double axisMap[kAxisCount][6];  // coefficients X, Y, Z, A, right-hand side, offset
    uint16_t outputShadow;
    uint8_t dryRun;
    uint8_t reserved[5];
};
static_assert(sizeof(QV_DLL_S) == 304, "the shared record's layout is fixed");

inline constexpr uint32_t kSharedMagic = 0x51564C4Cu;  // "QVLL"
inline constexpr uint32_t kSharedVersion = 1;

// Writes the initial values of the shared record.
void InitSharedState(QV_DLL_S& state);

// Per-process state. Device handles are valid only in the process that opened them.
struct ProcessState {
    qv720::CmdTransaction transaction{};
    qv720::PortIoRecord port{};
    w32::HANDLE handles[kCardCount]{};
    double synVelImmediate = 0.0;  // remembered synthesized velocity of immediate mode
    double synVelList = 0.0;       // and of list mode
    uint16_t interruptShadow = 0;  // host interrupt-control register
};

// The shared block, attached on first use; while it cannot be attached because another
// process of this user holds it for longer than kInitLockWait, every use throws
// SharedBlockBusy and the call fails as a failed request (the next call tries again). Objects
// that are not this user's own are never used, nor a block whose pages cannot be reserved (a
// full /dev/shm): the process then keeps the state to itself.
inline QV_DLL_S& Shared();

inline constexpr std::chrono::milliseconds kInitLockWait{1000};

struct SharedBlockBusy : std::exception {
    const char* what() const noexcept override { return "the shared state is held by another process"; }
};
ProcessState& Process();

namespace detail {
// Set once the block is attached; every call reads it several times.
extern std::atomic<QV_DLL_S*> g_sharedState;
QV_DLL_S& AttachShared();
}  // namespace detail

inline QV_DLL_S& Shared() {
    if (QV_DLL_S* state = detail::g_sharedState.load(std::memory_order_acquire)) return *state;
    return detail::AttachShared();
}

// Calls are converted and checked but nothing reaches the card (ChangeFlag(1)).
inline bool DryRun() { return Shared().dryRun == 1; }

// The shared block is three POSIX shared-memory objects: the block, its init lock and its
// user lock, named by these suffixes after the block's name.
inline constexpr const char* kSharedBlockSuffix = "";
inline constexpr const char* kInitLockSuffix = ".init";
inline constexpr const char* kUserLockSuffix = ".users";

// Where the shared block lives: "/<name>-<uid>", or "/<value>" while the environment variable
// `overrideVariable` is set. The main library's are "qvdll" and QVDLL_SHM_NAME; an edition of
// its own passes names of its own (kept, not copied) before the block is first used.
void SetSharedStateName(const char* name, const char* overrideVariable);

}  // namespace qv
