#pragma once
// SetupAPI enumeration of device interfaces, over the kernel stand-in's interfaces.
#include "kern/guid.h"
#include "w32/types.h"

namespace w32 {

using GUID = kern::GUID;
using HDEVINFO = void*;
using HWND = void*;

inline constexpr DWORD DIGCF_PRESENT = 0x02;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    uintptr_t Reserved;
};

struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;  // the size of this fixed part
    char DevicePath[1];
};

struct SP_DEVINFO_DATA;

// A snapshot of the interfaces of the class present now; INVALID_HANDLE_VALUE on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, const char* enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* device, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* data);
// With no detail buffer: fails with ERROR_INSUFFICIENT_BUFFER and gives the required size.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize, DWORD* requiredSize,
                                      SP_DEVINFO_DATA* device);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

}  // namespace w32
