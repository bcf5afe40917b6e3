#pragma once
// USB request blocks: what a function driver hands the USB stack below it in an
// IRP_MJ_INTERNAL_DEVICE_CONTROL request with IOCTL_INTERNAL_USB_SUBMIT_URB.
#include <cstdint>
#include <vector>

namespace usb {

inline constexpr uint32_t IOCTL_INTERNAL_USB_SUBMIT_URB = 0x00220003;

struct SetupPacket {
    uint8_t bmRequestType = 0;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    uint16_t wLength = 0;
    bool operator==(const SetupPacket&) const = default;
};

inline constexpr uint8_t kRequestDeviceToHost = 0x80;
inline constexpr uint8_t kRequestTypeVendor = 0x40;
inline constexpr uint8_t kRequestGetDescriptor = 6;
inline constexpr uint8_t kRequestSetConfiguration = 9;

inline constexpr uint8_t kDescriptorDevice = 1;
inline constexpr uint8_t kDescriptorConfiguration = 2;
inline constexpr uint8_t kDescriptorString = 3;
inline constexpr uint8_t kDescriptorInterface = 4;
inline constexpr uint8_t kDescriptorEndpoint = 5;

inline constexpr uint8_t kEndpointIn = 0x80;

enum class UrbFunction { SelectConfiguration, ControlTransfer, BulkOrInterruptTransfer };

inline constexpr uint32_t USBD_TRANSFER_DIRECTION_IN = 0x1;
inline constexpr uint32_t USBD_SHORT_TRANSFER_OK = 0x2;

using PipeHandle = const void*;
using InterfaceHandle = const void*;

struct PipeInformation {
    uint8_t endpointAddress = 0;
    uint8_t attributes = 0;
    uint16_t maximumPacketSize = 0;
    uint32_t maximumTransferSize = 0;
    PipeHandle handle = nullptr;
};

struct InterfaceInformation {
    uint8_t interfaceNumber = 0;
    uint8_t alternateSetting = 0;
    InterfaceHandle handle = nullptr;    // set by the stack
    std::vector<PipeInformation> pipes;  // set by the stack
};

struct Urb {
    UrbFunction function = UrbFunction::ControlTransfer;
    // ControlTransfer: the setup packet as it goes on the wire; the data stage, if any, is
    // buffer/length with the direction of bmRequestType.
    SetupPacket setup;
    // BulkOrInterruptTransfer
    PipeHandle pipe = nullptr;
    uint32_t transferFlags = 0;
    // Both transfers: length in is the room or the data to send, out the bytes moved.
    void* buffer = nullptr;
    uint32_t length = 0;
    // SelectConfiguration: the configuration descriptor (null to unconfigure) and the
    // interfaces to select, filled in by the stack.
    const uint8_t* configurationDescriptor = nullptr;
    std::vector<InterfaceInformation> interfaces;
};

}  // namespace usb
