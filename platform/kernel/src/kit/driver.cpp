/*
 * Connects a C++ Driver object to the kernel's driver object. Start stores the object in
 * DriverContext and installs the entry points; the thunks fetch it from there, while requests go
 * straight to PnpDevice::Dispatch.
 */
#include "kit/driver.h"

#include "kit/pnp_device.h"

namespace kit {
namespace {

Driver* DriverOf(kern::DRIVER_OBJECT* driverObject) { return static_cast<Driver*>(driverObject->DriverContext); }

kern::NTSTATUS AddDeviceThunk(kern::DRIVER_OBJECT* driverObject, kern::DEVICE_OBJECT* physicalDevice) {
    return DriverOf(driverObject)->AddDevice(physicalDevice);
}

void UnloadThunk(kern::DRIVER_OBJECT* driverObject) {
    Driver* driver = DriverOf(driverObject);
    driver->Unload();
    delete driver;
    driverObject->DriverContext = nullptr;
}

}  // namespace

// Takes ownership of driver: it is deleted here if its DriverEntry fails, otherwise in
// UnloadThunk. A null driver is reported as a failed allocation.
kern::NTSTATUS Driver::Start(kern::DRIVER_OBJECT* driverObject, const char* registryPath, Driver* driver) {
    if (!driver) return kern::STATUS_INSUFFICIENT_RESOURCES;
    driver->driverObject_ = driverObject;
    driverObject->DriverContext = driver;
    for (auto& dispatch : driverObject->MajorFunction) dispatch = &PnpDevice::Dispatch;
    driverObject->DriverExtension.AddDevice = &AddDeviceThunk;
    driverObject->DriverUnload = &UnloadThunk;
    // Runs after the entry points are set, so an override can still replace them.
    kern::NTSTATUS status = driver->DriverEntry(registryPath);
    if (!kern::NT_SUCCESS(status)) {
        driverObject->DriverContext = nullptr;
        delete driver;
    }
    return status;
}

}  // namespace kit
