#pragma once
// Power states and the power manager's calls.
#include "kern/status.h"

#include <cstdint>

namespace kern {

struct DEVICE_OBJECT;
struct IRP;

enum SYSTEM_POWER_STATE {
    PowerSystemUnspecified = 0,
    PowerSystemWorking,
    PowerSystemSleeping1,
    PowerSystemSleeping2,
    PowerSystemSleeping3,
    PowerSystemHibernate,
    PowerSystemShutdown,
};
enum DEVICE_POWER_STATE { PowerDeviceUnspecified = 0, PowerDeviceD0, PowerDeviceD1, PowerDeviceD2, PowerDeviceD3 };
enum POWER_STATE_TYPE { SystemPowerState = 0, DevicePowerState };
enum POWER_ACTION { PowerActionNone = 0 };
union POWER_STATE {
    SYSTEM_POWER_STATE SystemState;
    DEVICE_POWER_STATE DeviceState;
};

inline constexpr uint8_t IRP_MN_WAIT_WAKE = 0x00;
inline constexpr uint8_t IRP_MN_POWER_SEQUENCE = 0x01;
inline constexpr uint8_t IRP_MN_SET_POWER = 0x02;
inline constexpr uint8_t IRP_MN_QUERY_POWER = 0x03;

// Records the device's power state; returns the one recorded before.
POWER_STATE PoSetPowerState(DEVICE_OBJECT* device, POWER_STATE_TYPE type, POWER_STATE state);
// Lets the power manager send the device its next power request.
void PoStartNextPowerIrp(IRP* irp);
NTSTATUS PoCallDriver(DEVICE_OBJECT* device, IRP* irp);

}  // namespace kern
