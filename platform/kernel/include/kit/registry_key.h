#pragma once
// A registry key opened by a driver.
#include "kern/registry.h"

#include <string>

namespace kit {

class RegistryKey {
public:
    // Opens path\subkey (subkey may be null).
    RegistryKey(const char* path, const char* subkey, uint32_t access = kern::KEY_READ);
    kern::NTSTATUS LastError() const { return status_; }
    bool IsOpen() const { return kern::NT_SUCCESS(status_); }
    // Copies the value's data into data when it fits in size bytes; size out is its length.
    kern::NTSTATUS QueryValue(const char* name, void* data, uint32_t& size, uint32_t* type = nullptr);
    void Close() { status_ = kern::STATUS_INVALID_HANDLE; }

private:
    std::string path_;
    kern::NTSTATUS status_;
};

}  // namespace kit
