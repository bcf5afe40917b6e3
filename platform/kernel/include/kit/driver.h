#pragma once
// The driver base class: one object per loaded driver, made by the image's DriverEntry.
#include "kern/io.h"

#include <string>

namespace kit {

class Driver {
public:
    virtual ~Driver() = default;

    virtual kern::NTSTATUS DriverEntry(const char* registryPath) = 0;
    virtual kern::NTSTATUS AddDevice(kern::DEVICE_OBJECT* physicalDevice) = 0;
    virtual void Unload() {}

    kern::DRIVER_OBJECT* DriverObject() const { return driverObject_; }

    // Called by the image's exported DriverEntry: binds driver (which it owns from then on)
    // to the driver object, routes every request to the kit's devices and runs
    // driver->DriverEntry. On failure the driver is deleted.
    static kern::NTSTATUS Start(kern::DRIVER_OBJECT* driverObject, const char* registryPath, Driver* driver);

private:
    kern::DRIVER_OBJECT* driverObject_ = nullptr;
};

}  // namespace kit
