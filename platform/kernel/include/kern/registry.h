#pragma once
// The registry: keys named by path ("\Registry\Machine\System\CurrentControlSet\Services\paddrv"),
// matched without case, each holding typed values. Tests seed it; drivers read it.
#include "kern/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kern {

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

inline constexpr uint32_t KEY_READ = 0x20019;

// Where the service keys of drivers live.
inline constexpr std::string_view kServicesKey = "\\Registry\\Machine\\System\\CurrentControlSet\\Services";

class Registry {
public:
    static Registry& Instance();

    // Forgets every key and value.
    void Clear();
    void CreateKey(std::string_view path);
    void DeleteKey(std::string_view path);  // with its subkeys
    bool KeyExists(std::string_view path);
    void SetValue(std::string_view path, std::string_view name, uint32_t type, std::vector<uint8_t> data);
    void SetDword(std::string_view path, std::string_view name, uint32_t value);

    // Copies the value's data when it fits: STATUS_OBJECT_NAME_NOT_FOUND for a missing key or
    // value, STATUS_BUFFER_OVERFLOW (nothing copied) when it does not fit. size in: the room,
    // out: the data's length.
    NTSTATUS QueryValue(std::string_view path, std::string_view name, void* data, uint32_t* size, uint32_t* type);

private:
    Registry() = default;
};

}  // namespace kern
