// Driver entry, device objects and Plug and Play of the keypad driver, against the
// simulated board.
#include "kern/debug_output.h"
#include "kern/device_interface.h"
#include "kern/driver_loader.h"
#include "kern/io_manager.h"
#include "kern/registry.h"
#include "keypad/kpbrd_ioctl.h"
#include "keypad_machine.h"
#include "usb/bus.h"
#include "w32/files.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace keypad_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Follows the driver from loading through board start, requests, power changes and stop to removal
// and unloading. The tests plug in simulated boards, drive them through the Plug and Play manager,
// the file calls or requests sent straight to the device stack, and compare the results with
// device state and trace lines. TraceLines also empties the trace, so many tests call it once just
// to discard the start-up lines. The driver loads with the first board and unloads with the last,
// so registry values must be set before the first Plug.
class DriverEntry : public KeypadMachine {};

TEST_F(DriverEntry, WithoutParametersKeyEveryBoardIsSafeToUnplug) {
    Plugged plugged = Plug();
    EXPECT_THAT(TraceLines(),
                ElementsAre("In DriverEntry", "AddDevice called", "Entering TK51Device::TK51Device (constructor)",
                            "Entering TK51Device::OnStartDevice", "USB Configuration OK",
                            "Entering TK51Device::OnQueryCapabilities"));
    // Without the registry value the driver itself reports all three capabilities as 1. The next
    // test shows the bus's own answer, which is 0 for each.
    kern::DEVICE_CAPABILITIES caps = kern::PnpManager::Instance().Capabilities(plugged.instanceId);
    EXPECT_EQ(1u, caps.SurpriseRemovalOK);
    EXPECT_EQ(1u, caps.Removable);
    EXPECT_EQ(1u, caps.EjectSupported);
}

TEST_F(DriverEntry, RegistryValuesAreLoadedAndTraced) {
    auto& registry = kern::Registry::Instance();
    // Set before Plug, because the values are read while the driver loads.
    registry.SetDword(kParametersKey, "BreakOnEntry", 1);
    registry.SetDword(kParametersKey, "InitValue", 0x1234);
    registry.SetDword(kParametersKey, "EnableSurpriseRemove", 1);
    Plugged plugged = Plug();
    auto lines = TraceLines();
    // Keeps the entry line and the three registry lines; the start-up lines after them are checked
    // in the test above.
    lines.resize(4);
    EXPECT_THAT(lines,
                ElementsAre("In DriverEntry", "m_bBreakOnEntry loaded from registry, resulting value: [0x00000001]",
                            "m_dwInitValue loaded from registry, resulting value: [0x00001234]",
                            "m_bSurpriseRemove loaded from registry, resulting value: [0x00000001]"));
    // Surprise removal enabled: the capabilities pass as the bus reported them.
    kern::DEVICE_CAPABILITIES caps = kern::PnpManager::Instance().Capabilities(plugged.instanceId);
    EXPECT_EQ(0u, caps.SurpriseRemovalOK);
    EXPECT_EQ(0u, caps.Removable);
    EXPECT_EQ(0u, caps.EjectSupported);
}

TEST_F(DriverEntry, ValueLongerThanFourBytesIsNotTaken) {
    // The first four bytes alone would read as 1. The traced 0 shows that the driver does not take
    // part of a value that is too long, and the capability of 1 below shows that the default stays
    // in force.
    kern::Registry::Instance().SetValue(kParametersKey, "EnableSurpriseRemove", kern::REG_BINARY,
                                        {1, 0, 0, 0, 0, 0, 0, 0});
    Plugged plugged = Plug();
    EXPECT_THAT(TraceLines(), Contains("m_bSurpriseRemove loaded from registry, resulting value: [0x00000000]"));
    EXPECT_EQ(1u, kern::PnpManager::Instance().Capabilities(plugged.instanceId).SurpriseRemovalOK);
}

TEST_F(DriverEntry, BoardsAreNumberedAndReachableOnlyThroughTheirInterface) {
    Plugged first = Plug();
    Plug();
    kern::DEVICE_OBJECT* device = kern::IoFindDeviceObject("\\Device\\TK51Device0");
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(0x22u, device->DeviceType);
    // Both flag bits must be set; the mask leaves any others out of the comparison.
    EXPECT_EQ(0x2010u, device->Flags & 0x2010u);
    EXPECT_EQ(kern::PowerDeviceD0, device->PowerState);
    EXPECT_NE(nullptr, kern::IoFindDeviceObject("\\Device\\TK51Device1"));

    ASSERT_EQ(2u, Interfaces().size());
    EXPECT_NE(w32::INVALID_HANDLE_VALUE, Open(0));
    EXPECT_NE(w32::INVALID_HANDLE_VALUE, Open(1));
    // The kernel name of the device exists, as checked above, but it has no name that programs can
    // open, so only the interface path works.
    EXPECT_EQ(w32::INVALID_HANDLE_VALUE,
              w32::CreateFileA("\\\\.\\TK51Device0", w32::GENERIC_READ, 0, nullptr, w32::OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(w32::ERROR_FILE_NOT_FOUND, w32::GetLastError());

    // Unit numbers keep counting while the driver stays loaded.
    for (auto h : handles_) w32::CloseHandle(h);
    handles_.clear();
    usb::Bus::Instance().Unplug(first.port);
    EXPECT_EQ(nullptr, kern::IoFindDeviceObject("\\Device\\TK51Device0"));
    // The second board keeps the driver loaded, so the counter runs on and the new board becomes
    // number 2, although 0 is free again.
    Plug();
    EXPECT_NE(nullptr, kern::IoFindDeviceObject("\\Device\\TK51Device2"));
}

TEST_F(DriverEntry, DriverUnloadsWithItsLastBoard) {
    Plugged plugged = Plug();
    EXPECT_TRUE(kern::DriverLoader::IsLoaded("paddrv"));
    usb::Bus::Instance().Unplug(plugged.port);
    EXPECT_FALSE(kern::DriverLoader::IsLoaded("paddrv"));
    EXPECT_THAT(TraceLines(), Contains("Entering TK51Device::~TK51Device() (destructor)"));
    // Plugging in again loads the driver afresh, and numbering restarts at 0.
    Plug();
    EXPECT_NE(nullptr, kern::IoFindDeviceObject("\\Device\\TK51Device0"));
}

TEST_F(DriverEntry, DeviceObjectThatCannotBeCreatedFailsTheBoard) {
    kern::DRIVER_OBJECT* other = kern::DriverLoader::CreateBuiltIn("other", [](kern::DRIVER_OBJECT*, const char*) {
        return kern::STATUS_SUCCESS;
    });
    kern::DEVICE_OBJECT* squatter = nullptr;
    // Takes the name the first board would get, so the driver's own attempt to create its device
    // object collides with it. This must happen before Plug.
    ASSERT_EQ(kern::STATUS_SUCCESS, kern::IoCreateDevice(other, 0, "\\Device\\TK51Device0", 0x22, 0, false, &squatter));
    Plugged plugged = Plug();
    EXPECT_THAT(TraceLines(), Contains("Error creating device TK51Device0x00000000"));
    EXPECT_EQ(kern::DeviceState::Failed, kern::PnpManager::Instance().State(plugged.instanceId));
    EXPECT_THAT(Interfaces(), IsEmpty());
    // The device object belongs to the other driver, so it goes before its owner does.
    kern::IoDeleteDevice(squatter);
    delete other;
}

TEST_F(DriverEntry, TraceKeepsOnlyItsNewestLines) {
    // A program that polls its board for days must not hold every line the driver traced.
    Plug();
    w32::HANDLE h = Open();
    ASSERT_NE(w32::INVALID_HANDLE_VALUE, h);
    // Half the limit plus one, at two lines a call, always exceeds the limit: a limit of 1000
    // would give 501 calls and 1002 lines.
    const std::size_t calls = kern::DebugOutput::kKeptLines / 2 + 1;  // two lines each
    for (std::size_t i = 0; i < calls; ++i) {
        uint16_t version = 0;
        w32::DWORD count = 0;
        ASSERT_TRUE(w32::DeviceIoControl(h, KPBRD_IOCTL_DRV_VERSION, nullptr, 0, &version, 2, &count, nullptr));
    }
    auto lines = TraceLines();
    EXPECT_EQ(kern::DebugOutput::kKeptLines, lines.size());
    // The last line must come from the last call, which shows that the oldest lines are the ones
    // dropped.
    EXPECT_EQ(
        "Entering TK51Device::KPBRD_IOCTL_DRV_VERSION_Handler, IRP_MJ_DEVICE_CONTROL code 0x00222000 in "
        "0x00000000 out 0x00000002",
        lines.back());
}

struct StartCase {
    const char* name;
    usb::KeypadFaults faults;
    const char* line;
    bool starts;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartDevice : public KeypadMachine, public ::testing::WithParamInterface<StartCase> {};

// A board that starts has one interface; one that does not has none, and its device goes through
// removal right away.
TEST_P(StartDevice, ActivationOutcomeDecidesTraceAndStart) {
    Plugged plugged = Plug(GetParam().faults);
    auto lines = TraceLines();
    EXPECT_THAT(lines, Contains(GetParam().line));
    EXPECT_EQ(GetParam().starts, kern::PnpManager::Instance().State(plugged.instanceId) == kern::DeviceState::Started);
    EXPECT_EQ(GetParam().starts ? 1u : 0u, Interfaces().size());
    if (!GetParam().starts) {
        EXPECT_THAT(lines, Contains("Entering TK51Device::OnRemoveDevice"));
    }
}

// Lets a table row name just the fault it changes and leave the others at their defaults.
usb::KeypadFaults Faults(void (*set)(usb::KeypadFaults&)) {
    usb::KeypadFaults f;
    set(f);
    return f;
}

// A missing endpoint is the one fault here that lets the board start: it costs a single pipe,
// while the others leave the board without a usable configuration. Descriptor types 1 and 2 are
// the USB device and configuration descriptors.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartDevice,
    ::testing::Values(StartCase{"MissingEndpoint", Faults([](auto& f) { f.missingEndpoint = 0x82; }),
                                "Failed to open pipe object", true},
                      StartCase{"MissingInterface", Faults([](auto& f) { f.missingInterface = true; }),
                                "Could not locate interface", false},
                      StartCase{"RejectedConfiguration", Faults([](auto& f) { f.rejectConfiguration = true; }),
                                "Board did not accept configuration URB", false},
                      StartCase{"NoConfigurationDescriptor", Faults([](auto& f) { f.missingDescriptors = {2}; }),
                                "Could not get configuration descriptor", false},
                      StartCase{"NoDeviceDescriptor", Faults([](auto& f) { f.missingDescriptors = {1}; }),
                                "Failed to get device descriptor", false}),
    [](const auto& info) { return std::string(info.param.name); });

class Requests : public KeypadMachine {};

TEST_F(Requests, OpenAndCloseAreCreateCleanupAndClose) {
    Plug();
    TraceLines();
    w32::HANDLE h = Open();
    ASSERT_NE(w32::INVALID_HANDLE_VALUE, h);
    EXPECT_NE(w32::INVALID_HANDLE_VALUE, Open());  // any number of handles at once
    EXPECT_TRUE(w32::CloseHandle(h));
    // The first handle opened is the first in the list. It is taken out because it is closed
    // already, while the second stays open.
    handles_.erase(handles_.begin());
    // Cleanup and close come for the one closed handle, in that order, even though another handle
    // to the same board is still open.
    EXPECT_THAT(TraceLines(),
                ElementsAre("Entering TK51Device::Create, IRP_MJ_CREATE", "TK51Device::Create Status 0x00000000",
                            "Entering TK51Device::Create, IRP_MJ_CREATE", "TK51Device::Create Status 0x00000000",
                            "Entering CleanUp, IRP_MJ_CLEANUP", "Entering TK51Device::Close, IRP_MJ_CLOSE",
                            "TK51Device::Close Status 0x00000000"));
}

struct KernelRequestCase {
    uint8_t major;
    kern::NTSTATUS status;
    const char* line;  // null: no trace
};

// Without the cast to int the byte would be printed as a character.
void PrintTo(const KernelRequestCase& c, std::ostream* os) { *os << "major " << int(c.major); }

class KernelRequests : public KeypadMachine, public ::testing::WithParamInterface<KernelRequestCase> {};

TEST_P(KernelRequests, CompleteWithTheirStatus) {
    Plugged plugged = Plug();
    TraceLines();
    // The request goes to the top of the board's device stack, past the file calls, because these
    // kinds have no plain file call in the tests.
    kern::DEVICE_OBJECT* top = kern::PnpManager::Instance().TopDevice(plugged.instanceId);
    EXPECT_EQ(GetParam().status, kern::IoSendRequest(top, GetParam().major));
    if (GetParam().line) {
        EXPECT_THAT(TraceLines(), ElementsAre(GetParam().line));
    } else {
        // A request without a handler must fail without leaving a trace line.
        EXPECT_THAT(TraceLines(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KernelRequests,
    ::testing::Values(
        KernelRequestCase{kern::IRP_MJ_FLUSH_BUFFERS, kern::STATUS_SUCCESS,
                          "Entering TK51Device::Flush Buffers, IRP_MJ_FLUSH_BUFFERS"},
        KernelRequestCase{kern::IRP_MJ_INTERNAL_DEVICE_CONTROL, kern::STATUS_INVALID_PARAMETER,
                          "Entering TK51Device::Internal Device Control, IRP_MJ_INTERNAL_DEVICE_CONTROL code "
                          "0x00000000 in 0x00000000 out 0x00000000"},
        KernelRequestCase{kern::IRP_MJ_SYSTEM_CONTROL, kern::STATUS_NOT_SUPPORTED,
                          "Entering TK51Device::SystemControl"},
        // IRP_MJ_QUERY_INFORMATION has no handler.
        KernelRequestCase{0x05, kern::STATUS_NOT_IMPLEMENTED, nullptr}));

struct MinorCase {
    uint8_t minor;
    const char* name;
};

void PrintTo(const MinorCase& c, std::ostream* os) { *os << "minor " << int(c.minor); }

class DefaultPnp : public KeypadMachine, public ::testing::WithParamInterface<MinorCase> {};

TEST_P(DefaultPnp, NamesTheMinorCodeAndPassesItDown) {
    Plugged plugged = Plug();
    TraceLines();
    // The status comes back as not supported whether or not the driver knows a name for the code;
    // the name matters to the trace only.
    EXPECT_EQ(kern::STATUS_NOT_SUPPORTED, kern::PnpManager::Instance().Send(plugged.instanceId, GetParam().minor));
    EXPECT_THAT(TraceLines(),
                ElementsAre(std::string("Entering TK51Device::DefaultPnp with IRP minor function=") + GetParam().name));
}

// 0x0E is a gap between named codes, and 0x13 after it shows that the names stay in step past the
// gap. 0x18 and 0xFF lie above the named codes tested here and must give the unknown text.
INSTANTIATE_TEST_SUITE_P(Codes, DefaultPnp,
                         ::testing::Values(MinorCase{0x07, "IRP_MN_QUERY_DEVICE_RELATIONS"},
                                           MinorCase{0x0D, "IRP_MN_FILTER_RESOURCE_REQUIREMENTS"},
                                           MinorCase{0x0E, "<unknown minor function>"},
                                           MinorCase{0x13, "IRP_MN_QUERY_ID"},
                                           MinorCase{0x16, "IRP_MN_DEVICE_USAGE_NOTIFICATION"},
                                           MinorCase{0x18, "<unknown minor function>"},
                                           MinorCase{0xFF, "<unknown minor function>"}));

TEST_F(Requests, StopDeactivatesAndStartActivatesAgain) {
    Plugged plugged = Plug();
    auto& pnp = kern::PnpManager::Instance();
    TraceLines();
    plugged.board->TakeLog();
    EXPECT_EQ(kern::STATUS_SUCCESS, pnp.Stop(plugged.instanceId));
    EXPECT_THAT(TraceLines(), ElementsAre("Entering TK51Device::OnStopDevice"));
    // Request 9 with value 0 is the standard USB set-configuration request that returns the board
    // to its unconfigured state.
    EXPECT_THAT(plugged.board->TakeLog(), ElementsAre(usb::WireEvent{usb::WireEvent::Setup, {0, 9, 0, 0, 0}, 0, {}}));
    EXPECT_THAT(Interfaces(), IsEmpty());
    EXPECT_EQ(kern::STATUS_SUCCESS, pnp.Start(plugged.instanceId));
    // There is no constructor line: the same device object is started again, and its interface
    // comes back with it.
    EXPECT_THAT(TraceLines(), ElementsAre("Entering TK51Device::OnStartDevice", "USB Configuration OK",
                                          "Entering TK51Device::OnQueryCapabilities"));
    EXPECT_EQ(1u, Interfaces().size());
}

TEST_F(Requests, PowerRequests) {
    Plugged plugged = Plug();
    auto& pnp = kern::PnpManager::Instance();
    kern::DEVICE_OBJECT* top = pnp.TopDevice(plugged.instanceId);
    TraceLines();
    // The order matters: a started board is in D0, so going to D3 first and then back to D0 makes
    // both set requests real changes.
    struct {
        uint8_t minor;
        kern::POWER_STATE_TYPE type;
        kern::DEVICE_POWER_STATE state;
        const char* line;
    } const cases[] = {
        {kern::IRP_MN_SET_POWER, kern::DevicePowerState, kern::PowerDeviceD3, "Entering TK51Device::OnDeviceSleep"},
        {kern::IRP_MN_SET_POWER, kern::DevicePowerState, kern::PowerDeviceD0, "Entering TK51Device::OnDevicePowerUp"},
        {kern::IRP_MN_QUERY_POWER, kern::DevicePowerState, kern::PowerDeviceD3, "Entering TK51Device::DefaultPower"},
    };
    for (const auto& c : cases) {
        kern::POWER_STATE state;
        state.DeviceState = c.state;
        // Starts false, so that only SendPower can turn it true; it is expected for the query as
        // well as for the set requests.
        bool released = false;
        EXPECT_EQ(kern::STATUS_SUCCESS, pnp.SendPower(plugged.instanceId, c.minor, c.type, state, &released));
        EXPECT_TRUE(released) << c.line;
        EXPECT_THAT(TraceLines(), ElementsAre(c.line));
        // A query only asks whether the change would be possible, so the recorded power state is
        // compared for set requests alone.
        if (c.minor == kern::IRP_MN_SET_POWER) {
            EXPECT_EQ(c.state, top->PowerState);
        }
    }
}

TEST_F(Requests, RemovalWaitsForTheRequestInProgressAndTheLastHandle) {
    usb::KeypadFaults silent;
    silent.silent = true;
    Plugged plugged = Plug(silent);
    w32::HANDLE h = Open();
    ASSERT_NE(w32::INVALID_HANDLE_VALUE, h);
    // The loop below takes any log entry as the sign that the write has reached the board, so
    // entries from start-up must be gone first.
    plugged.board->TakeLog();
    // A write waits as long as the board takes; only the board's removal ends it.
    std::atomic<w32::BOOL> written{w32::TRUE};
    std::atomic<w32::DWORD> error{0};
    // The write blocks, so it needs its own thread. The last error is kept per thread and has to
    // be read here, not after the join.
    std::thread writer([&] {
        uint8_t data[16] = {};
        w32::DWORD count = 0;
        written = w32::WriteFile(h, data, sizeof data, &count, nullptr);
        error = w32::GetLastError();
    });
    while (plugged.board->TakeLog().empty()) std::this_thread::yield();
    // Reached only once the write is on the wire, so the unplug meets a request in progress and
    // must end it with an error; otherwise the join would hang.
    usb::Bus::Instance().Unplug(plugged.port);
    writer.join();
    EXPECT_FALSE(written);
    EXPECT_EQ(w32::ERROR_DEVICE_NOT_CONNECTED, error);

    auto lines = TraceLines();
    EXPECT_THAT(lines, Contains("Entering TK51Device::OnStopDevice"));
    // The open handle holds back the final step: the device is stopped but not yet removed.
    EXPECT_THAT(lines, Not(Contains("Entering TK51Device::OnRemoveDevice")));
    uint8_t key = 0;
    w32::DWORD count = 0;
    // The handle itself is still valid, but requests through it are refused now that the board is
    // gone.
    EXPECT_FALSE(w32::DeviceIoControl(h, KPBRD_IOCTL_GET_BUFFER_SIZE, nullptr, 0, &key, 1, &count, nullptr));
    EXPECT_EQ(w32::ERROR_ACCESS_DENIED, w32::GetLastError());

    // Closing the last handle completes the removal, and the device object disappears with it.
    EXPECT_TRUE(w32::CloseHandle(h));
    handles_.clear();
    EXPECT_THAT(TraceLines(), Contains("Entering TK51Device::OnRemoveDevice"));
    EXPECT_EQ(nullptr, kern::IoFindDeviceObject("\\Device\\TK51Device0"));
}

}  // namespace
}  // namespace keypad_test
