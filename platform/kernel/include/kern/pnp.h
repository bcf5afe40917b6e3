#pragma once
// The Plug and Play manager: one device node per device that a bus reports, the function
// driver loaded and added for it, and the Plug and Play requests that start, stop and remove
// its device stack. Tests may send any request to a node.
#include "kern/io.h"
#include "kern/power.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kern {

inline constexpr uint8_t IRP_MN_START_DEVICE = 0x00;
inline constexpr uint8_t IRP_MN_QUERY_REMOVE_DEVICE = 0x01;
inline constexpr uint8_t IRP_MN_REMOVE_DEVICE = 0x02;
inline constexpr uint8_t IRP_MN_CANCEL_REMOVE_DEVICE = 0x03;
inline constexpr uint8_t IRP_MN_STOP_DEVICE = 0x04;
inline constexpr uint8_t IRP_MN_QUERY_STOP_DEVICE = 0x05;
inline constexpr uint8_t IRP_MN_CANCEL_STOP_DEVICE = 0x06;
inline constexpr uint8_t IRP_MN_QUERY_DEVICE_RELATIONS = 0x07;
inline constexpr uint8_t IRP_MN_QUERY_INTERFACE = 0x08;
inline constexpr uint8_t IRP_MN_QUERY_CAPABILITIES = 0x09;
inline constexpr uint8_t IRP_MN_QUERY_RESOURCES = 0x0A;
inline constexpr uint8_t IRP_MN_QUERY_RESOURCE_REQUIREMENTS = 0x0B;
inline constexpr uint8_t IRP_MN_QUERY_DEVICE_TEXT = 0x0C;
inline constexpr uint8_t IRP_MN_FILTER_RESOURCE_REQUIREMENTS = 0x0D;
inline constexpr uint8_t IRP_MN_READ_CONFIG = 0x0F;
inline constexpr uint8_t IRP_MN_WRITE_CONFIG = 0x10;
inline constexpr uint8_t IRP_MN_EJECT = 0x11;
inline constexpr uint8_t IRP_MN_SET_LOCK = 0x12;
inline constexpr uint8_t IRP_MN_QUERY_ID = 0x13;
inline constexpr uint8_t IRP_MN_QUERY_PNP_DEVICE_STATE = 0x14;
inline constexpr uint8_t IRP_MN_QUERY_BUS_INFORMATION = 0x15;
inline constexpr uint8_t IRP_MN_DEVICE_USAGE_NOTIFICATION = 0x16;
inline constexpr uint8_t IRP_MN_SURPRISE_REMOVAL = 0x17;

// "IRP_MN_START_DEVICE", ...; nullptr for a code without a name (0x0E, and above 0x17).
const char* PnpMinorFunctionText(uint8_t minor);

struct DEVICE_CAPABILITIES {
    uint16_t Size = sizeof(DEVICE_CAPABILITIES);
    uint16_t Version = 1;
    uint32_t DeviceD1 : 1 = 0;
    uint32_t DeviceD2 : 1 = 0;
    uint32_t LockSupported : 1 = 0;
    uint32_t EjectSupported : 1 = 0;
    uint32_t Removable : 1 = 0;
    uint32_t DockDevice : 1 = 0;
    uint32_t UniqueID : 1 = 0;
    uint32_t SilentInstall : 1 = 0;
    uint32_t RawDeviceOK : 1 = 0;
    uint32_t SurpriseRemovalOK : 1 = 0;
    uint32_t Reserved : 22 = 0;
    uint32_t Address = 0xFFFFFFFF;
    uint32_t UINumber = 0xFFFFFFFF;
    DEVICE_POWER_STATE DeviceState[PowerSystemShutdown + 1] = {};
    SYSTEM_POWER_STATE SystemWake = PowerSystemUnspecified;
    DEVICE_POWER_STATE DeviceWake = PowerDeviceUnspecified;
};

enum class DeviceState { None, Added, Started, Stopped, Failed, SurpriseRemoved, Removed };

class PnpManager {
public:
    static PnpManager& Instance();

    // What an installed driver package declares: devices with this hardware id are served by
    // the driver of this service (image lib<service>.so unless the service key names another
    // in its value ImagePath).
    void InstallDriver(std::string hardwareId, std::string service);

    // A bus found a device: the node is made, the function driver loaded and added, the stack
    // started and its capabilities queried, all before this returns.
    void ReportNewDevice(DEVICE_OBJECT* physicalDevice, std::string instanceId, std::string hardwareId);
    // A bus lost a device: surprise removal now, removal once no file of it is open.
    void ReportDeviceMissing(DEVICE_OBJECT* physicalDevice);

    // Requests a test makes of the node with that instance id.
    NTSTATUS Stop(std::string_view instanceId);    // query-stop, stop
    NTSTATUS Start(std::string_view instanceId);   // start again after a stop
    NTSTATUS Remove(std::string_view instanceId);  // query-remove, remove; refused while files are open
    // Any Plug and Play request; the capabilities query fills caps when given.
    NTSTATUS Send(std::string_view instanceId, uint8_t minor, DEVICE_CAPABILITIES* caps = nullptr);
    // A power request; released tells whether a driver let the next power request start.
    NTSTATUS SendPower(std::string_view instanceId, uint8_t minor, POWER_STATE_TYPE type, POWER_STATE state,
                       bool* released = nullptr);

    bool Exists(std::string_view instanceId);
    DeviceState State(std::string_view instanceId);
    // The capabilities reported at the last start.
    DEVICE_CAPABILITIES Capabilities(std::string_view instanceId);
    // The device on top of the node's stack, or nullptr.
    DEVICE_OBJECT* TopDevice(std::string_view instanceId);

    // The node's instance id ("USB\VID_1D51&PID_4B50\1"), empty for a device that is not one.
    std::string InstanceIdOf(DEVICE_OBJECT* physicalDevice);

    // The I/O manager keeps count of the files open on each node.
    bool FileOpened(DEVICE_OBJECT* physicalDevice);  // false when the node is going away
    void FileClosed(DEVICE_OBJECT* physicalDevice);

private:
    PnpManager() = default;
    struct Impl;
    Impl& impl();
};

}  // namespace kern
