#pragma once
// What sets the trajectory edition apart from the main library it shares its core with.
#include "qvdll/types.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace traj {

// Its shared block, and the environment variable that overrides where it lives: never those of
// the main library, so that programs of both kinds keep their selections apart.
inline constexpr char kSharedStateName[] = "qvdlltraj";
inline constexpr char kSharedStateVariable[] = "QVDLLTRAJ_SHM_NAME";

inline constexpr int32_t kFirstAxis = 1;
inline constexpr int32_t kLastAxis = 3;

// Coordinates X, Y, Z are axes 1, 2, 3: the maps are sent after every open and reset.
CmdResult MapCoordinatesToAxes();

// An integer argument in the card's 16-bit word, or nothing (the call gives 7).
inline std::optional<uint16_t> CardWord(int32_t value) {
    if (value < 0 || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

// Four doubles read by `read` into a caller's buffer of any alignment, written only on success;
// a null buffer is refused before anything is read.
template <class Read>
CmdResult FourDoublesInto(void* buffer, Read read) {
    if (!buffer) return ResultParamError;
    double values[4];
    CmdResult result = read(values);
    if (result == ResultOk) std::memcpy(buffer, values, sizeof values);
    return result;
}

}  // namespace traj
