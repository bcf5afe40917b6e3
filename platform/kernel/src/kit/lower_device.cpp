/*
 * Attaches a device above another stack and sends requests down to it, waiting for the result
 * where asked. A waiting call stops completion at this level, so afterwards the caller has the
 * request back and must complete it.
 */
#include "kit/lower_device.h"

#include "kern/event.h"

namespace kit {
namespace {

kern::NTSTATUS SignalAndKeep(kern::DEVICE_OBJECT*, kern::IRP*, void* context) {
    kern::KeSetEvent(static_cast<kern::KEVENT*>(context));
    // Ends the walk in IoCompleteRequest, so the waiter can still read the request.
    return kern::STATUS_MORE_PROCESSING_REQUIRED;
}

}  // namespace

LowerDevice::~LowerDevice() { Detach(); }

kern::NTSTATUS LowerDevice::Initialize(kern::DEVICE_OBJECT* device, kern::DEVICE_OBJECT* physicalDevice) {
    if (!device || !physicalDevice) return kern::STATUS_INVALID_PARAMETER;
    device_ = device;
    physical_ = physicalDevice;
    lower_ = kern::IoAttachDeviceToDeviceStack(device, physicalDevice);
    return kern::STATUS_SUCCESS;
}

void LowerDevice::Detach() {
    if (lower_) kern::IoDetachDevice(lower_);
    // Makes a second call harmless, such as the destructor's after an explicit Detach.
    lower_ = nullptr;
}

kern::NTSTATUS LowerDevice::CallAndWait(kern::IRP* irp, uint32_t timeoutMs) const {
    kern::KEVENT done;
    kern::KeInitializeEvent(&done, kern::NotificationEvent, false);
    kern::IoSetCompletionRoutine(irp, &SignalAndKeep, &done, true, true, true);
    bool power = kern::IoGetNextIrpStackLocation(irp)->MajorFunction == kern::IRP_MJ_POWER;
    kern::NTSTATUS status = power ? PowerCall(irp) : Call(irp);
    if (status == kern::STATUS_PENDING && kern::KeWaitForSingleObject(&done, timeoutMs) == kern::STATUS_TIMEOUT) {
        kern::IoCancelIrp(irp);
        // The request still refers to the event on this stack, so even after a time-out the
        // cancelled request has to finish before this returns.
        kern::KeWaitForSingleObject(&done);
        return kern::STATUS_TIMEOUT;
    }
    // A notification event stays set, so this returns at once if the wait above has already
    // succeeded.
    kern::KeWaitForSingleObject(&done);
    return irp->IoStatus.Status;
}

kern::NTSTATUS LowerDevice::ForwardAndWait(const Request& request) const {
    request.CopyParametersDown();
    return CallAndWait(request.Irp());
}

}  // namespace kit
