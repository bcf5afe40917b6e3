// The keypad boards of the simulated machine: the driver package is installed for the
// board's hardware id, and one board is plugged per "keypad:N" entry of the setting when
// the kernel boots.
#include "kern/object_namespace.h"
#include "kern/pnp.h"
#include "plat/sim_setting.h"
#include "usb/bus.h"
#include "usb/keypad_board.h"

namespace usb {
namespace {

void PlugKeypadBoards() {
    for (const auto& entry : plat::SimSetting::Current()) {
        if (entry.kind != "keypad") continue;
        auto number = plat::ParseNumber(entry.value);
        if (number) Bus::Instance().Plug(std::make_shared<KeypadBoard>(static_cast<unsigned>(*number)));
    }
}

struct Registration {
    Registration() {
        kern::PnpManager::Instance().InstallDriver(keypad_board::kHardwareId, keypad_board::kDriverService);
        kern::ObjectNamespace::AddBootHook(&PlugKeypadBoards);
    }
} const kRegistration;

}  // namespace
}  // namespace usb
