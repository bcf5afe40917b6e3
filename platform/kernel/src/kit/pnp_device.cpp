/*
 * Supports device objects that live inside their kernel device's extension. Dispatch turns away
 * most requests once the device is gone, counts the others and hands each to a handler, which has
 * to drop the count and either complete the request or pass it down. Starting goes through the
 * lower devices first and then enables the interface. Removal withdraws the interface, waits until
 * the count is zero, and then detaches and deletes the object.
 */
#include "kit/pnp_device.h"

#include "kern/device_interface.h"
#include "kern/pnp.h"

namespace kit {

using namespace kern;

// Creates a kernel device whose extension is size bytes long and returns that extension, so the
// C++ object is built inside it. As this is noexcept, a null result makes the new expression skip
// the constructor and yield null.
void* PnpDevice::operator new(std::size_t size, const DeviceObjectParameters& params) noexcept {
    std::string name = params.name ? std::string("\\Device\\") + params.name : std::string();
    DEVICE_OBJECT* device = nullptr;
    if (!params.driver ||
        !NT_SUCCESS(IoCreateDevice(params.driver, static_cast<uint32_t>(size), params.name ? name.c_str() : nullptr,
                                   params.type, 0, false, &device)))
        return nullptr;
    device->Flags |= params.flags;
    return device->DeviceExtension;
}

// The device owns this memory, so it is released by deleting the device found from the extension's
// address.
void PnpDevice::operator delete(void* extension) noexcept {
    if (DEVICE_OBJECT* device = IoGetDeviceObjectFromExtension(extension)) IoDeleteDevice(device);
}

// Called if a constructor throws after the matching operator new, so the device does not leak.
void PnpDevice::operator delete(void* extension, const DeviceObjectParameters&) noexcept { operator delete(extension); }

PnpDevice::PnpDevice(DEVICE_OBJECT* physicalDevice, const GUID* interfaceClass) {
    KeInitializeEvent(&noneOutstanding_, NotificationEvent, false);
    // Succeeds only if this is the start of an extension made by the operator new above, so a
    // derived class has to keep PnpDevice at its beginning.
    self_ = IoGetDeviceObjectFromExtension(this);
    if (!self_ || !physicalDevice) {
        constructorStatus_ = STATUS_INVALID_PARAMETER;
        return;
    }
    if (interfaceClass)
        constructorStatus_ = IoRegisterDeviceInterface(physicalDevice, interfaceClass, nullptr, &interfaceLink_);
}

PnpDevice::~PnpDevice() { SetInterfaceState(false); }

void PnpDevice::SetInterfaceState(bool enable) {
    // Repeated calls do nothing, so removal and the destructor can both switch off an interface
    // that is already off.
    if (interfaceLink_.empty() || interfaceEnabled_ == enable) return;
    interfaceEnabled_ = enable;
    IoSetDeviceInterfaceState(interfaceLink_, enable);
}

// The device has a count of its own until HandleRemove, so the event is not set merely because no
// request is running.
void PnpDevice::DecrementOutstandingRequestCount() {
    if (--outstanding_ == 0) KeSetEvent(&noneOutstanding_);
}

// Once the device is gone, only the requests that let go of it still reach the handlers.
bool PnpDevice::Refuses(uint8_t major) const {
    PnpState state = state_;
    if (state != PnpState::SurpriseRemoved && state != PnpState::Removed) return false;
    // Handles to a lost device are still closed later, and its final removal is itself a PnP
    // request, so these four kinds must get through.
    return major != IRP_MJ_CLEANUP && major != IRP_MJ_CLOSE && major != IRP_MJ_PNP && major != IRP_MJ_POWER;
}

NTSTATUS PnpDevice::Dispatch(DEVICE_OBJECT* device, IRP* irp) {
    auto* self = static_cast<PnpDevice*>(device->DeviceExtension);
    Request I(irp);
    if (self->Refuses(I.MajorFunction())) {
        // Refused before it is counted, so there is no count to drop.
        I.Information() = 0;
        return I.Complete(STATUS_DELETE_PENDING);
    }
    // Each handler owes one decrement for this; a missed one would leave HandleRemove waiting
    // forever.
    self->IncrementOutstandingRequestCount();
    switch (I.MajorFunction()) {
    case IRP_MJ_CREATE: return self->Create(I);
    case IRP_MJ_CLOSE: return self->Close(I);
    case IRP_MJ_READ: return self->Read(I);
    case IRP_MJ_WRITE: return self->Write(I);
    case IRP_MJ_FLUSH_BUFFERS: return self->FlushBuffers(I);
    case IRP_MJ_DEVICE_CONTROL: return self->DeviceControl(I);
    case IRP_MJ_INTERNAL_DEVICE_CONTROL: return self->InternalDeviceControl(I);
    case IRP_MJ_CLEANUP: return self->CleanUp(I);
    case IRP_MJ_SYSTEM_CONTROL: return self->SystemControl(I);
    case IRP_MJ_PNP: return self->DispatchPnp(I);
    case IRP_MJ_POWER: return self->DispatchPower(I);
    default: return self->NotImplemented(I);
    }
}

NTSTATUS PnpDevice::NotImplemented(Request I) {
    DecrementOutstandingRequestCount();
    I.Information() = 0;
    return I.Complete(STATUS_NOT_IMPLEMENTED);
}

// The lower driver gets this same location, so the device does not see the result. A handler that
// needs it has to use ForwardAndWait instead.
NTSTATUS PnpDevice::PassDown(Request I) {
    I.SkipParametersDown();
    DecrementOutstandingRequestCount();
    return lower_->Call(I.Irp());
}

NTSTATUS PnpDevice::Create(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::Close(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::Read(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::Write(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::FlushBuffers(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::DeviceControl(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::InternalDeviceControl(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::CleanUp(Request I) { return NotImplemented(I); }
NTSTATUS PnpDevice::SystemControl(Request I) { return NotImplemented(I); }
// The start, stop and remove hooks must neither complete the request nor drop the count; the code
// that calls them does both.
NTSTATUS PnpDevice::OnStartDevice(Request) { return STATUS_SUCCESS; }
NTSTATUS PnpDevice::OnStopDevice(Request) { return STATUS_SUCCESS; }
NTSTATUS PnpDevice::OnRemoveDevice(Request) { return STATUS_SUCCESS; }
// Unlike the hooks above, this one owns the request: an override has to drop the count and finish
// or forward it.
NTSTATUS PnpDevice::OnQueryCapabilities(Request I) { return PassDown(I); }
NTSTATUS PnpDevice::DefaultPnp(Request I) { return PassDown(I); }
NTSTATUS PnpDevice::OnDevicePowerUp(Request) { return STATUS_SUCCESS; }
NTSTATUS PnpDevice::OnDeviceSleep(Request) { return STATUS_SUCCESS; }

NTSTATUS PnpDevice::DefaultPower(Request I) {
    PoStartNextPowerIrp(I.Irp());
    I.SkipParametersDown();
    DecrementOutstandingRequestCount();
    return lower_->PowerCall(I.Irp());
}

NTSTATUS PnpDevice::DispatchPnp(Request I) {
    // Without the policy even start and remove requests are just passed down, and state_ stays as
    // it is.
    if (!pnpPolicy_) return DefaultPnp(I);
    switch (I.MinorFunction()) {
    case IRP_MN_START_DEVICE: return HandleStart(I);
    case IRP_MN_REMOVE_DEVICE: return HandleRemove(I);
    case IRP_MN_QUERY_CAPABILITIES: return OnQueryCapabilities(I);
    case IRP_MN_STOP_DEVICE:
        SetInterfaceState(false);
        // Pairs with a successful start, so a device that is not running is not stopped again.
        if (state_ == PnpState::Started) OnStopDevice(I);
        state_ = PnpState::Stopped;
        // Set before the request goes down, so a lower driver that leaves the status alone reports
        // success.
        I.Status() = STATUS_SUCCESS;
        return PassDown(I);
    case IRP_MN_SURPRISE_REMOVAL: {
        // The board is gone: release what it held now; the removal follows when the last
        // handle is closed.
        bool started = state_ == PnpState::Started;
        // Changing the state first makes Dispatch refuse new reads and writes before the hardware
        // is released. It also keeps HandleRemove from calling OnStopDevice a second time, which
        // is why started is saved beforehand.
        state_ = PnpState::SurpriseRemoved;
        SetInterfaceState(false);
        if (started) OnStopDevice(I);
        I.Status() = STATUS_SUCCESS;
        return PassDown(I);
    }
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    // Each query is agreed to without preparing anything, so the cancel requests have nothing to
    // undo.
    case IRP_MN_CANCEL_REMOVE_DEVICE: I.Status() = STATUS_SUCCESS; return PassDown(I);
    default: return DefaultPnp(I);
    }
}

NTSTATUS PnpDevice::HandleStart(Request I) {
    // The devices below have to be running before OnStartDevice uses them. The request then comes
    // back here and is completed with the combined result.
    NTSTATUS status = lower_->ForwardAndWait(I);
    if (NT_SUCCESS(status)) status = OnStartDevice(I);
    if (NT_SUCCESS(status)) {
        state_ = PnpState::Started;
        // Comes last because the listeners are called from inside it and may open the device
        // straight away.
        SetInterfaceState(true);
    }
    DecrementOutstandingRequestCount();
    return I.Complete(status);
}

NTSTATUS PnpDevice::HandleRemove(Request I) {
    bool started = state_ == PnpState::Started;
    state_ = PnpState::Removed;
    SetInterfaceState(false);
    // With two reads running the count is 4: the reads, this request and the device's own hold.
    // These two calls leave 2, and the wait ends when both reads have dropped theirs.
    DecrementOutstandingRequestCount();  // this request
    DecrementOutstandingRequestCount();  // the device's own hold
    KeWaitForSingleObject(&noneOutstanding_);
    // Runs after the wait, so no counted handler is still using what is released here.
    if (started) OnStopDevice(I);
    OnRemoveDevice(I);
    I.Status() = STATUS_SUCCESS;
    I.SkipParametersDown();
    LowerDevice* lower = lower_;
    NTSTATUS status = lower->Call(I.Irp());
    // The request needs the lower device, so detaching follows the call. Deleting this also
    // deletes its device object, so it comes last and only locals are used after it.
    lower->Detach();
    delete this;
    return status;
}

NTSTATUS PnpDevice::DispatchPower(Request I) {
    bool devicePower = I.MinorFunction() == IRP_MN_SET_POWER && I.PowerStateType() == DevicePowerState;
    // System power changes and power queries are left to DefaultPower, as is device power when
    // either switch is off.
    if (powerPolicy_ && manageDevicePower_ && devicePower) return HandleDevicePower(I);
    return DefaultPower(I);
}

NTSTATUS PnpDevice::HandleDevicePower(Request I) {
    POWER_STATE target = I.PowerStateSetTo();
    if (target.DeviceState == PowerDeviceD0) {
        // Powering up: the devices below first.
        NTSTATUS status = lower_->ForwardAndWait(I);
        // If the devices below fail to power up, the recorded state stays as it was and their
        // failure is returned.
        if (NT_SUCCESS(status)) {
            OnDevicePowerUp(I);
            PoSetPowerState(self_, DevicePowerState, target);
            powerState_ = target.DeviceState;
        }
        PoStartNextPowerIrp(I.Irp());
        DecrementOutstandingRequestCount();
        return I.Complete(status);
    }
    // Powering down goes the other way: this device sleeps first, while those below still have
    // power, and the request is passed on afterwards.
    OnDeviceSleep(I);
    PoSetPowerState(self_, DevicePowerState, target);
    powerState_ = target.DeviceState;
    PoStartNextPowerIrp(I.Irp());
    I.Status() = STATUS_SUCCESS;
    I.SkipParametersDown();
    DecrementOutstandingRequestCount();
    return lower_->PowerCall(I.Irp());
}

}  // namespace kit
