#pragma once
// The keypad driver object: registry parameters and one device per board.
#include "kit/driver.h"
#include "kit/registry_key.h"

#include <cstdint>

class TK51Driver : public kit::Driver {
public:
    kern::NTSTATUS DriverEntry(const char* registryPath) override;
    kern::NTSTATUS AddDevice(kern::DEVICE_OBJECT* physicalDevice) override;

private:
    void LoadRegistryParameters(kit::RegistryKey& key);

    uint32_t m_Unit = 0;  // the number of the next device
    uint32_t m_bBreakOnEntry = 0;
    uint32_t m_dwInitValue = 0;
    uint32_t m_bSurpriseRemove = 0;
};
