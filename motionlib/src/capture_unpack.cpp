// Unpacking one collected buffer per capture item.
#include "qvdll/capture.h"

#include "capture_read.h"
#include "encodings.h"
#include "export_guard.h"
#include "library.h"

#include <cstring>

namespace qv {

namespace {

// A row of doubles that one- and two-word integer items use as twice as many 32-bit integers.
constexpr unsigned kRowIntegers = 2 * QV_SPY_ROW;
// Whole samples of a full read never run past a row: one-word items fill integers, wider ones
// at most half a read's words.
static_assert(QV_SPY_READ_WORDS <= kRowIntegers && QV_SPY_READ_WORDS / 2 <= QV_SPY_ROW);

enum : uint16_t { kTypeFix = 0, kTypeCardFloat = 1 };
constexpr CmdResult kCannotUnpack = 1;

bool CanUnpack(const SpyItem& item) {
    if (item.words > 3) return false;
    return item.words != 3 || item.type == kTypeFix || item.type == kTypeCardFloat;
}

void PutInteger(double* row, unsigned index, int32_t value) {
    std::memcpy(reinterpret_cast<unsigned char*>(row) + index * sizeof value, &value, sizeof value);
}

void Unpack(const SpyItem& item, const uint16_t* w, double* row, unsigned sample) {
    switch (item.words) {
    case 1: PutInteger(row, sample, w[0]); break;
    case 2:
        if (item.type == kTypeFix)
            row[sample] = Fix16Of(w);
        else
            PutInteger(row, sample, LongOf(w));
        break;
    default: row[sample] = item.type == kTypeFix ? Fix48Of(w) : CardFloatOf(w); break;
    }
}

CmdResult Unpacked(const SpyItem* items, double* out) {
    uint16_t words[QV_SPY_READ_WORDS];
    unsigned n = ReadSpyBuffer(words);
    unsigned itemCount = ItemCount(items);
    unsigned perSample = SampleWords(items);
    if (n == 0 || perSample == 0) return 0;
    for (unsigned i = 0; i < itemCount; ++i)
        if (!CanUnpack(items[i])) return kCannotUnpack;
    // Only whole samples are walked: words of a cut-off sample are left alone.
    unsigned samples = n / perSample;
    const uint16_t* at = words;
    for (unsigned s = 0; s < samples; ++s) {
        for (unsigned i = 0; i < itemCount; ++i) {
            Unpack(items[i], at, out + i * QV_SPY_ROW, s);
            at += items[i].words;
        }
    }
    return static_cast<CmdResult>(samples);
}

}  // namespace

CmdResult QV_GetSpy(const SpyItem* items, double* out) {
    if (!items || !out) return ResultParamError;
    return Guarded([&] { return Unpacked(items, out); });
}

}  // namespace qv
