#pragma once
// Device-change notices: RegisterDeviceNotificationA asks for WM_DEVICECHANGE messages
// about the interfaces of a class, sent to a window whenever such an interface arrives or
// is removed.
#include "kern/guid.h"
#include "w32/messages.h"

namespace w32 {

using HDEVNOTIFY = void*;

inline constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr DWORD DBT_DEVTYP_VOLUME = 2;
inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0;
inline constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 4;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

struct DEV_BROADCAST_DEVICEINTERFACE_A {
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    kern::GUID dbcc_classguid;
    char dbcc_name[1];
};
static_assert(sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) == 32);

struct DEV_BROADCAST_VOLUME {
    DWORD dbcv_size;
    DWORD dbcv_devicetype;
    DWORD dbcv_reserved;
    DWORD dbcv_unitmask;
    WORD dbcv_flags;
};

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, void* filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY notification);

// What the system does for notices that need no registration (volumes): WM_DEVICECHANGE with
// a copy of data (dbch_size bytes) sent to every top-level window.
void BroadcastDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* data);

}  // namespace w32
