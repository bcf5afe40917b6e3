// The dialect, line by line: golden record tables for small programs.
#include <gtest/gtest.h>

#include "pathxlat/record_file.hpp"
#include "pathxlat/translator.hpp"
#include "record_table.hpp"
#include "temp_dir.hpp"

namespace pathxlat::test {
namespace {

// The fixture holds no state. Both tests below run for each row of kLines and kCycles, so one new
// row gives two tests: one translates in memory, the other goes through a record file. The row's
// name becomes the last part of the test name, so it must be unique within its table and keep to
// letters, digits and underscores, which gtest demands of such names.
class Translation : public testing::TestWithParam<GoldenCase> {};

// Comparing whole vectors makes the number and order of the records part of the expectation: a
// record too many fails just as a wrong value does. Rows with an empty table therefore check that
// nothing at all is written, as for "G04" without a time or an arc with neither radius nor centre.
TEST_P(Translation, GivesTheGoldenRecords) {
    const GoldenCase& c = GetParam();
    Options options;
    options.blockDelete = c.blockDelete;
    EXPECT_EQ(translateText(c.program, options), c.expected) << "program:\n" << c.program;
}

// A record file is written by its own path (a cycle's steps are made in its buffer).
TEST_P(Translation, GivesTheGoldenRecordsInARecordFile) {
    const GoldenCase& c = GetParam();
    Options options;
    options.blockDelete = c.blockDelete;
    // Must outlive the read at the end of the test, since its destructor deletes both the program
    // and the record file.
    TempDir dir;
    const auto target = dir.path() / "out.blk";
    // An assertion, because after a failed translation there would be no sound file to compare.
    // The view is copied into a string since write takes one. The EmptyProgram row makes in.nc an
    // empty file, and that must still translate with kOk and leave a target that reads back as no
    // records.
    ASSERT_EQ(translateFile(dir.write("in.nc", std::string(c.program)), target, options), Result::kOk);
    std::vector<CBlockRecord> records;
    ASSERT_EQ(readRecordFile(target, records), Result::kOk);
    // The same table serves both tests, so a difference between the in-memory path and the file
    // path shows up as one of the two failing for the same row name.
    EXPECT_EQ(records, c.expected) << "program:\n" << c.program;
}

// Record codes in the tables: 0 rapid, 1 feed, 2/3 arcs, 4 dwell, 8 end, 9 start, 17-19 plane,
// 28 reference return, 43/44/49 length compensation, 54-59 work offset, 100 M, 101 F.
const GoldenCase kLines[] = {
    {"EmptyProgram", "", {}},
    {"FeedRecordBeforeTheMotionOfItsLine",
     "\n\nG01 X10 Y5 F200\n",
     {{3, 101, {200, 0, 0, 0, 0, 0}}, {3, 1, {10, 5, 0, 0, 0, 0}}}},
    {"CommentDropsTheMotionButKeepsTheCoordinate", "G01 X10 (slow)\nG01 X10\nY1\n", {{3, 1, {10, 1, 0, 0, 0, 0}}}},
    {"UnchangedPositionWritesNothing", "G01 X1\nG00 X1\n", {{1, 1, {1, 0, 0, 0, 0, 0}}}},
    {"LinearMoveCarriesItsIJK", "G00 X1 I2 J3 K4", {{1, 0, {1, 0, 0, 2, 3, 4}}}},
    {"G91LeavesCoordinatesAbsolute",
     "G01 X10\nG91 G01 X5\n",
     {{1, 1, {10, 0, 0, 0, 0, 0}}, {2, 1, {5, 0, 0, 0, 0, 0}}}},
    {"CrLfAndAMissingLastLineEnd",
     "G01 X1\r\nG01 X2\r\nG01 X3",
     {{1, 1, {1, 0, 0, 0, 0, 0}}, {2, 1, {2, 0, 0, 0, 0, 0}}, {3, 1, {3, 0, 0, 0, 0, 0}}}},

    // Arcs
    {"ArcByRadiusXY", "G02 X10 Y0 R5", {{1, 2, {10, 0, 0, 5, 0, 0}}}},
    {"ArcByCentre", "G03 X0 Y10 I0 J5", {{1, 3, {0, 10, 0, 0, 5, 0}}}},
    {"ArcWithoutRadiusOrCentreWritesNothing", "G02 X10 Y10", {}},
    {"ArcByRadiusZX", "G18\nG02 X0 Z10 R5", {{1, 18, {0, 0, 0, 0, 0, 0}}, {2, 2, {0, 0, 10, 0, 0, 5}}}},
    {"ArcByRadiusYZ", "G19\nG03 Y10 R5", {{1, 19, {0, 0, 0, 0, 0, 0}}, {2, 3, {0, 10, 0, 0, 5, 0}}}},
    {"NormalCoordinateOfTheCentre",  // raw for a radius arc, made absolute for a centre arc
     "G0 Z2\nG02 X10 Y0 K3 R5\nG03 X0 Y10 I-10 J0",
     {{1, 0, {0, 0, 2, 0, 0, 0}}, {2, 2, {10, 0, 2, 5, 0, 3}}, {3, 3, {0, 10, 2, 0, 0, 2}}}},
    {"LastArcWordDecides", "G02 X10 Y0 R5 I3", {{1, 2, {10, 0, 0, 3, 0, 0}}}},

    // Words
    {"BlanksSignsAndStrayCharacters",
     "G01 X 12 Y1- Z+3\nX1.2.3 Y1,5 Z(4)\n",
     {{1, 1, {12, -1, 3, 0, 0, 0}}, {2, 1, {1.2, 1, 4, 0, 0, 0}}}},
    {"WordWithoutDigitKeepsItsValue", "G01 X7\nX Y2\n", {{1, 1, {7, 0, 0, 0, 0, 0}}, {2, 1, {7, 2, 0, 0, 0, 0}}}},
    {"LowercaseIsPassedOver", "g01 x5\n", {}},
    {"SemicolonIsNoComment", "G01 X5 ; Y7", {{1, 1, {5, 7, 0, 0, 0, 0}}}},
    {"LongWordKeepsItsFirstNineteenCharacters",
     "G01 X1234567890123456789012345 Y1.2345678901234567891",
     {{1, 1, {1234567890123456789.0, 1.23456789012345678, 0, 0, 0, 0}}}},
    {"IntegerWordsModulo256", "G257 X5\nH7 G300\n", {{1, 1, {5, 0, 0, 0, 0, 0}}, {2, 44, {7, 0, 0, 0, 0, 0}}}},
    {"GAndMShareTheLastNumber",
     "G01 M\nM03 G X5 Y5 I1\n",
     {{1, 100, {1, 0, 0, 0, 0, 0}}, {2, 100, {3, 1000, 0, 0, 0, 0}}, {2, 3, {5, 5, 0, 1, 0, 0}}}},
    {"SequenceNumberPassesOverUpToTheNextLetter",
     "N10 G01 X5\nN20(c) X6\n",
     {{1, 1, {5, 0, 0, 0, 0, 0}}, {2, 1, {6, 0, 0, 0, 0, 0}}}},
    {"ProgramNumberSkipsTheLine", "O100 G01 X5\nG01 X6 O1\n", {}},
    {"G22AndG68SkipTheLine", "G01 X5 G22\nG01 X6 G68\n", {}},

    // Percent and block delete
    {"FirstPercentStartsTheProgram",
     "%\nG01 X1\n% G01 X9\nG01 X2",
     {{1, 9, {0, 0, 0, 0, 0, 0}}, {2, 1, {1, 0, 0, 0, 0, 0}}, {4, 1, {2, 0, 0, 0, 0, 0}}}},
    {"SlashWithBlockDeleteSkipsTheLine", "/G01 X50\nY1\n", {{2, 0, {0, 1, 0, 0, 0, 0}}}, true},
    {"SlashWithoutBlockDeleteIsPassedOver",
     "/G01 X50\nY1\n",
     {{1, 1, {50, 0, 0, 0, 0, 0}}, {2, 1, {50, 1, 0, 0, 0, 0}}}},

    // Immediate and pending records
    {"DwellByP", "G04 P2.5", {{1, 4, {2.5, 0, 0, 0, 0, 0}}}},
    {"DwellAloneWritesNothing", "G04", {}},
    {"DwellXIsNoCoordinate", "G04 X3\nG01 Y1\n", {{1, 4, {3, 0, 0, 0, 0, 0}}, {2, 1, {0, 1, 0, 0, 0, 0}}}},
    {"DwellWithoutTimeSkipsTheRestButKeepsTheMotion", "G01 X5 G04 Y7", {{1, 1, {5, 0, 0, 0, 0, 0}}}},
    {"SpindleWithSpeed", "M03 S1200", {{1, 100, {3, 1200, 0, 0, 0, 0}}}},
    {"SpindleWithDefaultSpeed", "M03", {{1, 100, {3, 1000, 0, 0, 0, 0}}}},
    {"ToolChange", "M06 T3", {{1, 100, {6, 3, 0, 0, 0, 0}}}},
    {"LastPendingMOfTheLine", "M06 T2 M03 S10", {{1, 100, {3, 10, 0, 0, 0, 0}}}},
    {"ImmediateMFunctions",
     "M00 M01 M05 M07 M08 M09 M02 M30 M04",
     {{1, 100, {0, 0, 0, 0, 0, 0}},
      {1, 100, {1, 0, 0, 0, 0, 0}},
      {1, 100, {5, 0, 0, 0, 0, 0}},
      {1, 100, {7, 0, 0, 0, 0, 0}},
      {1, 100, {8, 0, 0, 0, 0, 0}},
      {1, 100, {9, 0, 0, 0, 0, 0}},
      {1, 8, {9, 0, 0, 0, 0, 0}},
      {1, 8, {9, 0, 0, 0, 0, 0}}}},
    {"ReferenceReturnWithoutMotion", "G28 X0 Y0", {{1, 28, {0, 0, 0, 3, 1, 0}}}},
    {"ReferenceReturnMaskFromTheWholeLine", "G91 G28 Z5 (X)", {{1, 28, {0, 0, 5, 5, 0, 0}}}},
    {"WorkOffsetWithoutMotion", "G55 G01 X3\nY1\n", {{1, 55, {3, 0, 0, 0, 0, 0}}, {2, 1, {3, 1, 0, 0, 0, 0}}}},
    {"LengthCompensationCancelOnlyWhenOn",
     "G49\nG43 H2\nG49\nG49\n",
     {{2, 43, {2, 0, 0, 0, 0, 0}}, {3, 49, {2, 0, 0, 0, 0, 0}}}},
    {"PlaneRecordsAtOnce",
     "G17 F1 G18",
     {{1, 17, {0, 0, 0, 0, 0, 0}}, {1, 101, {1, 0, 0, 0, 0, 0}}, {1, 18, {1, 0, 0, 0, 0, 0}}}},
    {"CommandRecordCarriesUnsetFields",
     "F100\nM03 S500\nF50\nG54 X1 Y2 Z3\nG28 X1\nF7\n",
     {{1, 101, {100, 0, 0, 0, 0, 0}},
      {2, 100, {3, 500, 0, 0, 0, 0}},
      {3, 101, {50, 500, 0, 0, 0, 0}},
      {4, 54, {1, 2, 3, 0, 0, 0}},
      {5, 28, {1, 2, 3, 1, 1, 0}},
      {6, 101, {7, 2, 3, 1, 1, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, Translation, testing::ValuesIn(kLines),
                         [](const auto& info) { return caseName(info.param); });

// Drilling cycles: steps of the command record at the line of the block.
const GoldenCase kCycles[] = {
    {"G81ReturnsToRAndDrillsAgainOnLaterLines",
     "G0 Z20\nG99 G81 X10 Y10 Z-5 R2 F100\nX20\n\n",
     {{1, 0, {0, 0, 20, 0, 0, 0}},
      {2, 101, {100, 0, 0, 0, 0, 0}},
      {2, 0, {10, 10, 20, 0, 0, 0}},
      {2, 0, {10, 10, 2, 0, 0, 0}},
      {2, 1, {10, 10, -5, 0, 0, 0}},
      {2, 0, {10, 10, 2, 0, 0, 0}},
      {3, 0, {20, 10, 2, 0, 0, 0}},
      {3, 1, {20, 10, -5, 0, 0, 0}},
      {3, 0, {20, 10, 2, 0, 0, 0}},
      {4, 1, {20, 10, -5, 0, 0, 0}},
      {4, 0, {20, 10, 2, 0, 0, 0}}}},
    {"G81ReturnsToTheStartingLevelUnderG98",
     "G0 Z20\nG98 G81 X10 Z-5 R2\nX20\n",
     {{1, 0, {0, 0, 20, 0, 0, 0}},
      {2, 0, {10, 0, 20, 0, 0, 0}},
      {2, 0, {10, 0, 2, 0, 0, 0}},
      {2, 1, {10, 0, -5, 0, 0, 0}},
      {2, 0, {10, 0, 20, 0, 0, 0}},
      {3, 0, {20, 0, 20, 0, 0, 0}},
      {3, 0, {20, 0, 2, 0, 0, 0}},
      {3, 1, {20, 0, -5, 0, 0, 0}},
      {3, 0, {20, 0, 20, 0, 0, 0}}}},
    {"G83PecksBackToR",
     "G98 G83 Z-10 R0 Q4",
     {{1, 0, {0, 0, 1, 0, 0, 0}},
      {1, 1, {0, 0, -4, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}},
      {1, 0, {0, 0, -3, 0, 0, 0}},
      {1, 1, {0, 0, -8, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}},
      {1, 0, {0, 0, -7, 0, 0, 0}},
      {1, 1, {0, 0, -10, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}}}},
    {"G73PecksBackByTheClearance",
     "G73 Z-10 R0 Q4",
     {{1, 1, {0, 0, -4, 0, 0, 0}},
      {1, 0, {0, 0, -3, 0, 0, 0}},
      {1, 1, {0, 0, -8, 0, 0, 0}},
      {1, 0, {0, 0, -7, 0, 0, 0}},
      {1, 1, {0, 0, -10, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}}}},
    {"G83WithoutQDrillsInOneFeed",
     "G83 Z-10 R2",
     {{1, 0, {0, 0, 2, 0, 0, 0}}, {1, 1, {0, 0, -10, 0, 0, 0}}, {1, 0, {0, 0, 0, 0, 0, 0}}}},
    {"G73WithNegativeQDrillsInOneFeed",
     "G73 Z-10 R2 Q-1",
     {{1, 0, {0, 0, 2, 0, 0, 0}}, {1, 1, {0, 0, -10, 0, 0, 0}}, {1, 0, {0, 0, 0, 0, 0, 0}}}},
    {"G83WithEndlessPecksDrillsInOneFeed",
     "G83 Z-1000000 R0 Q.0001",
     {{1, 1, {0, 0, -1000000, 0, 0, 0}}, {1, 0, {0, 0, 0, 0, 0, 0}}}},
    {"CycleSkipsLinesWithoutMotionAndEndsAtG80",
     "G81 Z-1 R1 F9\n(c)\nG80\n\nG01 X3",
     {{1, 101, {9, 0, 0, 0, 0, 0}},
      {1, 0, {0, 0, 1, 0, 0, 0}},
      {1, 1, {0, 0, -1, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}},
      {5, 1, {3, 0, 0, 0, 0, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Cycles, Translation, testing::ValuesIn(kCycles),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace pathxlat::test
