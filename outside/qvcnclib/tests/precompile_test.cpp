// What PreCompile refuses, and how GetErrorInfo reports it.
#include "gcode_fixture.h"

#include "messages.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qvcnctest {
namespace {

struct RefusalCase {
    const char* name;
    const char* program;  // nullptr: no such file
    uint8_t mode;
    const char* message;
    uint32_t line;
};

class PreCompileRefusal : public GCodeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PreCompileRefusal, IsReportedWithItsLine) {
    const RefusalCase& c = GetParam();
    const std::string path = c.program ? WriteProgram(c.program) : (dir_ / "missing.nc").string();
    EXPECT_EQ(PreCompile(path.c_str(), c.mode), 0);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_EQ(ErrorLine(), c.line);
    EXPECT_EQ(ReadCurrent(0), 0) << "a refused program leaves nothing to feed";
    EXPECT_TRUE(Log(*card_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreCompileRefusal,
    ::testing::Values(
        RefusalCase{"MissingFile", nullptr, 1, qvcnc::text::kCannotOpen, 0},
        RefusalCase{"RunModeZero", "G00 X1\n", 0, qvcnc::text::kBadMode, 0},
        RefusalCase{"RunModeFour", "G00 X1\n", 4, qvcnc::text::kBadMode, 0},
        RefusalCase{"CutWithoutFeed", "G00 X1\r\nG01 X2\r\n", 1, qvcnc::text::kNoFeed, 2},
        RefusalCase{"Helix", "G00 X10\nF100\nG02 X20 Y0 Z5 R5\n", 2, qvcnc::text::kHelix, 3},
        RefusalCase{"ArcCentreOnStart", "G00 X10\nG03 X20 I0 J0 F100\n", 1, qvcnc::text::kNoRadius, 2}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A directory, a device that never ends and a FIFO without a writer (whose open alone would
// block) are files that cannot be opened.
TEST_F(GCodeTest, WhatIsNotARegularFileCannotBeOpened) {
    const std::string fifo = (dir_ / "fifo.nc").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    for (const std::string& path : {dir_.string(), std::string("/dev/zero"), fifo}) {
        EXPECT_EQ(PreCompile(path.c_str(), 1), 0) << path;
        EXPECT_EQ(ErrorText(), qvcnc::text::kCannotOpen) << path;
    }
    ::alarm(0);
    EXPECT_TRUE(Log(*card_).empty());
}

TEST_F(GCodeTest, NullPathAndNullRecordAreRefusedSafely) {
    EXPECT_EQ(PreCompile(nullptr, 1), 0);
    EXPECT_EQ(ErrorText(), qvcnc::text::kCannotOpen);
    GetErrorInfo(nullptr);
}

TEST_F(GCodeTest, DryRunNeedsNoFeedAndEndOfProgramEndsTheFile) {
    EXPECT_NE(PreCompile(WriteProgram("G01 X2\nM30\nG01 X3\n").c_str(), 3), 0);
    EXPECT_NE(PreCompile(WriteProgram("G01 X2 F10\nM02\nG01 X3 Y3 Z3 G02 R1\nG01 Z0\n").c_str(), 1), 0);
}

TEST_F(GCodeTest, EmptyProgramIsFedAtOnce) {
    ASSERT_NE(PreCompile(WriteProgram("").c_str(), 1), 0);
    EXPECT_EQ(ReadCurrent(0), 0);
    EXPECT_TRUE(Log(*card_).empty());
}

}  // namespace
}  // namespace qvcnctest
