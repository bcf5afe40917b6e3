/*
 * Sets up one board's USB objects and answers the requests that reach its device object. A handler
 * that finishes a request itself goes through CompleteHere, and one that passes it on hands the
 * IRP to m_UsbDevice. Both kinds lower the outstanding request count before they let go of the
 * request. The start, stop, remove and power-state handlers touch neither the count nor the
 * completion and just return a status. USB configuration is activated at start, deactivated at
 * stop and its resources are released at removal.
 */
#include "tk51_device.h"

#include "keypad/kpbrd_ioctl.h"
#include "tk51_trace.h"
#include "usb/keypad_protocol.h"

using namespace kern;
using kit::Request;

// The fallback keeps a null pointer out of the trace stream for codes without a text.
const char* PnpMinorFunctionName(uint8_t minor) {
    const char* name = PnpMinorFunctionText(minor);
    return name ? name : "<unknown minor function>";
}

TK51Device::TK51Device(DEVICE_OBJECT* physicalDevice, uint32_t unit)
    : kit::PnpDevice(physicalDevice, &kpbrd::kInterfaceGuid) {
    trace << "Entering TK51Device::TK51Device (constructor)\n";
    // A constructor can't return a status, so a failed base leaves the USB members uninitialised,
    // and AddDevice finds the failure through ConstructorStatus and deletes the object.
    if (!NT_SUCCESS(constructorStatus_)) return;
    m_Unit = unit;
    // The interface and the four pipes below are each bound to m_UsbDevice, so it comes first.
    m_UsbDevice.Initialize(DeviceObject(), physicalDevice);
    m_UsbInterface.Initialize(m_UsbDevice, keypad_board::kInterfaceNumber, keypad_board::kConfigurationValue,
                              keypad_board::kAlternateSetting);
    m_PipeIn1.Initialize(m_UsbDevice, keypad_board::kEndpointIn1, keypad_board::kPipe1TransferSize);
    m_PipeOut1.Initialize(m_UsbDevice, keypad_board::kEndpointOut1, keypad_board::kPipe1TransferSize);
    m_PipeIn2.Initialize(m_UsbDevice, keypad_board::kEndpointIn2, keypad_board::kPipe2TransferSize);
    m_PipeOut2.Initialize(m_UsbDevice, keypad_board::kEndpointOut2, keypad_board::kPipe2TransferSize);
    SetLowerDevice(&m_UsbDevice);
    SetPnpPolicy();
    SetPowerPolicy(true);
}

TK51Device::~TK51Device() { trace << "Entering TK51Device::~TK51Device() (destructor)\n"; }

// The count is lowered first because the IRP no longer belongs to the driver once it is completed.
NTSTATUS TK51Device::CompleteHere(Request I, NTSTATUS status) {
    DecrementOutstandingRequestCount();
    return I.Complete(status);
}

NTSTATUS TK51Device::Create(Request I) {
    trace << "Entering TK51Device::Create, " << I;
    NTSTATUS status = CompleteHere(I, STATUS_SUCCESS);
    trace << "TK51Device::Create Status " << status << "\n";
    return status;
}

NTSTATUS TK51Device::Close(Request I) {
    trace << "Entering TK51Device::Close, " << I;
    NTSTATUS status = CompleteHere(I, STATUS_SUCCESS);
    trace << "TK51Device::Close Status " << status << "\n";
    return status;
}

NTSTATUS TK51Device::CleanUp(Request I) {
    trace << "Entering CleanUp, " << I;
    return CompleteHere(I, STATUS_SUCCESS);
}

NTSTATUS TK51Device::FlushBuffers(Request I) {
    trace << "Entering TK51Device::Flush Buffers, " << I;
    // Information is the byte count reported to the caller, and a flush transfers none.
    I.Information() = 0;
    return CompleteHere(I, STATUS_SUCCESS);
}

NTSTATUS TK51Device::InternalDeviceControl(Request I) {
    trace << "Entering TK51Device::Internal Device Control, " << I;
    return CompleteHere(I, STATUS_INVALID_PARAMETER);
}

NTSTATUS TK51Device::SystemControl(Request I) {
    trace << "Entering TK51Device::SystemControl\n";
    // No completion routine is needed here, so the lower driver can reuse this stack location.
    // After Call the IRP must not be touched.
    I.SkipParametersDown();
    DecrementOutstandingRequestCount();
    return m_UsbDevice.Call(I.Irp());
}

NTSTATUS TK51Device::OnStartDevice(Request I) {
    trace << "Entering TK51Device::OnStartDevice\n";
    I.Information() = 0;
    struct Outcome {
        const char* line;
        NTSTATUS status;
    };
    Outcome outcome;
    // Two results let the device start: Success and PipeNotFound. The others, including values
    // unknown to this switch, become STATUS_UNSUCCESSFUL, and the trace line tells them apart.
    switch (m_UsbDevice.ActivateConfiguration(keypad_board::kConfigurationValue)) {
    case kit::AcResult::Success: outcome = {"USB Configuration OK\n", STATUS_SUCCESS}; break;
    case kit::AcResult::InterfaceNotFound: outcome = {"Could not locate interface\n", STATUS_UNSUCCESSFUL}; break;
    case kit::AcResult::NoConfigDescriptor:
        outcome = {"Could not get configuration descriptor\n", STATUS_UNSUCCESSFUL};
        break;
    case kit::AcResult::ConfigurationRejected:
        outcome = {"Board did not accept configuration URB\n", STATUS_UNSUCCESSFUL};
        break;
    case kit::AcResult::InterfaceInitFailed:
        outcome = {"Failed to initialize interface object\n", STATUS_UNSUCCESSFUL};
        break;
    case kit::AcResult::NoDeviceDescriptor: outcome = {"Failed to get device descriptor\n", STATUS_UNSUCCESSFUL}; break;
    // The device starts without that pipe.
    case kit::AcResult::PipeNotFound: outcome = {"Failed to open pipe object\n", STATUS_SUCCESS}; break;
    default: outcome = {"Unexpected error activating USB configuration\n", STATUS_UNSUCCESSFUL}; break;
    }
    trace << outcome.line;
    return outcome.status;
}

NTSTATUS TK51Device::OnStopDevice(Request) {
    trace << "Entering TK51Device::OnStopDevice\n";
    m_UsbDevice.DeActivateConfiguration();
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::OnRemoveDevice(Request) {
    trace << "Entering TK51Device::OnRemoveDevice\n";
    m_UsbDevice.ReleaseResources();
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::OnDevicePowerUp(Request) {
    trace << "Entering TK51Device::OnDevicePowerUp\n";
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::OnDeviceSleep(Request) {
    trace << "Entering TK51Device::OnDeviceSleep\n";
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::OnQueryCapabilities(Request I) {
    trace << "Entering TK51Device::OnQueryCapabilities\n";
    // Copied, not skipped: the completion routine is kept in the next stack location, which
    // skipping would make this driver's own.
    I.CopyParametersDown();
    I.SetCompletionRoutine(&kit::MemberCompletion<TK51Device, &TK51Device::OnQueryCapabilitiesComplete>, this, true,
                           true, true);
    DecrementOutstandingRequestCount();
    return m_UsbDevice.Call(I.Irp());
}

NTSTATUS TK51Device::OnQueryCapabilitiesComplete(Request I) {
    // A completion routine that lets completion go on must pass the pending mark up itself, or the
    // I/O manager loses track of the request.
    if (I.PendingReturned()) I.MarkPending();
    DEVICE_CAPABILITIES* caps = I.DeviceCapabilities();
    // The drivers below have already filled in the structure, so these values override theirs.
    // With a nonzero m_SurpriseRemove their answers stay as they are.
    if (m_SurpriseRemove == 0 && caps) {
        caps->SurpriseRemovalOK = 1;
        caps->Removable = 1;
        caps->EjectSupported = 1;
    }
    return STATUS_SUCCESS;
}

NTSTATUS TK51Device::DefaultPnp(Request I) {
    trace << "Entering TK51Device::DefaultPnp with IRP minor function=" << PnpMinorFunctionName(I.MinorFunction())
          << "\n";
    I.SkipParametersDown();
    DecrementOutstandingRequestCount();
    return m_UsbDevice.Call(I.Irp());
}

NTSTATUS TK51Device::DefaultPower(Request I) {
    trace << "Entering TK51Device::DefaultPower\n";
    // Has to run while this driver's stack location is still the current one, so before the
    // request is passed down.
    PoStartNextPowerIrp(I.Irp());
    I.CopyParametersDown();
    DecrementOutstandingRequestCount();
    return m_UsbDevice.PowerCall(I.Irp());
}
