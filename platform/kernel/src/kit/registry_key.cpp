/*
 * Joins a path and an optional subkey, checks once at construction whether that key exists, and
 * afterwards looks values up in the registry by the full path on each query.
 */
#include "kit/registry_key.h"

namespace kit {

RegistryKey::RegistryKey(const char* path, const char* subkey, uint32_t) : path_(path ? path : "") {
    if (subkey && *subkey) path_ += std::string("\\") + subkey;
    status_ = kern::Registry::Instance().KeyExists(path_) ? kern::STATUS_SUCCESS : kern::STATUS_OBJECT_NAME_NOT_FOUND;
}

kern::NTSTATUS RegistryKey::QueryValue(const char* name, void* data, uint32_t& size, uint32_t* type) {
    if (!IsOpen()) return kern::STATUS_INVALID_HANDLE;
    return kern::Registry::Instance().QueryValue(path_, name, data, &size, type);
}

}  // namespace kit
