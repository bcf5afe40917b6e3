#pragma once
// The device below a driver's own in its stack, to which it passes requests.
#include "kern/event.h"
#include "kern/io.h"
#include "kit/request.h"

namespace kit {

class LowerDevice {
public:
    LowerDevice() = default;
    virtual ~LowerDevice();
    LowerDevice(const LowerDevice&) = delete;
    LowerDevice& operator=(const LowerDevice&) = delete;

    // Stacks device on the physical device's stack.
    kern::NTSTATUS Initialize(kern::DEVICE_OBJECT* device, kern::DEVICE_OBJECT* physicalDevice);
    void Detach();

    kern::DEVICE_OBJECT* DeviceObject() const { return lower_; }
    kern::DEVICE_OBJECT* PhysicalDevice() const { return physical_; }

    kern::NTSTATUS Call(kern::IRP* irp) const { return kern::IoCallDriver(lower_, irp); }
    kern::NTSTATUS PowerCall(kern::IRP* irp) const { return kern::PoCallDriver(lower_, irp); }
    // Passes a request whose next stack location is set up and waits until the devices below
    // have completed it, at most timeoutMs: a request still running then is cancelled and the
    // result is STATUS_TIMEOUT. The request is then back at this driver's location; the
    // result is otherwise its status.
    kern::NTSTATUS CallAndWait(kern::IRP* irp, uint32_t timeoutMs = kern::kWaitForever) const;
    // Copies the request's parameters down and passes it with CallAndWait.
    kern::NTSTATUS ForwardAndWait(const Request& request) const;

private:
    kern::DEVICE_OBJECT* device_ = nullptr;
    kern::DEVICE_OBJECT* lower_ = nullptr;
    kern::DEVICE_OBJECT* physical_ = nullptr;
};

}  // namespace kit
