/*
 * Emulates a USB hub driver: each plugged device becomes a port record with a physical device
 * object, and requests sent to that object arrive in Dispatch. A request block goes through
 * SubmitUrb to Serve, which calls the device; a Pending answer puts the request on the held list.
 * It leaves that list through Retry when the device reports a change, through CancelHeld, or
 * through TakeHeld on unplugging. One mutex guards ports and held requests, and requests are
 * completed after it is released. An unplugged port's record stays until the Plug and Play manager
 * removes its device object.
 */
#include "usb/bus.h"

#include "kern/driver_loader.h"
#include "kern/pnp.h"
#include "usb/descriptors.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>

namespace usb {
namespace {

using namespace kern;

// The address of a record is the pipe handle given to the function driver, so a record must not
// move while its configuration is active.
struct PipeRecord {
    uint8_t endpoint = 0;
};

struct Port {
    int number = 0;
    std::shared_ptr<UsbFunction> device;
    DEVICE_OBJECT* physical = nullptr;
    std::string instanceId;
    // False from Unplug on, while the record itself lives until IRP_MN_REMOVE_DEVICE arrives;
    // requests sent in between fail as not connected.
    bool present = true;
    std::list<PipeRecord> pipes;  // handles of the active configuration's endpoints
    int interfaceHandle = 0;
};

struct Held {
    IRP* irp = nullptr;
    int port = 0;
};

struct Completion {
    IRP* irp;
    NTSTATUS status;
};

// Call it without the bus mutex: completion can run a driver's own routine, which may send the
// next request straight back into Dispatch.
void CompleteAll(const std::vector<Completion>& completions) {
    for (auto& c : completions) {
        c.irp->IoStatus.Status = c.status;
        IoCompleteRequest(c.irp, IO_NO_INCREMENT);
    }
}

Urb* UrbOf(IRP* irp) { return static_cast<Urb*>(IoGetCurrentIrpStackLocation(irp)->Parameters.Others.Argument1); }

struct BusState {
    // Recursive because devices are called with it held, and a change handler run from such a call
    // takes it again on the same thread.
    std::recursive_mutex mutex;
    DRIVER_OBJECT* driver = nullptr;
    int nextPort = 1;
    std::list<Port> ports;
    std::vector<Held> held;

    Port* Find(int number) {
        for (auto& p : ports)
            if (p.number == number) return &p;
        return nullptr;
    }
    Port* Find(DEVICE_OBJECT* physical) {
        for (auto& p : ports)
            if (p.physical == physical) return &p;
        return nullptr;
    }

    // Hands the request block to the device; first tells whether it is its first attempt
    // (what goes over the wire is recorded once). A block the stack itself refuses (an
    // unknown pipe, a missing buffer) never reaches the device: refused receives its status.
    Answer Serve(Port& port, Urb& urb, bool first, NTSTATUS* refused) {
        *refused = STATUS_SUCCESS;
        switch (urb.function) {
        case UrbFunction::ControlTransfer: {
            if (first) port.device->Record({WireEvent::Setup, urb.setup, 0, {}});
            // The data stage is the smaller of the two lengths: a 64-byte buffer with wLength 12
            // gives the device 12 bytes.
            uint32_t length = std::min<uint32_t>(urb.length, urb.setup.wLength);
            if (length && !urb.buffer) {
                *refused = STATUS_INVALID_PARAMETER;
                return {Answer::Stall, 0};
            }
            return port.device->Control(urb.setup, {static_cast<uint8_t*>(urb.buffer), length});
        }
        case UrbFunction::BulkOrInterruptTransfer: {
            // Compares addresses only and never follows the caller's handle, so an unknown or null
            // one is refused.
            auto pipe =
                std::find_if(port.pipes.begin(), port.pipes.end(), [&](const PipeRecord& r) { return &r == urb.pipe; });
            if (pipe == port.pipes.end() || (urb.length && !urb.buffer)) {
                *refused = STATUS_INVALID_PARAMETER;
                return {Answer::Stall, 0};
            }
            std::span<uint8_t> data(static_cast<uint8_t*>(urb.buffer), urb.length);
            bool in = (pipe->endpoint & kEndpointIn) != 0;
            if (first && !in) port.device->Record({WireEvent::DataOut, {}, pipe->endpoint, {data.begin(), data.end()}});
            Answer answer = port.device->Transfer(pipe->endpoint, data);
            // Received bytes exist only once the device has answered, so this is logged on
            // whichever attempt succeeds, while outgoing data is logged on the first.
            if (in && answer.kind == Answer::Done)
                port.device->Record(
                    {WireEvent::DataIn, {}, pipe->endpoint, {data.begin(), data.begin() + answer.bytes}});
            return answer;
        }
        case UrbFunction::SelectConfiguration: return SelectConfiguration(port, urb, first);
        }
        return {Answer::Stall, 0};
    }

    Answer SelectConfiguration(Port& port, Urb& urb, bool first) {
        // Byte 5 holds the configuration value, so at least 6 bytes are needed; a null or shorter
        // descriptor gives 0, which unconfigures the device.
        uint8_t value = urb.configurationDescriptor && urb.length > kConfigurationValueOffset
                            ? urb.configurationDescriptor[kConfigurationValueOffset]
                            : 0;
        SetupPacket setup{0, kRequestSetConfiguration, value, 0, 0};
        if (first) port.device->Record({WireEvent::Setup, setup, 0, {}});
        Answer answer = port.device->Control(setup, {});
        if (answer.kind != Answer::Done) return answer;
        // Old pipe handles end only after the device accepts the request; a stalled or pending one
        // leaves the former configuration's pipes usable.
        port.pipes.clear();
        if (!value) return answer;
        std::vector<uint8_t> configuration = port.device->ConfigurationDescriptor();
        for (auto& wanted : urb.interfaces) {
            auto found = FindInterface(configuration, wanted.interfaceNumber, wanted.alternateSetting);
            if (!found) return {Answer::Stall, 0};
            wanted.handle = &port.interfaceHandle;
            wanted.pipes.clear();
            for (auto& e : found->endpoints) {
                port.pipes.push_back({e.address});
                // The handle points into a std::list, whose elements stay in place as further
                // endpoints are added; a vector could move them and break handles already given
                // out.
                wanted.pipes.push_back({e.address, e.attributes, e.maximumPacketSize, 4096, &port.pipes.back()});
            }
        }
        return answer;
    }

    static NTSTATUS StatusOf(const Answer& answer) {
        return answer.kind == Answer::Done ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
    }

    // Gives held requests of the port another try; those answered are taken off the list.
    std::vector<Completion> Retry(int number) {
        std::vector<Completion> done;
        Port* port = Find(number);
        if (!port) return done;
        IoAcquireCancelSpinLock();
        // Goes in order of arrival: with two reads waiting and one key pressed, the first read
        // gets the key and the second stays held.
        for (auto it = held.begin(); it != held.end();) {
            // A null cancel routine means cancellation has already claimed the request; CancelHeld
            // will find it on the list and complete it, so it is left alone.
            if (it->port != number || !it->irp->CancelRoutine.load()) {
                ++it;
                continue;
            }
            Urb& urb = *UrbOf(it->irp);
            NTSTATUS refused;
            Answer answer = Serve(*port, urb, false, &refused);
            if (answer.kind == Answer::Pending) {
                ++it;
                continue;
            }
            // Taking the routine away under the cancel lock makes this thread the one that
            // completes the request.
            IoSetCancelRoutine(it->irp, nullptr);
            urb.length = answer.kind == Answer::Done ? answer.bytes : 0;
            // A refusal by the stack takes precedence over the device's answer; STATUS_SUCCESS is
            // zero, so it falls through to StatusOf.
            done.push_back({it->irp, refused ? refused : StatusOf(answer)});
            it = held.erase(it);
        }
        IoReleaseCancelSpinLock();
        return done;
    }

    std::vector<Completion> TakeHeld(int number, NTSTATUS status) {
        std::vector<Completion> taken;
        IoAcquireCancelSpinLock();
        for (auto it = held.begin(); it != held.end();) {
            // IoSetCancelRoutine returns the previous routine. Null means CancelHeld owns the
            // request, which then stays listed for it; taking it here as well would complete it
            // twice.
            if (it->port == number && IoSetCancelRoutine(it->irp, nullptr)) {
                UrbOf(it->irp)->length = 0;
                taken.push_back({it->irp, status});
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        IoReleaseCancelSpinLock();
        return taken;
    }
};

BusState& State();

void CancelHeld(DEVICE_OBJECT*, IRP* irp) {
    // The cancel lock is held on entry and must go before the mutex is taken: Retry and TakeHeld
    // acquire them in the opposite order, so keeping it could deadlock.
    IoReleaseCancelSpinLock();
    auto& s = State();
    bool mine = false;
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.held.begin(), s.held.end(), [&](const Held& h) { return h.irp == irp; });
        if (it != s.held.end()) {
            s.held.erase(it);
            mine = true;
        }
    }
    if (!mine) return;
    UrbOf(irp)->length = 0;
    CompleteAll({{irp, STATUS_CANCELLED}});
}

NTSTATUS SubmitUrb(Port& port, IRP* irp) {
    auto& s = State();
    Urb* urb = UrbOf(irp);
    if (!urb) return STATUS_INVALID_PARAMETER;
    if (!port.present) {
        urb->length = 0;
        return STATUS_DEVICE_NOT_CONNECTED;
    }
    NTSTATUS refused;
    Answer answer = s.Serve(port, *urb, true, &refused);
    // The length is overwritten only when there is an answer. A held request keeps its original
    // length, which Retry passes to Serve again as the room available.
    if (answer.kind != Answer::Pending) {
        urb->length = answer.kind == Answer::Done ? answer.bytes : 0;
        return refused ? refused : BusState::StatusOf(answer);
    }
    IoMarkIrpPending(irp);
    s.held.push_back({irp, port.number});
    IoSetCancelRoutine(irp, &CancelHeld);
    // A cancel that came before the routine was set had nothing to call, so the flag is checked
    // again. If the routine is already gone, CancelHeld is running and will complete the request.
    if (irp->Cancel && IoSetCancelRoutine(irp, nullptr)) {
        s.held.pop_back();
        urb->length = 0;
        return STATUS_CANCELLED;
    }
    return STATUS_PENDING;
}

void FillCapabilities(DEVICE_CAPABILITIES* caps, int port) {
    if (!caps) return;
    // The hub reports the board's port as fixed; whether it may be pulled out is for the
    // function driver to say.
    caps->UniqueID = 1;
    caps->Address = static_cast<uint32_t>(port);
    caps->UINumber = static_cast<uint32_t>(port);
    // Every system state first maps to D3, then the working state alone is raised to D0.
    for (int s = PowerSystemWorking; s <= PowerSystemShutdown; ++s) caps->DeviceState[s] = PowerDeviceD3;
    caps->DeviceState[PowerSystemWorking] = PowerDeviceD0;
}

NTSTATUS DispatchPnp(Port& port, IRP* irp, std::vector<Port*>* deleted) {
    IO_STACK_LOCATION* at = IoGetCurrentIrpStackLocation(irp);
    switch (at->MinorFunction) {
    case IRP_MN_QUERY_CAPABILITIES:
        FillCapabilities(at->Parameters.DeviceCapabilities.Capabilities, port.number);
        return STATUS_SUCCESS;
    case IRP_MN_REMOVE_DEVICE:
        // Removal of a port still plugged in only takes down the driver stack, so the device
        // object is kept; after Unplug, Dispatch deletes it.
        if (!port.present) deleted->push_back(&port);
        return STATUS_SUCCESS;
    case IRP_MN_START_DEVICE:
    case IRP_MN_STOP_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_SURPRISE_REMOVAL: return STATUS_SUCCESS;
    default: return irp->IoStatus.Status;  // not ours to answer
    }
}

NTSTATUS Dispatch(DEVICE_OBJECT* device, IRP* irp) {
    auto& s = State();
    IO_STACK_LOCATION* at = IoGetCurrentIrpStackLocation(irp);
    NTSTATUS status;
    std::vector<Port*> deleted;
    {
        std::lock_guard lock(s.mutex);
        Port* port = s.Find(device);
        if (!port) {
            status = STATUS_NO_SUCH_DEVICE;
        } else if (at->MajorFunction == IRP_MJ_INTERNAL_DEVICE_CONTROL &&
                   at->Parameters.DeviceIoControl.IoControlCode == IOCTL_INTERNAL_USB_SUBMIT_URB) {
            status = SubmitUrb(*port, irp);
            // Returns without touching irp again: once the mutex is released, another thread may
            // complete the held request.
            if (status == STATUS_PENDING) return status;
        } else if (at->MajorFunction == IRP_MJ_PNP) {
            status = DispatchPnp(*port, irp, &deleted);
        } else if (at->MajorFunction == IRP_MJ_POWER) {
            PoStartNextPowerIrp(irp);
            bool ours = at->MinorFunction == IRP_MN_SET_POWER || at->MinorFunction == IRP_MN_QUERY_POWER;
            status = ours ? STATUS_SUCCESS : irp->IoStatus.Status;
        } else if (at->MajorFunction == IRP_MJ_SYSTEM_CONTROL) {
            status = irp->IoStatus.Status;
        } else {
            status = STATUS_INVALID_DEVICE_REQUEST;
        }
    }
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    // Deletion waits until the removal request is completed, as that request was sent to this very
    // device object.
    for (Port* port : deleted) {
        std::lock_guard lock(s.mutex);
        // Copied first, because remove_if destroys the port record that holds it.
        DEVICE_OBJECT* physical = port->physical;
        s.ports.remove_if([&](const Port& p) { return &p == port; });
        IoDeleteDevice(physical);
    }
    return status;
}

NTSTATUS HubEntry(DRIVER_OBJECT* driver, const char*) {
    for (auto& dispatch : driver->MajorFunction) dispatch = &Dispatch;
    return STATUS_SUCCESS;
}

BusState& State() {
    // Never destroyed, so it can still be used while other static objects are torn down at exit.
    static BusState& state = *new BusState;
    return state;
}

}  // namespace

Bus& Bus::Instance() {
    static Bus bus;
    return bus;
}

int Bus::Plug(std::shared_ptr<UsbFunction> device) {
    auto& s = State();
    DEVICE_OBJECT* physical = nullptr;
    std::string instanceId;
    int number;
    {
        std::lock_guard lock(s.mutex);
        if (!s.driver) s.driver = DriverLoader::CreateBuiltIn("usbhub", &HubEntry);
        number = s.nextPort++;
        // Ports count from 1, so 0 tells the caller that nothing was plugged; the number taken
        // above is not reused.
        if (!NT_SUCCESS(IoCreateDevice(s.driver, 0, nullptr, FILE_DEVICE_UNKNOWN, 0, false, &physical))) return 0;
        physical->Flags &= ~DO_DEVICE_INITIALIZING;
        instanceId = device->HardwareId() + "\\" + std::to_string(number);
        s.ports.push_back({number, device, physical, instanceId, true, {}, 0});
        // Captures the number, not the Port, so a call arriving after the record is gone finds no
        // port and does nothing.
        device->SetChangeHandler([number] {
            auto& state = State();
            std::vector<Completion> done;
            {
                std::lock_guard lock(state.mutex);
                done = state.Retry(number);
            }
            CompleteAll(done);
        });
    }
    // Reported with the mutex released, since starting the stack sends requests that Dispatch
    // serves under it.
    PnpManager::Instance().ReportNewDevice(physical, instanceId, device->HardwareId());
    return number;
}

void Bus::Unplug(int number) {
    auto& s = State();
    DEVICE_OBJECT* physical = nullptr;
    std::vector<Completion> taken;
    {
        std::lock_guard lock(s.mutex);
        Port* port = s.Find(number);
        if (!port || !port->present) return;
        // Marked absent before the held requests are taken, all under one lock, so no new request
        // can be held for this port afterwards.
        port->present = false;
        port->device->SetChangeHandler(nullptr);
        physical = port->physical;
        taken = s.TakeHeld(number, STATUS_DEVICE_NOT_CONNECTED);
    }
    CompleteAll(taken);
    PnpManager::Instance().ReportDeviceMissing(physical);
}

void Bus::UnplugAll() {
    // Ports returns a copy, so the loop does not depend on the port list that unplugging changes.
    for (int port : Ports()) Unplug(port);
}

std::vector<int> Bus::Ports() {
    std::lock_guard lock(State().mutex);
    std::vector<int> numbers;
    for (auto& p : State().ports)
        if (p.present) numbers.push_back(p.number);
    return numbers;
}

std::string Bus::InstanceId(int number) {
    std::lock_guard lock(State().mutex);
    Port* port = State().Find(number);
    return port && port->present ? port->instanceId : std::string();
}

}  // namespace usb
