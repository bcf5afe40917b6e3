// pathxlat-dump, run as a user runs it.
#include <sys/wait.h>

#include <cstdio>
#include <string>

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

TEST_F(DumpTool, RefusesWhatItCannotRead) {
    EXPECT_EQ(dump(quoted(dir_.path() / "missing.blk")).status, 2);
    EXPECT_EQ(dump("").status, 1);
    EXPECT_EQ(dump("-b " + quoted(records_)).status, 1);
}

}  // namespace
}  // namespace pathxlat::test
