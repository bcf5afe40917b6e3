// Request objects, their stack locations, completion and cancel; device objects and stacks.
#include "kern/event.h"
#include "kern/io.h"

#include "kern/fold_case.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace kern {
namespace {

// Finds devices by name and by extension. IoCreateDevice adds the entries and IoDeleteDevice
// removes them; both also change the driver's device list under this mutex.
struct DeviceTable {
    std::mutex mutex;
    std::map<std::string, DEVICE_OBJECT*> byName;  // folded name
    std::map<const void*, DEVICE_OBJECT*> byExtension;
};

DeviceTable& Devices() {
    static DeviceTable& table = *new DeviceTable;
    return table;
}

// One lock shared by all requests. IoCancelIrp takes it and the driver's cancel routine has to
// release it.
std::mutex& CancelLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}

[[noreturn]] void BugCheck(const char* what) {
    std::fprintf(stderr, "kernel stand-in: %s\n", what);
    std::abort();
}

// Runs the routine stored in a finished location, or returns STATUS_SUCCESS to let completion go
// on. The location is copied out and cleared first, since the routine may free or reuse the
// request and lower must not be touched after that.
NTSTATUS InvokeCompletion(IO_STACK_LOCATION& lower, DEVICE_OBJECT* upper, IRP* irp) {
    IO_COMPLETION_ROUTINE* routine = lower.CompletionRoutine;
    void* context = lower.Context;
    uint8_t control = lower.Control;
    lower = IO_STACK_LOCATION{};
    if (!routine) return STATUS_SUCCESS;
    NTSTATUS status = irp->IoStatus.Status;
    // Once Cancel is set, the status no longer counts: a cancelled request that ended in success
    // calls its routine only if SL_INVOKE_ON_CANCEL was given.
    bool call = irp->Cancel ? (control & SL_INVOKE_ON_CANCEL)
                            : (NT_SUCCESS(status) ? (control & SL_INVOKE_ON_SUCCESS) : (control & SL_INVOKE_ON_ERROR));
    if (!call) return STATUS_SUCCESS;
    return routine(upper, irp, context);
}

void FreeDevice(DEVICE_OBJECT* device) {
    // The extension is raw memory allocated with this alignment, so it must be released with the
    // same one; no destructor runs here.
    if (device->DeviceExtension)
        ::operator delete (device->DeviceExtension, std::align_val_t{alignof(std::max_align_t)});
    delete device;
}

}  // namespace

const char* MajorFunctionName(uint8_t major) {
    switch (major) {
    case IRP_MJ_CREATE: return "IRP_MJ_CREATE";
    case IRP_MJ_CLOSE: return "IRP_MJ_CLOSE";
    case IRP_MJ_READ: return "IRP_MJ_READ";
    case IRP_MJ_WRITE: return "IRP_MJ_WRITE";
    case IRP_MJ_FLUSH_BUFFERS: return "IRP_MJ_FLUSH_BUFFERS";
    case IRP_MJ_DEVICE_CONTROL: return "IRP_MJ_DEVICE_CONTROL";
    case IRP_MJ_INTERNAL_DEVICE_CONTROL: return "IRP_MJ_INTERNAL_DEVICE_CONTROL";
    case IRP_MJ_CLEANUP: return "IRP_MJ_CLEANUP";
    case IRP_MJ_POWER: return "IRP_MJ_POWER";
    case IRP_MJ_SYSTEM_CONTROL: return "IRP_MJ_SYSTEM_CONTROL";
    case IRP_MJ_PNP: return "IRP_MJ_PNP";
    default: return nullptr;
    }
}

IRP* IoAllocateIrp(int8_t stackSize) {
    if (stackSize < 1) return nullptr;
    IRP* irp = new (std::nothrow) IRP;
    if (!irp) return nullptr;
    irp->Stack = new (std::nothrow) IO_STACK_LOCATION[static_cast<std::size_t>(stackSize)];
    if (!irp->Stack) {
        delete irp;
        return nullptr;
    }
    irp->StackCount = stackSize;
    // Locations count from 1 and a new request stands one past the last. With stackSize 3 this is
    // 4; the first IoCallDriver makes it 3, which is Stack[2].
    irp->CurrentLocation = static_cast<int8_t>(stackSize + 1);
    return irp;
}

void IoFreeIrp(IRP* irp) {
    if (!irp) return;
    delete[] irp->Stack;
    delete irp;
}

// A request that has not been sent stands at StackCount + 1 and has no current location, so asking
// for one aborts the process.
IO_STACK_LOCATION* IoGetCurrentIrpStackLocation(IRP* irp) {
    if (irp->CurrentLocation < 1 || irp->CurrentLocation > irp->StackCount) BugCheck("no current stack location");
    return &irp->Stack[irp->CurrentLocation - 1];
}

// The location the next lower driver will see. At CurrentLocation 1 the index would be -1, so a
// stack that is too short aborts here.
IO_STACK_LOCATION* IoGetNextIrpStackLocation(IRP* irp) {
    if (irp->CurrentLocation < 2) BugCheck("no more IRP stack locations");
    return &irp->Stack[irp->CurrentLocation - 2];
}

// Cancels out the decrement in the following IoCallDriver, so the lower driver gets this same
// location. Do not set a completion routine after this: it would overwrite the one the driver
// above stored here.
void IoSkipCurrentIrpStackLocation(IRP* irp) { ++irp->CurrentLocation; }

void IoCopyCurrentIrpStackLocationToNext(IRP* irp) {
    IO_STACK_LOCATION* current = IoGetCurrentIrpStackLocation(irp);
    IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
    *next = *current;
    // The routine and its flags belong to the driver above. Left in the copy, they would make that
    // routine run twice, once for each location.
    next->CompletionRoutine = nullptr;
    next->Context = nullptr;
    next->Control = 0;
}

void IoSetCompletionRoutine(IRP* irp, IO_COMPLETION_ROUTINE* routine, void* context, bool onSuccess, bool onError,
                            bool onCancel) {
    // Completion looks for the routine in the lower driver's location. Set it after copying the
    // parameters down, because the copy clears these fields.
    IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
    next->CompletionRoutine = routine;
    next->Context = context;
    next->Control = static_cast<uint8_t>((onSuccess ? SL_INVOKE_ON_SUCCESS : 0) | (onError ? SL_INVOKE_ON_ERROR : 0) |
                                         (onCancel ? SL_INVOKE_ON_CANCEL : 0));
}

void IoMarkIrpPending(IRP* irp) { IoGetCurrentIrpStackLocation(irp)->Control |= SL_PENDING_RETURNED; }

NTSTATUS IoCallDriver(DEVICE_OBJECT* device, IRP* irp) {
    // The sender prepared the next location; stepping down first makes it the current one for the
    // driver being called.
    --irp->CurrentLocation;
    IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
    location->DeviceObject = device;
    DRIVER_DISPATCH* dispatch = device->DriverObject->MajorFunction[location->MajorFunction];
    if (!dispatch) BugCheck("driver without a dispatch routine");
    return dispatch(device, irp);
}

// Walks the request back up from the completing driver, calling the routine that each driver above
// left in the location below it. STATUS_MORE_PROCESSING_REQUIRED hands the request to that
// routine's owner, so the walk stops without touching it again; a later IoCompleteRequest resumes
// from the owner's location.
void IoCompleteRequest(IRP* irp, int8_t) {
    if (irp->IoStatus.Status == STATUS_PENDING) BugCheck("request completed with STATUS_PENDING");
    while (irp->CurrentLocation <= irp->StackCount) {
        IO_STACK_LOCATION& lower = irp->Stack[irp->CurrentLocation - 1];
        irp->PendingReturned = (lower.Control & SL_PENDING_RETURNED) != 0;
        // Moves up before the call, so that the routine finds its own driver's location as the
        // current one.
        ++irp->CurrentLocation;
        bool top = irp->CurrentLocation > irp->StackCount;
        // Above the top location there is only the sender, so a routine it set gets a null device.
        DEVICE_OBJECT* upper = top ? nullptr : irp->Stack[irp->CurrentLocation - 1].DeviceObject;
        bool hadRoutine = lower.CompletionRoutine != nullptr;
        if (InvokeCompletion(lower, upper, irp) == STATUS_MORE_PROCESSING_REQUIRED) return;
        // A driver that set no routine cannot pass the pending mark upwards, so it is done here;
        // one that set a routine is left to do it itself.
        if (!hadRoutine && irp->PendingReturned && !top) IoMarkIrpPending(irp);
    }
    if (irp->UserIosb) *irp->UserIosb = irp->IoStatus;
    // Must stay last: the woken sender may free the request at once, so the status is copied out
    // before the event is set.
    if (irp->UserEvent) KeSetEvent(irp->UserEvent);
}

// The exchange hands a routine to one side only. A driver that gets null back knows that
// IoCancelIrp has already taken its routine.
DRIVER_CANCEL* IoSetCancelRoutine(IRP* irp, DRIVER_CANCEL* routine) { return irp->CancelRoutine.exchange(routine); }

// Sets Cancel even if there is no routine, so a driver can still notice it later. True means a
// cancel routine was called, not that the request has been completed.
bool IoCancelIrp(IRP* irp) {
    IoAcquireCancelSpinLock();
    irp->Cancel = true;
    DRIVER_CANCEL* routine = irp->CancelRoutine.exchange(nullptr);
    if (!routine) {
        IoReleaseCancelSpinLock();
        return false;
    }
    DEVICE_OBJECT* device = irp->CurrentLocation <= irp->StackCount ? IoGetCurrentIrpStackLocation(irp)->DeviceObject
                                                                    : nullptr;
    routine(device, irp);  // releases the cancel lock
    return true;
}

void IoAcquireCancelSpinLock() { CancelLock().lock(); }
void IoReleaseCancelSpinLock() { CancelLock().unlock(); }

NTSTATUS IoCreateDevice(DRIVER_OBJECT* driver, uint32_t extensionSize, const char* name, uint32_t deviceType,
                        uint32_t characteristics, bool, DEVICE_OBJECT** device) {
    *device = nullptr;
    auto& table = Devices();
    std::lock_guard lock(table.mutex);
    // Names are compared in folded form, while the device keeps the spelling it was given.
    std::string folded = name ? FoldCase(name) : std::string();
    if (name && table.byName.count(folded)) return STATUS_OBJECT_NAME_COLLISION;
    auto* created = new (std::nothrow) DEVICE_OBJECT;
    if (!created) return STATUS_INSUFFICIENT_RESOURCES;
    if (extensionSize) {
        created->DeviceExtension =
            ::operator new (extensionSize, std::align_val_t{alignof(std::max_align_t)}, std::nothrow);
        if (!created->DeviceExtension) {
            delete created;
            return STATUS_INSUFFICIENT_RESOURCES;
        }
        std::memset(created->DeviceExtension, 0, extensionSize);
        // Lets code that has only the extension, such as an object built inside it, find its
        // device.
        table.byExtension[created->DeviceExtension] = created;
    }
    created->DriverObject = driver;
    created->DeviceType = deviceType;
    created->Characteristics = characteristics;
    created->Flags = DO_DEVICE_INITIALIZING;
    if (name) {
        created->Name = name;
        table.byName[folded] = created;
    }
    created->NextDevice = driver->DeviceObject;
    driver->DeviceObject = created;
    *device = created;
    return STATUS_SUCCESS;
}

void IoDeleteDevice(DEVICE_OBJECT* device) {
    auto& table = Devices();
    {
        std::lock_guard lock(table.mutex);
        if (!device->Name.empty()) table.byName.erase(FoldCase(device->Name));
        if (device->DeviceExtension) table.byExtension.erase(device->DeviceExtension);
        // Following the address of each link lets one assignment unlink the head as well as an
        // inner device.
        for (DEVICE_OBJECT** link = &device->DriverObject->DeviceObject; *link; link = &(*link)->NextDevice) {
            if (*link == device) {
                *link = device->NextDevice;
                break;
            }
        }
    }
    // The device above still points to this one, so its memory stays until IoDetachDevice releases
    // it.
    if (device->AttachedDevice) {
        device->DeletePending = true;
        return;
    }
    FreeDevice(device);
}

// Attaches above the current top of target's stack, which may not be target itself, and returns
// that top: it is where the source sends requests on. Over a top with StackSize 2 the source gets
// 3, so a request sized for it has a location for each layer.
DEVICE_OBJECT* IoAttachDeviceToDeviceStack(DEVICE_OBJECT* source, DEVICE_OBJECT* target) {
    DEVICE_OBJECT* top = IoGetAttachedDevice(target);
    top->AttachedDevice = source;
    source->AttachedTo = top;
    source->StackSize = static_cast<int8_t>(top->StackSize + 1);
    return top;
}

// Takes the device that IoAttachDeviceToDeviceStack returned. If its deletion was waiting for
// this, it is freed here and must not be used afterwards.
void IoDetachDevice(DEVICE_OBJECT* lower) {
    if (DEVICE_OBJECT* upper = lower->AttachedDevice) upper->AttachedTo = nullptr;
    lower->AttachedDevice = nullptr;
    if (lower->DeletePending) FreeDevice(lower);
}

DEVICE_OBJECT* IoGetAttachedDevice(DEVICE_OBJECT* device) {
    while (device->AttachedDevice) device = device->AttachedDevice;
    return device;
}

DEVICE_OBJECT* IoGetDeviceObjectFromExtension(const void* extension) {
    auto& table = Devices();
    std::lock_guard lock(table.mutex);
    auto it = table.byExtension.find(extension);
    return it == table.byExtension.end() ? nullptr : it->second;
}

DEVICE_OBJECT* IoFindDeviceObject(const std::string& name) {
    auto& table = Devices();
    std::lock_guard lock(table.mutex);
    auto it = table.byName.find(FoldCase(name));
    return it == table.byName.end() ? nullptr : it->second;
}

POWER_STATE PoSetPowerState(DEVICE_OBJECT* device, POWER_STATE_TYPE type, POWER_STATE state) {
    POWER_STATE old{};
    // Only device power is stored; for another type the device is unchanged and a zeroed state
    // comes back.
    if (type == DevicePowerState) {
        old.DeviceState = device->PowerState;
        device->PowerState = state.DeviceState;
    }
    return old;
}

void PoStartNextPowerIrp(IRP* irp) { irp->PowerSequenceReleased = true; }

NTSTATUS PoCallDriver(DEVICE_OBJECT* device, IRP* irp) { return IoCallDriver(device, irp); }

}  // namespace kern
