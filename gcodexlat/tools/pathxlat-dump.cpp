// Prints a block-record file as a table: line, code and the six values, one record a row.
// With -g the file is G-code, translated on the way. Each record is printed as it is read or
// made, so memory stays the same whatever the length of the file or of its translation.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

void printHeader() {
    std::printf("%8s %5s", "line", "code");
    for (int i = 1; i <= 6; ++i) std::printf(" %11s%d", "value", i);
    std::printf("\n");
}

void printRow(const pathxlat::CBlockRecord& r) {
    std::printf("%8d %5d", r.line, r.code);
    for (double v : r.value) std::printf(" %12s", number(v).c_str());
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool gcode = false;
    bool blockDelete = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-g")
            gcode = true;
        else if (arg == "-b")
            blockDelete = true;
        else if (arg.starts_with("-") || file) {
            usage();
            return kExitUsage;
        } else
            file = argv[i];
    }
    if (!file || (blockDelete && !gcode)) {
        usage();
        return kExitUsage;
    }

    // The header goes out with the first record, so that a file that cannot be read prints nothing.
    bool headed = false;
    const auto print = [&headed](const pathxlat::CBlockRecord& record) {
        if (!std::exchange(headed, true)) printHeader();
        printRow(record);
        return true;
    };
    std::size_t trailing = 0;
    pathxlat::Result result;
    if (gcode) {
        pathxlat::CallbackSink sink(print);
        pathxlat::Options options;
        options.blockDelete = blockDelete;
        result = pathxlat::translateFile(file, sink, options);
    } else {
        result = pathxlat::forEachRecord(file, print, &trailing);
    }
    if (result != pathxlat::Result::kOk) {
        std::fprintf(stderr, "pathxlat-dump: %s: %s\n", file,
                     result == pathxlat::Result::kCannotOpen ? "cannot open" : "read error");
        return kExitCannotRead;
    }
    if (!headed) printHeader();
    if (trailing != 0) {
        std::fprintf(stderr, "pathxlat-dump: %s: %zu bytes after the last whole record\n", file, trailing);
        return kExitTrailingBytes;
    }
    return 0;
}
