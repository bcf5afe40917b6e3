/*
 * Simulates a USB keypad board in memory, answering control requests from descriptors and board
 * state and moving LCD text and code bytes through transfers. Some vendor requests only prepare a
 * later transfer: kReqProgCode sets where data on kEndpointOut2 will go, and kReqVerifyCode fills
 * the queue that kEndpointIn2 drains. One mutex guards the state shared by these paths and by the
 * calls that press keys, set faults or inspect the board. Changed is called only after that mutex
 * is released.
 */
#include "usb/keypad_board.h"

#include "plat/clock.h"
#include "usb/descriptors.h"

#include <algorithm>
#include <cstdio>

namespace usb {

using namespace keypad_board;

namespace {

// Low byte first, the order USB descriptors use: 0x0110 goes out as 0x10, 0x01.
void PutWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Makes one UTF-16 unit per byte without decoding, which suits the ASCII serial number built in
// the constructor.
std::u16string Widen(const char* text) {
    std::u16string out;
    while (*text) out += static_cast<char16_t>(*text++);
    return out;
}

// Which way each vendor request goes.
bool IsInRequest(uint8_t request) {
    // VendorRequest stalls when this disagrees with the direction bit of the setup packet, so a
    // new request that returns data must be added here as well as to the switch.
    return request == kReqVerifyCode || request == kReqFlashPhase || request == kReqCodeData || request == kReqKey;
}

// The flash phase flips every half second, so a full cycle takes one second.
constexpr uint32_t kFlashHalfPeriodMicros = 500000;

}  // namespace

KeypadBoard::KeypadBoard(unsigned number) : code_(kCodeMemorySize, 0xFF) {
    char serial[16];
    // The remainder keeps the serial at four digits: 7 gives KP-0007 and 12345 gives KP-2345.
    std::snprintf(serial, sizeof serial, "KP-%04u", number % 10000);
    // Indexes 1 to 3 must agree with the string indexes that DeviceDescriptor reports.
    strings_[1] = u"QV Motion";
    strings_[2] = u"TK51 USB Keypad";
    strings_[3] = Widen(serial);
    strings_[6] = u"Keypad firmware 1.00";
    lcd_.fill(std::string(kLcdColumns, ' '));
}

std::string KeypadBoard::HardwareId() const { return kHardwareId; }

std::vector<uint8_t> KeypadBoard::DeviceDescriptor() const {
    std::vector<uint8_t> d = {18, kDescriptorDevice};
    PutWord(d, 0x0110);                         // USB 1.1
    d.insert(d.end(), {0xFF, 0x00, 0x00, 64});  // vendor class, endpoint 0 packet size
    PutWord(d, kVendorId);
    PutWord(d, kProductId);
    PutWord(d, 0x0100);
    d.insert(d.end(), {1, 2, 3, 1});  // manufacturer, product, serial strings; one configuration
    return d;
}

// The caller must hold mutex_, because faults_ is read here; Control already holds it when the
// host asks for this descriptor, so locking again would deadlock.
std::vector<uint8_t> KeypadBoard::ConfigurationLocked() const {
    struct Endpoint {
        uint8_t address, attributes;
        uint16_t packet;
        uint8_t interval;
    };
    // Attribute 3 marks an interrupt endpoint and 2 a bulk endpoint; the last number is the
    // polling interval.
    const Endpoint all[] = {{kEndpointIn1, 3, kPipe1TransferSize, 10},
                            {kEndpointOut1, 3, kPipe1TransferSize, 10},
                            {kEndpointIn2, 2, kPipe2TransferSize, 0},
                            {kEndpointOut2, 2, kPipe2TransferSize, 0}};
    std::vector<Endpoint> present;
    for (auto& e : all)
        if (e.address != faults_.missingEndpoint) present.push_back(e);
    // The two zeros after the type are the total length, filled in at the end. 0x80 means
    // bus-powered, and 50 asks for 100 mA because the field counts units of 2 mA.
    std::vector<uint8_t> d = {9, kDescriptorConfiguration, 0, 0, 1, kConfigurationValue, 0, 0x80, 50};
    d.insert(d.end(), {9, kDescriptorInterface, static_cast<uint8_t>(faults_.missingInterface ? 1 : kInterfaceNumber),
                       kAlternateSetting, static_cast<uint8_t>(present.size()), 0xFF, 0, 0, 0});
    for (auto& e : present) {
        d.insert(d.end(), {7, kDescriptorEndpoint, e.address, e.attributes});
        PutWord(d, e.packet);
        d.push_back(e.interval);
    }
    // The total covers the interface and endpoints too: 9 + 9 + 4 * 7 = 46 bytes with all four
    // endpoints, 39 with one left out.
    d[2] = static_cast<uint8_t>(d.size());
    d[3] = static_cast<uint8_t>(d.size() >> 8);
    return d;
}

std::vector<uint8_t> KeypadBoard::ConfigurationDescriptor() const {
    std::lock_guard lock(mutex_);
    return ConfigurationLocked();
}

// Cuts the answer to the host's buffer and reports the bytes copied. A host can thus read the
// first 9 bytes of a configuration, learn the total length from them and ask again for the whole.
Answer KeypadBoard::Copy(const std::vector<uint8_t>& from, std::span<uint8_t> to) {
    std::size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return {Answer::Done, static_cast<uint32_t>(n)};
}

Answer KeypadBoard::Control(const SetupPacket& setup, std::span<uint8_t> data) {
    bool changed = false;
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        if ((setup.bmRequestType & 0x60) == kRequestTypeVendor) {
            // An empty queue leaves reads on kEndpointIn2 pending, and filling it always changes
            // its size, so comparing sizes catches the moment such a read can complete.
            std::size_t queued = inQueue_.size();
            answer = VendorRequest(setup, data);
            changed = inQueue_.size() != queued;
        } else if ((setup.bmRequestType & 0x60) == 0) {
            answer = StandardRequest(setup, data);
        } else {
            answer = {Answer::Stall, 0};
        }
    }
    // Called outside the lock so that a handler which calls Transfer does not deadlock.
    if (changed) Changed();
    return answer;
}

Answer KeypadBoard::StandardRequest(const SetupPacket& setup, std::span<uint8_t> data) {
    if (setup.bRequest == kRequestSetConfiguration && setup.bmRequestType == 0) {
        if (faults_.rejectConfiguration) return {Answer::Stall, 0};
        configuration_ = static_cast<uint8_t>(setup.wValue);
        return {Answer::Done, 0};
    }
    if (setup.bRequest != kRequestGetDescriptor || setup.bmRequestType != kRequestDeviceToHost)
        return {Answer::Stall, 0};
    // The high byte of wValue is the descriptor type and the low byte its index: 0x0302 asks for
    // string 2.
    uint8_t type = static_cast<uint8_t>(setup.wValue >> 8);
    uint8_t index = static_cast<uint8_t>(setup.wValue);
    if (faults_.missingDescriptors.count(type)) return {Answer::Stall, 0};
    switch (type) {
    case kDescriptorDevice: return Copy(DeviceDescriptor(), data);
    case kDescriptorConfiguration: return Copy(ConfigurationLocked(), data);
    case kDescriptorString: {
        // String 0 is the list of languages, here the single id 0x0409 (US English), low byte
        // first.
        if (index == 0) return Copy({4, kDescriptorString, 0x09, 0x04}, data);
        auto text = strings_.find(index);
        if (text == strings_.end() || faults_.missingStrings.count(index)) return {Answer::Stall, 0};
        // The length field is one byte, so at most 126 characters fit: 2 + 2 * 126 = 254.
        std::size_t chars = std::min<std::size_t>(text->second.size(), 126);
        std::vector<uint8_t> d = {static_cast<uint8_t>(2 + 2 * chars), kDescriptorString};
        for (std::size_t i = 0; i < chars; ++i) PutWord(d, static_cast<uint16_t>(text->second[i]));
        return Copy(d, data);
    }
    default: return {Answer::Stall, 0};
    }
}

Answer KeypadBoard::VendorRequest(const SetupPacket& setup, std::span<uint8_t> data) {
    // Silence is tested before the stall, so with both faults set the request stays pending.
    if (faults_.silent) return {Answer::Pending, 0};
    if (faults_.stall) return {Answer::Stall, 0};
    if (IsInRequest(setup.bRequest) != ((setup.bmRequestType & kRequestDeviceToHost) != 0)) return {Answer::Stall, 0};
    switch (setup.bRequest) {
    case kReqProgCode:
        // The same request announces LCD text or code. A length of exactly kLcdColumns with an
        // index from 1 to kLcdLines selects that LCD line; any other pair is a code address in
        // wIndex and a byte count in wValue.
        if (setup.wValue == kLcdColumns && setup.wIndex >= 1 && setup.wIndex <= kLcdLines)
            out_ = {setup.wIndex, 0, kLcdColumns};
        else
            out_ = {0, setup.wIndex, setup.wValue};
        return {Answer::Done, 0};
    case kReqVerifyCode: {
        // The new answer takes the place of what the host left unread of the last one: a read
        // returns only the current answer, and the queue never holds more than one answer.
        std::size_t end = std::min<std::size_t>(std::size_t{setup.wIndex} + setup.wValue, code_.size());
        inQueue_.assign(code_.begin() + setup.wIndex, code_.begin() + static_cast<std::ptrdiff_t>(end));
        return {Answer::Done, 0};
    }
    case kReqFlashPhase: {
        // At 1,200,000 microseconds the quotient is 2 and the phase 0; at 1,700,000 it is 3 and
        // the phase 1. LEDs that are steadily on also report 0.
        uint8_t phase = leds_ == LedState::Flashing ? (plat::NowMicros() / kFlashHalfPeriodMicros) % 2 : 0;
        return Copy({phase}, data);
    }
    case kReqCodeData: return Copy({code_.begin(), code_.begin() + 12}, data);
    case kReqLedOn: leds_ = LedState::On; return {Answer::Done, 0};
    case kReqLedOff: leds_ = LedState::Off; return {Answer::Done, 0};
    case kReqLedFlash: leds_ = LedState::Flashing; return {Answer::Done, 0};
    case kReqKey: {
        uint8_t key = 0;  // no key pressed
        // A key leaves the queue only when the host's buffer can take it, so a zero-length read
        // loses none.
        if (!keys_.empty() && !data.empty()) {
            key = keys_.front();
            keys_.pop_front();
        }
        return Copy({key}, data);
    }
    case kReqCommand: command_ = setup.wValue; return {Answer::Done, 0};
    default: return {Answer::Stall, 0};
    }
}

Answer KeypadBoard::Transfer(uint8_t endpoint, std::span<uint8_t> data) {
    std::lock_guard lock(mutex_);
    if (faults_.silent) return {Answer::Pending, 0};
    if (faults_.stall) return {Answer::Stall, 0};
    switch (endpoint) {
    case kEndpointOut2:
        if (out_.lcdLine) {
            // Short text is padded with blanks and long text is cut, so a line keeps its fixed
            // width. Clearing out_ afterwards makes one announcement good for one transfer.
            std::string line(kLcdColumns, ' ');
            std::copy_n(data.begin(), std::min<std::size_t>(data.size(), kLcdColumns), line.begin());
            lcd_[static_cast<std::size_t>(out_.lcdLine - 1)] = line;
            out_ = {};
        } else if (out_.remaining) {
            // Takes no more than was announced or fits in code memory. With 100 bytes announced, a
            // 64-byte transfer leaves 36, and a second one of 64 stores only those 36.
            std::size_t n = std::min<std::size_t>({data.size(), out_.remaining, code_.size() - out_.address});
            std::copy_n(data.begin(), n, code_.begin() + out_.address);
            out_.address = static_cast<uint16_t>(out_.address + n);
            // A transfer that stores nothing ends the download, whatever was still expected.
            out_.remaining = n ? out_.remaining - static_cast<uint32_t>(n) : 0;
        }
        // The full length is reported even when some bytes were not stored, so the host sees a
        // complete write.
        return {Answer::Done, static_cast<uint32_t>(data.size())};
    case kEndpointOut1: return {Answer::Done, static_cast<uint32_t>(data.size())};
    case kEndpointIn2: {
        if (inQueue_.empty()) return {Answer::Pending, 0};
        std::size_t n = std::min(data.size(), inQueue_.size());
        std::copy_n(inQueue_.begin(), n, data.begin());
        // Bytes that did not fit stay at the front for the next read: a 100-byte answer read 64 at
        // a time comes as 64, then 36.
        inQueue_.erase(inQueue_.begin(), inQueue_.begin() + static_cast<std::ptrdiff_t>(n));
        return {Answer::Done, static_cast<uint32_t>(n)};
    }
    case kEndpointIn1: return {Answer::Pending, 0};  // nothing to report
    default: return {Answer::Stall, 0};
    }
}

void KeypadBoard::SetFaults(KeypadFaults faults) {
    {
        std::lock_guard lock(mutex_);
        faults_ = std::move(faults);
    }
    // Lifting a fault can turn a pending answer into a final one, so the handler is told, again
    // without the lock held.
    Changed();
}

void KeypadBoard::SetString(uint8_t index, std::u16string text) {
    std::lock_guard lock(mutex_);
    strings_[index] = std::move(text);
}

// Lines count from 1, as in kReqProgCode; a number out of range gives an empty string.
std::string KeypadBoard::LcdLine(int line) {
    std::lock_guard lock(mutex_);
    return line >= 1 && line <= kLcdLines ? lcd_[static_cast<std::size_t>(line - 1)] : std::string();
}

LedState KeypadBoard::Leds() {
    std::lock_guard lock(mutex_);
    return leds_;
}

// No change is signalled, because kReqKey never waits for a key: it answers 0 when none is queued.
void KeypadBoard::PressKey(uint8_t code) {
    std::lock_guard lock(mutex_);
    keys_.push_back(code);
}

uint16_t KeypadBoard::CommandWord() {
    std::lock_guard lock(mutex_);
    return command_;
}

// Writes directly to memory and leaves out_ alone, so a download in progress keeps its address and
// remaining count.
void KeypadBoard::WriteCodeMemory(uint16_t address, std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    std::size_t n = std::min(bytes.size(), code_.size() - address);
    std::copy_n(bytes.begin(), n, code_.begin() + address);
}

std::size_t KeypadBoard::QueuedInBytes() {
    std::lock_guard lock(mutex_);
    return inQueue_.size();
}

std::vector<uint8_t> KeypadBoard::ReadCodeMemory(uint16_t address, std::size_t length) {
    std::lock_guard lock(mutex_);
    // A length running past the end of code memory is shortened to what is left.
    std::size_t n = std::min(length, code_.size() - address);
    return {code_.begin() + address, code_.begin() + address + static_cast<std::ptrdiff_t>(n)};
}

}  // namespace usb
