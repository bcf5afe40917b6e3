/*
 * Builds up and clears away the simulated machine around each test, and gives tests their way in.
 * A board plugged into the bus is known by its port and instance id, while user mode reaches it
 * through the enabled interface links, from which Open takes its handle. Handles opened here are
 * remembered for the teardown.
 */
#include "keypad_machine.h"

#include "kern/debug_output.h"
#include "kern/device_interface.h"
#include "kern/object_namespace.h"
#include "kern/registry.h"
#include "keypad/kpbrd_ioctl.h"
#include "plat/clock.h"
#include "plat/sim_setting.h"
#include "usb/bus.h"
#include "w32/files.h"

namespace keypad_test {

void KeypadMachine::SetUp() {
    plat::ManualClock::Enable();
    // The machine boots empty; each test plugs what it needs.
    plat::SimSetting::Override("");
    kern::ObjectNamespace::Instance().Boot();
    usb::Bus::Instance().UnplugAll();
    kern::Registry::Instance().Clear();
    kern::DebugOutput::Clear();
}

void KeypadMachine::TearDown() {
    // Closed while the boards are still on the bus, so that no handle from this list outlives the
    // board it was opened on.
    for (w32::HANDLE h : handles_) w32::CloseHandle(h);
    usb::Bus::Instance().UnplugAll();
    plat::SimSetting::Override(std::nullopt);
    plat::ManualClock::Disable();
}

Plugged KeypadMachine::Plug(usb::KeypadFaults faults, unsigned number) {
    auto board = std::make_shared<usb::KeypadBoard>(number);
    board->SetFaults(std::move(faults));
    int port = usb::Bus::Instance().Plug(board);
    return {board, port, usb::Bus::Instance().InstanceId(port)};
}

std::vector<std::string> KeypadMachine::Interfaces() { return kern::DeviceInterfaces::Enabled(kpbrd::kInterfaceGuid); }

w32::HANDLE KeypadMachine::Open(std::size_t index) {
    auto links = Interfaces();
    // An index past the last link fails like a refused open: with one board plugged, index 1
    // already gives the invalid handle.
    if (index >= links.size()) return w32::INVALID_HANDLE_VALUE;
    w32::HANDLE h = w32::CreateFileA(links[index].c_str(), w32::GENERIC_READ | w32::GENERIC_WRITE,
                                     w32::FILE_SHARE_READ | w32::FILE_SHARE_WRITE, nullptr, w32::OPEN_EXISTING,
                                     w32::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != w32::INVALID_HANDLE_VALUE) handles_.push_back(h);
    return h;
}

std::vector<std::string> KeypadMachine::TraceLines() { return kern::DebugOutput::TakeLines("TK51"); }

}  // namespace keypad_test
