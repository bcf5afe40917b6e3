// The workbench's interpreter on a dry-run card (the library converts and checks every call
// but sends nothing): a 100,000-line command file of mixed commands through ExecCommandLine,
// against its floor in paired rounds: the library calls the same lines make, with their
// arguments converted beforehand, since the interpreter cannot cost less than the calls it
// makes. The difference is the interpreter's own work. Beside it, as a peer and not a floor, a
// bare dispatcher that splits the line at the parentheses and commas, looks the name up in a
// hash map, converts the numbers with std::from_chars and makes one indirect call: what a
// dispatcher costs that checks nothing (no grammar, counts, ranges or messages).
// Goal: the interpreter's own work under 1 us a line (a 100,000-line file in under 0.1 s more
// than its calls); what a user waits for in a run is bench_file_run's.
#include "QVDll.h"
#include "cmdline/command_spec.h"
#include "paired.h"
#include "recorded_numbers.h"
#include "qvcmd/interpreter.h"
#include "plat/sim_setting.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLines = 100000;

// A command file as the panels record them: settings, segments, reads, a few comments.
std::vector<std::string> MakeCommandFile() {
    bench::RecordedNumbers numbers(720);
    auto real = [&](double low, double high) { return numbers.Real(low, high); };
    auto integer = [&](int low, int high) { return numbers.Integer(low, high); };
    std::vector<std::string> lines;
    lines.reserve(kLines);
    while (lines.size() < size_t(kLines)) {
        switch (lines.size() % 16) {
        case 0: lines.push_back("QV_Axis(" + integer(1, 4) + ")"); break;
        case 1: lines.push_back("QV_SetVel(" + real(0.1, 100) + ")"); break;
        case 2: lines.push_back("QV_SetAcc(" + real(0.01, 1) + ")"); break;
        case 3: lines.push_back("QV_SetPos(" + integer(-100000, 100000) + ")"); break;
        case 4: lines.push_back("QV_Update()"); break;
        case 5: lines.push_back("QV_LnXY(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + ")"); break;
        case 6:
            lines.push_back("QV_ArcXY(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(-360, 360) + ")");
            break;
        case 7: lines.push_back("QV_GetSts()"); break;
        case 8: lines.push_back("QV_SetKp(" + integer(0, 100) + ")"); break;
        case 9:
            lines.push_back("QV_LnXYZ(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(-1e3, 1e3) + ")");
            break;
        case 10: lines.push_back("QV_SetMtrCmd(" + integer(-32768, 32767) + ")"); break;
        case 11: lines.push_back("QV_ClrSts()"); break;
        case 12:
            lines.push_back("QV_MvXY(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(1, 50) + "," +
                            real(0.1, 1) + ")");
            break;
        case 13: lines.push_back("; segment " + integer(1, 1000)); break;
        case 14: lines.push_back("QV_SetSynVel(" + real(1, 50) + ")"); break;
        case 15: lines.push_back("QV_GetPrfPnt()"); break;
        }
    }
    return lines;
}

// The bare dispatcher, the peer.
class Baseline {
public:
    Baseline() {
        int id = 0;
        for (const cmdline::CommandSpec& spec : qvcmd::WorkbenchCommands()) {
            names_.emplace(spec.name, id++);
            calls_.push_back(&Nothing);
        }
    }
    double Run(std::string_view line) const {
        if (line.empty() || line.front() == ';') return 0;
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string_view::npos || close == std::string_view::npos) return 0;
        auto it = names_.find(line.substr(0, open));
        if (it == names_.end()) return 0;
        double sum = calls_[size_t(it->second)](it->second);
        std::string_view args = line.substr(open + 1, close - open - 1);
        while (!args.empty()) {
            size_t comma = args.find(',');
            std::string_view arg = args.substr(0, comma);
            double value = 0;
            std::from_chars(arg.data(), arg.data() + arg.size(), value);
            sum += value;
            if (comma == std::string_view::npos) break;
            args.remove_prefix(comma + 1);
        }
        return sum;
    }

private:
    static double Nothing(int id) { return id; }
    std::unordered_map<std::string_view, int> names_;
    std::vector<double (*)(int)> calls_;  // one per name, as a command table has
};

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    plat::SimSetting::Override("pci:0");
    if (QV_Open(0xFFFF, 0) != 0) {
        std::fprintf(stderr, "the simulated card did not open\n");
        return 1;
    }
    ChangeFlag(1);

    const std::vector<std::string> lines = MakeCommandFile();
    long failures = 0;
    auto interpreter = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            for (const std::string& line : lines)
                failures += qvcmd::ExecCommandLine(line) != 0;  // every line is valid: no throw
    };
    struct Call {
        const cmdline::CommandSpec* spec;
        cmdline::Arguments args;
    };
    std::vector<Call> calls;
    cmdline::CommandIndex index(qvcmd::WorkbenchCommands());
    for (const std::string& line : lines) {
        cmdline::ParsedLine parsed;
        if (!cmdline::ParseCommandLine(line, parsed)) continue;
        Call& call = calls.emplace_back(Call{index.Find(parsed.name), {}});
        cmdline::ConvertArguments(*call.spec, parsed, call.args);
    }
    auto library = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            for (const Call& call : calls) failures += call.spec->invoke(call.args) != 0;
    };
    Baseline baseline;
    volatile double sink = 0;
    auto bare = [&](std::size_t n) {
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (const std::string& line : lines) sum += baseline.Run(line);
        sink = sink + sum;
    };

    std::printf("bench_interpreter: %d lines of mixed commands, %d paired rounds\n", kLines, options.rounds);
    const bench::Paired own = bench::RunPaired(options.rounds, 0.05, library, interpreter);
    bench::Heading("ExecCommandLine (dry run) beside the library calls it makes");
    bench::PairedRows("library calls", "ExecCommandLine", own, 1e9 / kLines, "ns/line");
    bench::Row("the interpreter's own work", own.Difference(), 1e9 / kLines, "ns/line");
    std::printf("   ExecCommandLine: %.2f M lines/s (median)\n", kLines / own.Subject().median / 1e6);
    bench::Goal("the interpreter's own work under 1 us a line", own.Difference().median < 1e-6 * kLines);

    const bench::Paired peer = bench::RunPaired(options.rounds, 0.05, bare, interpreter);
    bench::Heading("ExecCommandLine beside a peer, a bare dispatcher that checks nothing (no floor)");
    bench::Row("peer: bare dispatcher", peer.Floor(), 1e9 / kLines, "ns/line");
    bench::Row("ExecCommandLine", peer.Subject(), 1e9 / kLines, "ns/line");
    bench::Row("ratio ExecCommandLine / peer (per round)", peer.Ratio(), 1.0, "x");
    std::printf("   lines with a non-zero result: %ld\n", failures);
    return 0;
}
