/*
 * Maps case-folded device names to devices and opens paths such as \\.\name by finding the device
 * and passing it the rest of the path. Boot hooks run once, at the first lookup, open or explicit
 * boot, and can fill the map. One mutex guards the map but is not held while hooks or device opens
 * run. The file object methods are defaults that refuse everything except closing.
 */
#include "kern/object_namespace.h"

#include "kern/fold_case.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace kern {

NTSTATUS FileObject::DeviceControl(uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t* information) {
    if (information) *information = 0;
    return STATUS_INVALID_DEVICE_REQUEST;
}
NTSTATUS FileObject::Read(void*, uint32_t, uint32_t* information) {
    if (information) *information = 0;
    return STATUS_INVALID_DEVICE_REQUEST;
}
NTSTATUS FileObject::Write(const void*, uint32_t, uint32_t* information) {
    if (information) *information = 0;
    return STATUS_INVALID_DEVICE_REQUEST;
}
NTSTATUS FileObject::Close() { return STATUS_SUCCESS; }

namespace {

// Being local to the function, the list is constructed on first use, so hooks can be added during
// static initialization of other files.
std::vector<ObjectNamespace::BootHook>& BootHooks() {
    static std::vector<ObjectNamespace::BootHook> hooks;
    return hooks;
}

}  // namespace

struct ObjectNamespace::Impl {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<NamedDevice>> devices;  // folded name
    std::once_flag booted;
};

ObjectNamespace& ObjectNamespace::Instance() {
    static ObjectNamespace ns;
    return ns;
}

ObjectNamespace::Impl& ObjectNamespace::impl() {
    static Impl state;
    return state;
}

void ObjectNamespace::AddBootHook(BootHook hook) { BootHooks().push_back(hook); }

void ObjectNamespace::Register(std::string name, std::shared_ptr<NamedDevice> device) {
    std::lock_guard lock(impl().mutex);
    impl().devices[FoldCase(name)] = std::move(device);
}

void ObjectNamespace::Unregister(std::string_view name) {
    std::lock_guard lock(impl().mutex);
    impl().devices.erase(FoldCase(name));
}

void ObjectNamespace::Boot() {
    std::call_once(impl().booted, [] {
        // A hook may call Register, since the mutex is free, but not Contains or Open, which would
        // enter the same call_once again.
        for (auto hook : BootHooks()) hook();
    });
}

bool ObjectNamespace::Contains(std::string_view name) {
    Boot();
    std::lock_guard lock(impl().mutex);
    return impl().devices.count(FoldCase(name)) != 0;
}

NTSTATUS ObjectNamespace::Open(std::string_view path, uint32_t desiredAccess, uint32_t shareMode,
                               std::shared_ptr<FileObject>* file) {
    Boot();
    if (path.starts_with("\\\\.\\") || path.starts_with("\\\\?\\") || path.starts_with("\\??\\"))
        path.remove_prefix(4);
    else
        return STATUS_OBJECT_NAME_INVALID;
    std::string folded = FoldCase(path);
    // This reference keeps the device alive after the lock is released, even if it is unregistered
    // before its Open runs.
    std::shared_ptr<NamedDevice> device;
    std::string_view remainder;
    {
        std::lock_guard lock(impl().mutex);
        for (auto& [name, candidate] : impl().devices) {
            if (!folded.starts_with(name)) continue;
            // A name must end where a path component ends: "dev1" matches "dev1\a" but not
            // "dev10".
            if (folded.size() != name.size() && folded[name.size()] != '\\') continue;
            // The longest name wins. For "dev\a\b", a match on "dev" leaves 4 of 7 characters, so
            // the current length is 3 and "dev\a" with 5 replaces it. The remainder keeps the
            // caller's letter case.
            if (!device || name.size() > path.size() - remainder.size()) {
                device = candidate;
                remainder = path.substr(name.size());
            }
        }
    }
    if (!device) return STATUS_OBJECT_NAME_NOT_FOUND;
    return device->Open(remainder, desiredAccess, shareMode, file);
}

}  // namespace kern
