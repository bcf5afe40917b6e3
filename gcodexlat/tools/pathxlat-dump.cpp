// Prints a block-record file as a table: line, code and the six values, one record a row.
// With -g the file is G-code, translated in memory first.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pathxlat/record_file.hpp"
#include "pathxlat/translator.hpp"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitCannotRead = 2;
constexpr int kExitTrailingBytes = 3;

void usage() {
    std::fputs(
        "usage: pathxlat-dump [-g [-b]] FILE\n"
        "  FILE  a block-record file (64-byte records)\n"
        "  -g    FILE is a G-code program: translate it and print its records\n"
        "  -b    with -g: block delete on (lines are cut at '/')\n",
        stderr);
}

// Shortest text that reads back as the same double.
std::string number(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

void printTable(const std::vector<pathxlat::CBlockRecord>& records) {
    std::printf("%8s %5s", "line", "code");
    for (int i = 1; i <= 6; ++i) std::printf(" %11s%d", "value", i);
    std::printf("\n");
    for (const auto& r : records) {
        std::printf("%8d %5d", r.line, r.code);
        for (double v : r.value) std::printf(" %12s", number(v).c_str());
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool gcode = false;
    bool blockDelete = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-g") gcode = true;
        else if (arg == "-b") blockDelete = true;
        else if (arg.starts_with("-") || file) {
            usage();
            return kExitUsage;
        } else file = argv[i];
    }
    if (!file || (blockDelete && !gcode)) {
        usage();
        return kExitUsage;
    }

    std::vector<pathxlat::CBlockRecord> records;
    std::size_t trailing = 0;
    pathxlat::Result result;
    if (gcode) {
        pathxlat::VectorSink sink;
        pathxlat::Options options;
        options.blockDelete = blockDelete;
        result = pathxlat::translateFile(file, sink, options);
        records = std::move(sink.records);
    } else {
        result = pathxlat::readRecordFile(file, records, &trailing);
    }
    if (result != pathxlat::Result::kOk) {
        std::fprintf(stderr, "pathxlat-dump: %s: %s\n", file,
                     result == pathxlat::Result::kCannotOpen ? "cannot open" : "read error");
        return kExitCannotRead;
    }
    printTable(records);
    if (trailing != 0) {
        std::fprintf(stderr, "pathxlat-dump: %s: %zu bytes after the last whole record\n", file, trailing);
        return kExitTrailingBytes;
    }
    return 0;
}
