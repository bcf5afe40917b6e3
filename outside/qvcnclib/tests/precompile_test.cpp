// What PreCompile refuses, and how GetErrorInfo reports it.
#include "gcode_fixture.h"

#include "messages.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qvcnctest {
namespace {

// One program that PreCompile must turn down, with the exact message and line it must report.
struct RefusalCase {
    const char* name;
    const char* program;  // nullptr: no such file
    uint8_t mode;
    const char* message;
    // Lines count from 1; 0 means that the file or the run mode was refused, so no line is to
    // blame.
    uint32_t line;
};

class PreCompileRefusal : public GCodeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PreCompileRefusal, IsReportedWithItsLine) {
    const RefusalCase& c = GetParam();
    // The directory exists and only the file is missing, so the case tests the file's absence
    // alone.
    const std::string path = c.program ? WriteProgram(c.program) : (dir_ / "missing.nc").string();
    EXPECT_EQ(PreCompile(path.c_str(), c.mode), 0);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_EQ(ErrorLine(), c.line);
    EXPECT_EQ(ReadCurrent(0), 0) << "a refused program leaves nothing to feed";
    // Neither the refusal nor the ReadCurrent after it may talk to the card.
    EXPECT_TRUE(Log(*card_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreCompileRefusal,
    ::testing::Values(
        RefusalCase{"MissingFile", nullptr, 1, qvcnc::text::kCannotOpen, 0},
        RefusalCase{"RunModeZero", "G00 X1\n", 0, qvcnc::text::kBadMode, 0},
        RefusalCase{"RunModeFour", "G00 X1\n", 4, qvcnc::text::kBadMode, 0},
        RefusalCase{"CutAtFeedZero", "G00 X1\r\nF0\r\nG01 X2\r\n", 1, qvcnc::text::kNoFeed, 3},
        RefusalCase{"Helix", "G00 X10\nF100\nG02 X20 Y0 Z5 R5\n", 2, qvcnc::text::kHelix, 3},
        RefusalCase{"ArcCentreOnStart", "G00 X10\nG03 X20 I0 J0 F100\n", 1, qvcnc::text::kNoRadius, 2},
        // Every word the library does not know, never passed over.
        RefusalCase{"UnknownG", "G00 X1\nG77 X2\n", 1, "unknown word G77", 2},
        RefusalCase{"GBeyondAByte", "G300 X2\n", 1, "unknown word G300", 1},
        RefusalCase{"IncrementalCoordinates", "G91 G01 X5 F100\n", 1, "unknown word G91", 1},
        RefusalCase{"LetterWithoutNumber", "G01 Xq F100\n", 1, "unknown word Xq", 1},
        RefusalCase{"LetterAlone", "G01 X F100\n", 3, "unknown word X", 1},
        RefusalCase{"FourthAxis", "G01 X1 A10 F100\n", 1, "unknown word A10", 1},
        RefusalCase{"LowerCase", "g01 x1 f100\n", 1, "unknown word g01", 1},
        RefusalCase{"SubprogramCall", "G00 X1\n\nM98 P100\n", 2, "unknown word M98", 3},
        RefusalCase{"ProgramStop", "M00\n", 1, "unknown word M00", 1},
        RefusalCase{"PWithoutDwell", "G01 X1 P5 F100\n", 1, "unknown word P5", 1},
        RefusalCase{"TwoPoints", "G01 X1.2.3 F100\n", 1, "unknown word X1.2.3", 1},
        RefusalCase{"SignInTheMiddle", "G01 X1-2 F100\n", 1, "unknown word X1-2", 1},
        RefusalCase{"NumberLongerThanTheTranslatorKeeps", "G01 X12345678901234567890 F100\n", 1,
                    "unknown word X12345678901234567890", 1},
        RefusalCase{"Variable", "#1=5\n", 1, "unknown word #1=5", 1},
        RefusalCase{"StrayNumber", "10 G01 X1 F100\n", 1, "unknown word 10", 1},
        RefusalCase{"ControlCharacter", "G01 X1 \x01 F100\n", 1, "unknown word ?", 1},
        RefusalCase{"SemicolonComment", "G01 X1 F100 ; to the side\n", 1, "unknown word to", 1},
        // Arcs that would end somewhere else than their end point.
        RefusalCase{"ArcEndOffItsCircle", "G01 X10 F600\nG03 X0 Y12 I-10 J0\n", 1, qvcnc::text::kOffCircle, 2},
        RefusalCase{"ArcEndOffInAnotherPlane", "G18 G01 X10 F600\nG02 X0 Z10.5 I-10 K0\n", 2, qvcnc::text::kOffCircle,
                    2},
        // Bounded whatever the file holds.
        RefusalCase{"DwellOfAnAge", "G04 P999999999999999999\n", 1, qvcnc::text::kDwellTooLong, 1},
        RefusalCase{"DwellJustOverAnHour", "G01 X1 F600\nG04 X3600.5\n", 1, qvcnc::text::kDwellTooLong, 2}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A directory, a device that never ends and a FIFO without a writer (whose open alone would
// block) are files that cannot be opened.
TEST_F(GCodeTest, WhatIsNotARegularFileCannotBeOpened) {
    const std::string fifo = (dir_ / "fifo.nc").string();
    // Mode 0600 lets the test's own user read the FIFO, so the refusal comes from the kind of file
    // and not from its permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    // The path goes into every failure message, because one loop checks three kinds of file.
    for (const std::string& path : {dir_.string(), std::string("/dev/zero"), fifo}) {
        EXPECT_EQ(PreCompile(path.c_str(), 1), 0) << path;
        EXPECT_EQ(ErrorText(), qvcnc::text::kCannotOpen) << path;
    }
    ::alarm(0);
    EXPECT_TRUE(Log(*card_).empty());
}

// A null path gives the same message as a missing file. The call with a null record has no result
// to check; it only has to return.
TEST_F(GCodeTest, NullPathAndNullRecordAreRefusedSafely) {
    EXPECT_EQ(PreCompile(nullptr, 1), 0);
    EXPECT_EQ(ErrorText(), qvcnc::text::kCannotOpen);
    GetErrorInfo(nullptr);
}

// What stands after M30 or M02 is not judged: the line that mixes G01 and G02 after M02 raises no
// error.
TEST_F(GCodeTest, DryRunNeedsNoFeedAndEndOfProgramEndsTheFile) {
    EXPECT_NE(PreCompile(WriteProgram("G01 X2\nM30\nG01 X3\n").c_str(), 3), 0);
    EXPECT_NE(PreCompile(WriteProgram("G01 X2 F10\nM02\nG01 X3 Y3 Z3 G02 R1\nG01 Z0\n").c_str(), 1), 0);
}

// What the library knows, all in one program: it is precompiled and run to its end.
TEST_F(GCodeTest, EveryKnownWordIsTaken) {
    // The text starts with a UTF-8 byte order mark and also covers words without blanks between
    // them, a leading slash, a comma, a tab, a plus sign and a number without a leading digit. The
    // table is at X5 when G92 sets the zero.
    const std::string program =
        "\xEF\xBB\xBF%\nO1000 (a program number)\nN10 G90 G21 G40 G49 G54 G94 G17\n"
        "G00 X1 Y1 Z1 (to the start)\nN20G01X2F600 S1000 T1 D1 H1 M03\nG04 P10\nG04 X0.01\nM01\n"
        "G02 X4 Y1 R1\nG03 X2 Y1 I-1 J0\n/G01 X3\nG99 G81 X5 Y5 Z-1 R2 Q1\nG80\nG92 X0 Y0 Z0\n"
        "M05 M09, M04 M06 M07\n\tG01 X+1.5 Y-.5\nM02\n";
    ASSERT_NE(PreCompile(WriteProgram(program).c_str(), 1), 0) << ErrorText() << " at line " << ErrorLine();
    EXPECT_EQ(Feed(), 0);
    EXPECT_NEAR(ProfilePoint()[0], 6.5, 1e-6) << "after G92 at X5, program X1.5";
}

// A line keeps its first MiB: what lies beyond is passed over, and memory stays bounded.
TEST_F(GCodeTest, ALineKeepsItsFirstMebibyte) {
    // Three lines: a move whose Y7 stands after 3 MiB of blanks, a plain move, and one word of 2
    // MiB.
    const std::string program =
        "G01 X5 F600" + std::string(3u << 20, ' ') + "Y7\nG01 X6\n" + std::string(2u << 20, 'Z') + "\n";
    ASSERT_EQ(PreCompile(WriteProgram(program).c_str(), 1), 0);
    EXPECT_EQ(ErrorText(), "unknown word " + std::string(32, 'Z')) << "the word shown is cut too";
    EXPECT_EQ(ErrorLine(), 3u) << "the over-long line is one line";
    // Cuts off the 2 MiB of Z and the final line end, which leaves the first two lines as a
    // program that can run.
    ASSERT_NE(PreCompile(WriteProgram(program.substr(0, program.size() - (2u << 20) - 1)).c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[0], 6.0, 1e-6);
    EXPECT_NEAR(end[1], 0.0, 1e-6) << "Y7 lay beyond the first MiB of its line";
}

// Both values lie just inside their limits. 3600 s is exactly an hour, where 3600.5 is refused,
// and the arc's end is 10.009 from a centre with radius 10, so 0.009 mm off is accepted.
TEST_F(GCodeTest, ADwellOfAnHourAndAnArcEndWithinTheToleranceAreTaken) {
    EXPECT_NE(PreCompile(WriteProgram("G04 X3600\nG01 X10 F600\nG03 X0 Y10.009 I-10 J0\n").c_str(), 1), 0)
        << ErrorText();
}

// An empty program is a success, unlike a refused one, though ReadCurrent returns 0 at once after
// both. Only the result of PreCompile tells them apart.
TEST_F(GCodeTest, EmptyProgramIsFedAtOnce) {
    ASSERT_NE(PreCompile(WriteProgram("").c_str(), 1), 0);
    EXPECT_EQ(ReadCurrent(0), 0);
    EXPECT_TRUE(Log(*card_).empty());
}

}  // namespace
}  // namespace qvcnctest
