#pragma once
// A request (IRP) as a driver sees it at its own stack location.
#include "kern/io.h"
#include "kern/pnp.h"

#include <string>

namespace kit {

class Request {
public:
    explicit Request(kern::IRP* irp) : irp_(irp) {}

    kern::IRP* Irp() const { return irp_; }
    kern::IO_STACK_LOCATION* Location() const { return kern::IoGetCurrentIrpStackLocation(irp_); }
    uint8_t MajorFunction() const { return Location()->MajorFunction; }
    uint8_t MinorFunction() const { return Location()->MinorFunction; }

    // The byte count and status reported when the request completes.
    uintptr_t& Information() const { return irp_->IoStatus.Information; }
    kern::NTSTATUS& Status() const { return irp_->IoStatus.Status; }

    uint32_t IoctlCode() const { return Location()->Parameters.DeviceIoControl.IoControlCode; }
    uint32_t IoctlInputBufferSize() const { return Location()->Parameters.DeviceIoControl.InputBufferLength; }
    uint32_t IoctlOutputBufferSize() const { return Location()->Parameters.DeviceIoControl.OutputBufferLength; }
    // The system buffer of a buffered control code: input on the way in, output on the way out.
    void* IoctlBuffer() const { return irp_->AssociatedIrp.SystemBuffer; }

    uint32_t ReadSize() const { return Location()->Parameters.Read.Length; }
    uint32_t WriteSize() const { return Location()->Parameters.Write.Length; }
    // The caller's buffer of a direct-I/O read or write, or nullptr.
    void* BufferForDirectIo() const { return irp_->MdlAddress ? irp_->MdlAddress->StartVa : nullptr; }

    kern::DEVICE_CAPABILITIES* DeviceCapabilities() const {
        return Location()->Parameters.DeviceCapabilities.Capabilities;
    }
    kern::POWER_STATE_TYPE PowerStateType() const { return Location()->Parameters.Power.Type; }
    kern::POWER_STATE PowerStateSetTo() const { return Location()->Parameters.Power.State; }

    // Completes the request with status; returns status.
    kern::NTSTATUS Complete(kern::NTSTATUS status, int8_t boost = kern::IO_NO_INCREMENT) const;
    void MarkPending() const { kern::IoMarkIrpPending(irp_); }
    bool PendingReturned() const { return irp_->PendingReturned; }
    void CopyParametersDown() const { kern::IoCopyCurrentIrpStackLocationToNext(irp_); }
    void SkipParametersDown() const { kern::IoSkipCurrentIrpStackLocation(irp_); }
    void SetCompletionRoutine(kern::IO_COMPLETION_ROUTINE* routine, void* context, bool onSuccess = true,
                              bool onError = true, bool onCancel = true) const {
        kern::IoSetCompletionRoutine(irp_, routine, context, onSuccess, onError, onCancel);
    }

    // One line: the function and the parameters that matter for it, without "\n".
    std::string Describe() const;

private:
    kern::IRP* irp_;
};

// A member function of a device as a completion routine; the context is the device.
template <class Device, kern::NTSTATUS (Device::*Member)(Request)>
kern::NTSTATUS MemberCompletion(kern::DEVICE_OBJECT*, kern::IRP* irp, void* context) {
    return (static_cast<Device*>(context)->*Member)(Request(irp));
}

}  // namespace kit
