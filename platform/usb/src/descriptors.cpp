/*
 * Walks a configuration descriptor by each entry's length byte, attaching endpoints to the
 * interface before them; FindInterface parses afresh and returns a copy of the match.
 */
#include "usb/descriptors.h"

#include "usb/urb.h"

namespace usb {

std::vector<InterfaceDescriptor> ParseInterfaces(std::span<const uint8_t> configuration) {
    std::vector<InterfaceDescriptor> interfaces;
    std::size_t at = 0;
    while (at + 2 <= configuration.size()) {
        uint8_t length = configuration[at];
        uint8_t type = configuration[at + 1];
        // A length below 2 cannot cover the two header bytes, and 0 would loop forever.
        if (length < 2 || at + length > configuration.size()) break;
        const uint8_t* d = configuration.data() + at;
        if (type == kDescriptorInterface && length >= 9) {
            interfaces.push_back({d[2], d[3], {}});
        } else if (type == kDescriptorEndpoint && length >= 7 && !interfaces.empty()) {
            // The packet size is little-endian: bytes 0x40, 0x00 give 64. Endpoints ahead of the
            // first interface are skipped.
            interfaces.back().endpoints.push_back({d[2], d[3], ReadWord(d + 4)});
        }
        at += length;
    }
    return interfaces;
}

std::optional<InterfaceDescriptor> FindInterface(std::span<const uint8_t> configuration, uint8_t number,
                                                 uint8_t alternateSetting) {
    for (auto& i : ParseInterfaces(configuration))
        if (i.number == number && i.alternateSetting == alternateSetting) return i;
    return std::nullopt;
}

}  // namespace usb
