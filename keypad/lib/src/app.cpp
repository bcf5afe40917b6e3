/*
 * Finds the keypad boards, opens them and keeps the list that the library counts, with all state
 * in the single theApp object. OpenBoard turns an interface index into a device handle, and
 * RefreshBoardList calls it with rising indexes to build the list. The callback must be stored
 * before RegisterBoardNotification runs, because the window takes its own copy there.
 */
#include "app.h"

#include "device_info_set.h"
#include "keypad/kpbrd_ioctl.h"
#include "notify_wnd.h"
#include "w32/dbt.h"
#include "w32/files.h"

#include <cstring>
#include <new>

CTK51App theApp;

w32::HANDLE CTK51App::OpenBoard(w32::DWORD index, w32::DWORD* error, char* path) {
    *error = w32::ERROR_INVALID_PARAMETER;
    CDeviceInfoSet set(kpbrd::kInterfaceGuid);
    if (!set.IsValid()) {
        *error = w32::GetLastError();
        return w32::INVALID_HANDLE_VALUE;
    }
    *error = w32::ERROR_INVALID_PARAMETER;
    CDeviceInterface device(set, kpbrd::kInterfaceGuid, index, error);
    // The constructor has already put the reason in error.
    if (!device.DevicePath()) return w32::INVALID_HANDLE_VALUE;
    w32::HANDLE handle = w32::CreateFileA(device.DevicePath(), w32::GENERIC_READ | w32::GENERIC_WRITE,
                                          w32::FILE_SHARE_READ | w32::FILE_SHARE_WRITE, nullptr, w32::OPEN_EXISTING,
                                          w32::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (path) {
        // A path longer than the caller's buffer is cut, never run past it.
        constexpr std::size_t kRoom = sizeof(BOARDINFO::DevicePath);
        std::size_t length = strnlen(device.DevicePath(), kRoom - 1);
        std::memcpy(path, device.DevicePath(), length);
        path[length] = '\0';
    }
    if (handle == w32::INVALID_HANDLE_VALUE) *error = w32::GetLastError();
    return handle;
}

// The new list replaces the old one only once it is whole: a list that could not be made
// (no memory for it) leaves the last one.
void CTK51App::RefreshBoardList() {
    std::vector<BOARDINFO> boards;
    for (w32::DWORD index = 0;; ++index) {
        BOARDINFO record{};
        w32::DWORD error = 0;
        w32::HANDLE handle = OpenBoard(index, &error, record.DevicePath);
        // The first index that cannot be opened ends the list; past the last board this is the
        // normal way out.
        if (handle == w32::INVALID_HANDLE_VALUE) break;
        w32::CloseHandle(handle);
        boards.push_back(record);
    }
    m_BoardList.swap(boards);
}

void CTK51App::RegisterBoardNotification() {
    auto* filter = new (std::nothrow) w32::DEV_BROADCAST_DEVICEINTERFACE_A{};
    if (!filter) return;
    filter->dbcc_size = sizeof *filter;
    filter->dbcc_devicetype = w32::DBT_DEVTYP_DEVICEINTERFACE;
    filter->dbcc_classguid = kpbrd::kInterfaceGuid;
    auto* window = new (std::nothrow) CNotifyWnd;
    if (window && window->Create()) {
        m_pNotifyWnd = window;
        // Set before registering, so that the first notice already finds the callback.
        window->m_pfnNotify = m_pfnNotify;
        w32::RegisterDeviceNotificationA(window->m_hWnd, filter, w32::DEVICE_NOTIFY_WINDOW_HANDLE);
    } else {
        delete window;
    }
    delete filter;
}

void CTK51App::DestroyNotifyWindow() {
    if (!m_pNotifyWnd) return;
    CNotifyWnd* window = m_pNotifyWnd;
    // Cleared first because the window may delete itself in the next call, or later on its own
    // thread.
    m_pNotifyWnd = nullptr;
    window->DestroyAndDelete();
}
