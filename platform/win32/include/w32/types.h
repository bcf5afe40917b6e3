/*
 * Lets code written against the Windows API compile elsewhere with the numeric values and bit
 * layouts it expects. Apart from CTL_CODE, which packs control codes from the device, method and
 * access constants, it holds only aliases and constants.
 */
#pragma once
// Windows types and constants with their Windows widths (Linux long is 64 bits).
#include <cstdint>

namespace w32 {

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using HANDLE = void*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
// All bits are set, so a null test does not recognise it. It is const, not constexpr, because a
// constant expression may not contain reinterpret_cast.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// Has the same bit as GENERIC_WRITE, but belongs in the flagsAndAttributes argument of
// CreateFileA, not in desiredAccess.
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

// The transfer method fills the two lowest bits of a control code.
inline constexpr DWORD METHOD_BUFFERED = 0;
inline constexpr DWORD METHOD_IN_DIRECT = 1;
inline constexpr DWORD METHOD_OUT_DIRECT = 2;
inline constexpr DWORD METHOD_NEITHER = 3;
inline constexpr DWORD FILE_ANY_ACCESS = 0;
inline constexpr DWORD FILE_READ_ACCESS = 1;
inline constexpr DWORD FILE_WRITE_ACCESS = 2;
inline constexpr DWORD FILE_DEVICE_UNKNOWN = 0x22;

// The fields do not overlap while function stays below 0x1000 and method and access below 4.
// Device 0x22, function 0x800, METHOD_BUFFERED and FILE_ANY_ACCESS give 0x220000 | 0x2000 =
// 0x222000.
constexpr DWORD CTL_CODE(DWORD deviceType, DWORD function, DWORD method, DWORD access) {
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

// Last-error codes.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_BAD_COMMAND = 22;
inline constexpr DWORD ERROR_DEV_NOT_EXIST = 55;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
// Reports that overlapped I/O has started and will finish later, so callers must not treat it as a
// failure.
inline constexpr DWORD ERROR_IO_PENDING = 997;
inline constexpr DWORD ERROR_OPERATION_ABORTED = 995;
inline constexpr DWORD ERROR_SEM_TIMEOUT = 121;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr DWORD ERROR_BAD_DEVICE = 1200;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

}  // namespace w32
