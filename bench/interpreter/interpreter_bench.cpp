// Runs a 100,000-line command file of mixed commands through ExecCommandLine with the
// dry-run flag set (the card is not consulted), and through a bare dispatcher that splits the
// line at the parentheses and commas, looks the name up in a hash map and converts the
// numbers, calling nothing. Prints both rates and their ratio; best of several rounds. The
// library's own share (the same calls with their arguments converted beforehand) is printed
// too, since the interpreter cannot be faster than the calls it makes.
#include "QVDll.h"
#include "cmdline/command_spec.h"
#include "qvcmd/interpreter.h"
#include "sim/machine.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRounds = 7;

// A command file as the panels record them: settings, segments, reads, a few comments.
std::vector<std::string> MakeCommandFile() {
    std::mt19937 random(720);
    auto real = [&](double low, double high) {
        return cmdline::FormatReal(std::uniform_real_distribution<double>(low, high)(random));
    };
    auto integer = [&](int low, int high) { return std::to_string(std::uniform_int_distribution<int>(low, high)(random)); };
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
        case 6: lines.push_back("QV_ArcXY(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(-360, 360) + ")"); break;
        case 7: lines.push_back("QV_GetSts()"); break;
        case 8: lines.push_back("QV_SetKp(" + integer(0, 100) + ")"); break;
        case 9: lines.push_back("QV_LnXYZ(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(-1e3, 1e3) + ")"); break;
        case 10: lines.push_back("QV_SetMtrCmd(" + integer(-32768, 32767) + ")"); break;
        case 11: lines.push_back("QV_ClrSts()"); break;
        case 12: lines.push_back("QV_MvXY(" + real(-1e4, 1e4) + "," + real(-1e4, 1e4) + "," + real(1, 50) + "," + real(0.1, 1) + ")"); break;
        case 13: lines.push_back("; segment " + integer(1, 1000)); break;
        case 14: lines.push_back("QV_SetSynVel(" + real(1, 50) + ")"); break;
        case 15: lines.push_back("QV_GetPrfPnt()"); break;
        }
    }
    return lines;
}

// The bare dispatcher: as little as a dispatcher can do.
class Baseline {
public:
    Baseline() {
        int id = 0;
        for (const cmdline::CommandSpec& spec : qvcmd::WorkbenchCommands()) names_.emplace(spec.name, id++);
    }
    double Run(std::string_view line) const {
        if (line.empty() || line.front() == ';') return 0;
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string_view::npos || close == std::string_view::npos) return 0;
        auto it = names_.find(line.substr(0, open));
        if (it == names_.end()) return 0;
        double sum = it->second;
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
    std::unordered_map<std::string_view, int> names_;
};

template <typename F>
double BestSeconds(F&& pass) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        pass();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    return best;
}

} // namespace

int main() {
    sim::Machine::Instance().Reconfigure("pci:0");
    if (QV_Open(0xFFFF, 0) != 0) {
        std::fprintf(stderr, "the simulated card did not open\n");
        return 1;
    }
    ChangeFlag(1);

    const std::vector<std::string> lines = MakeCommandFile();
    for (const std::string& line : lines) qvcmd::ExecCommandLine(line);  // every line is valid: no throw

    long failures = 0;
    double interpreter = BestSeconds([&] {
        for (const std::string& line : lines) failures += qvcmd::ExecCommandLine(line) != 0;
    });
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
    double library = BestSeconds([&] {
        for (const Call& call : calls) failures += call.spec->invoke(call.args) != 0;
    });

    Baseline baseline;
    volatile double sink = 0;
    double bare = BestSeconds([&] {
        double sum = 0;
        for (const std::string& line : lines) sum += baseline.Run(line);
        sink = sink + sum;
    });

    auto report = [](const char* what, double seconds) {
        std::printf("%-28s %8.1f ns/line %10.2f M lines/s\n", what, seconds / kLines * 1e9, kLines / seconds / 1e6);
    };
    std::printf("%d lines of mixed commands, best of %d rounds\n", kLines, kRounds);
    report("ExecCommandLine (dry run)", interpreter);
    report("bare dispatcher", bare);
    report("library calls alone", library);
    std::printf("ratio interpreter / bare     %8.2f (target: within 4, at least 10 M lines/s)\n", interpreter / bare);
    std::printf("ratio without the library     %8.2f\n", (interpreter - library) / bare);
    std::printf("lines with a non-zero result: %ld\n", failures / kRounds);
    return 0;
}
