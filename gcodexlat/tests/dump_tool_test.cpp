// pathxlat-dump, run as a user runs it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    ::kill(child, SIGKILL);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

TEST_F(DumpTool, MemoryStaysFlatWhateverTheLengthOfTheFileOrItsTranslation) {
    constexpr long kLimitKib = 50 * 1024;
    // 2 GB of zero records, most of them never on disk.
    const auto large = dir_.path() / "large.blk";
    std::filesystem::resize_file(dir_.write("large.blk", ""), std::uintmax_t{2} << 30);
    EXPECT_LT(peakKibWhilePrinting({large.string()}), kLimitKib);
    // A peck cycle of a billion pecks: a short program with an endless translation.
    const auto pecks = dir_.write("pecks.nc", "G98 G83 X1 Y1 Z-1000000 R0 Q0.001 F100\n");
    EXPECT_LT(peakKibWhilePrinting({"-g", pecks.string()}), kLimitKib);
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
