// The G-code translator against the least its work can cost, in paired rounds:
//   - a small program (14 lines) translated by CNC_GY2_A, call by call, beside reading the
//     same file (open, read, close): the fixed cost of a call;
//   - large programs as CAM writes them (four decimals, coordinates up to several hundred):
//     the usual mix of lines, arcs and cycles, and a mix heavy in arcs and drilling cycles.
//     Each is translated beside a floor that does the same output work without translating:
//     its lines read with std::getline and, for every line, as many 64-byte records as the
//     translator makes of it built and written to the same kind of sink (a record file in
//     memory, an in-process sink, a record file on disk);
//   - the translator's peak memory on a large program against the small one, each translated
//     in a process of its own.
//
//   bench_pathxlat [--size_mb=N] [--rounds=N] [--keep=DIR]
// --keep writes the generated programs into DIR and leaves them there (for a profiler).
#include "paired.h"
#include "pathxlat.h"
#include "pathxlat/translator.hpp"
#include "resident_size.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

constexpr char kSmallName[] = "small.nc";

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

// Numbers are written as CAM systems write them: four decimals, coordinates up to 600 either
// way (most above 100, past the translator's shortest way of reading a word).
constexpr double kReach = 600.0;

// A program that a CAM system might write: contours of lines and arcs, hole patterns,
// comments, tool changes.
void WriteUsualMix(const fs::path& path, std::size_t size) {
    std::mt19937 random(720);
    std::uniform_real_distribution<double> coordinate(-kReach, kReach);
    std::uniform_int_distribution<int> pick(0, 99);
    ProgramWriter out(path);
    out.Line("%%\nO0001 (generated)\nG90 G17 G54 G00 X0 Y0 Z10\n");
    for (int n = 10; out.Written() < size; n += 10) {
        const int kind = pick(random);
        const double x = coordinate(random), y = coordinate(random);
        if (kind < 55) {
            out.Line("N%d G01 X%.4f Y%.4f Z%.4f F%d\n", n, x, y, coordinate(random) / 50, 100 + pick(random) * 10);
        } else if (kind < 65) {
            out.Line("N%d G00 X%.4f Y%.4f\n", n, x, y);
        } else if (kind < 75) {
            out.Line("N%d G02 X%.4f Y%.4f R%.4f\n", n, x, y, 900.0 + pick(random) * 3);
        } else if (kind < 83) {
            out.Line("N%d G03 X%.4f Y%.4f I%.4f J%.4f\n", n, x, y, coordinate(random) / 2, coordinate(random) / 2);
        } else if (kind < 90) {
            // A hole pattern: the cycle at the first hole, four more holes, cycle off.
            static const char* const kCycles[] = {"G99 G81", "G98 G81", "G99 G83", "G98 G73"};
            out.Line("N%d %s X%.4f Y%.4f Z-%.4f R2. Q2.5 F80\n", n, kCycles[pick(random) % 4], x, y,
                     3.0 + pick(random) / 20.0);
            for (int hole = 0; hole < 4; ++hole) out.Line("X%.4f Y%.4f\n", coordinate(random), coordinate(random));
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
    std::uniform_real_distribution<double> coordinate(-kReach, kReach);
    std::uniform_int_distribution<int> pick(0, 99);
    static const char* const kPlanes[] = {"G17", "G18", "G19"};
    static const char* const kCycles[] = {"G99 G81", "G98 G81", "G99 G83", "G98 G83", "G99 G73", "G98 G73"};
    ProgramWriter out(path);
    out.Line("%%\nO0002 (arcs and cycles)\nG90 G17 G54 G00 X0 Y0 Z10\n");
    for (int n = 10; out.Written() < size; n += 10) {
        const int kind = pick(random);
        const double x = coordinate(random), y = coordinate(random);
        if (kind < 25) {
            out.Line("N%d G02 X%.4f Y%.4f R%.4f F%d\n", n, x, y, 900.0 + pick(random) * 3, 200 + pick(random));
        } else if (kind < 40) {
            out.Line("N%d G03 X%.4f Y%.4f I%.4f J%.4f\n", n, x, y, coordinate(random) / 2, coordinate(random) / 2);
        } else if (kind < 48) {
            // An arc in another plane, then back to the XY plane.
            out.Line("N%d %s G03 X%.4f Z%.4f Y%.4f R-%.4f\nG17\n", n, kPlanes[1 + pick(random) % 2], x,
                     coordinate(random) / 20, y, 900.0 + pick(random));
        } else if (kind < 80) {
            out.Line("N%d %s X%.4f Y%.4f Z-%.4f R2. Q%.1f F80\n", n, kCycles[pick(random) % 6], x, y,
                     4.0 + pick(random) / 10.0, 1.5 + pick(random) / 50.0);
            for (int hole = 0, holes = 2 + pick(random) % 6; hole < holes; ++hole)
                out.Line("X%.4f Y%.4f\n", coordinate(random), coordinate(random));
            out.Line("G80 G00 Z10.\n");
        } else if (kind < 95) {
            out.Line("N%d G01 X%.4f Y%.4f\n", n, x, y);
        } else {
            out.Line("(pocket %d)\n", n);
        }
    }
    out.Line("M30\n");
    out.Close();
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

// A regular file in memory, named by a path the translator can open: the translator refuses a
// target that is not a regular file (/dev/null among them), and a file on disk would add the
// file system's own costs. It leaves no name behind, whatever way the benchmark ends.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("pathxlat-bench-records", MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("cannot create a file in memory");
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { ::close(fd_); }
    fs::path Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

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
    const fs::path source = dir / kSmallName, target = dir / "small.blk", copy = dir / "small.copy";
    std::ofstream(source, std::ios::binary) << kSmallProgram;
    auto translate = [&](const fs::path& to) {
        return [&source, to](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) Translate(source, to);
        };
    };
    const MemoryFile memory;
    const bench::Paired toMemory = bench::RunPaired(
        rounds, 0.2,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) gSink = ReadWhole(source);
        },
        translate(memory.Path()));
    bench::Heading("pathxlat: a 14-line program, one CNC_GY2_A call each, to a file in memory");
    bench::PairedRows("reading the file (open, read, close)", "CNC_GY2_A", toMemory, 1e6, "us/call");
    bench::Goal("under 50 us per call", toMemory.Subject().median < 50e-6);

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

// How many records the translator makes of each line (index: line number - 1).
std::vector<uint32_t> RecordsPerLine(const fs::path& source) {
    std::vector<uint32_t> counts;
    pathxlat::CallbackSink sink([&counts](const pathxlat::CBlockRecord& record) {
        const auto at = static_cast<std::size_t>(record.line) - 1;
        if (counts.size() <= at) counts.resize(at + 1);
        ++counts[at];
        return true;
    });
    if (pathxlat::translateFile(source, sink) != pathxlat::Result::kOk)
        throw std::runtime_error("the translation of " + source.string() + " failed");
    return counts;
}

// The floor's records: the file form's fields stored as they are, through a buffer as large as
// the record writer's largest, to a file descriptor.
class FdRecords {
public:
    explicit FdRecords(const fs::path& target)
        : fd_(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
        if (fd_ < 0) throw std::runtime_error("cannot write " + target.string());
    }
    FdRecords(const FdRecords&) = delete;
    FdRecords& operator=(const FdRecords&) = delete;
    ~FdRecords() { ::close(fd_); }
    void Put(int32_t line, int16_t code, double value) {
        if (used_ == kBufferRecords) Finish();
        buffer_[used_++] = {0, line, code, 0, {value, value, value, value, value, value}};
    }
    // Writes what is buffered.
    void Finish() {
        const auto bytes = static_cast<ssize_t>(used_ * sizeof(Image));
        if (bytes > 0 && ::write(fd_, buffer_.get(), std::size_t(bytes)) != bytes)
            throw std::runtime_error("a write failed");
        used_ = 0;
    }

private:
    struct Image {
        uint64_t reserved;
        int32_t line;
        int16_t code;
        int16_t zero;
        double value[6];
    };
    static_assert(sizeof(Image) == pathxlat::kRecordSize);
    static constexpr std::size_t kBufferRecords = 4096;

    int fd_;
    std::unique_ptr<Image[]> buffer_ = std::make_unique_for_overwrite<Image[]>(kBufferRecords);
    std::size_t used_ = 0;
};

// The floor's records handed to an in-process sink, one call each.
class SinkRecords {
public:
    explicit SinkRecords(pathxlat::RecordSink& sink) : sink_(sink) {}
    void Put(int32_t line, int16_t code, double value) {
        record_.line = line;
        record_.code = code;
        record_.value.fill(value);
        sink_.put(record_);
    }
    void Finish() {}

private:
    pathxlat::RecordSink& sink_;
    pathxlat::CBlockRecord record_;
};

// The floor of a translation: the lines read with std::getline and, for each, as many records
// as the translator makes of it (perLine), built from the line and put to `out`.
template <typename Records>
std::size_t GetlineAndRecords(const fs::path& source, const std::vector<uint32_t>& perLine, Records& out) {
    std::ifstream in(source, std::ios::binary);
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        const uint32_t records = number < perLine.size() ? perLine[number] : 0;
        ++number;
        const double length = static_cast<double>(line.size());
        for (uint32_t k = 0; k < records; ++k) out.Put(static_cast<int32_t>(number), static_cast<int16_t>(k), length);
    }
    out.Finish();
    return number;
}

// The peak resident size (kB) of a process of its own that translates `source` to a file in memory:
// this program run again with --peak_kb_of.
long PeakKbOfTranslation(const fs::path& source) {
    const std::string command =
        "'" + fs::read_symlink("/proc/self/exe").string() + "' --peak_kb_of='" + source.string() + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child) throw std::runtime_error("cannot run " + command);
    long kb = -1;
    if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
    if (::pclose(child) != 0 || kb < 0) throw std::runtime_error("no peak memory from " + command);
    return kb;
}

void LargeProgram(const char* title, const fs::path& source, const fs::path& dir, int rounds, long smallPeakKb) {
    const double mb = double(fs::file_size(source)) / 1e6;
    const std::vector<uint32_t> perLine = RecordsPerLine(source);
    std::size_t records = 0;
    for (const uint32_t n : perLine) records += n;
    const MemoryFile memory;
    const fs::path inMemory = memory.Path();
    FdRecords discarded(inMemory);
    const std::size_t lines = GetlineAndRecords(source, perLine, discarded);
    std::printf("\n%s: %.1f MB, %zu lines, %zu records\n", title, mb, lines, records);
    const double perMb = 1e3 / mb;  // seconds per program -> ms per MB
    const std::string floorLabel = "std::getline and as many records";

    const bench::Paired toMemory = bench::RunPaired(
        rounds, 0,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                FdRecords out(inMemory);
                gSink = GetlineAndRecords(source, perLine, out);
            }
        },
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) Translate(source, inMemory);
        });
    bench::Heading(std::string(title) + ": CNC_GY2_A to a record file in memory beside the same output work");
    bench::PairedRows(floorLabel + " to memory", "CNC_GY2_A to a file in memory", toMemory, perMb, "ms/MB");
    bench::Goal("within 2x of its floor", toMemory.Ratio().median < 2.0);

    const bench::Paired toSink = bench::RunPaired(
        rounds, 0,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                CountingSink sink;
                SinkRecords out(sink);
                GetlineAndRecords(source, perLine, out);
                gSink = sink.records;
            }
        },
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                CountingSink sink;
                pathxlat::translateFile(source, sink);
                gSink = sink.records;
            }
        });
    bench::Heading(std::string(title) + ": records to an in-process sink beside the same output work");
    bench::PairedRows(floorLabel + " to a sink", "translateFile to a sink", toSink, perMb, "ms/MB");

    const fs::path target = dir / "program.blk";
    const bench::Paired toFile = bench::RunPaired(
        rounds, 0,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                FdRecords out(target);
                gSink = GetlineAndRecords(source, perLine, out);
            }
        },
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) Translate(source, target);
        });
    bench::Heading(std::string(title) + ": CNC_GY2_A to a record file beside the same output work");
    bench::PairedRows(floorLabel + " to a file", "CNC_GY2_A to a record file", toFile, perMb, "ms/MB");
    fs::remove(target);

    const long peakKb = PeakKbOfTranslation(source);
    std::printf("   peak resident memory of a process translating it: %.1f MB (the 14-line program: %.1f MB)\n",
                double(peakKb) / 1024, double(smallPeakKb) / 1024);
    bench::Goal("memory flat: within 1 MB of the 14-line program's", peakKb - smallPeakKb < 1024);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    std::size_t sizeMb = 20;
    fs::path keep;
    for (const std::string& arg : options.rest) {
        if (arg.rfind("--peak_kb_of=", 0) == 0) {  // see PeakKbOfTranslation()
            const MemoryFile memory;
            Translate(arg.substr(13), memory.Path());
            std::printf("%ld\n", bench::StatusKb("VmHWM"));
            return 0;
        }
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
        const long smallPeakKb = PeakKbOfTranslation(dir / kSmallName);
        LargeProgram("the usual mix", usual, dir, options.rounds, smallPeakKb);
        LargeProgram("arcs and drilling cycles", heavy, dir, options.rounds, smallPeakKb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pathxlat: %s\n", e.what());
        result = 1;
    }
    std::error_code ignored;
    if (keep.empty()) fs::remove_all(dir, ignored);
    return result;
}
