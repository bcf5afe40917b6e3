#pragma once
// The SetupAPI set of present devices exposing an interface class, and one interface of it
// with its device path; each frees what it holds.
#include "w32/setupapi.h"

class CDeviceInfoSet {
public:
    explicit CDeviceInfoSet(const w32::GUID& interfaceClass);
    ~CDeviceInfoSet();
    CDeviceInfoSet(const CDeviceInfoSet&) = delete;
    CDeviceInfoSet& operator=(const CDeviceInfoSet&) = delete;

    bool IsValid() const { return m_hSet != w32::INVALID_HANDLE_VALUE; }
    w32::HDEVINFO Handle() const { return m_hSet; }

private:
    w32::HDEVINFO m_hSet;
};

class CDeviceInterface {
public:
    // error receives 0, or the code of the call that failed.
    CDeviceInterface(const CDeviceInfoSet& set, const w32::GUID& interfaceClass, w32::DWORD index, w32::DWORD* error);
    ~CDeviceInterface();
    CDeviceInterface(const CDeviceInterface&) = delete;
    CDeviceInterface& operator=(const CDeviceInterface&) = delete;

    // The device path, or nullptr when the interface was not found.
    const char* DevicePath() const { return m_pDetail ? m_pDetail->DevicePath : nullptr; }

private:
    w32::SP_DEVICE_INTERFACE_DETAIL_DATA_A* m_pDetail = nullptr;
};
