// The host geometry of a segment in list mode (no card read), end to end against the
// simulated card, beside the round trip of a plain setting command and of the segment's own
// transaction sent again as it was: the geometry and its words should add less than the
// round trip costs.
#include "QVDll.h"
#include "plat/clock.h"
#include "shared_state.h"
#include "transport.h"
#include "sim/machine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Segments between two fresh lists, so that the card's list stays small.
constexpr int kListLength = 4096;

bool OpenCard(benchmark::State& state) {
    // The manual clock keeps the card from running periods while the benchmark measures.
    plat::ManualClock::Enable();
    sim::Machine::Instance().Reconfigure("pci:0");
    qv::InitSharedState(qv::Shared());
    if (QV_Open(0xFFFF, 0) != 0 || QV_StrtList() != 0) {
        state.SkipWithError("the simulated card did not open a list");
        return false;
    }
    return true;
}

// Runs `segment` in list mode, starting a fresh list every kListLength segments.
template <class Segment>
void Loop(benchmark::State& state, Segment segment) {
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(segment(n));
        if (++n == kListLength) {
            state.PauseTiming();
            QV_StrtList();
            n = 0;
            state.ResumeTiming();
        }
    }
}

template <class Segment>
void InList(benchmark::State& state, Segment segment) {
    if (!OpenCard(state)) return;
    Loop(state, segment);
    QV_Close();
}

// The segment's transaction as `segment` sent it, sent again word for word.
template <class Segment>
void Replayed(benchmark::State& state, Segment segment) {
    if (!OpenCard(state)) return;
    segment(1);
    const sim::Transaction sent = sim::Machine::Instance().FindPci(0)->Log().back();
    Loop(state, [&](int) { return qv::IN_SendWords(sent.argCount, sent.code, sent.args.data()); });
    QV_Close();
}

void BM_SetVelRoundTrip(benchmark::State& state) {
    if (!OpenCard(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(QV_SetVel(1.0));
    QV_Close();
}
// Medians of several runs, since the figures are compared with each other.
#define QV_BENCH(name) BENCHMARK(name)->Repetitions(7)->ReportAggregatesOnly(true)
QV_BENCH(BM_SetVelRoundTrip);

// Lines between two points, so that none has zero length.
CmdResult Line(int n) { return QV_LnXY(n & 1 ? 1000.0 : 0.0, n & 1 ? 2000.0 : 0.0); }
// Half circles back and forth over the same chord.
CmdResult Arc(int n) { return QV_ArcXYP(n & 1 ? 0.0 : 1000.0, 0.0, 500.0, 1); }

void BM_LnXY(benchmark::State& state) { InList(state, Line); }
QV_BENCH(BM_LnXY);
void BM_LnXYTransaction(benchmark::State& state) { Replayed(state, Line); }
QV_BENCH(BM_LnXYTransaction);
void BM_ArcXYP(benchmark::State& state) { InList(state, Arc); }
QV_BENCH(BM_ArcXYP);
void BM_ArcXYPTransaction(benchmark::State& state) { Replayed(state, Arc); }
QV_BENCH(BM_ArcXYPTransaction);

// Prints each segment's cost beside the round trip after the usual table.
class GeometryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.aggregate_name == "median") ns_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\ntransaction round trip (QV_SetVel, as bench/transaction): %.1f ns\n",
                    ns_["BM_SetVelRoundTrip"]);
        for (std::string name : {"BM_LnXY", "BM_ArcXYP"}) {
            const double segment = ns_[name], trip = ns_[name + "Transaction"];
            if (segment <= 0 || trip <= 0) continue;
            std::printf("%-8s %.1f ns/segment; its transaction %.1f ns; host geometry adds %.1f ns (target < %.1f)\n",
                        name.c_str() + 3, segment, trip, segment - trip, trip);
        }
    }

private:
    std::map<std::string, double> ns_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GeometryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
