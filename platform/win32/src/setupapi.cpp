/*
 * Answers device-interface queries from a snapshot of paths. SetupDiGetClassDevsA takes the
 * enabled paths of one class into a heap-allocated set and hands out its address as the handle.
 * The enumeration call turns an index into a number kept in Reserved, and the detail call turns
 * that number back into a path. The later calls first look the handle up in one mutex-guarded
 * table of live sets, and SetupDiDestroyDeviceInfoList must come last for a handle.
 */
#include "w32/setupapi.h"

#include "kern/device_interface.h"
#include "w32/files.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace w32 {
namespace {

// The paths are filled in once at creation and not changed afterwards, so an index names the same
// path for as long as the set lives.
struct InfoSet {
    GUID interfaceClass;
    std::vector<std::string> paths;
};

// Live sets, so that a stale or foreign handle is refused instead of followed.
std::mutex g_setsMutex;
// Allocated on first use and never deleted, so calls made while static objects are being destroyed
// still find a table.
std::set<InfoSet*>& Sets() {
    static std::set<InfoSet*>& sets = *new std::set<InfoSet*>;
    return sets;
}

// The handle is compared as an address and not followed until it is found in the table.
InfoSet* Find(HDEVINFO handle) {
    std::lock_guard lock(g_setsMutex);
    auto it = Sets().find(static_cast<InfoSet*>(handle));
    return it == Sets().end() ? nullptr : *it;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, const char*, HWND, DWORD flags) {
    if (!classGuid || !(flags & DIGCF_DEVICEINTERFACE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new InfoSet{*classGuid, kern::DeviceInterfaces::Enabled(*classGuid)};
    std::lock_guard lock(g_setsMutex);
    Sets().insert(set);
    SetLastError(ERROR_SUCCESS);
    return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, SP_DEVINFO_DATA*, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* data) {
    InfoSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!interfaceClass || !data) return Fail(ERROR_INVALID_PARAMETER);
    if (data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    // A class other than the set's own ends the list like an index past the end. With two paths,
    // indexes 0 and 1 succeed and 2 reports ERROR_NO_MORE_ITEMS.
    if (!(*interfaceClass == set->interfaceClass) || index >= set->paths.size()) return Fail(ERROR_NO_MORE_ITEMS);
    data->InterfaceClassGuid = set->interfaceClass;
    data->Flags = 1;  // active
    // Counted from one, so that a zeroed structure is told apart from the first item: index 0 is
    // stored as 1.
    data->Reserved = index + 1;
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO handle, SP_DEVICE_INTERFACE_DATA* data,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize, DWORD* requiredSize,
                                      SP_DEVINFO_DATA*) {
    InfoSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!data || data->Reserved == 0 || data->Reserved > set->paths.size()) return Fail(ERROR_INVALID_PARAMETER);
    const std::string& path = set->paths[data->Reserved - 1];
    // Counts from the start of the structure through the path's NUL. With DevicePath at offset 4,
    // a path of 10 characters needs 4 + 10 + 1 = 15 bytes.
    DWORD required = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    // Set before the buffer is checked, so a call that fails for lack of room still learns the
    // size.
    if (requiredSize) *requiredSize = required;
    // No buffer and a size of zero is the size query, which also ends in FALSE; no buffer with a
    // size is a contradiction.
    if (!detail) return Fail(detailSize ? ERROR_INVALID_USER_BUFFER : ERROR_INSUFFICIENT_BUFFER);
    // cbSize holds the size of the fixed structure; the room for the path is given by detailSize.
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return Fail(ERROR_INVALID_USER_BUFFER);
    if (detailSize < required) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
    InfoSet* set = nullptr;
    {
        // Finding and erasing share one lock, so of two threads closing the same handle just one
        // gets the pointer to delete.
        std::lock_guard lock(g_setsMutex);
        auto it = Sets().find(static_cast<InfoSet*>(handle));
        if (it != Sets().end()) {
            set = *it;
            Sets().erase(it);
        }
    }
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    delete set;
    return TRUE;
}

}  // namespace w32
