/*
 * An in-memory registry: folded key paths lead to folded value names, and those to a type and raw
 * bytes, all behind one mutex. Keys lie in a flat map, so a subkey is tied to its parent only by
 * the text of its path. Letter case and trailing backslashes make no difference in paths or value
 * names.
 */
#include "kern/registry.h"

#include "kern/fold_case.h"

#include <cstring>
#include <map>
#include <mutex>

namespace kern {
namespace {

struct Value {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

struct Store {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, Value>> keys;  // folded path -> folded value name
};

Store& TheStore() {
    static Store& store = *new Store;
    return store;
}

std::string Folded(std::string_view s) {
    while (s.ends_with('\\')) s.remove_suffix(1);
    return FoldCase(s);
}

}  // namespace

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

void Registry::Clear() {
    std::lock_guard lock(TheStore().mutex);
    TheStore().keys.clear();
}

void Registry::CreateKey(std::string_view path) {
    std::lock_guard lock(TheStore().mutex);
    // Indexing adds an empty key or leaves an existing one with its values. Parents are not
    // created: after "a\b", KeyExists("a") can still be false.
    TheStore().keys[Folded(path)];
}

void Registry::DeleteKey(std::string_view path) {
    std::lock_guard lock(TheStore().mutex);
    std::string key = Folded(path);
    auto& keys = TheStore().keys;
    // Sorting puts every path with this prefix in one run. Deleting "a\b" erases "a\b\c" but steps
    // over "a\b-x", which sorts before the subkeys and so must not end the loop.
    for (auto it = keys.lower_bound(key); it != keys.end() && it->first.starts_with(key);) {
        if (it->first.size() == key.size() || it->first[key.size()] == '\\')
            it = keys.erase(it);
        else
            ++it;
    }
}

bool Registry::KeyExists(std::string_view path) {
    std::lock_guard lock(TheStore().mutex);
    return TheStore().keys.count(Folded(path)) != 0;
}

void Registry::SetValue(std::string_view path, std::string_view name, uint32_t type, std::vector<uint8_t> data) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().keys[Folded(path)][Folded(name)] = Value{type, std::move(data)};
}

// Takes no lock itself, because SetValue locks the same non-recursive mutex. The bytes are stored
// in native order.
void Registry::SetDword(std::string_view path, std::string_view name, uint32_t value) {
    std::vector<uint8_t> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    SetValue(path, name, REG_DWORD, std::move(data));
}

NTSTATUS Registry::QueryValue(std::string_view path, std::string_view name, void* data, uint32_t* size,
                              uint32_t* type) {
    std::lock_guard lock(TheStore().mutex);
    auto key = TheStore().keys.find(Folded(path));
    if (key == TheStore().keys.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
    auto value = key->second.find(Folded(name));
    if (value == key->second.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
    if (type) *type = value->second.type;
    // The caller's size is saved before the real one replaces it. A 4-byte value with room for 2
    // returns STATUS_BUFFER_OVERFLOW, sets size to 4 and copies nothing.
    uint32_t room = *size;
    *size = static_cast<uint32_t>(value->second.data.size());
    if (value->second.data.size() > room) return STATUS_BUFFER_OVERFLOW;
    if (!value->second.data.empty()) std::memcpy(data, value->second.data.data(), value->second.data.size());
    return STATUS_SUCCESS;
}

}  // namespace kern
