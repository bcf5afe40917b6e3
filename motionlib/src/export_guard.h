#pragma once
// The shapes most axis exports take — one value sent, or one read decoded into the caller's
// variable — run so that no exception crosses into a C caller: one that escapes from below
// (the driver stand-in allocating, say) is reported as a failed request.
#include "plat/export_boundary.h"
#include "transport.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace qv {

// What an export returns for a call that could not be made (the shared state was held by
// another process past its time limit, or an exception escaped from below): the failed
// request's result code, the failed register read's 0xFFFF, a clear flag.
template <class Result>
constexpr Result FailedCall() {
    if constexpr (std::is_same_v<Result, char>)
        return 0;
    else if constexpr (std::is_same_v<Result, uint16_t>)
        return 0xFFFF;
    else
        return ResultCommError;
}

// The body of an export: no exception crosses into a C caller.
template <class Result, class Body>
Result AtExportBoundary(Body&& body) noexcept {
    return plat::AtExportBoundary(std::forward<Body>(body), FailedCall<Result>);
}

template <class Body>
CmdResult Guarded(Body&& body) noexcept {
    return AtExportBoundary<CmdResult>(std::forward<Body>(body));
}

inline CmdResult Send(uint16_t code, int64_t value) noexcept {
    return Guarded([&] { return IN_SendLong(code, value); });
}

// A value the card takes only up to `max`: larger ones are refused with 7, unsent.
inline CmdResult SendAtMost(uint16_t code, uint32_t value, uint32_t max) noexcept {
    return value > max ? ResultParamError : Send(code, value);
}

inline CmdResult SendFixed(uint16_t code, double value) noexcept {
    return Guarded([&] { return SendFix16(code, value); });
}

// A read into the caller's variable. A null pointer in its place is refused with 7 before
// anything is sent, here and in every function that reads or writes through a pointer.
inline CmdResult ReadFixed(uint16_t code, double* value) noexcept {
    if (!value) return ResultParamError;
    return Guarded([&] { return IN_GetFixed(code, value); });
}

inline CmdResult ReadLong(uint16_t code, int32_t* value) noexcept {
    if (!value) return ResultParamError;
    return Guarded([&] { return GetLong(code, value); });
}

inline CmdResult ReadWord(uint16_t code, uint16_t* value) noexcept {
    if (!value) return ResultParamError;
    return Guarded([&] { return GetWord(code, value); });
}

// A signed 16-bit value read as one word.
inline CmdResult ReadShort(uint16_t code, int16_t* value) noexcept {
    if (!value) return ResultParamError;
    uint16_t word;
    CmdResult result = ReadWord(code, &word);
    if (result == ResultOk) *value = static_cast<int16_t>(word);
    return result;
}

}  // namespace qv
