#pragma once
// The USB lower device, interface and pipe objects. Interfaces and pipes are declared
// before the configuration is activated and bound to what the board accepts when it is.
#include "kern/event.h"
#include "kit/lower_device.h"
#include "usb/urb.h"

#include <cstdint>
#include <vector>

namespace kit {

class UsbInterface;
class UsbPipe;

// The outcomes of activating a configuration.
enum class AcResult {
    Success,
    InterfaceNotFound,      // an interface object's interface is not in the configuration
    NoConfigDescriptor,     // the configuration descriptor was not obtained
    ConfigurationRejected,  // the board refused the select-configuration request
    InterfaceInitFailed,    // an interface object failed to initialise
    NoDeviceDescriptor,     // the device descriptor was not obtained
    PipeNotFound,           // a pipe object found no matching endpoint; the others are bound
    OtherFailure,
};

class UsbLowerDevice : public LowerDevice {
public:
    AcResult ActivateConfiguration(uint8_t configurationValue, uint16_t maxConfigurationSize = 1024);
    void DeActivateConfiguration();
    // Forgets the configuration, interface and pipe bindings without telling the board.
    void ReleaseResources();

    // String descriptor index in language into text (at most maxChars characters with the
    // terminating NUL): first its length, then the whole descriptor; no time-out.
    kern::NTSTATUS GetStringDescriptor(uint8_t index, char16_t* text, uint32_t maxChars, uint16_t language);

    // A vendor request to the device; nullptr when memory is short. Free with delete.
    usb::Urb* BuildVendorRequest(void* buffer, uint32_t length, uint8_t request, uint16_t value, bool in, bool shortOk,
                                 uint16_t index);
    // Submits and waits at most timeoutMs; a transfer still running then is cancelled and
    // the result is STATUS_TIMEOUT.
    kern::NTSTATUS SubmitUrb(usb::Urb* urb, uint32_t timeoutMs = kern::kWaitForever);

private:
    friend class UsbInterface;
    friend class UsbPipe;
    kern::NTSTATUS GetDescriptor(uint8_t type, uint8_t index, uint16_t language, void* buffer, uint16_t length,
                                 uint32_t* received);
    void Unbind();

    std::vector<UsbInterface*> interfaces_;
    std::vector<UsbPipe*> pipes_;
};

class UsbInterface {
public:
    kern::NTSTATUS Initialize(UsbLowerDevice& device, uint8_t interfaceNumber, uint8_t configurationValue,
                              uint8_t alternateSetting);
    bool IsBound() const { return info_.handle != nullptr; }

private:
    friend class UsbLowerDevice;
    friend class UsbPipe;
    bool initialized_ = false;
    uint8_t number_ = 0;
    uint8_t configuration_ = 0;
    uint8_t alternate_ = 0;
    usb::InterfaceInformation info_;
};

class UsbPipe {
public:
    kern::NTSTATUS Initialize(UsbLowerDevice& device, uint8_t endpointAddress, uint32_t maximumTransferSize);
    // 0 while the pipe is not bound to an endpoint of the active configuration.
    uint32_t MaximumTransferSize() const { return handle_ ? maximumTransferSize_ : 0; }
    uint8_t EndpointAddress() const { return endpoint_; }
    // One bulk or interrupt transfer in the endpoint's direction; nullptr when memory is
    // short. Free with delete.
    usb::Urb* BuildTransfer(void* buffer, uint32_t length, bool shortOk);
    kern::NTSTATUS SubmitUrb(usb::Urb* urb, uint32_t timeoutMs = kern::kWaitForever);

private:
    friend class UsbLowerDevice;
    UsbLowerDevice* device_ = nullptr;
    uint8_t endpoint_ = 0;
    uint32_t maximumTransferSize_ = 0;
    usb::PipeHandle handle_ = nullptr;
};

}  // namespace kit
