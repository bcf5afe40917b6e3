// Starting capture and collecting the card's sample buffers.
#include "qvdll/capture.h"
#include "qvdll/dsp.h"

#include "capture_read.h"
#include "dsp_access.h"
#include "export_guard.h"
#include "library.h"
#include "qv720/protocol.h"

#include <optional>

namespace qv {

namespace {

using namespace qv720;

// The public names of the capture's signals and mode words are the card's.
static_assert(SpyAtlPos == kSpyActualPosition && SpyAtlVel == kSpyActualVelocity && SpyPosErr == kSpyPositionError &&
              SpyPrflPos == kSpyProfilePosition && SpyPrflVel == kSpyProfileVelocity &&
              SpyPrflAcc == kSpyProfileAcceleration);
static_assert(QV_SPY_MODE_AXIS1 == kSpyModeAxis1 && QV_SPY_NEXT_AXIS == kSpyNextAxis);

// A flag word of all ones is what a driver that no longer answers gives for every read.
constexpr uint16_t kDeadDriver = 0xFFFF;

// Takes a buffer's count and clears it; the count, or nothing when it cannot be a count of
// this buffer (more than a read delivers, or than the buffer holds).
std::optional<uint16_t> TakeCount(const SpyBuffer& b) {
    uint16_t count = IN_ReadWord(b.countAddress);
    QV_WriteProg(b.countAddress, 0);
    if (count > QV_SPY_READ_WORDS || count > b.capacity) return std::nullopt;
    return count;
}

}  // namespace

unsigned ItemCount(const SpyItem* items) {
    unsigned n = 0;
    while (n < QV_SPY_ITEMS && items[n].words != 0) ++n;
    return n;
}

unsigned SampleWords(const SpyItem* items) {
    unsigned words = 0;
    for (unsigned i = 0, n = ItemCount(items); i < n; ++i) words += items[i].words;
    return words;
}

uint16_t ReadSpyBuffer(uint16_t* words) {
    uint16_t flags = IN_ReadWord(kSpyFlagAddress);
    if (flags == kDeadDriver || !(flags & kSpyPresent)) return 0;
    const SpyBuffer& a = kSpyBufferA;
    const SpyBuffer& b = kSpyBufferB;
    const SpyBuffer* take;
    uint16_t after;
    if (flags & (a.heldBit | b.heldBit)) {
        // A full buffer: take it, then let the card fill it again.
        take = (flags & a.heldBit) ? &a : &b;
        after = static_cast<uint16_t>((flags & ~take->heldBit) | take->fillBit);
    } else if (flags & (a.fillBit | b.fillBit)) {
        // The card is filling a buffer: send it to the other one first, then take this one as
        // it is.
        take = (flags & a.fillBit) ? &a : &b;
        const SpyBuffer& other = take == &a ? b : a;
        uint16_t taking = static_cast<uint16_t>((flags & ~take->fillBit) | other.fillBit | take->heldBit);
        QV_WriteProg(kSpyFlagAddress, taking);
        after = static_cast<uint16_t>(taking & ~take->heldBit);
    } else {
        return 0;
    }
    std::optional<uint16_t> count = TakeCount(*take);
    if (count) IN_ReadBlock(static_cast<uint16_t>(take->countAddress + 1), words, *count);
    QV_WriteProg(kSpyFlagAddress, after);
    return count.value_or(0);
}

CmdResult QV_SetSpyOn(int16_t on) { return Send(kCmdSpyOn, on); }

CmdResult QV_SetSpyItem(int16_t mode, const SpyItem* items) {
    if (!items) return ResultParamError;
    uint16_t words[2 + 2 * QV_SPY_ITEMS] = {static_cast<uint16_t>(mode), static_cast<uint16_t>(SampleWords(items))};
    for (int i = 0; i < QV_SPY_ITEMS; ++i) {
        words[2 + 2 * i] = items[i].signal;
        words[3 + 2 * i] = items[i].words;
    }
    return Guarded([&] { return IN_SendWords(2 + 2 * QV_SPY_ITEMS, kCmdSpyItems, words); });
}

// A word count, not a result code: without a buffer no word is taken from the card.
int16_t QV_ReadData(int16_t* buffer) {
    if (!buffer) return 0;
    return plat::AtExportBoundary(
        [&] { return static_cast<int16_t>(ReadSpyBuffer(reinterpret_cast<uint16_t*>(buffer))); },
        [] { return int16_t{0}; });  // nothing new
}

}  // namespace qv
