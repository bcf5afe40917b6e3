// The host geometry of a segment in list mode (no card read), end to end against the
// simulated card, against the round trip of the segment's own transaction sent again word for
// word: the difference, round by round, is what the geometry and its words add, and it should
// be less than the round trip itself. The rounds are long enough that the spread of that
// difference stays below the difference.
#include "QVDll.h"
#include "paired.h"
#include "plat/clock.h"
#include "plat/sim_setting.h"
#include "shared_state.h"
#include "transport.h"

#include <cstdio>
#include <string>

namespace {

// Segments between two fresh lists, so that the card's list stays small.
constexpr int kListLength = 4096;
// Turns of the segment and its transaction within a round: what the geometry adds is a small
// difference of two large figures, which a machine busy with other work for a moment would
// otherwise drown.
constexpr std::size_t kSlices = 64;

// Lines back and forth between two points, from the origin on, so that none has zero length.
CmdResult Line() {
    static bool out = false;
    out = !out;
    return QV_LnXY(out ? 1000.0 : 0.0, out ? 2000.0 : 0.0);
}
// Half circles back and forth over the same chord, from the origin on.
CmdResult Arc() {
    static bool out = false;
    out = !out;
    return QV_ArcXYP(out ? 1000.0 : 0.0, 0.0, 500.0, 1);
}

// Runs `segment` n times, starting a fresh list every kListLength segments.
template <class Segment>
void InList(std::size_t n, Segment segment) {
    volatile CmdResult sink = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sink = segment();
        if ((i + 1) % kListLength == 0) QV_StrtList();
    }
    (void)sink;
}

// A card as fresh as a new one: its reset clears its axes and coordinate system.
bool OpenCard() {
    qv::InitSharedState(qv::Shared());
    return QV_Open(0xFFFF, 0) == 0 && QV_Reset() == 0 && QV_StrtList() == 0;
}

// Each segment kind on a card of its own, so that it starts where its segments fit.
template <class Segment>
void Measure(const char* name, int rounds, Segment segment) {
    // Out and back: the position where it started, and the transaction of a usual segment.
    if (!OpenCard() || segment() != 0 || segment() != 0) {
        std::printf("\n%s: the simulated card did not take the segment\n", name);
        return;
    }
    // The library's transaction record still holds what the card received last.
    const auto sent = qv::Process().transaction;
    const bench::Paired times = bench::RunPaired(
        rounds, 1.0,
        [&](std::size_t n) { InList(n, [&] { return qv::IN_SendWords(sent.argCount, sent.code, sent.args); }); },
        [&](std::size_t n) { InList(n, segment); }, kSlices);
    bench::Heading(std::string(name) + " in list mode beside its own transaction sent again");
    bench::PairedRows("its transaction, sent again", name, times, 1e9, "ns/segment");
    const bench::Spread adds = times.Difference();
    bench::Row("host geometry adds (subject - floor per round)", adds, 1e9, "ns/segment");
    bench::Goal("the geometry adds less than the round trip", adds.median < times.Floor().median);
    if (adds.max - adds.min >= adds.median)
        std::printf("   note: the spread of what the geometry adds is not below the figure; give more rounds\n");
    QV_Close();
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    // The manual clock keeps the card from running periods while the benchmark measures.
    plat::ManualClock::Enable();
    plat::SimSetting::Override("pci:0");
    std::printf("bench_geometry: %d paired rounds\n", options.rounds);
    Measure("QV_LnXY", options.rounds, Line);
    Measure("QV_ArcXYP", options.rounds, Arc);
    return 0;
}
