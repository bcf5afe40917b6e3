/*
 * Keeps a node for each device a bus reports and takes it through its Plug and Play life: finding
 * the driver by hardware id, letting it build its stack, then starting, stopping and removing it.
 * Each step is an IRP sent to the top of the stack and waited for. The mutex stays held meanwhile
 * and is recursive, so a driver can call back on the same thread. Drivers have to be installed
 * before their device is reported. A missing device with open files keeps its node until the last
 * one closes.
 */
#include "kern/pnp.h"

#include "kern/device_interface.h"
#include "kern/driver_loader.h"
#include "kern/fold_case.h"
#include "kern/io_manager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace kern {
namespace {

struct Node {
    DEVICE_OBJECT* physical = nullptr;
    std::string instanceId;
    std::string hardwareId;
    // Null when no driver is held for the device; Remove refuses such a node.
    DRIVER_OBJECT* function = nullptr;
    DeviceState state = DeviceState::Added;
    DEVICE_CAPABILITIES caps;
    int openFiles = 0;
    // Set once the bus has reported the device gone; the node then lives on only while openFiles
    // is above zero.
    bool missing = false;
};

// Builds a request with a fresh stack for the whole device stack and sends it to its top.
NTSTATUS SendToStack(DEVICE_OBJECT* physical, uint8_t major, uint8_t minor, DEVICE_CAPABILITIES* caps,
                     POWER_STATE_TYPE powerType = DevicePowerState, POWER_STATE powerState = {},
                     bool* released = nullptr) {
    DEVICE_OBJECT* top = IoGetAttachedDevice(physical);
    // The size comes from the top device because the request passes through the whole stack from
    // there.
    IRP* irp = IoAllocateIrp(top->StackSize);
    if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
    IO_STACK_LOCATION* location = IoGetNextIrpStackLocation(irp);
    location->MajorFunction = major;
    location->MinorFunction = minor;
    // Power requests have their own parameters, so caps is ignored for them.
    if (major == IRP_MJ_POWER) {
        location->Parameters.Power.Type = powerType;
        location->Parameters.Power.State = powerState;
    } else {
        location->Parameters.DeviceCapabilities.Capabilities = caps;
    }
    // The status stays like this when no driver handles the request, so callers can tell that from
    // success.
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    NTSTATUS status = IoSendAndWait(top, irp);
    // Has to be read before the IRP is freed.
    if (released) *released = irp->PowerSequenceReleased;
    IoFreeIrp(irp);
    return status;
}

NTSTATUS SendPnp(DEVICE_OBJECT* physical, uint8_t minor, DEVICE_CAPABILITIES* caps = nullptr) {
    return SendToStack(physical, IRP_MJ_PNP, minor, caps);
}

}  // namespace

const char* PnpMinorFunctionText(uint8_t minor) {
    // The position is the minor code, so the null entry must stay: without it IRP_MN_READ_CONFIG
    // would move from 0x0F to 0x0E. Codes from 0x18 up are past the end and give null.
    static const char* const kNames[] = {
        "IRP_MN_START_DEVICE",
        "IRP_MN_QUERY_REMOVE_DEVICE",
        "IRP_MN_REMOVE_DEVICE",
        "IRP_MN_CANCEL_REMOVE_DEVICE",
        "IRP_MN_STOP_DEVICE",
        "IRP_MN_QUERY_STOP_DEVICE",
        "IRP_MN_CANCEL_STOP_DEVICE",
        "IRP_MN_QUERY_DEVICE_RELATIONS",
        "IRP_MN_QUERY_INTERFACE",
        "IRP_MN_QUERY_CAPABILITIES",
        "IRP_MN_QUERY_RESOURCES",
        "IRP_MN_QUERY_RESOURCE_REQUIREMENTS",
        "IRP_MN_QUERY_DEVICE_TEXT",
        "IRP_MN_FILTER_RESOURCE_REQUIREMENTS",
        nullptr,  // 0x0E has no name
        "IRP_MN_READ_CONFIG",
        "IRP_MN_WRITE_CONFIG",
        "IRP_MN_EJECT",
        "IRP_MN_SET_LOCK",
        "IRP_MN_QUERY_ID",
        "IRP_MN_QUERY_PNP_DEVICE_STATE",
        "IRP_MN_QUERY_BUS_INFORMATION",
        "IRP_MN_DEVICE_USAGE_NOTIFICATION",
        "IRP_MN_SURPRISE_REMOVAL",
    };
    return minor < std::size(kNames) ? kNames[minor] : nullptr;
}

// The helpers in here take no lock; their callers must hold the mutex.
struct PnpManager::Impl {
    std::recursive_mutex mutex;                   // one Plug and Play operation at a time
    std::map<std::string, std::string> services;  // folded hardware id -> service
    std::vector<std::unique_ptr<Node>> nodes;

    // Ids are compared without regard to case. The pointer stays good while the vector grows,
    // since nodes are held by unique_ptr, but not after FinishRemoval.
    Node* Find(std::string_view instanceId) {
        for (auto& node : nodes)
            if (FoldCase(node->instanceId) == FoldCase(instanceId)) return node.get();
        return nullptr;
    }
    Node* Find(DEVICE_OBJECT* physical) {
        for (auto& node : nodes)
            if (node->physical == physical) return node.get();
        return nullptr;
    }

    // Call this only after the stack has handled its remove request, because the driver's code may
    // be unloaded here. Clearing the pointer makes a second call harmless.
    void DropFunctionDriver(Node* node) {
        if (node->function) DriverLoader::UnloadIfUnused(node->function);
        node->function = nullptr;
    }

    // Serves both the first start and a restart. The outcome is left in node->state, where Start
    // reads it.
    void StartStack(Node* node) {
        if (!NT_SUCCESS(SendPnp(node->physical, IRP_MN_START_DEVICE))) {
            // A stack that does not start is taken down again; the bus keeps its device.
            node->state = DeviceState::Failed;
            SendPnp(node->physical, IRP_MN_REMOVE_DEVICE);
            DropFunctionDriver(node);
            return;
        }
        node->state = DeviceState::Started;
        // Reset so that values from an earlier start do not survive. The result of the query is
        // ignored, and a device that does not answer keeps the defaults.
        node->caps = DEVICE_CAPABILITIES{};
        SendPnp(node->physical, IRP_MN_QUERY_CAPABILITIES, &node->caps);
    }

    // The device is gone and nothing holds it: remove the stack and forget the node.
    void FinishRemoval(Node* node) {
        // The order matters: the interfaces are forgotten while the physical device still exists,
        // the driver is dropped after its stack is removed, and the node goes last because the
        // earlier steps use it.
        DeviceInterfaces::ForgetDevice(node->physical);
        SendPnp(node->physical, IRP_MN_REMOVE_DEVICE);  // the bus deletes its device on the way
        DropFunctionDriver(node);
        std::erase_if(nodes, [&](auto& n) { return n.get() == node; });
    }
};

PnpManager& PnpManager::Instance() {
    static PnpManager& manager = *new PnpManager;
    return manager;
}

PnpManager::Impl& PnpManager::impl() {
    // Never destroyed, so calls made during static destruction at exit still find it.
    static Impl& state = *new Impl;
    return state;
}

// Affects only devices reported later; existing nodes are not matched again. Installing for the
// same hardware id replaces the earlier service.
void PnpManager::InstallDriver(std::string hardwareId, std::string service) {
    std::lock_guard lock(impl().mutex);
    impl().services[FoldCase(hardwareId)] = std::move(service);
}

// The node is kept even when no driver is found or the start fails, so that State can tell and
// ReportDeviceMissing can clean up.
void PnpManager::ReportNewDevice(DEVICE_OBJECT* physical, std::string instanceId, std::string hardwareId) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    auto owned = std::make_unique<Node>();
    Node* node = owned.get();
    node->physical = physical;
    node->instanceId = std::move(instanceId);
    node->hardwareId = std::move(hardwareId);
    physical->DeviceNode = node;
    // Listed before the driver runs, so that lookups made from within AddDevice find the node.
    s.nodes.push_back(std::move(owned));

    auto service = s.services.find(FoldCase(node->hardwareId));
    NTSTATUS status = STATUS_NO_SUCH_DEVICE;
    DRIVER_OBJECT* driver = service == s.services.end() ? nullptr : DriverLoader::Load(service->second, &status);
    if (!driver || !driver->DriverExtension.AddDevice) {
        node->state = DeviceState::Failed;
        return;
    }
    node->function = driver;
    status = driver->DriverExtension.AddDevice(driver, physical);
    // AddDevice has to attach a device on top of the physical one; success without an attachment
    // counts as failure.
    if (!NT_SUCCESS(status) || !physical->AttachedDevice) {
        node->state = DeviceState::Failed;
        s.DropFunctionDriver(node);
        return;
    }
    // AddDevice is finished, so the top device stops counting as initializing before the start
    // request reaches it.
    IoGetAttachedDevice(physical)->Flags &= ~DO_DEVICE_INITIALIZING;
    s.StartStack(node);
}

void PnpManager::ReportDeviceMissing(DEVICE_OBJECT* physical) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(physical);
    if (!node) return;
    node->missing = true;
    // Only a device that has been started is told about the surprise; failed or already removed
    // ones go straight to the final removal.
    if (node->state == DeviceState::Started || node->state == DeviceState::Stopped) {
        SendPnp(physical, IRP_MN_SURPRISE_REMOVAL);
        node->state = DeviceState::SurpriseRemoved;
    }
    // With files still open the removal is left to FileClosed. After FinishRemoval the node must
    // not be touched.
    if (node->openFiles == 0) s.FinishRemoval(node);
}

NTSTATUS PnpManager::Stop(std::string_view instanceId) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(instanceId);
    if (!node || node->state != DeviceState::Started) return STATUS_INVALID_DEVICE_REQUEST;
    NTSTATUS status = SendPnp(node->physical, IRP_MN_QUERY_STOP_DEVICE);
    if (!NT_SUCCESS(status)) {
        // Tells drivers that had already agreed to the stop to carry on; the state remains
        // Started.
        SendPnp(node->physical, IRP_MN_CANCEL_STOP_DEVICE);
        return status;
    }
    status = SendPnp(node->physical, IRP_MN_STOP_DEVICE);
    // The node counts as stopped even if the stop request fails; that status is only passed on to
    // the caller.
    node->state = DeviceState::Stopped;
    return status;
}

NTSTATUS PnpManager::Start(std::string_view instanceId) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(instanceId);
    if (!node || node->state != DeviceState::Stopped) return STATUS_INVALID_DEVICE_REQUEST;
    // A failed restart takes the stack down and leaves the node Failed, not Stopped, so Start
    // cannot be tried again.
    s.StartStack(node);
    return node->state == DeviceState::Started ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}

// Takes down the stack but keeps the node, because the bus still has its device. The node
// disappears only when the bus reports the device missing.
NTSTATUS PnpManager::Remove(std::string_view instanceId) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(instanceId);
    if (!node || !node->function) return STATUS_INVALID_DEVICE_REQUEST;
    if (node->openFiles) return STATUS_DEVICE_BUSY;
    NTSTATUS status = SendPnp(node->physical, IRP_MN_QUERY_REMOVE_DEVICE);
    if (!NT_SUCCESS(status)) {
        SendPnp(node->physical, IRP_MN_CANCEL_REMOVE_DEVICE);
        return status;
    }
    status = SendPnp(node->physical, IRP_MN_REMOVE_DEVICE);
    node->state = DeviceState::Removed;
    s.DropFunctionDriver(node);
    return status;
}

// Sends the request as it is and leaves the node's state alone: a stop sent this way still shows
// as Started.
NTSTATUS PnpManager::Send(std::string_view instanceId, uint8_t minor, DEVICE_CAPABILITIES* caps) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(instanceId);
    if (!node) return STATUS_NO_SUCH_DEVICE;
    return SendPnp(node->physical, minor, caps);
}

// released is written only if the request was really sent, not for an unknown id or when no IRP
// could be allocated.
NTSTATUS PnpManager::SendPower(std::string_view instanceId, uint8_t minor, POWER_STATE_TYPE type, POWER_STATE state,
                               bool* released) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(instanceId);
    if (!node) return STATUS_NO_SUCH_DEVICE;
    return SendToStack(node->physical, IRP_MJ_POWER, minor, nullptr, type, state, released);
}

// Also true for failed and removed devices, as long as their node exists.
bool PnpManager::Exists(std::string_view instanceId) {
    std::lock_guard lock(impl().mutex);
    return impl().Find(instanceId) != nullptr;
}

DeviceState PnpManager::State(std::string_view instanceId) {
    std::lock_guard lock(impl().mutex);
    Node* node = impl().Find(instanceId);
    return node ? node->state : DeviceState::None;
}

// Returns a copy of what the last successful start found, not a fresh query.
DEVICE_CAPABILITIES PnpManager::Capabilities(std::string_view instanceId) {
    std::lock_guard lock(impl().mutex);
    Node* node = impl().Find(instanceId);
    return node ? node->caps : DEVICE_CAPABILITIES{};
}

// Gives the physical device itself when nothing is attached to it. The lock ends with the call, so
// the stack can change afterwards.
DEVICE_OBJECT* PnpManager::TopDevice(std::string_view instanceId) {
    std::lock_guard lock(impl().mutex);
    Node* node = impl().Find(instanceId);
    return node ? IoGetAttachedDevice(node->physical) : nullptr;
}

std::string PnpManager::InstanceIdOf(DEVICE_OBJECT* physical) {
    std::lock_guard lock(impl().mutex);
    Node* node = impl().Find(physical);
    return node ? node->instanceId : std::string();
}

// The state check and the count share one lock, so Remove cannot slip in between. Each true result
// must be paired with one FileClosed; a refused open must not be.
bool PnpManager::FileOpened(DEVICE_OBJECT* physical) {
    std::lock_guard lock(impl().mutex);
    Node* node = impl().Find(physical);
    if (!node || node->state != DeviceState::Started) return false;
    ++node->openFiles;
    return true;
}

void PnpManager::FileClosed(DEVICE_OBJECT* physical) {
    auto& s = impl();
    std::lock_guard lock(s.mutex);
    Node* node = s.Find(physical);
    if (!node) return;
    // If two files are open when the device vanishes, the first close leaves a count of 1 and the
    // second brings it to 0 and finishes the removal.
    if (--node->openFiles == 0 && node->missing) s.FinishRemoval(node);
}

}  // namespace kern
