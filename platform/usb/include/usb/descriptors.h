#pragma once
// Reading a configuration descriptor: the interface and endpoint descriptors it holds.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace usb {

struct EndpointDescriptor {
    uint8_t address = 0;
    uint8_t attributes = 0;  // 2 bulk, 3 interrupt
    uint16_t maximumPacketSize = 0;
};

struct InterfaceDescriptor {
    uint8_t number = 0;
    uint8_t alternateSetting = 0;
    std::vector<EndpointDescriptor> endpoints;
};

// The interfaces of a configuration descriptor (wTotalLength bytes), stopping at the first
// descriptor that does not fit.
std::vector<InterfaceDescriptor> ParseInterfaces(std::span<const uint8_t> configuration);
std::optional<InterfaceDescriptor> FindInterface(std::span<const uint8_t> configuration, uint8_t number,
                                                 uint8_t alternateSetting);

inline constexpr std::size_t kDeviceDescriptorLength = 18;
inline constexpr std::size_t kConfigurationHeaderLength = 9;
inline constexpr std::size_t kConfigurationValueOffset = 5;

inline uint16_t ReadWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace usb
