/*
 * Turns interface arrivals and removals into WM_DEVICECHANGE messages for registered windows, and
 * broadcasts other notices to the top-level windows. The first registration hooks
 * OnInterfaceChange into the kernel's listeners; from then on each change is matched against the
 * registrations and sent to their windows. The registration list is shared under one mutex and
 * owns its entries, whose addresses serve as the handles given to callers.
 */
#include "w32/dbt.h"

#include "kern/device_interface.h"
#include "message_queue.h"
#include "w32/files.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace w32 {
namespace {

struct Registration {
    HWND window;
    kern::GUID interfaceClass;
    bool allClasses;
};

struct State {
    std::mutex mutex;
    std::vector<Registration*> registrations;
    std::once_flag listening;
};

State& TheState() {
    // Never destroyed, so a notice that arrives during program exit still finds a valid mutex and
    // list.
    static State& state = *new State;
    return state;
}

std::shared_ptr<std::vector<uint8_t>> InterfaceNotice(const kern::GUID& interfaceClass, const std::string& link) {
    // The name starts at offset 28, so a 40-character link gives 28 + 40 + 1 = 69 bytes. For very
    // short links the buffer is still as large as the whole structure, while dbcc_size keeps the
    // computed size.
    std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + link.size() + 1;
    auto data = std::make_shared<std::vector<uint8_t>>(std::max(size, sizeof(DEV_BROADCAST_DEVICEINTERFACE_A)));
    DEV_BROADCAST_DEVICEINTERFACE_A header{};
    header.dbcc_size = static_cast<DWORD>(size);
    header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    header.dbcc_classguid = interfaceClass;
    std::memcpy(data->data(), &header, offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name));
    std::memcpy(data->data() + offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name), link.c_str(), link.size() + 1);
    return data;
}

void OnInterfaceChange(const kern::GUID& interfaceClass, const std::string& link, bool arrived) {
    // Windows are collected under the lock and messaged after it is released, so sending never
    // holds up registration. A window with two matching registrations gets two messages.
    std::vector<HWND> targets;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        for (auto* r : s.registrations)
            if (r->allClasses || r->interfaceClass == interfaceClass) targets.push_back(r->window);
    }
    for (HWND window : targets)
        SendSystemMessage(window, WM_DEVICECHANGE, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                          InterfaceNotice(interfaceClass, link));
}

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, void* filter, DWORD flags) {
    auto* header = static_cast<DEV_BROADCAST_HDR*>(filter);
    // Only window recipients and interface-class filters are served here.
    if (!IsWindow(recipient) || !header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) || (flags & ~DEVICE_NOTIFY_ALL_INTERFACE_CLASSES)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& s = TheState();
    // Without call_once, every registration would add a listener and each change would be
    // delivered several times.
    std::call_once(s.listening, [] { kern::DeviceInterfaces::AddListener(&OnInterfaceChange); });
    auto* registration = new Registration{recipient,
                                          static_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(filter)->dbcc_classguid,
                                          (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0};
    std::lock_guard lock(s.mutex);
    // A registration outlives nothing it names: those of destroyed windows go now.
    std::erase_if(s.registrations, [](Registration* r) {
        // Once its entry is dropped here, the handle of a destroyed window is unknown to
        // UnregisterDeviceNotification, which then fails with ERROR_INVALID_HANDLE.
        if (IsWindow(r->window)) return false;
        delete r;
        return true;
    });
    s.registrations.push_back(registration);
    return registration;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY notification) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // The handle is only compared with the stored addresses, never dereferenced, so an unknown or
    // null one is refused.
    auto it = std::find(s.registrations.begin(), s.registrations.end(), notification);
    if (it == s.registrations.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete *it;
    s.registrations.erase(it);
    return TRUE;
}

void BroadcastDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* data) {
    for (HWND window : TopLevelWindows()) {
        std::shared_ptr<std::vector<uint8_t>> copy;
        // Each window gets its own copy, and null data is passed on as an empty pointer. dbch_size
        // must cover the full structure behind the header, such as the unit mask of a volume
        // notice, or those fields are not copied.
        if (data) {
            auto bytes = reinterpret_cast<const uint8_t*>(data);
            copy = std::make_shared<std::vector<uint8_t>>(bytes, bytes + data->dbch_size);
        }
        SendSystemMessage(window, WM_DEVICECHANGE, event, copy);
    }
}

}  // namespace w32
