/*
 * Loads the driver's settings once and then makes a TK51Device for each physical device reported
 * to it. DriverEntry has to run first, since AddDevice relies on the unit counter it resets and on
 * the surprise-removal setting it reads.
 */
#include "tk51_driver.h"

#include "tk51_device.h"
#include "tk51_trace.h"

#include <new>
#include <string>

using namespace kern;

extern "C" __attribute__((visibility("default"))) NTSTATUS DriverEntry(DRIVER_OBJECT* driverObject,
                                                                       const char* registryPath) {
    // The nothrow form yields null instead of an exception when memory runs out, as no exception
    // may leave this C entry point.
    return kit::Driver::Start(driverObject, registryPath, new (std::nothrow) TK51Driver);
}

NTSTATUS TK51Driver::DriverEntry(const char* registryPath) {
    trace << "In DriverEntry\n";
    kit::RegistryKey parameters(registryPath, "Parameters", KEY_READ);
    if (parameters.IsOpen()) LoadRegistryParameters(parameters);
    m_Unit = 0;
    parameters.Close();
    return STATUS_SUCCESS;
}

void TK51Driver::LoadRegistryParameters(kit::RegistryKey& key) {
    struct Parameter {
        const char* value;
        // A pointer to member lets one loop fill three different fields.
        uint32_t TK51Driver::*member;
        const char* label;
    };
    static const Parameter kParameters[] = {
        {"BreakOnEntry", &TK51Driver::m_bBreakOnEntry, "m_bBreakOnEntry loaded from registry, resulting value: ["},
        {"InitValue", &TK51Driver::m_dwInitValue, "m_dwInitValue loaded from registry, resulting value: ["},
        {"EnableSurpriseRemove", &TK51Driver::m_bSurpriseRemove,
         "m_bSurpriseRemove loaded from registry, resulting value: ["},
    };
    for (const auto& p : kParameters) {
        // A missing value, or one longer than the member, leaves it 0: nothing is copied then.
        this->*p.member = 0;
        uint32_t size = sizeof(uint32_t);
        key.QueryValue(p.value, &(this->*p.member), size);
        trace << p.label << this->*p.member << "]\n";
    }
}

NTSTATUS TK51Driver::AddDevice(DEVICE_OBJECT* physicalDevice) {
    trace << "AddDevice called\n";
    // A local string, so the pointer from c_str stays valid through the construction below.
    std::string name = "TK51Device" + std::to_string(m_Unit);
    kit::DeviceObjectParameters params{DriverObject(), name.c_str(), FILE_DEVICE_UNKNOWN,
                                       DO_DIRECT_IO | DO_POWER_PAGABLE};
    // When the allocation yields null the constructor doesn't run, which is why null and
    // ConstructorStatus are checked separately.
    TK51Device* device = new (params) TK51Device(physicalDevice, m_Unit);
    if (!device) {
        trace << "Error creating device TK51Device" << m_Unit << "\n";
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    NTSTATUS status = device->ConstructorStatus();
    if (!NT_SUCCESS(status)) {
        trace << "Error constructing device TK51Device" << m_Unit << " status " << status << "\n";
        delete device;
        return status;
    }
    // Counted only on success: if TK51Device0 fails to construct, the next attempt gets the number
    // 0 again.
    ++m_Unit;
    device->m_SurpriseRemove = m_bSurpriseRemove;
    POWER_STATE d0;
    d0.DeviceState = PowerDeviceD0;
    // The first call tells the system's power manager that the device is fully on, the second
    // tells the kit's device object.
    PoSetPowerState(device->DeviceObject(), DevicePowerState, d0);
    device->SetPowerState(PowerDeviceD0);
    return status;
}
