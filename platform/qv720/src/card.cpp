/*
 * Runs one simulated card: command transactions, port accesses and background sets go to the
 * firmware under a single mutex, which also guards the logs, the fault counters and the interrupt
 * state. Commands and port accesses first bring the firmware up to the present time, so that they
 * meet the state of their own moment. Requests can be made to fail or to answer wrongly, and the
 * logs show afterwards what passed.
 */
#include "sim/card.h"

#include "plat/clock.h"
#include "sim/machine.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

constexpr std::size_t kLogCapacity = 1u << 16;

// A full log drops its oldest entry, so it holds the latest 65536 at most.
template <class T>
void Append(std::deque<T>& log, const T& entry) {
    if (!Machine::KeepsLogs()) return;
    if (log.size() == kLogCapacity) log.pop_front();
    log.push_back(entry);
}

}  // namespace

Card::Card(CardKind kind, unsigned number, unsigned baseAddress, int cardType)
    : kind_(kind), number_(number), base_(baseAddress) {
    firmware_.cardType = cardType;
}

// Each transaction uses up one injected fault while any are left. The counts are cut to the array
// sizes before anything is copied, and the caller's own counts stay as they were.
bool Card::Transact(qv720::CmdTransaction& record) {
    Transaction t;
    t.code = record.code;
    t.argCount = std::min<uint16_t>(record.argCount, qv720::kMaxArgWords);
    t.resultCount = std::min<uint16_t>(record.resultCount, qv720::kMaxResultWords);
    std::copy_n(record.args, t.argCount, t.args.begin());
    std::function<void(const Transaction&)> hook;
    {
        std::lock_guard lock(mutex_);
        Fault fault = fault_;
        bool faulty = faultCount_ > 0;
        if (faulty) --faultCount_;
        // A failed request is logged but does not reach the firmware; the caller's record is
        // untouched and the hook is not called.
        if (faulty && fault == Fault::FailRequest) {
            t.failed = true;
            Record(t);
            return false;
        }
        firmware_.AdvanceTo(plat::NowMicros());
        Command command{t.code, t.argCount, t.resultCount, t.args.data(), t.results.data()};
        firmware_.Execute(command);
        // The command has already taken effect; only its answer is spoilt, ahead of the copy out
        // and the log entry, so both show the wrong words. The added 1 turns 0xFFFF into 0.
        if (faulty) {
            for (unsigned i = 0; i < t.resultCount; ++i)
                t.results[i] = fault == Fault::ZeroAnswer ? 0 : static_cast<uint16_t>(t.results[i] + 1);
        }
        std::copy_n(t.results.begin(), t.resultCount, record.results);
        Record(t);
        // Copied here and called after the lock is released, so the hook can use the card's own
        // methods without waiting on itself.
        hook = hook_;
    }
    if (hook) hook(t);
    return true;
}

// The caller must hold the mutex. The machine's trace gets the entry even when logs are not kept.
void Card::Record(const Transaction& t) {
    Append(log_, t);
    Machine::Instance().Trace(t);
}

bool Card::PortIo(qv720::PortIoRecord& record) {
    std::lock_guard lock(mutex_);
    if (portFailCount_ > 0) {
        --portFailCount_;
        return false;
    }
    firmware_.AdvanceTo(plat::NowMicros());
    record.value = ServePort(record.offset, record.direction, record.value);
    PortAccess access{record.offset, record.direction, record.value};
    Append(portLog_, access);
    Machine::Instance().Trace(access);
    return true;
}

uint16_t Card::ServePort(uint16_t offset, uint16_t direction, uint16_t value) {
    // Outside the register array a write has no effect and a read gives all ones.
    if (offset >= registers_.size()) return direction == qv720::kPortWrite ? value : 0xFFFF;
    DspMemory& dsp = firmware_.dsp;
    if (direction == qv720::kPortWrite) {
        registers_[offset] = value;
        // Only a written zero resets; other values are just stored.
        if (offset == qv720::kRegReset && value == 0) {
            firmware_.Reset();
            dsp.ResetDsp();
        }
        if (offset == qv720::kRegAddress) dsp.SetAddress(value);
        if (offset == qv720::kRegData) dsp.WriteData(value);
        return value;
    }
    if (offset == qv720::kRegData) return dsp.ReadData();
    return registers_[offset];
}

uint16_t Card::InterruptStatus() {
    std::lock_guard lock(mutex_);
    return interruptStatus_;
}

// The new bytes replace the old set even when the call then fails. In a set cut short, the records
// before the cut have already run and keep their answers.
bool Card::LoadBackgroundSet(const uint8_t* set, uint32_t length) {
    // The card runs a background set as it comes; the records, with their answers filled in,
    // are what the result request hands back.
    std::lock_guard lock(mutex_);
    backgroundSet_.assign(set, set + length);
    // An empty set is accepted and clears the stored one; anything else shorter than the head is
    // refused.
    if (length < sizeof(qv720::BgSetHead)) return length == 0;
    qv720::BgSetHead head;
    std::memcpy(&head, backgroundSet_.data(), sizeof head);
    std::size_t at = sizeof head;
    for (unsigned e = 0; e < head.entryCount; ++e) {
        qv720::BgEntryHead entry;
        if (at + sizeof entry > backgroundSet_.size()) return false;
        std::memcpy(&entry, backgroundSet_.data() + at, sizeof entry);
        at += sizeof entry;
        for (unsigned i = 0; i < entry.transactionCount; ++i) {
            if (at + sizeof(qv720::CmdTransaction) > backgroundSet_.size()) return false;
            qv720::CmdTransaction record;
            std::memcpy(&record, backgroundSet_.data() + at, sizeof record);
            Transaction t;
            t.code = record.code;
            t.argCount = std::min<uint16_t>(record.argCount, qv720::kMaxArgWords);
            t.resultCount = std::min<uint16_t>(record.resultCount, qv720::kMaxResultWords);
            std::copy_n(record.args, t.argCount, t.args.begin());
            Command command{t.code, t.argCount, t.resultCount, t.args.data(), t.results.data()};
            firmware_.Execute(command);
            std::copy_n(t.results.begin(), t.resultCount, record.results);
            std::memcpy(backgroundSet_.data() + at, &record, sizeof record);
            Record(t);
            at += sizeof record;
        }
    }
    return true;
}

// A short buffer gets the first part of the set, and the set stays for the next request.
uint32_t Card::CopyBackgroundResult(uint8_t* buffer, uint32_t length) {
    std::lock_guard lock(mutex_);
    uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(backgroundSet_.size()));
    if (n) std::memcpy(buffer, backgroundSet_.data(), n);
    return n;
}

void Card::SetInterruptEvent(uint32_t handle, bool present) {
    std::lock_guard lock(mutex_);
    interruptEvent_ = handle;
    interruptEventSet_ = present;
}

void Card::InjectFault(Fault fault, int count) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    faultCount_ = count;
}

void Card::FailPortRequests(int count) {
    std::lock_guard lock(mutex_);
    portFailCount_ = count;
}

std::vector<Transaction> Card::Log() {
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

// Copying and clearing under one lock means no entry is lost between the two.
std::vector<Transaction> Card::TakeLog() {
    std::lock_guard lock(mutex_);
    std::vector<Transaction> out(log_.begin(), log_.end());
    log_.clear();
    return out;
}

std::vector<PortAccess> Card::PortLog() {
    std::lock_guard lock(mutex_);
    return {portLog_.begin(), portLog_.end()};
}

std::vector<PortAccess> Card::TakePortLog() {
    std::lock_guard lock(mutex_);
    std::vector<PortAccess> out(portLog_.begin(), portLog_.end());
    portLog_.clear();
    return out;
}

void Card::ClearLogs() {
    std::lock_guard lock(mutex_);
    log_.clear();
    portLog_.clear();
}

void Card::SetInterruptStatusWord(uint16_t status) {
    std::lock_guard lock(mutex_);
    interruptStatus_ = status;
}

// A transaction already past its lock may still call the previous hook, since it holds its own
// copy.
void Card::SetTransactionHook(std::function<void(const Transaction&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

}  // namespace sim
