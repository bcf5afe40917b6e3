/*
 * Talks to a USB device by putting URBs into internal device control IRPs, sending them to the
 * lower driver and waiting for the answer. Interfaces and pipes register with the device through
 * their Initialize methods, which has to happen before activation. Activation checks them against
 * the descriptors, selects the configuration and gives them the interface information and pipe
 * handles that come back. Pipes put their handle into the transfers they build, and deactivation
 * or release clears it.
 */
#include "kit/usb.h"

#include "usb/descriptors.h"

#include <algorithm>
#include <new>

namespace kit {

using namespace kern;

// Only the IRP is owned here. The URB is passed by pointer and not freed, so the caller keeps it
// alive during the call and disposes of it afterwards.
NTSTATUS UsbLowerDevice::SubmitUrb(usb::Urb* urb, uint32_t timeoutMs) {
    if (!urb || !DeviceObject()) return STATUS_INVALID_PARAMETER;
    IRP* irp = IoAllocateIrp(DeviceObject()->StackSize);
    if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
    IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_INTERNAL_DEVICE_CONTROL;
    next->Parameters.DeviceIoControl.IoControlCode = usb::IOCTL_INTERNAL_USB_SUBMIT_URB;
    next->Parameters.Others.Argument1 = urb;
    // If no driver sets a status, the request comes back as not supported.
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    NTSTATUS status = CallAndWait(irp, timeoutMs);
    IoFreeIrp(irp);
    return status;
}

// Returns a heap URB that the caller owns, or null when memory runs out. The direction is stored
// in both the request type and the transfer flags, and the two have to agree.
usb::Urb* UsbLowerDevice::BuildVendorRequest(void* buffer, uint32_t length, uint8_t request, uint16_t value, bool in,
                                             bool shortOk, uint16_t index) {
    auto* urb = new (std::nothrow) usb::Urb;
    if (!urb) return nullptr;
    urb->function = usb::UrbFunction::ControlTransfer;
    urb->setup = {static_cast<uint8_t>(usb::kRequestTypeVendor | (in ? usb::kRequestDeviceToHost : 0)), request, value,
                  index, static_cast<uint16_t>(length)};
    urb->transferFlags = (in ? usb::USBD_TRANSFER_DIRECTION_IN : 0) | (shortOk ? usb::USBD_SHORT_TRANSFER_OK : 0);
    urb->buffer = buffer;
    urb->length = length;
    return urb;
}

NTSTATUS UsbLowerDevice::GetDescriptor(uint8_t type, uint8_t index, uint16_t language, void* buffer, uint16_t length,
                                       uint32_t* received) {
    usb::Urb urb;
    // The descriptor type is the high byte and the index the low byte: type 3 with index 2 gives
    // 0x0302.
    urb.setup = {usb::kRequestDeviceToHost, usb::kRequestGetDescriptor, static_cast<uint16_t>((type << 8) | index),
                 language, length};
    urb.transferFlags = usb::USBD_TRANSFER_DIRECTION_IN | usb::USBD_SHORT_TRANSFER_OK;
    urb.buffer = buffer;
    urb.length = length;
    // After success urb.length is taken as the number of bytes that arrived, which may be fewer
    // than asked for; a failure reports zero.
    NTSTATUS status = SubmitUrb(&urb);
    *received = NT_SUCCESS(status) ? urb.length : 0;
    return status;
}

// Reads the descriptor twice: the two-byte header tells its length, then the second request asks
// for exactly that many bytes.
NTSTATUS UsbLowerDevice::GetStringDescriptor(uint8_t index, char16_t* text, uint32_t maxChars, uint16_t language) {
    if (!text || maxChars == 0) return STATUS_INVALID_PARAMETER;
    uint8_t header[2] = {};
    uint32_t received = 0;
    NTSTATUS status = GetDescriptor(usb::kDescriptorString, index, language, header, sizeof header, &received);
    if (!NT_SUCCESS(status)) return status;
    if (received < 2 || header[0] < 2) return STATUS_UNSUCCESSFUL;
    // The length is a single byte, at most 255, so this buffer holds any string descriptor.
    uint8_t whole[256] = {};
    status = GetDescriptor(usb::kDescriptorString, index, language, whole, header[0], &received);
    if (!NT_SUCCESS(status)) return status;
    // One slot is kept for the terminator. Ten bytes received make (10 - 2) / 2 = 4 characters,
    // but with maxChars 4 only 3 are copied.
    uint32_t chars = std::min<uint32_t>(received < 2 ? 0 : (received - 2) / 2, maxChars - 1);
    for (uint32_t i = 0; i < chars; ++i) text[i] = static_cast<char16_t>(usb::ReadWord(whole + 2 + 2 * i));
    text[chars] = u'\0';
    return status;
}

// Interface information and pipe handles stay as they were unless the select request succeeds.
AcResult UsbLowerDevice::ActivateConfiguration(uint8_t configurationValue, uint16_t maxConfigurationSize) {
    uint8_t device[usb::kDeviceDescriptorLength];
    uint32_t received = 0;
    if (!NT_SUCCESS(GetDescriptor(usb::kDescriptorDevice, 0, 0, device, sizeof device, &received)) ||
        received < sizeof device)
        return AcResult::NoDeviceDescriptor;

    uint8_t header[usb::kConfigurationHeaderLength];
    if (!NT_SUCCESS(GetDescriptor(usb::kDescriptorConfiguration, 0, 0, header, sizeof header, &received)) ||
        received < sizeof header)
        return AcResult::NoConfigDescriptor;
    // The header holds the total length at offset 2. A device reporting 512 bytes with a limit of
    // 256 is read up to 256, and only interfaces described in that part can be found.
    std::vector<uint8_t> configuration(std::min(usb::ReadWord(header + 2), maxConfigurationSize));
    if (configuration.size() < sizeof header ||
        !NT_SUCCESS(GetDescriptor(usb::kDescriptorConfiguration, 0, 0, configuration.data(),
                                  static_cast<uint16_t>(configuration.size()), &received)))
        return AcResult::NoConfigDescriptor;
    // Cuts the buffer to what arrived, so the checks below do not run on padding zeros.
    configuration.resize(received);
    if (configuration.size() < sizeof header || configuration[usb::kConfigurationValueOffset] != configurationValue)
        return AcResult::OtherFailure;

    usb::Urb select;
    select.function = usb::UrbFunction::SelectConfiguration;
    select.configurationDescriptor = configuration.data();
    select.length = static_cast<uint32_t>(configuration.size());
    // Requests are added in the order of interfaces_, because the results are matched back by
    // position.
    for (UsbInterface* i : interfaces_) {
        if (!i->initialized_ || i->configuration_ != configurationValue) return AcResult::InterfaceInitFailed;
        if (!usb::FindInterface(configuration, i->number_, i->alternate_)) return AcResult::InterfaceNotFound;
        select.interfaces.push_back({i->number_, i->alternate_, nullptr, {}});
    }
    if (!NT_SUCCESS(SubmitUrb(&select)) || select.interfaces.size() != interfaces_.size())
        return AcResult::ConfigurationRejected;
    for (std::size_t k = 0; k < interfaces_.size(); ++k) interfaces_[k]->info_ = select.interfaces[k];

    AcResult result = AcResult::Success;
    for (UsbPipe* pipe : pipes_) {
        // Cleared first so that a handle from an earlier activation cannot pass for a match.
        pipe->handle_ = nullptr;
        for (UsbInterface* i : interfaces_)
            for (auto& info : i->info_.pipes)
                if (info.endpointAddress == pipe->endpoint_) pipe->handle_ = info.handle;
        // The loop goes on after a missing endpoint: the other pipes still get their handles and
        // the device stays configured.
        if (!pipe->handle_) result = AcResult::PipeNotFound;
    }
    return result;
}

// The request names no configuration descriptor, which for Windows USB drivers means going back to
// the unconfigured state. Its result is ignored, so the handles are cleared even if the device no
// longer answers.
void UsbLowerDevice::DeActivateConfiguration() {
    usb::Urb select;
    select.function = usb::UrbFunction::SelectConfiguration;
    SubmitUrb(&select);
    Unbind();
}

void UsbLowerDevice::ReleaseResources() { Unbind(); }

void UsbLowerDevice::Unbind() {
    for (UsbInterface* i : interfaces_) i->info_ = {};
    for (UsbPipe* pipe : pipes_) pipe->handle_ = nullptr;
}

// Only records the numbers; they are checked during activation. The device keeps a plain pointer
// to this object, which must therefore stay at its address while the device uses it.
NTSTATUS UsbInterface::Initialize(UsbLowerDevice& device, uint8_t interfaceNumber, uint8_t configurationValue,
                                  uint8_t alternateSetting) {
    number_ = interfaceNumber;
    configuration_ = configurationValue;
    alternate_ = alternateSetting;
    initialized_ = true;
    device.interfaces_.push_back(this);
    return STATUS_SUCCESS;
}

NTSTATUS UsbPipe::Initialize(UsbLowerDevice& device, uint8_t endpointAddress, uint32_t maximumTransferSize) {
    device_ = &device;
    endpoint_ = endpointAddress;
    maximumTransferSize_ = maximumTransferSize;
    device.pipes_.push_back(this);
    return STATUS_SUCCESS;
}

// The top bit of the endpoint address gives the direction: 0x81 reads, 0x01 writes. The handle is
// copied now, so a URB built before a new activation still carries the old one. The caller owns
// the result.
usb::Urb* UsbPipe::BuildTransfer(void* buffer, uint32_t length, bool shortOk) {
    auto* urb = new (std::nothrow) usb::Urb;
    if (!urb) return nullptr;
    urb->function = usb::UrbFunction::BulkOrInterruptTransfer;
    urb->pipe = handle_;
    urb->transferFlags = ((endpoint_ & usb::kEndpointIn) ? usb::USBD_TRANSFER_DIRECTION_IN : 0) |
                         (shortOk ? usb::USBD_SHORT_TRANSFER_OK : 0);
    urb->buffer = buffer;
    urb->length = length;
    return urb;
}

NTSTATUS UsbPipe::SubmitUrb(usb::Urb* urb, uint32_t timeoutMs) {
    if (!device_) return STATUS_INVALID_DEVICE_REQUEST;
    return device_->SubmitUrb(urb, timeoutMs);
}

}  // namespace kit
