#pragma once
// Loads driver images (shared objects found beside libqvplatform.so, or beside the program)
// and runs their exported DriverEntry; unloads a driver whose last device is gone.
#include "kern/io.h"

#include <string>

namespace kern {

class DriverLoader {
public:
    // The loaded driver of the service, loading it first if needed; nullptr on failure.
    static DRIVER_OBJECT* Load(const std::string& service, NTSTATUS* status);
    // A driver built into the platform (a bus driver): no image, entry called directly.
    static DRIVER_OBJECT* CreateBuiltIn(const std::string& name, DRIVER_INITIALIZE* entry);
    // Calls DriverUnload and drops the image once the driver has no device left.
    static void UnloadIfUnused(DRIVER_OBJECT* driver);
    static bool IsLoaded(const std::string& service);
};

}  // namespace kern
