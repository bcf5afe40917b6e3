// Translation speed in megabytes of G-code per second, for a generated 50 MB program of mixed
// lines, arcs and drilling cycles, beside the time it takes merely to read the same file line
// by line (std::getline). Target: translation within 3x of reading (x_read below 3).
// BM_TranslateToFile adds writing the record file, as CNC_GY2_A does; BM_WriteRecordsOnly
// writes the same number of bytes without translating, which is the file system's share.
//
//   bench_pathxlat [--size_mb=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "pathxlat/record_file.hpp"
#include "pathxlat/translator.hpp"

namespace {

namespace fs = std::filesystem;

fs::path gDir;
fs::path gProgram;
std::size_t gBytes = 0;
std::size_t gRecords = 0;

// A program that a CAM system might write: contours of lines and arcs, hole patterns,
// comments, tool changes.
void writeProgram(const fs::path& path, std::size_t size) {
    std::mt19937 random(720);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    std::uniform_int_distribution<int> pick(0, 99);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write the program");
    std::size_t written = 0;
    int n = 0;
    char line[256];
    auto put = [&](int length) {
        std::fwrite(line, 1, static_cast<std::size_t>(length), out);
        written += static_cast<std::size_t>(length);
    };
    put(std::snprintf(line, sizeof line, "%%\nO0001 (generated)\nG90 G17 G54 G00 X0 Y0 Z10\n"));
    while (written < size) {
        const int kind = pick(random);
        const double x = coordinate(random), y = coordinate(random);
        n += 10;
        if (kind < 55) {
            put(std::snprintf(line, sizeof line, "N%d G01 X%.3f Y%.3f Z%.3f F%d\n", n, x, y,
                              coordinate(random) / 50, 100 + pick(random) * 10));
        } else if (kind < 65) {
            put(std::snprintf(line, sizeof line, "N%d G00 X%.3f Y%.3f\n", n, x, y));
        } else if (kind < 75) {
            put(std::snprintf(line, sizeof line, "N%d G02 X%.3f Y%.3f R%.3f\n", n, x, y,
                              150.0 + pick(random)));
        } else if (kind < 83) {
            put(std::snprintf(line, sizeof line, "N%d G03 X%.3f Y%.3f I%.3f J%.3f\n", n, x, y,
                              coordinate(random) / 4, coordinate(random) / 4));
        } else if (kind < 90) {
            // A hole pattern: the cycle at the first hole, four more holes, cycle off.
            static const char* const kCycles[] = {"G99 G81", "G98 G81", "G99 G83", "G98 G73"};
            put(std::snprintf(line, sizeof line, "N%d %s X%.3f Y%.3f Z-%.3f R2. Q2.5 F80\n", n,
                              kCycles[pick(random) % 4], x, y, 3.0 + pick(random) / 20.0));
            for (int hole = 0; hole < 4; ++hole)
                put(std::snprintf(line, sizeof line, "X%.3f Y%.3f\n", coordinate(random), coordinate(random)));
            put(std::snprintf(line, sizeof line, "G80\n"));
        } else if (kind < 95) {
            put(std::snprintf(line, sizeof line, "(contour %d: finish pass, keep the feed)\n", n));
        } else if (kind < 98) {
            put(std::snprintf(line, sizeof line, "N%d M06 T%d\nM03 S%d\n", n, pick(random) % 20,
                              1000 + pick(random) * 50));
        } else {
            put(std::snprintf(line, sizeof line, "N%d G04 P%.1f\n", n, pick(random) / 10.0));
        }
    }
    std::fputs("M30\n", out);
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write the program");
    gBytes = fs::file_size(path);
}

// The floor: every line of the file read, nothing done with it.
std::size_t readLines() {
    std::ifstream in(gProgram, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    return lines;
}

double seconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double gReadSeconds = 0;

class CountingSink final : public pathxlat::RecordSink {
public:
    bool put(const pathxlat::CBlockRecord& record) override {
        benchmark::DoNotOptimize(&record);
        ++records;
        return true;
    }
    std::size_t records = 0;
};

void reportSpeed(benchmark::State& state, double total, std::size_t records) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gBytes));
    state.counters["records"] = static_cast<double>(records);
    state.counters["x_read"] = total / static_cast<double>(state.iterations()) / gReadSeconds;
}

void BM_ReadLines(benchmark::State& state) {
    std::size_t lines = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lines = readLines());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gBytes));
    state.counters["lines"] = static_cast<double>(lines);
}

// The translation: the records handed to an in-process caller. This is what the target is for.
void BM_Translate(benchmark::State& state) {
    CountingSink sink;
    double total = 0;
    for (auto _ : state) {
        sink.records = 0;
        total += seconds([&] {
            if (pathxlat::translateFile(gProgram, sink) != pathxlat::Result::kOk)
                state.SkipWithError("translation failed");
        });
    }
    reportSpeed(state, total, sink.records);
}

// What CNC_GY2_A does: the translation plus writing every record to the target file.
void BM_TranslateToFile(benchmark::State& state) {
    const fs::path target = gDir / "program.blk";
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(target);  // a new target each time, as usual: emptying a large one costs too
        state.ResumeTiming();
        total += seconds([&] {
            if (pathxlat::translateFile(gProgram, target) != pathxlat::Result::kOk)
                state.SkipWithError("translation failed");
        });
    }
    reportSpeed(state, total, fs::file_size(target) / pathxlat::kRecordSize);
}

// Writing as many bytes as BM_TranslateToFile writes, without translating: its own floor.
void BM_WriteRecordsOnly(benchmark::State& state) {
    const std::size_t records = gRecords;
    const fs::path target = gDir / "blank.blk";
    const pathxlat::CBlockRecord blank;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
        pathxlat::RecordFileWriter writer;
        if (!writer.create(target)) state.SkipWithError("cannot write");
        for (std::size_t k = 0; k < records; ++k) writer.put(blank);
        writer.close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * records * pathxlat::kRecordSize));
    state.counters["records"] = static_cast<double>(records);
}

BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Translate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TranslateToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteRecordsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::size_t sizeMb = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size_mb=", 10) == 0) {
            sizeMb = std::strtoul(argv[i] + 10, nullptr, 10);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    std::string pattern = (fs::temp_directory_path() / "pathxlat-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    gDir = pattern;
    gProgram = gDir / "program.nc";
    int result = 0;
    try {
        writeProgram(gProgram, sizeMb << 20);
        readLines();  // into the page cache
        gReadSeconds = 1e9;
        for (int run = 0; run < 5; ++run) gReadSeconds = std::min(gReadSeconds, seconds(readLines));
        CountingSink count;
        pathxlat::translateFile(gProgram, count);
        gRecords = count.records;
        std::printf("program: %zu bytes, %zu records; reading it line by line takes %.1f ms (%.0f MB/s)\n"
                    "x_read: time per run over that; target for BM_Translate: below 3\n",
                    gBytes, gRecords, gReadSeconds * 1e3, static_cast<double>(gBytes) / 1e6 / gReadSeconds);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pathxlat: %s\n", e.what());
        result = 1;
    }
    std::error_code ignored;
    fs::remove_all(gDir, ignored);
    return result;
}
