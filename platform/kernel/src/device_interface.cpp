/*
 * Keeps a process-wide table of device interfaces, each a link name built from a device's instance
 * id, an interface class and an optional reference string. Registering adds a disabled entry;
 * switching its state publishes or withdraws the name in the object namespace and then tells the
 * listeners. A link must be registered before its state can change, and forgetting a device
 * switches its links off before the entries go. One recursive mutex guards both the entries and
 * the listener list.
 */
#include "kern/device_interface.h"

#include "kern/io_manager.h"
#include "kern/object_namespace.h"
#include "kern/pnp.h"

#include <algorithm>
#include <mutex>

namespace kern {
namespace {

struct Interface {
    DEVICE_OBJECT* physical = nullptr;
    GUID interfaceClass{};
    std::string reference;
    std::string link;  // "\\?\..."
    bool enabled = false;
};

struct Table {
    std::recursive_mutex mutex;
    std::vector<Interface> interfaces;
    std::vector<DeviceInterfaces::Listener> listeners;
};

// Allocated once and not freed, so code that runs during static destruction can still use the
// table.
Table& Interfaces() {
    static Table& table = *new Table;
    return table;
}

constexpr std::string_view kUserPrefix = "\\\\?\\";

// Enables or disables one interface; the notices go out after the table is unlocked, so a
// listener may look at the table.
void SetState(const std::string& link, bool enable) {
    auto& table = Interfaces();
    GUID interfaceClass{};
    std::vector<DeviceInterfaces::Listener> listeners;
    {
        std::lock_guard lock(table.mutex);
        auto it = std::find_if(table.interfaces.begin(), table.interfaces.end(),
                               [&](const Interface& i) { return i.link == link; });
        // An unknown link or an unchanged state ends here, so listeners hear only of real changes.
        if (it == table.interfaces.end() || it->enabled == enable) return;
        it->enabled = enable;
        std::string name = link.substr(kUserPrefix.size());
        if (enable)
            ObjectNamespace::Instance().Register(name, MakeDeviceStackEntry(it->physical, it->reference));
        else
            ObjectNamespace::Instance().Unregister(name);
        interfaceClass = it->interfaceClass;
        // A copy, so the calls below need no lock and a listener added meanwhile cannot disturb
        // the loop.
        listeners = table.listeners;
    }
    for (auto& listener : listeners) listener(interfaceClass, link, enable);
}

}  // namespace

NTSTATUS IoRegisterDeviceInterface(DEVICE_OBJECT* physical, const GUID* interfaceClass, const char* referenceString,
                                   std::string* symbolicLinkName) {
    std::string instanceId = PnpManager::Instance().InstanceIdOf(physical);
    if (instanceId.empty() || !interfaceClass) return STATUS_INVALID_DEVICE_REQUEST;
    std::string reference = referenceString ? referenceString : "";
    std::string link(kUserPrefix);
    // Backslashes would split the id into path parts, so they become '#': the id A\B\1 with
    // reference R gives \\?\A#B#1#{class guid}\R.
    for (char c : instanceId) link += c == '\\' ? '#' : c;
    link += "#" + GuidToString(*interfaceClass);
    if (!reference.empty()) link += "\\" + reference;
    auto& table = Interfaces();
    std::lock_guard lock(table.mutex);
    bool known = std::any_of(table.interfaces.begin(), table.interfaces.end(),
                             [&](const Interface& i) { return i.link == link; });
    // Registering the same device, class and reference again yields the same link and keeps the
    // existing entry with its enabled flag.
    if (!known) table.interfaces.push_back({physical, *interfaceClass, reference, link, false});
    if (symbolicLinkName) *symbolicLinkName = link;
    return STATUS_SUCCESS;
}

NTSTATUS IoSetDeviceInterfaceState(const std::string& symbolicLinkName, bool enable) {
    {
        auto& table = Interfaces();
        std::lock_guard lock(table.mutex);
        // SetState ignores unknown links, so this lookup is what gives the caller an error. A link
        // already in the wanted state still returns success.
        if (std::none_of(table.interfaces.begin(), table.interfaces.end(),
                         [&](const Interface& i) { return i.link == symbolicLinkName; }))
            return STATUS_OBJECT_NAME_NOT_FOUND;
    }
    SetState(symbolicLinkName, enable);
    return STATUS_SUCCESS;
}

std::vector<std::string> DeviceInterfaces::Enabled(const GUID& interfaceClass) {
    ObjectNamespace::Instance().Boot();
    auto& table = Interfaces();
    std::lock_guard lock(table.mutex);
    std::vector<std::string> links;
    for (auto& i : table.interfaces)
        if (i.enabled && i.interfaceClass == interfaceClass) links.push_back(i.link);
    return links;
}

void DeviceInterfaces::AddListener(Listener listener) {
    auto& table = Interfaces();
    std::lock_guard lock(table.mutex);
    table.listeners.push_back(std::move(listener));
}

void DeviceInterfaces::ForgetDevice(DEVICE_OBJECT* physical) {
    auto& table = Interfaces();
    std::vector<std::string> links;
    {
        std::lock_guard lock(table.mutex);
        for (auto& i : table.interfaces)
            if (i.physical == physical) links.push_back(i.link);
    }
    // SetState calls the listeners, which must not run under the lock; hence the links are
    // collected first and the entries erased only after the notices.
    for (auto& link : links) SetState(link, false);
    std::lock_guard lock(table.mutex);
    std::erase_if(table.interfaces, [&](const Interface& i) { return i.physical == physical; });
}

}  // namespace kern
