#pragma once
// A device on the simulated USB bus, as its firmware answers the host.
#include "usb/urb.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace usb {

struct Answer {
    enum Kind { Done, Stall, Pending } kind = Done;
    uint32_t bytes = 0;  // moved, for Done
};

// What went over the wire to the device, in order.
struct WireEvent {
    enum Kind { Setup, DataOut, DataIn } kind = Setup;
    SetupPacket setup;          // Setup
    uint8_t endpoint = 0;       // DataOut, DataIn
    std::vector<uint8_t> data;  // DataOut: the bytes sent; DataIn: the bytes received
    bool operator==(const WireEvent&) const = default;
};

class UsbFunction {
public:
    virtual ~UsbFunction() = default;

    // "USB\VID_xxxx&PID_yyyy", from the device descriptor.
    virtual std::string HardwareId() const = 0;
    // A control transfer; data is the data stage (wLength bytes, either direction).
    virtual Answer Control(const SetupPacket& setup, std::span<uint8_t> data) = 0;
    // A bulk or interrupt transfer on an endpoint of the active configuration.
    virtual Answer Transfer(uint8_t endpoint, std::span<uint8_t> data) = 0;
    // The current configuration descriptor (wTotalLength bytes).
    virtual std::vector<uint8_t> ConfigurationDescriptor() const = 0;

    // The bus retries transfers it holds whenever the device says something changed.
    void SetChangeHandler(std::function<void()> handler);
    std::vector<WireEvent> TakeLog();
    void Record(WireEvent event);

protected:
    void Changed();

private:
    std::mutex logMutex_;
    std::vector<WireEvent> log_;
    std::function<void()> onChange_;
};

}  // namespace usb
