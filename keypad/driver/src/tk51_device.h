/*
 * Declares the device class that the kit drives through the virtual functions of PnpDevice.
 * TK51Driver creates an object for each physical device it is given, checks that construction
 * succeeded and only then fills in the registry setting. The USB members are shared state: the
 * constructor binds them, OnStartDevice activates the configuration, and OnStopDevice and
 * OnRemoveDevice take it down again.
 */
#pragma once
// One keypad board: its device object, USB configuration with four pipes, and the handlers
// of every request kind the board serves.
#include "kit/pnp_device.h"
#include "kit/usb.h"

#include <cstdint>

class TK51Device : public kit::PnpDevice {
public:
    TK51Device(kern::DEVICE_OBJECT* physicalDevice, uint32_t unit);
    ~TK51Device() override;

    kern::NTSTATUS Create(kit::Request I) override;
    kern::NTSTATUS Close(kit::Request I) override;
    kern::NTSTATUS Read(kit::Request I) override;
    kern::NTSTATUS Write(kit::Request I) override;
    kern::NTSTATUS FlushBuffers(kit::Request I) override;
    kern::NTSTATUS DeviceControl(kit::Request I) override;
    kern::NTSTATUS InternalDeviceControl(kit::Request I) override;
    kern::NTSTATUS CleanUp(kit::Request I) override;
    kern::NTSTATUS SystemControl(kit::Request I) override;
    kern::NTSTATUS OnStartDevice(kit::Request I) override;
    kern::NTSTATUS OnStopDevice(kit::Request I) override;
    kern::NTSTATUS OnRemoveDevice(kit::Request I) override;
    kern::NTSTATUS OnQueryCapabilities(kit::Request I) override;
    kern::NTSTATUS DefaultPnp(kit::Request I) override;
    kern::NTSTATUS DefaultPower(kit::Request I) override;
    kern::NTSTATUS OnDevicePowerUp(kit::Request I) override;
    kern::NTSTATUS OnDeviceSleep(kit::Request I) override;

    // Not an override: OnQueryCapabilities registers it by member pointer, and it runs when the
    // lower drivers have finished the query.
    kern::NTSTATUS OnQueryCapabilitiesComplete(kit::Request I);

private:
    // Lets AddDevice write m_SurpriseRemove, which has no setter.
    friend class TK51Driver;

    // Control codes
    kern::NTSTATUS KPBRD_IOCTL_DRV_VERSION_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_DEV_VERSION_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_SYS_INIT_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_PROG_SELF_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_PROG_CODE_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_VERIFY_CODE_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_LED_ON_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_LED_OFF_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_LED_FLASH_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_GET_FLASH_PHASE_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_GET_CODEDATA_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_GET_BOARD_INFO_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_GET_BUFFER_SIZE_Handler(kit::Request I);
    kern::NTSTATUS KPBRD_IOCTL_MODIFY_READ_POINT_Handler(kit::Request I);

    // Declared only, which is enough for the reference parameter below and keeps its layout out of
    // this header.
    struct VendorCall;
    kern::NTSTATUS SendVendorRequest(kit::Request I, const VendorCall& call);
    kern::NTSTATUS CompleteHere(kit::Request I, kern::NTSTATUS status);

    // Stays 0 during construction. AddDevice copies the driver's registry value in afterwards.
    uint32_t m_SurpriseRemove = 0;
    // The number that also ends the device name. It stays 0 if the base class fails to construct.
    uint32_t m_Unit = 0;
    // Declared before the interface and the pipes that are bound to it, so it is constructed
    // before them and destroyed after them.
    kit::UsbLowerDevice m_UsbDevice;
    kit::UsbInterface m_UsbInterface;
    kit::UsbPipe m_PipeIn1;
    kit::UsbPipe m_PipeOut1;
    kit::UsbPipe m_PipeIn2;
    kit::UsbPipe m_PipeOut2;
};

// The name of a Plug and Play minor code, "<unknown minor function>" when it has none.
const char* PnpMinorFunctionName(uint8_t minor);
