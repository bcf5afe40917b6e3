/*
 * Wraps the SetupAPI steps that lead from an interface class and an index to a device path.
 * CDeviceInfoSet holds the set of present devices, and CDeviceInterface looks up one entry in it
 * and keeps its own copy of the detail record. The set is needed only while that constructor runs.
 */
#include "device_info_set.h"

#include "w32/files.h"

#include <cstdlib>

CDeviceInfoSet::CDeviceInfoSet(const w32::GUID& interfaceClass)
    : m_hSet(w32::SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                       w32::DIGCF_PRESENT | w32::DIGCF_DEVICEINTERFACE)) {}

CDeviceInfoSet::~CDeviceInfoSet() {
    if (IsValid()) w32::SetupDiDestroyDeviceInfoList(m_hSet);
}

CDeviceInterface::CDeviceInterface(const CDeviceInfoSet& set, const w32::GUID& interfaceClass, w32::DWORD index,
                                   w32::DWORD* error) {
    w32::SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!w32::SetupDiEnumDeviceInterfaces(set.Handle(), nullptr, &interfaceClass, index, &data)) {
        *error = w32::GetLastError();  // ERROR_NO_MORE_ITEMS past the last board
        return;
    }
    w32::DWORD size = 0;
    // The first call passes no buffer and is expected to fail with ERROR_INSUFFICIENT_BUFFER,
    // which delivers the size to allocate.
    if (w32::SetupDiGetDeviceInterfaceDetailA(set.Handle(), &data, nullptr, 0, &size, nullptr) ||
        w32::GetLastError() != w32::ERROR_INSUFFICIENT_BUFFER) {
        *error = w32::GetLastError();
        return;
    }
    auto* detail = static_cast<w32::SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(std::malloc(size));
    if (!detail) {
        *error = w32::ERROR_NOT_ENOUGH_MEMORY;
        return;
    }
    // The size of the record's fixed part (8 bytes with this platform's alignment).
    detail->cbSize = sizeof(w32::SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!w32::SetupDiGetDeviceInterfaceDetailA(set.Handle(), &data, detail, size, nullptr, nullptr)) {
        *error = w32::GetLastError();
        std::free(detail);
        return;
    }
    // Stored only after full success, so DevicePath() stays null on every earlier return.
    m_pDetail = detail;
    *error = 0;
}

CDeviceInterface::~CDeviceInterface() { std::free(m_pDetail); }
