// pathxlat-dump, run as a user runs it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pathxlat.h"
#include "temp_dir.hpp"

namespace pathxlat::test {
namespace {

struct DumpRun {
    int status = -1;
    std::string out;
};

DumpRun dump(const std::string& arguments) {
    DumpRun run;
    const std::string command = std::string("'") + PATHXLAT_DUMP + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

const char kProgram[] = "%\nG01 X10 Y5 F200\nG02 X20 Y5 R5\nG04 P0.25\n";

const char kTable[] =
    "    line  code       value1       value2       value3       value4       value5       value6\n"
    "       1     9            0            0            0            0            0            0\n"
    "       2   101          200            0            0            0            0            0\n"
    "       2     1           10            5            0            0            0            0\n"
    "       3     2           20            5            0           15            5            0\n"
    "       4     4         0.25            0            0            0            0            0\n";

class DumpTool : public testing::Test {
protected:
    void SetUp() override {
        source_ = dir_.write("program.nc", kProgram);
        records_ = dir_.path() / "program.blk";
        ASSERT_EQ(CNC_GY2_A(source_.c_str(), records_.c_str(), 0), PATHXLAT_OK);
    }

    TempDir dir_;
    std::filesystem::path source_;
    std::filesystem::path records_;
};

TEST_F(DumpTool, PrintsARecordFileAsATable) {
    const DumpRun run = dump(quoted(records_));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kTable);
}

TEST_F(DumpTool, TranslatesGCodeInMemory) {
    const DumpRun run = dump("-g " + quoted(source_));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kTable);
}

TEST_F(DumpTool, ReportsAnIncompleteLastRecord) {
    std::ofstream(records_, std::ios::binary | std::ios::app) << "abc";
    const DumpRun run = dump(quoted(records_));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, kTable);
}

// The most memory pathxlat-dump took (in KiB) while it printed `arguments` to /dev/null for a
// while; it is stopped then if it has not ended.
long peakKibWhilePrinting(const std::vector<std::string>& arguments) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(PATHXLAT_DUMP)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PATHXLAT_DUMP, argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The high-water mark of the program's own memory (it starts again at the exec, so the
    // memory of the test program the child was forked from does not count).
    long peak = -1;
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) peak = std::stol(line.substr(6));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return peak;
}

TEST_F(DumpTool, MemoryStaysFlatWhateverTheLengthOfTheFileOrItsTranslation) {
    constexpr long kLimitKib = 50 * 1024;
    // 2 GB of zero records, most of them never on disk.
    const auto large = dir_.path() / "large.blk";
    std::filesystem::resize_file(dir_.write("large.blk", ""), std::uintmax_t{2} << 30);
    // A 10 KB program of some 10^9 records: a hole of the most pecks, drilled again on every
    // blank line that follows.
    const auto pecks = dir_.write("pecks.nc", "G98 G83 X1 Y1 Z-" + std::to_string(PATHXLAT_MAX_PECKS) +
                                                  " R0 Q1 F100\n" + std::string(10000, '\n'));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{large.string()}, std::vector<std::string>{"-g", pecks.string()}}) {
        const long peak = peakKibWhilePrinting(arguments);
        EXPECT_GT(peak, 0) << "still printing when measured: " << arguments.back();
        EXPECT_LT(peak, kLimitKib) << arguments.back();
    }
}

TEST_F(DumpTool, RefusesWhatItCannotRead) {
    const auto fifo = dir_.path() / "fifo.blk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    for (const std::filesystem::path& file : {fifo, std::filesystem::path("/dev/zero")}) {
        EXPECT_EQ(dump(quoted(file)).status, 2) << file;
        EXPECT_EQ(dump("-g " + quoted(file)).status, 2) << file;
    }
    ::alarm(0);
    EXPECT_EQ(dump(quoted(dir_.path() / "missing.blk")).status, 2);
    EXPECT_EQ(dump("").status, 1);
    EXPECT_EQ(dump("-b " + quoted(records_)).status, 1);
}

}  // namespace
}  // namespace pathxlat::test
