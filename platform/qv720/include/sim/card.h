#pragma once
// One simulated card: its firmware, its registers, and what tests need to watch it and
// make it misbehave.
#include "qv720/protocol.h"
#include "sim/firmware.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

enum class CardKind { Pci, IsaPortIo, IsaDevice };

// One command transaction as the card received it.
struct Transaction {
    uint16_t code = 0;
    uint16_t argCount = 0;
    uint16_t resultCount = 0;
    bool failed = false;  // the request failed in the driver (injected); the card saw nothing
    std::array<uint16_t, qv720::kMaxArgWords> args{};
    std::array<uint16_t, qv720::kMaxResultWords> results{};

    std::vector<uint16_t> Args() const { return {args.begin(), args.begin() + argCount}; }
    std::vector<uint16_t> Results() const { return {results.begin(), results.begin() + resultCount}; }
};

// One register access through the port I/O request.
struct PortAccess {
    uint16_t offset = 0;
    uint16_t direction = 0;  // 0 read, 1 write
    uint16_t value = 0;      // written, or answered
};

enum class Fault {
    WrongAnswer,  // the result words are off by one from what the firmware answered
    ZeroAnswer,   // every result word is 0
    FailRequest,  // the driver request fails; nothing reaches the firmware
};

class Card {
public:
    Card(CardKind kind, unsigned number, unsigned baseAddress, int cardType = 0);

    CardKind kind() const { return kind_; }
    unsigned number() const { return number_; }     // card number (PCI, ISA device)
    unsigned baseAddress() const { return base_; }  // ISA base address (port I/O driver)

    // Driver side: the requests of the card's device.
    bool Transact(qv720::CmdTransaction& record);  // false: the request failed
    bool PortIo(qv720::PortIoRecord& record);      // false: the request failed
    uint16_t InterruptStatus();
    bool LoadBackgroundSet(const uint8_t* set, uint32_t length);
    uint32_t CopyBackgroundResult(uint8_t* buffer, uint32_t length);
    void SetInterruptEvent(uint32_t handle, bool present);

    // Test side.
    Firmware& firmware() { return firmware_; }
    std::mutex& mutex() { return mutex_; }
    // The next `count` command transactions misbehave as `fault` says.
    void InjectFault(Fault fault, int count);
    // The next `count` port requests fail.
    void FailPortRequests(int count);
    // The requests received, the last 65,536 of each kind, while the machine keeps logs
    // (Machine::KeepLogs).
    std::vector<Transaction> Log();
    std::vector<Transaction> TakeLog();
    std::vector<PortAccess> PortLog();
    std::vector<PortAccess> TakePortLog();
    void ClearLogs();
    void SetInterruptStatusWord(uint16_t status);
    uint32_t interruptEvent() const { return interruptEvent_; }
    bool interruptEventSet() const { return interruptEventSet_; }
    // Called after every transaction the card answered, with the lock released.
    void SetTransactionHook(std::function<void(const Transaction&)> hook);

    // Register file kept by the card; registers 4 and 5 reach the DSP memories.
    uint16_t RegisterValue(uint16_t offset) const { return offset < registers_.size() ? registers_[offset] : 0; }

private:
    void Record(const Transaction& t);
    uint16_t ServePort(uint16_t offset, uint16_t direction, uint16_t value);

    CardKind kind_;
    unsigned number_;
    unsigned base_;
    mutable std::mutex mutex_;
    Firmware firmware_;
    std::array<uint16_t, 16> registers_{};
    Fault fault_ = Fault::WrongAnswer;
    int faultCount_ = 0;
    int portFailCount_ = 0;
    std::deque<Transaction> log_;
    std::deque<PortAccess> portLog_;
    uint16_t interruptStatus_ = 0;
    uint32_t interruptEvent_ = 0;
    bool interruptEventSet_ = false;
    std::vector<uint8_t> backgroundSet_;
    std::function<void(const Transaction&)> hook_;
};

}  // namespace sim
