// The library's exports.
#include "app.h"
#include "keypad/kpbrd_ioctl.h"
#include "padlink.h"
#include "plat/export_boundary.h"
#include "w32/files.h"
#include "w32/strings.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#define PADLINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t kLcdColumns = 16;
constexpr int kReadCodeAttempts = 4;
constexpr uint32_t kReadCodeBytes = 4;

bool Initialised() {
    if (theApp.m_bInitialised) return true;
    w32::SetLastError(w32::ERROR_INVALID_FUNCTION);
    return false;
}

w32::BOOL BadArgument() {
    w32::SetLastError(w32::ERROR_INVALID_PARAMETER);
    return w32::FALSE;
}

w32::BOOL Control(w32::HANDLE handle, uint32_t code, void* in, uint32_t inLength, void* out, uint32_t outLength) {
    w32::DWORD count = 0;
    return w32::DeviceIoControl(handle, code, in, inLength, out, outLength, &count, nullptr);
}

// One UTF-16 slot of the driver's answer into a record field: never reads past the slot,
// never writes past the field, and always leaves the field terminated; text that does not
// fit the field in the code page is cut at a whole character.
void ConvertSlot(const uint8_t* slot, char* field, std::size_t fieldSize) {
    w32::WCHAR text[kpbrd::kBoardInfoSlotChars];
    std::memcpy(text, slot, sizeof text);
    int length = 0;
    while (length < int(kpbrd::kBoardInfoSlotChars) && text[length]) ++length;
    field[0] = '\0';
    for (int n = length; n > 0;) {
        int written = w32::WideCharToMultiByte(w32::CP_ACP, 0, text, n, field, int(fieldSize - 1), nullptr, nullptr);
        if (written > 0) {
            field[written] = '\0';
            return;
        }
        if (w32::GetLastError() != w32::ERROR_INSUFFICIENT_BUFFER) break;
        --n;
        if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;  // keep a surrogate pair whole
    }
    field[0] = '\0';
}

// What an export gives when an exception escapes its body (no memory for the board list, say):
// FALSE, or a count of 0, with the reason as the thread's last-error code. Called inside the
// handler, so the exception is still there to be told apart.
int32_t FailedCall() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        w32::SetLastError(w32::ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        w32::SetLastError(w32::ERROR_GEN_FAILURE);
    }
    return w32::FALSE;
}

// An initialisation that failed half-way leaves the library not initialised.
int32_t FailedInit() noexcept {
    theApp.m_bInitialised = w32::FALSE;
    theApp.m_pfnNotify = nullptr;
    return FailedCall();
}

// The body of every export: no exception reaches the C caller.
template <class Body, class Failed = decltype(&FailedCall)>
int32_t Exported(Body&& body, Failed failed = &FailedCall) noexcept {
    return plat::AtExportBoundary(std::forward<Body>(body), failed);
}

}  // namespace

PADLINK_EXPORT int32_t TK51r_Init(uint32_t, BoardNotifyProc callback, uint32_t userData) {
    return Exported(
        [&]() -> int32_t {
            // A window of an earlier initialisation would deliver every notice a second time.
            theApp.DestroyNotifyWindow();
            theApp.RefreshBoardList();
            theApp.m_pfnNotify = callback;
            theApp.m_UserData = userData;
            theApp.m_bInitialised = w32::TRUE;
            theApp.RegisterBoardNotification();
            return w32::TRUE;
        },
        FailedInit);
}

PADLINK_EXPORT int32_t TK51r_Uninit(uint32_t) {
    return Exported([&]() -> int32_t {
        theApp.m_BoardList.clear();
        theApp.m_pfnNotify = nullptr;
        theApp.m_bInitialised = w32::FALSE;
        theApp.DestroyNotifyWindow();
        return w32::TRUE;
    });
}

PADLINK_EXPORT int32_t TK51r_GetBoardCount() {
    return Exported([&]() -> int32_t {
        if (!Initialised()) return 0;
        return static_cast<int32_t>(theApp.m_BoardList.size());
    });
}

PADLINK_EXPORT int32_t TK51r_GetBoardInfo(int32_t index, BOARDINFO* info) {
    return Exported([&]() -> int32_t {
        if (!Initialised()) return w32::FALSE;
        if (!info) return BadArgument();
        w32::DWORD error = 0;
        w32::HANDLE handle = theApp.OpenBoard(static_cast<w32::DWORD>(index), &error, nullptr);
        if (handle == w32::INVALID_HANDLE_VALUE) {
            w32::SetLastError(error);
            return w32::FALSE;
        }
        std::memset(info, 0, sizeof *info);
        uint8_t answer[kpbrd::kBoardInfoAnswerSize];
        w32::BOOL ok = Control(handle, KPBRD_IOCTL_GET_BOARD_INFO, nullptr, 0, answer, sizeof answer);
        if (ok) {
            char* fields[] = {info->String1, info->String2, info->String3, info->String6};
            for (std::size_t k = 0; k < std::size(fields); ++k)
                ConvertSlot(answer + kpbrd::kBoardInfoSlotOffsets[k], fields[k], sizeof info->String1);
        }
        w32::DWORD lastError = w32::GetLastError();
        w32::CloseHandle(handle);
        w32::SetLastError(lastError);
        return ok;
    });
}

PADLINK_EXPORT int32_t TK51r_Open(void** handle) {
    return Exported([&]() -> int32_t {
        if (!handle) return BadArgument();
        w32::DWORD error = 0;
        *handle = theApp.OpenBoard(0, &error, nullptr);
        if (*handle == w32::INVALID_HANDLE_VALUE) {
            w32::SetLastError(error);
            return w32::FALSE;
        }
        return w32::TRUE;
    });
}

PADLINK_EXPORT int32_t TK51r_Close(void* handle) {
    return Exported([&]() -> int32_t {
        w32::CloseHandle(handle);
        return w32::TRUE;
    });
}

PADLINK_EXPORT int32_t TK51r_LED(void* handle, int32_t mode) {
    return Exported([&]() -> int32_t {
        if (!Initialised() || handle == w32::INVALID_HANDLE_VALUE) return w32::FALSE;
        static const uint32_t kCodes[] = {KPBRD_IOCTL_LED_ON, KPBRD_IOCTL_LED_OFF, KPBRD_IOCTL_LED_FLASH};
        if (mode < 0 || mode >= int32_t(std::size(kCodes))) return BadArgument();
        return Control(handle, kCodes[mode], nullptr, 0, nullptr, 0);
    });
}

PADLINK_EXPORT int32_t TK51r_WriteLCD(void* handle, uint16_t line, const uint8_t* text, uint16_t length) {
    return Exported([&]() -> int32_t {
        if (!Initialised() || handle == w32::INVALID_HANDLE_VALUE) return w32::FALSE;
        if (line < 1 || line > 4 || (length && !text)) return BadArgument();
        uint8_t row[kLcdColumns];
        std::memset(row, ' ', sizeof row);
        if (length) std::memcpy(row, text, std::min<std::size_t>(length, kLcdColumns));
        uint32_t setup = (uint32_t(kLcdColumns) << 16) | line;
        if (!Control(handle, KPBRD_IOCTL_PROG_CODE, &setup, sizeof setup, nullptr, 0)) return w32::FALSE;
        w32::DWORD written = 0;
        return w32::WriteFile(handle, row, sizeof row, &written, nullptr);
    });
}

PADLINK_EXPORT int32_t TK51r_ReadCode(void* handle, uint32_t lengthAddress, void* buffer) {
    return Exported([&]() -> int32_t {
        if (!Initialised() || handle == w32::INVALID_HANDLE_VALUE) return w32::FALSE;
        if (!buffer) return BadArgument();
        if (!Control(handle, KPBRD_IOCTL_VERIFY_CODE, &lengthAddress, sizeof lengthAddress, nullptr, 0))
            return w32::FALSE;
        w32::BOOL ok = w32::FALSE;
        w32::DWORD read = 0;
        for (int attempt = 0; attempt < kReadCodeAttempts; ++attempt) {
            read = 0;
            ok = w32::ReadFile(handle, buffer, kReadCodeBytes, &read, nullptr);
            if (ok && read > 0) break;
        }
        // Four reads that all came back empty mean the board sent no code: that is a failure, not
        // a success with an untouched buffer.
        if (ok && read == 0) {
            w32::SetLastError(w32::ERROR_SEM_TIMEOUT);
            return w32::FALSE;
        }
        return ok;
    });
}

PADLINK_EXPORT int32_t TK51r_GetKey(void* handle, uint8_t* key) {
    return Exported([&]() -> int32_t {
        if (!Initialised() || handle == w32::INVALID_HANDLE_VALUE) return w32::FALSE;
        if (!key) return BadArgument();
        return Control(handle, KPBRD_IOCTL_GET_BUFFER_SIZE, nullptr, 0, key, 1);
    });
}

PADLINK_EXPORT int32_t TK51r_SetCommand(void* handle, uint16_t command) {
    return Exported([&]() -> int32_t {
        if (!Initialised() || handle == w32::INVALID_HANDLE_VALUE) return w32::FALSE;
        return Control(handle, KPBRD_IOCTL_MODIFY_READ_POINT, &command, sizeof command, nullptr, 0);
    });
}
