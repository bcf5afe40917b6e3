#pragma once
// The Plug and Play device base class. A device object lives in the extension of its device
// object: `new (DeviceObjectParameters{...}) MyDevice(...)` creates both, `delete` removes both.
//
// The standard Plug and Play policy starts the device after the devices below it, enables
// its interface while it is started, and holds a removal until every request counted as
// outstanding has ended; the standard power policy, when told to manage the device's power,
// turns device set-power requests into OnDevicePowerUp and OnDeviceSleep. Everything else
// goes to DefaultPnp and DefaultPower. Each handler ends its request's outstanding count
// (DecrementOutstandingRequestCount) before completing it or passing it down.
#include "kern/event.h"
#include "kern/guid.h"
#include "kern/io.h"
#include "kit/lower_device.h"
#include "kit/request.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace kit {

struct DeviceObjectParameters {
    kern::DRIVER_OBJECT* driver = nullptr;
    const char* name = nullptr;  // without "\Device\"; null for an unnamed device
    uint32_t type = kern::FILE_DEVICE_UNKNOWN;
    uint32_t flags = 0;
};

class PnpDevice {
public:
    // nullptr when the device object cannot be created (then no constructor runs).
    static void* operator new(std::size_t size, const DeviceObjectParameters& params) noexcept;
    static void operator delete(void* extension) noexcept;
    static void operator delete(void* extension, const DeviceObjectParameters&) noexcept;

    PnpDevice(kern::DEVICE_OBJECT* physicalDevice, const kern::GUID* interfaceClass);
    virtual ~PnpDevice();
    PnpDevice(const PnpDevice&) = delete;
    PnpDevice& operator=(const PnpDevice&) = delete;

    kern::NTSTATUS ConstructorStatus() const { return constructorStatus_; }
    kern::DEVICE_OBJECT* DeviceObject() const { return self_; }
    const std::string& InterfaceLink() const { return interfaceLink_; }
    // The device's power state as its driver keeps it.
    void SetPowerState(kern::DEVICE_POWER_STATE state) { powerState_ = state; }
    kern::DEVICE_POWER_STATE PowerState() const { return powerState_; }

    // The kit's dispatch routine for every major function.
    static kern::NTSTATUS Dispatch(kern::DEVICE_OBJECT* device, kern::IRP* irp);

    // The device's operations; the defaults complete with STATUS_NOT_IMPLEMENTED, but the
    // Plug and Play and power ones, which pass the request down.
    virtual kern::NTSTATUS Create(Request I);
    virtual kern::NTSTATUS Close(Request I);
    virtual kern::NTSTATUS Read(Request I);
    virtual kern::NTSTATUS Write(Request I);
    virtual kern::NTSTATUS FlushBuffers(Request I);
    virtual kern::NTSTATUS DeviceControl(Request I);
    virtual kern::NTSTATUS InternalDeviceControl(Request I);
    virtual kern::NTSTATUS CleanUp(Request I);
    virtual kern::NTSTATUS SystemControl(Request I);
    virtual kern::NTSTATUS OnStartDevice(Request I);
    virtual kern::NTSTATUS OnStopDevice(Request I);
    virtual kern::NTSTATUS OnRemoveDevice(Request I);
    virtual kern::NTSTATUS OnQueryCapabilities(Request I);
    virtual kern::NTSTATUS DefaultPnp(Request I);
    virtual kern::NTSTATUS DefaultPower(Request I);
    virtual kern::NTSTATUS OnDevicePowerUp(Request I);
    virtual kern::NTSTATUS OnDeviceSleep(Request I);

protected:
    void SetLowerDevice(LowerDevice* lower) { lower_ = lower; }
    LowerDevice* Lower() const { return lower_; }
    void SetPnpPolicy() { pnpPolicy_ = true; }
    void SetPowerPolicy(bool manageDevicePower) {
        powerPolicy_ = true;
        manageDevicePower_ = manageDevicePower;
    }
    void DecrementOutstandingRequestCount();

    kern::NTSTATUS constructorStatus_ = kern::STATUS_SUCCESS;

private:
    enum class PnpState { NotStarted, Started, Stopped, SurpriseRemoved, Removed };

    void IncrementOutstandingRequestCount() { ++outstanding_; }
    bool Refuses(uint8_t major) const;
    kern::NTSTATUS NotImplemented(Request I);
    kern::NTSTATUS PassDown(Request I);
    kern::NTSTATUS DispatchPnp(Request I);
    kern::NTSTATUS DispatchPower(Request I);
    kern::NTSTATUS HandleStart(Request I);
    kern::NTSTATUS HandleRemove(Request I);
    kern::NTSTATUS HandleDevicePower(Request I);
    void SetInterfaceState(bool enable);

    kern::DEVICE_OBJECT* self_ = nullptr;
    LowerDevice* lower_ = nullptr;
    std::string interfaceLink_;
    bool interfaceEnabled_ = false;
    bool pnpPolicy_ = false;
    bool powerPolicy_ = false;
    bool manageDevicePower_ = false;
    std::atomic<PnpState> state_{PnpState::NotStarted};
    kern::DEVICE_POWER_STATE powerState_ = kern::PowerDeviceUnspecified;
    std::atomic<int> outstanding_{1};  // 1 until removal: the device's own hold
    kern::KEVENT noneOutstanding_;
};

}  // namespace kit
