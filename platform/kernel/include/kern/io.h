#pragma once
// The I/O manager's objects: drivers, device objects stacked on each other, and request
// objects (IRPs) with one stack location per device of the stack.
#include "kern/power.h"
#include "kern/status.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace kern {

struct DEVICE_OBJECT;
struct DRIVER_OBJECT;
struct IRP;
struct DEVICE_CAPABILITIES;

inline constexpr uint8_t IRP_MJ_CREATE = 0x00;
inline constexpr uint8_t IRP_MJ_CLOSE = 0x02;
inline constexpr uint8_t IRP_MJ_READ = 0x03;
inline constexpr uint8_t IRP_MJ_WRITE = 0x04;
inline constexpr uint8_t IRP_MJ_FLUSH_BUFFERS = 0x09;
inline constexpr uint8_t IRP_MJ_DEVICE_CONTROL = 0x0E;
inline constexpr uint8_t IRP_MJ_INTERNAL_DEVICE_CONTROL = 0x0F;
inline constexpr uint8_t IRP_MJ_CLEANUP = 0x12;
inline constexpr uint8_t IRP_MJ_POWER = 0x16;
inline constexpr uint8_t IRP_MJ_SYSTEM_CONTROL = 0x17;
inline constexpr uint8_t IRP_MJ_PNP = 0x1B;
inline constexpr uint8_t IRP_MJ_MAXIMUM_FUNCTION = 0x1B;

// "IRP_MJ_READ", ...; nullptr for a code without a name here.
const char* MajorFunctionName(uint8_t major);

inline constexpr uint32_t FILE_DEVICE_UNKNOWN = 0x22;
inline constexpr uint32_t DO_BUFFERED_IO = 0x0004;
inline constexpr uint32_t DO_DIRECT_IO = 0x0010;
inline constexpr uint32_t DO_DEVICE_INITIALIZING = 0x0080;
inline constexpr uint32_t DO_POWER_PAGABLE = 0x2000;

inline constexpr int8_t IO_NO_INCREMENT = 0;

using DRIVER_DISPATCH = NTSTATUS(DEVICE_OBJECT* device, IRP* irp);
using DRIVER_ADD_DEVICE = NTSTATUS(DRIVER_OBJECT* driver, DEVICE_OBJECT* physicalDevice);
using DRIVER_UNLOAD = void(DRIVER_OBJECT* driver);
using DRIVER_CANCEL = void(DEVICE_OBJECT* device, IRP* irp);
using IO_COMPLETION_ROUTINE = NTSTATUS(DEVICE_OBJECT* device, IRP* irp, void* context);
// The exported entry of a driver image.
using DRIVER_INITIALIZE = NTSTATUS(DRIVER_OBJECT* driver, const char* registryPath);

struct DRIVER_EXTENSION {
    DRIVER_ADD_DEVICE* AddDevice = nullptr;
};

struct DRIVER_OBJECT {
    std::string DriverName;                 // "\Driver\paddrv"
    DEVICE_OBJECT* DeviceObject = nullptr;  // first of the driver's devices, chained by NextDevice
    DRIVER_EXTENSION DriverExtension;
    DRIVER_UNLOAD* DriverUnload = nullptr;
    DRIVER_DISPATCH* MajorFunction[IRP_MJ_MAXIMUM_FUNCTION + 1] = {};
    void* DriverContext = nullptr;  // the driver's own
};

struct DEVICE_OBJECT {
    DRIVER_OBJECT* DriverObject = nullptr;
    DEVICE_OBJECT* NextDevice = nullptr;
    DEVICE_OBJECT* AttachedDevice = nullptr;  // the device stacked on this one
    DEVICE_OBJECT* AttachedTo = nullptr;      // the device this one is stacked on
    uint32_t Flags = 0;
    uint32_t DeviceType = 0;
    uint32_t Characteristics = 0;
    int8_t StackSize = 1;
    void* DeviceExtension = nullptr;
    std::string Name;                                        // "\Device\TK51Device0", or empty
    DEVICE_POWER_STATE PowerState = PowerDeviceUnspecified;  // as reported by PoSetPowerState
    void* DeviceNode = nullptr;  // the Plug and Play manager's record, for a physical device
    bool DeletePending = false;  // deleted while a device was still stacked on it
};

// The caller's buffer of a direct-I/O request, locked for the driver.
struct MDL {
    void* StartVa = nullptr;
    uint32_t ByteCount = 0;
};

struct FILE_OBJECT {
    DEVICE_OBJECT* DeviceObject = nullptr;
    std::string FileName;  // what followed the device's name in the opened path
    void* FsContext = nullptr;
};

struct IO_STATUS_BLOCK {
    NTSTATUS Status = STATUS_SUCCESS;
    uintptr_t Information = 0;
};

inline constexpr uint8_t SL_PENDING_RETURNED = 0x01;
inline constexpr uint8_t SL_INVOKE_ON_CANCEL = 0x20;
inline constexpr uint8_t SL_INVOKE_ON_SUCCESS = 0x40;
inline constexpr uint8_t SL_INVOKE_ON_ERROR = 0x80;

struct IO_STACK_LOCATION {
    uint8_t MajorFunction = 0;
    uint8_t MinorFunction = 0;
    uint8_t Flags = 0;
    uint8_t Control = 0;
    union {
        struct {
            uint32_t DesiredAccess;
            uint32_t Options;
            uint16_t FileAttributes;
            uint16_t ShareAccess;
        } Create;
        struct {
            uint32_t Length;
            uint32_t Key;
            int64_t ByteOffset;
        } Read;
        struct {
            uint32_t Length;
            uint32_t Key;
            int64_t ByteOffset;
        } Write;
        struct {
            uint32_t OutputBufferLength;
            uint32_t InputBufferLength;
            uint32_t IoControlCode;
            void* Type3InputBuffer;
        } DeviceIoControl;
        struct {
            DEVICE_CAPABILITIES* Capabilities;
        } DeviceCapabilities;
        struct {
            uint32_t SystemContext;
            POWER_STATE_TYPE Type;
            POWER_STATE State;
            POWER_ACTION ShutdownType;
        } Power;
        struct {
            void* Argument1;
            void* Argument2;
            void* Argument3;
            void* Argument4;
        } Others;
    } Parameters = {};
    DEVICE_OBJECT* DeviceObject = nullptr;
    FILE_OBJECT* FileObject = nullptr;
    IO_COMPLETION_ROUTINE* CompletionRoutine = nullptr;
    void* Context = nullptr;
};

struct IRP {
    IO_STATUS_BLOCK IoStatus;
    MDL* MdlAddress = nullptr;
    struct {
        void* SystemBuffer = nullptr;
    } AssociatedIrp;
    void* UserBuffer = nullptr;
    bool PendingReturned = false;
    std::atomic<bool> Cancel{false};
    std::atomic<DRIVER_CANCEL*> CancelRoutine{nullptr};
    int8_t StackCount = 0;
    int8_t CurrentLocation = 0;  // 1-based; StackCount + 1 before the first IoCallDriver
    IO_STACK_LOCATION* Stack = nullptr;
    void* DriverContext[4] = {};  // for the driver that owns the request for the moment
    // Final completion: the originator's status block and event (either may be null).
    IO_STATUS_BLOCK* UserIosb = nullptr;
    struct KEVENT* UserEvent = nullptr;
    bool PowerSequenceReleased = false;  // PoStartNextPowerIrp was called for this request
};

// Requests
IRP* IoAllocateIrp(int8_t stackSize);  // nullptr when memory is short
void IoFreeIrp(IRP* irp);
IO_STACK_LOCATION* IoGetCurrentIrpStackLocation(IRP* irp);
IO_STACK_LOCATION* IoGetNextIrpStackLocation(IRP* irp);
void IoSkipCurrentIrpStackLocation(IRP* irp);
void IoCopyCurrentIrpStackLocationToNext(IRP* irp);
void IoSetCompletionRoutine(IRP* irp, IO_COMPLETION_ROUTINE* routine, void* context, bool onSuccess, bool onError,
                            bool onCancel);
void IoMarkIrpPending(IRP* irp);
NTSTATUS IoCallDriver(DEVICE_OBJECT* device, IRP* irp);
void IoCompleteRequest(IRP* irp, int8_t priorityBoost);

// Cancel: the routine runs with the cancel lock held and must release it.
DRIVER_CANCEL* IoSetCancelRoutine(IRP* irp, DRIVER_CANCEL* routine);
bool IoCancelIrp(IRP* irp);
void IoAcquireCancelSpinLock();
void IoReleaseCancelSpinLock();

// Device objects. name is the full kernel name ("\Device\X") or null.
NTSTATUS IoCreateDevice(DRIVER_OBJECT* driver, uint32_t extensionSize, const char* name, uint32_t deviceType,
                        uint32_t characteristics, bool exclusive, DEVICE_OBJECT** device);
// A device that another is still stacked on goes away when that one detaches.
void IoDeleteDevice(DEVICE_OBJECT* device);
// Stacks source on the top of target's stack and returns the device it was put on.
DEVICE_OBJECT* IoAttachDeviceToDeviceStack(DEVICE_OBJECT* source, DEVICE_OBJECT* target);
void IoDetachDevice(DEVICE_OBJECT* lower);
DEVICE_OBJECT* IoGetAttachedDevice(DEVICE_OBJECT* device);
// The device object whose extension starts at extension; nullptr if none does.
DEVICE_OBJECT* IoGetDeviceObjectFromExtension(const void* extension);
// A named device object ("\Device\TK51Device0"), or nullptr.
DEVICE_OBJECT* IoFindDeviceObject(const std::string& name);

}  // namespace kern
