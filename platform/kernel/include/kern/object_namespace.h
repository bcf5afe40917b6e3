#pragma once
// The object namespace: devices register under their Win32 device name ("QV720S00",
// "PHDIo", ...) and user-mode opens of "\\.\<name>[\rest]" reach them. The rest of the path
// after the registered name is handed to the device, as the original hands it the file name.
#include "kern/status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kern {

// One open of a device: what a user-mode handle refers to.
class FileObject {
public:
    virtual ~FileObject() = default;
    virtual NTSTATUS DeviceControl(uint32_t code, const void* in, uint32_t inLength, void* out, uint32_t outLength,
                                   uint32_t* information);
    virtual NTSTATUS Read(void* buffer, uint32_t length, uint32_t* information);
    virtual NTSTATUS Write(const void* buffer, uint32_t length, uint32_t* information);
    // The last handle went away: cleanup, then close.
    virtual NTSTATUS Close();
};

class NamedDevice {
public:
    virtual ~NamedDevice() = default;
    virtual NTSTATUS Open(std::string_view remainder, uint32_t desiredAccess, uint32_t shareMode,
                          std::shared_ptr<FileObject>* file) = 0;
};

class ObjectNamespace {
public:
    static ObjectNamespace& Instance();

    // Names match without case, as on the original.
    void Register(std::string name, std::shared_ptr<NamedDevice> device);
    void Unregister(std::string_view name);
    bool Contains(std::string_view name);

    // path is the full Win32 path ("\\.\QV720S00" or "\\?\..."); the longest registered name
    // that the path starts with, at a component boundary, wins.
    NTSTATUS Open(std::string_view path, uint32_t desiredAccess, uint32_t shareMode, std::shared_ptr<FileObject>* file);

    // Functions run once, before the first lookup, so that the simulated machine can plug its
    // devices in lazily; a library that is merely loaded does no work.
    using BootHook = void (*)();
    static void AddBootHook(BootHook hook);
    // Runs the boot hooks if no lookup has yet; for those that list devices without opening one.
    void Boot();

private:
    ObjectNamespace() = default;
    struct Impl;
    Impl& impl();
};

}  // namespace kern
