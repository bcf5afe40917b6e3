// Data capture: the item list and sampling commands, and one sample per servo period into the
// buffer the host has handed to the card.
#include "sim/command.h"
#include "sim/dsp.h"
#include "sim/firmware.h"

#include <cmath>
#include <limits>

namespace sim {
namespace {

using namespace qv720;

// Nine items of at most three words each. Tick fills an array of this size without checking it,
// and relies on SetSpyItems refusing any longer item.
constexpr unsigned kMaxSampleWords = 9 * 3;
constexpr uint16_t kSignalKind = 0xFF;
constexpr uint16_t kSignalAxisShift = 8;
constexpr uint16_t kSignalAxisMask = 0x3;
static_assert(kSpyNextAxis == 1u << kSignalAxisShift && kSpyModeAxis1 % kSpyNextAxis == 0);
constexpr unsigned kFirstAxisMode = kSpyModeAxis1 >> kSignalAxisShift;  // high byte of the mode word naming axis 1

// The low byte is the kind, the high byte how many axes to count on from the sampled one, 0 to 3.
// SignalOf answers any kind it does not list with the profile acceleration, so kinds are checked
// here.
bool KnownSignal(uint16_t signal) {
    uint16_t kind = signal & kSignalKind;
    uint16_t rest = signal >> kSignalAxisShift;
    return kind >= kSpyActualPosition && kind <= kSpyProfileAcceleration && rest <= kSignalAxisMask;
}

// Converting a double outside the int32_t range is undefined, so the value is held at the limits
// first; NaN becomes 0.
int32_t Saturate(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (!(v == v)) return 0;
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

struct Signal {
    double value;
    bool rate;  // sent in Fix16, not rounded to whole pulses
};

Signal SignalOf(const Firmware& fw, uint16_t kind, unsigned axis) {
    const AxisState& a = fw.axes.axis[axis];
    switch (kind) {
    case kSpyActualPosition: return {a.actualPosition, false};
    case kSpyActualVelocity: return {fw.servo.axis[axis].velocity, true};
    case kSpyPositionError: return {a.profilePosition - a.actualPosition, false};
    case kSpyProfilePosition: return {a.profilePosition, false};
    case kSpyProfileVelocity: return {a.profileVelocity, true};
    default: return {a.profileAcceleration, true};
    }
}

// The words of one item of a sample, in the form its word count chooses.
void PutSignal(uint16_t* words, unsigned count, Signal s) {
    if (count == 3) {
        // The card's three-word form is the one its answers use.
        Command form;
        form.resultCount = 3;
        form.results = words;
        form.SetCardFloat(0, s.value);
        return;
    }
    // A rate of 1.5 pulses per period gives 98304, sent as 0x8000 and then 0x0001. A one-word item
    // keeps just the low word, so a position of 65537 reads as 1.
    int32_t raw = Saturate(s.rate ? std::trunc(s.value * 65536.0) : std::round(s.value));
    words[0] = static_cast<uint16_t>(uint32_t(raw) & 0xFFFF);
    if (count == 2) words[1] = static_cast<uint16_t>(uint32_t(raw) >> 16);
}

Outcome SpyItemsRoutine(Firmware& fw, const Command& c) {
    std::array<SpyItem, 9> items;
    for (unsigned i = 0; i < items.size(); ++i) items[i] = {c.Word(2 + 2 * i), c.Word(3 + 2 * i)};
    return fw.dsp.SetSpyItems(c.Word(0), items) ? Outcome::Accepted : Outcome::Rejected;
}

Outcome SpyOnRoutine(Firmware& fw, const Command& c) {
    int32_t on = c.Long(0);
    if (on != 0 && on != 1) return Outcome::Rejected;
    fw.dsp.SetSampling(on == 1);
    return Outcome::Accepted;
}

void RegisterCaptureCommands(CommandTable& t) {
    t.Set(kCmdSpyItems, &SpyItemsRoutine);
    t.Set(kCmdSpyOn, &SpyOnRoutine);
}

const CommandRegistration kCapture(&RegisterCaptureCommands);

}  // namespace

// The list ends at the first item with no words. Nothing is stored until the items before that
// have passed, so a refused list leaves the earlier one in force.
bool DspMemory::SetSpyItems(uint16_t mode, const std::array<SpyItem, 9>& items) {
    unsigned count = 0;
    while (count < items.size() && items[count].words != 0) {
        if (items[count].words > 3 || !KnownSignal(items[count].signal)) return false;
        ++count;
    }
    items_ = items;
    itemCount_ = count;
    unsigned named = mode >> kSignalAxisShift;
    // A high byte two above that of axis 1 picks index 2; a mode word that names none of the four
    // axes falls back to index 0.
    spyAxis_ = named >= kFirstAxisMode && named < kFirstAxisMode + 4 ? named - kFirstAxisMode : 0;
    return true;
}

// Switching on empties both buffers and makes A the one to fill, whatever the flags held before.
// Switching off leaves counts and flags alone, so samples already taken stay readable.
void DspMemory::SetSampling(bool on) {
    sampling_ = on;
    if (!on) return;
    SetProgramValue(kSpyBufferA.countAddress, 0);
    SetProgramValue(kSpyBufferB.countAddress, 0);
    SetProgramValue(kSpyFlagAddress, kSpyPresent | kSpyBufferA.fillBit);
}

void DspMemory::Tick(Firmware& fw) {
    if (!sampling_ || itemCount_ == 0) return;
    uint16_t words[kMaxSampleWords];
    unsigned n = 0;
    for (unsigned i = 0; i < itemCount_; ++i) {
        const SpyItem& item = items_[i];
        // Wraps past the last axis: with four axes, base 3 and an offset of 2 give index 1.
        unsigned axis = (spyAxis_ + (item.signal >> kSignalAxisShift)) % fw.axes.axis.size();
        PutSignal(words + n, item.words, SignalOf(fw, item.signal & kSignalKind, axis));
        n += item.words;
    }
    AppendSample(words, n);
}

void DspMemory::AppendSample(const uint16_t* words, unsigned count) {
    uint16_t flags = ProgramValue(kSpyFlagAddress);
    if (!(flags & kSpyPresent)) return;
    const SpyBuffer* buffer = (flags & kSpyBufferA.fillBit)   ? &kSpyBufferA
                              : (flags & kSpyBufferB.fillBit) ? &kSpyBufferB
                                                              : nullptr;
    if (!buffer) return;  // both buffers are with the host: this sample is lost
    unsigned used = ProgramValue(buffer->countAddress);
    if (used + count > buffer->capacity) {
        // A buffer without room for the whole sample changes from filling to held, so no sample is
        // split. This sample is dropped, and the next one goes by the flags as they stand then.
        SetProgramValue(kSpyFlagAddress, static_cast<uint16_t>((flags & ~buffer->fillBit) | buffer->heldBit));
        return;
    }
    // The data follow the count word. They go in before the count is raised, so it never covers
    // words not yet written.
    for (unsigned j = 0; j < count; ++j)
        SetProgramValue(static_cast<uint16_t>(buffer->countAddress + 1 + used + j), words[j]);
    SetProgramValue(buffer->countAddress, static_cast<uint16_t>(used + count));
}

}  // namespace sim
