#pragma once
// The simulated USB bus: tests plug and unplug devices; each plugged device gets a physical
// device object, reported to the Plug and Play manager, that serves the USB request blocks
// of the function driver stacked on it. A request the device cannot answer yet is held until
// it can, until it is cancelled, or until the device is unplugged.
#include "usb/function.h"

#include <memory>
#include <string>
#include <vector>

namespace usb {

class Bus {
public:
    static Bus& Instance();

    // Plugs the device into a new port (1, 2, ... never reused) and returns the port; the
    // device's stack is started before this returns.
    int Plug(std::shared_ptr<UsbFunction> device);
    void Unplug(int port);
    void UnplugAll();

    std::vector<int> Ports();
    // "USB\VID_1D51&PID_4B50\<port>"; empty for a free port.
    std::string InstanceId(int port);

private:
    Bus() = default;
};

}  // namespace usb
