// The G-code translator against the least its work can cost, in paired rounds:
//   - a small program (14 lines) translated by CNC_GY2_A, call by call, beside reading the
//     same file (open, read, close): the fixed cost of a call;
//   - large generated programs, the usual mix of lines, arcs and cycles and a mix heavy in
//     arcs and drilling cycles, translated by CNC_GY2_A to /dev/null, beside reading their
//     lines with std::getline and with read() and memchr();
//   - the same programs translated for an in-process caller (records to a sink) and written
//     to a record file, beside std::getline;
//   - the translator's peak memory on the largest program.
//
//   bench_pathxlat [--size_mb=N] [--rounds=N] [--keep=DIR]
// --keep writes the generated programs into DIR and leaves them there (for a profiler).
#include "paired.h"
#include "pathxlat.h"
#include "pathxlat/translator.hpp"
#include "resident_size.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// What a hand-written program or a short CAM output looks like.
constexpr char kSmallProgram[] =
    "%\n"
    "O0100 (small part)\n"
    "G90 G17 G54 G00 X0 Y0 Z10\n"
    "M06 T1\n"
    "M03 S1200\n"
    "G43 H1 Z5\n"
    "G01 Z-1 F100\n"
    "G01 X20 Y0 F300\n"
    "G02 X30 Y10 R10\n"
    "G01 X30 Y30\n"
    "G03 X20 Y40 I-10 J0\n"
    "G99 G81 X10 Y10 Z-5 R2 F80\n"
    "G80 G00 Z10\n"
    "M30\n";

class ProgramWriter {
public:
    explicit ProgramWriter(const fs::path& path) : out_(std::fopen(path.c_str(), "wb")) {
        if (!out_) throw std::runtime_error("cannot write " + path.string());
    }
    ~ProgramWriter() {
        if (out_) std::fclose(out_);
    }
    template <typename... Args>
    void Line(const char* format, Args... args) {
        written_ += static_cast<std::size_t>(std::fprintf(out_, format, args...));
    }
    std::size_t Written() const { return written_; }
    void Close() {
        if (std::fclose(std::exchange(out_, nullptr)) != 0) throw std::runtime_error("cannot write a program");
    }

private:
    std::FILE* out_;
    std::size_t written_ = 0;
};

// A program that a CAM system might write: contours of lines and arcs, hole patterns,
// comments, tool changes.
void WriteUsualMix(const fs::path& path, std::size_t size) {
    std::mt19937 random(720);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    std::uniform_int_distribution<int> pick(0, 99);
    ProgramWriter out(path);
    out.Line("%%\nO0001 (generated)\nG90 G17 G54 G00 X0 Y0 Z10\n");
    for (int n = 10; out.Written() < size; n += 10) {
        const int kind = pick(random);
        const double x = coordinate(random), y = coordinate(random);
        if (kind < 55) {
            out.Line("N%d G01 X%.3f Y%.3f Z%.3f F%d\n", n, x, y, coordinate(random) / 50, 100 + pick(random) * 10);
        } else if (kind < 65) {
            out.Line("N%d G00 X%.3f Y%.3f\n", n, x, y);
        } else if (kind < 75) {
            out.Line("N%d G02 X%.3f Y%.3f R%.3f\n", n, x, y, 150.0 + pick(random));
        } else if (kind < 83) {
            out.Line("N%d G03 X%.3f Y%.3f I%.3f J%.3f\n", n, x, y, coordinate(random) / 4, coordinate(random) / 4);
        } else if (kind < 90) {
            // A hole pattern: the cycle at the first hole, four more holes, cycle off.
            static const char* const kCycles[] = {"G99 G81", "G98 G81", "G99 G83", "G98 G73"};
            out.Line("N%d %s X%.3f Y%.3f Z-%.3f R2. Q2.5 F80\n", n, kCycles[pick(random) % 4], x, y,
                     3.0 + pick(random) / 20.0);
            for (int hole = 0; hole < 4; ++hole) out.Line("X%.3f Y%.3f\n", coordinate(random), coordinate(random));
            out.Line("G80\n");
        } else if (kind < 95) {
            out.Line("(contour %d: finish pass, keep the feed)\n", n);
        } else if (kind < 98) {
            out.Line("N%d M06 T%d\nM03 S%d\n", n, pick(random) % 20, 1000 + pick(random) * 50);
        } else {
            out.Line("N%d G04 P%.1f\n", n, pick(random) / 10.0);
        }
    }
    out.Line("M30\n");
    out.Close();
}

// Pockets of arcs given by radius and by centre in all three planes, and drilling with
// every cycle, pecking ones included: the translator's most expensive lines.
void WriteArcsAndCycles(const fs::path& path, std::size_t size) {
    std::mt19937 random(721);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    std::uniform_int_distribution<int> pick(0, 99);
    static const char* const kPlanes[] = {"G17", "G18", "G19"};
    static const char* const kCycles[] = {"G99 G81", "G98 G81", "G99 G83", "G98 G83", "G99 G73", "G98 G73"};
    ProgramWriter out(path);
    out.Line("%%\nO0002 (arcs and cycles)\nG90 G17 G54 G00 X0 Y0 Z10\n");
    for (int n = 10; out.Written() < size; n += 10) {
        const int kind = pick(random);
        const double x = coordinate(random), y = coordinate(random);
        if (kind < 25) {
            out.Line("N%d G02 X%.3f Y%.3f R%.3f F%d\n", n, x, y, 100.0 + pick(random) * 2.5, 200 + pick(random));
        } else if (kind < 40) {
            out.Line("N%d G03 X%.3f Y%.3f I%.4f J%.4f\n", n, x, y, coordinate(random) / 4, coordinate(random) / 4);
        } else if (kind < 48) {
            // An arc in another plane, then back to the XY plane.
            out.Line("N%d %s G03 X%.3f Z%.3f Y%.3f R-%.3f\nG17\n", n, kPlanes[1 + pick(random) % 2], x,
                     coordinate(random) / 20, y, 120.0 + pick(random));
        } else if (kind < 80) {
            out.Line("N%d %s X%.3f Y%.3f Z-%.3f R2. Q%.1f F80\n", n, kCycles[pick(random) % 6], x, y,
                     4.0 + pick(random) / 10.0, 1.5 + pick(random) / 50.0);
            for (int hole = 0, holes = 2 + pick(random) % 6; hole < holes; ++hole)
                out.Line("X%.3f Y%.3f\n", coordinate(random), coordinate(random));
            out.Line("G80 G00 Z10.\n");
        } else if (kind < 95) {
            out.Line("N%d G01 X%.3f Y%.3f\n", n, x, y);
        } else {
            out.Line("(pocket %d)\n", n);
        }
    }
    out.Line("M30\n");
    out.Close();
}

// The floors: every line of the file read, nothing done with it.
std::size_t GetlineLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    return lines;
}

std::size_t MemchrLines(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path.string());
    static char buffer[1 << 16];
    std::size_t lines = 0;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        for (const char *p = buffer, *end = buffer + got; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))));
             ++p)
            ++lines;
    ::close(fd);
    return lines;
}

std::size_t ReadWhole(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path.string());
    char buffer[4096];
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) total += std::size_t(got);
    ::close(fd);
    return total;
}

class CountingSink final : public pathxlat::RecordSink {
public:
    bool put(const pathxlat::CBlockRecord& record) override {
        checksum += record.value[0] + record.line;
        ++records;
        return true;
    }
    std::size_t records = 0;
    double checksum = 0;
};

volatile std::size_t gSink;

void Translate(const fs::path& source, const fs::path& target) {
    if (CNC_GY2_A(source.c_str(), target.c_str(), 0) != PATHXLAT_OK)
        throw std::runtime_error("the translation of " + source.string() + " failed");
}

// Empties (or creates) the file and writes `bytes` into it, as a record file is written.
void WriteFile(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write " + path.string());
    ::close(fd);
}

void SmallProgram(const fs::path& dir, int rounds) {
    const fs::path source = dir / "small.nc", target = dir / "small.blk", copy = dir / "small.copy";
    std::ofstream(source, std::ios::binary) << kSmallProgram;
    auto translate = [&](const fs::path& to) {
        return [&source, to](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) Translate(source, to);
        };
    };
    const bench::Paired toNull = bench::RunPaired(
        rounds, 0.2, [&](std::size_t n) { for (std::size_t i = 0; i < n; ++i) gSink = ReadWhole(source); },
        translate("/dev/null"));
    bench::Heading("pathxlat: a 14-line program, one CNC_GY2_A call each, to /dev/null");
    bench::PairedRows("reading the file (open, read, close)", "CNC_GY2_A", toNull, 1e6, "us/call");
    bench::Goal("under 50 us per call", toNull.Subject().median < 50e-6);

    // An existing target is emptied and written again: what the file system costs for that
    // (on ext4 the close after emptying a file waits for its new data) is the floor here.
    Translate(source, target);
    std::string records(fs::file_size(target), '\0');
    std::ifstream(target, std::ios::binary).read(records.data(), static_cast<std::streamsize>(records.size()));
    const bench::Paired toFile = bench::RunPaired(
        rounds, 0.2,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                gSink = ReadWhole(source);
                WriteFile(copy, records);
            }
        },
        translate(target));
    bench::Heading("pathxlat: the same program to an existing record file");
    bench::PairedRows("reading it and writing as many bytes to a file", "CNC_GY2_A", toFile, 1e6, "us/call");
}

void LargeProgram(const char* title, const fs::path& source, const fs::path& dir, int rounds) {
    const double mb = double(fs::file_size(source)) / 1e6;
    CountingSink count;
    pathxlat::translateFile(source, count);
    std::printf("\n%s: %.1f MB, %zu lines, %zu records\n", title, mb, GetlineLines(source), count.records);
    auto getline = [&](std::size_t n) { for (std::size_t i = 0; i < n; ++i) gSink = GetlineLines(source); };
    auto toNull = [&](std::size_t n) { for (std::size_t i = 0; i < n; ++i) Translate(source, "/dev/null"); };
    const double perMb = 1e3 / mb;  // seconds per program -> ms per MB

    const bench::Paired nullVsGetline = bench::RunPaired(rounds, 0, getline, toNull);
    bench::Heading(std::string(title) + ": CNC_GY2_A to /dev/null beside std::getline");
    bench::PairedRows("std::getline over the file", "CNC_GY2_A to /dev/null", nullVsGetline, perMb, "ms/MB");
    bench::Goal("within 2x of std::getline", nullVsGetline.Ratio().median < 2.0);

    const bench::Paired nullVsMemchr = bench::RunPaired(
        rounds, 0, [&](std::size_t n) { for (std::size_t i = 0; i < n; ++i) gSink = MemchrLines(source); }, toNull);
    bench::Heading(std::string(title) + ": CNC_GY2_A to /dev/null beside read() and memchr()");
    bench::PairedRows("read() and memchr() over the file", "CNC_GY2_A to /dev/null", nullVsMemchr, perMb, "ms/MB");

    const bench::Paired sinkVsGetline = bench::RunPaired(rounds, 0, getline, [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            CountingSink sink;
            pathxlat::translateFile(source, sink);
            gSink = sink.records;
        }
    });
    bench::Heading(std::string(title) + ": records to an in-process sink beside std::getline");
    bench::PairedRows("std::getline over the file", "translateFile to a sink", sinkVsGetline, perMb, "ms/MB");

    const fs::path target = dir / "program.blk";
    const bench::Paired fileVsGetline = bench::RunPaired(rounds, 0, getline, [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) Translate(source, target);
    });
    bench::Heading(std::string(title) + ": CNC_GY2_A to a record file beside std::getline");
    bench::PairedRows("std::getline over the file", "CNC_GY2_A to a record file", fileVsGetline, perMb, "ms/MB");
    fs::remove(target);

    bench::ResetPeak();
    const long before = bench::StatusKb("VmHWM");
    Translate(source, "/dev/null");
    std::printf("   peak resident memory while translating: %.1f MB (%.1f MB before the call)\n",
                double(bench::StatusKb("VmHWM")) / 1024, double(before) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    std::size_t sizeMb = 20;
    fs::path keep;
    for (const std::string& arg : options.rest) {
        if (arg.rfind("--size_mb=", 0) == 0) {
            sizeMb = std::max<std::size_t>(1, std::strtoul(arg.c_str() + 10, nullptr, 10));
        } else if (arg.rfind("--keep=", 0) == 0) {
            keep = arg.substr(7);
        } else {
            std::fprintf(stderr, "usage: bench_pathxlat [--size_mb=N] [--rounds=N] [--keep=DIR]\n");
            return 2;
        }
    }
    std::string pattern = (fs::temp_directory_path() / "pathxlat-bench-XXXXXX").string();
    if (keep.empty() && !::mkdtemp(pattern.data())) return 1;
    const fs::path dir = keep.empty() ? fs::path(pattern) : keep;
    int result = 0;
    try {
        fs::create_directories(dir);
        std::printf("bench_pathxlat: %d paired rounds per figure (floor and subject in turn)\n", options.rounds);
        SmallProgram(dir, options.rounds);
        const fs::path usual = dir / "usual.nc", heavy = dir / "arcs-cycles.nc";
        WriteUsualMix(usual, sizeMb << 20);
        WriteArcsAndCycles(heavy, sizeMb << 20);
        LargeProgram("the usual mix", usual, dir, options.rounds);
        LargeProgram("arcs and drilling cycles", heavy, dir, options.rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pathxlat: %s\n", e.what());
        result = 1;
    }
    std::error_code ignored;
    if (keep.empty()) fs::remove_all(dir, ignored);
    return result;
}
