#pragma once
// Device interfaces: a device registers an interface class (a GUID) and gets a symbolic link
// ("\\?\USB#VID_1D51&PID_4B50#1#{guid}"); while the interface is enabled the link opens the
// device's stack from user mode and enumerations list it. Enabling and disabling send
// arrival and removal notices to the listeners.
#include "kern/guid.h"
#include "kern/io.h"

#include <functional>
#include <string>
#include <vector>

namespace kern {

NTSTATUS IoRegisterDeviceInterface(DEVICE_OBJECT* physicalDevice, const GUID* interfaceClass,
                                   const char* referenceString, std::string* symbolicLinkName);
NTSTATUS IoSetDeviceInterfaceState(const std::string& symbolicLinkName, bool enable);

class DeviceInterfaces {
public:
    // The enabled interfaces of a class, in the order they were registered.
    static std::vector<std::string> Enabled(const GUID& interfaceClass);

    using Listener = std::function<void(const GUID& interfaceClass, const std::string& symbolicLink, bool arrived)>;
    static void AddListener(Listener listener);

    // The node forgets its interfaces when it goes away.
    static void ForgetDevice(DEVICE_OBJECT* physicalDevice);
};

}  // namespace kern
