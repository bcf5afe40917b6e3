#pragma once
// The keypad board's firmware, simulated: its descriptors and strings, the vendor requests
// and data pipes its driver uses, a four-line LCD, the LEDs, a key queue, a code memory and
// the command word, all open to tests; and faults on request.
//
// Simulated-machine setting: each entry "keypad:N" plugs one board numbered N (its serial
// string is "KP-000N") when the kernel boots.
#include "usb/function.h"
#include "usb/keypad_protocol.h"

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace usb {

struct KeypadFaults {
    bool silent = false;                     // vendor requests and data pipes never answered
    bool stall = false;                      // vendor requests and data pipes stalled
    std::optional<uint8_t> missingEndpoint;  // left out of the configuration
    bool missingInterface = false;           // the configuration holds interface 1, not 0
    bool rejectConfiguration = false;        // SET_CONFIGURATION stalled
    std::set<uint8_t> missingStrings;        // string descriptors stalled
    std::set<uint8_t> missingDescriptors;    // descriptor types stalled (1 device, 2 configuration)
};

enum class LedState { Off, On, Flashing };

class KeypadBoard : public UsbFunction {
public:
    static constexpr std::size_t kCodeMemorySize = 0x10000;

    explicit KeypadBoard(unsigned number = 0);

    std::string HardwareId() const override;
    Answer Control(const SetupPacket& setup, std::span<uint8_t> data) override;
    Answer Transfer(uint8_t endpoint, std::span<uint8_t> data) override;
    std::vector<uint8_t> ConfigurationDescriptor() const override;

    void SetFaults(KeypadFaults faults);
    void SetString(uint8_t index, std::u16string text);

    std::string LcdLine(int line);  // 1..4, 16 characters
    LedState Leds();
    void PressKey(uint8_t code);
    uint16_t CommandWord();
    void WriteCodeMemory(uint16_t address, std::span<const uint8_t> bytes);
    std::vector<uint8_t> ReadCodeMemory(uint16_t address, std::size_t length);
    // Bytes of the last code answer that the host has not read yet.
    std::size_t QueuedInBytes();

private:
    Answer StandardRequest(const SetupPacket& setup, std::span<uint8_t> data);
    Answer VendorRequest(const SetupPacket& setup, std::span<uint8_t> data);
    static Answer Copy(const std::vector<uint8_t>& from, std::span<uint8_t> to);
    std::vector<uint8_t> DeviceDescriptor() const;
    std::vector<uint8_t> ConfigurationLocked() const;

    // Where the next data on the OUT pipe goes.
    struct OutTarget {
        int lcdLine = 0;  // 1..4, or 0 for the code memory
        uint16_t address = 0;
        uint32_t remaining = 0;  // bytes still expected
    };

    mutable std::mutex mutex_;
    KeypadFaults faults_;
    std::map<uint8_t, std::u16string> strings_;
    std::array<std::string, keypad_board::kLcdLines> lcd_;
    LedState leds_ = LedState::Off;
    std::deque<uint8_t> keys_;
    uint16_t command_ = 0;
    std::vector<uint8_t> code_;
    std::deque<uint8_t> inQueue_;  // data waiting for the IN pipe
    OutTarget out_;
    uint8_t configuration_ = 0;
};

}  // namespace usb
