#pragma once
// Globally unique identifiers, laid out as on the original (16 bytes, compared byte for byte).
#include <cstdint>
#include <string>

namespace kern {

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

bool operator==(const GUID& a, const GUID& b);

// "{8aeaa794-1234-45de-8ad8-9772319aa6b7}": the form used in device interface paths.
std::string GuidToString(const GUID& guid);

}  // namespace kern
