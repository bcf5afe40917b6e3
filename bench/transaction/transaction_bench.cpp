// The cost of one setting command (QV_SetVel) through export, transport, platform and
// simulated card, beside one ioctl() system call on a real file descriptor: the price a real
// driver crossing has. The whole in-process path should cost less than that one call.
#include "QVDll.h"
#include "sim/machine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

void BM_SetVelRoundTrip(benchmark::State& state) {
    sim::Machine::Instance().Reconfigure("pci:0");
    if (QV_Open(0xFFFF, 0) != 0) {
        state.SkipWithError("the simulated card did not open");
        return;
    }
    double v = 1.0;
    for (auto _ : state) {
        int16_t r = QV_SetVel(v);
        benchmark::DoNotOptimize(r);
        v = v < 100.0 ? v + 1.0 : 1.0;
    }
    QV_Close();
}
BENCHMARK(BM_SetVelRoundTrip);

void BM_IoctlSystemCall(benchmark::State& state) {
    int fd = open("/dev/null", O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    for (auto _ : state) {
        int available = 0;
        int r = ioctl(fd, FIONREAD, &available);  // a real driver crossing, answered at once
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(available);
    }
    close(fd);
}
BENCHMARK(BM_IoctlSystemCall);

// Prints both figures side by side with their ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            double ns = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("SetVel") != std::string::npos) path_ = ns;
            if (run.benchmark_name().find("Ioctl") != std::string::npos) syscall_ = ns;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (path_ > 0 && syscall_ > 0)
            std::printf("\nQV_SetVel round trip: %.1f ns/call   ioctl(): %.1f ns/call   ratio: %.2f (target < 1.0)\n",
                        path_, syscall_, path_ / syscall_);
    }

private:
    double path_ = 0, syscall_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
