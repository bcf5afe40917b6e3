/*
 * Loads drivers from shared libraries and keeps one entry per service name, so loading a loaded
 * service returns the same driver object. A load takes the image name from the registry or derives
 * it from the service name, opens the image, calls its DriverEntry and records the driver only on
 * success. Unloading reverses this once the driver has no devices left. Built-in drivers get the
 * same kind of object but are not entered in the table.
 */
#include "kern/driver_loader.h"

#include "kern/registry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

namespace kern {
namespace {

struct Loaded {
    DRIVER_OBJECT* driver = nullptr;
    void* image = nullptr;  // null for a built-in driver
};

struct Table {
    // Recursive because Load holds it while DriverEntry runs, and that code may call the loader
    // again on the same thread.
    std::recursive_mutex mutex;
    std::map<std::string, Loaded> byService;
};

Table& Drivers() {
    static Table& table = *new Table;
    return table;
}

// Fills the dispatch table of a new driver, so a request the driver does not handle is completed
// with an error and its sender does not wait in vain.
NTSTATUS InvalidRequest(DEVICE_OBJECT*, IRP* irp) {
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_INVALID_DEVICE_REQUEST;
}

DRIVER_OBJECT* NewDriverObject(const std::string& name) {
    auto* driver = new DRIVER_OBJECT;
    driver->DriverName = "\\Driver\\" + name;
    for (auto& dispatch : driver->MajorFunction) dispatch = &InvalidRequest;
    return driver;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    // /a/b.so gives /a and a bare name gives ".". A file in the root gives an empty string, which
    // works because the caller adds "/" before the image name.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Drivers sit beside the platform library; a program linked statically looks beside itself.
std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&NewDriverObject), &info) && info.dli_fname)
        dirs.push_back(DirectoryOf(info.dli_fname));
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) dirs.push_back(DirectoryOf(std::string(exe, static_cast<std::size_t>(n))));
    return dirs;
}

std::string ImageName(const std::string& service, const std::string& registryPath) {
    char value[512] = {};
    uint32_t size = sizeof value - 1;
    uint32_t type = 0;
    // Going through c_str() cuts the value at its first null, so a stored size that counts the
    // terminator does no harm.
    if (NT_SUCCESS(Registry::Instance().QueryValue(registryPath, "ImagePath", value, &size, &type)) && type == REG_SZ)
        return std::string(value, size).c_str();
    return "lib" + service + ".so";
}

}  // namespace

DRIVER_OBJECT* DriverLoader::Load(const std::string& service, NTSTATUS* status) {
    auto& table = Drivers();
    std::lock_guard lock(table.mutex);
    if (auto it = table.byService.find(service); it != table.byService.end()) {
        *status = STATUS_SUCCESS;
        return it->second.driver;
    }
    std::string registryPath = std::string(kServicesKey) + "\\" + service;
    std::string image = ImageName(service, registryPath);
    void* handle = nullptr;
    // A name with a slash is opened as given; a bare one such as libfoo.so is tried in each search
    // directory until one opens.
    if (image.find('/') != std::string::npos) {
        // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps
        // one driver's symbols from resolving those of another.
        handle = dlopen(image.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        for (const auto& dir : SearchDirectories())
            if ((handle = dlopen((dir + "/" + image).c_str(), RTLD_NOW | RTLD_LOCAL))) break;
    }
    if (!handle) {
        *status = STATUS_DLL_NOT_FOUND;
        return nullptr;
    }
    auto* entry = reinterpret_cast<DRIVER_INITIALIZE*>(dlsym(handle, "DriverEntry"));
    if (!entry) {
        dlclose(handle);
        *status = STATUS_DLL_NOT_FOUND;
        return nullptr;
    }
    DRIVER_OBJECT* driver = NewDriverObject(service);
    *status = entry(driver, registryPath.c_str());
    if (!NT_SUCCESS(*status)) {
        delete driver;
        dlclose(handle);
        return nullptr;
    }
    table.byService[service] = {driver, handle};
    return driver;
}

DRIVER_OBJECT* DriverLoader::CreateBuiltIn(const std::string& name, DRIVER_INITIALIZE* entry) {
    DRIVER_OBJECT* driver = NewDriverObject(name);
    // The driver stays out of the table, so UnloadIfUnused finds no match for it and leaves it
    // alone.
    entry(driver, (std::string(kServicesKey) + "\\" + name).c_str());
    return driver;
}

void DriverLoader::UnloadIfUnused(DRIVER_OBJECT* driver) {
    auto& table = Drivers();
    std::lock_guard lock(table.mutex);
    // A device still on the driver's list can still receive requests, so the code in the image has
    // to stay mapped.
    if (driver->DeviceObject) return;
    for (auto it = table.byService.begin(); it != table.byService.end(); ++it) {
        if (it->second.driver != driver || !it->second.image) continue;
        // DriverUnload lies inside the image, so it has to run before dlclose.
        if (driver->DriverUnload) driver->DriverUnload(driver);
        dlclose(it->second.image);
        delete driver;
        // Erasing invalidates the iterator, so the loop must end here.
        table.byService.erase(it);
        return;
    }
}

bool DriverLoader::IsLoaded(const std::string& service) {
    auto& table = Drivers();
    std::lock_guard lock(table.mutex);
    return table.byService.count(service) != 0;
}

}  // namespace kern
