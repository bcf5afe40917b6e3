// What the test motions work out before they move anything, and the files the assistant
// writes: the dump of a capture, the two-axis test's samples and their value files.
#include "CaptureWords.h"
#include "tuning/CaptureFiles.h"
#include "tuning/CaptureList.h"
#include "tuning/PidTestPlans.h"
#include "tuning/TwoAxisCapture.h"

#include "qv720/protocol.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One row of ReversingTravel's table: the three inputs in call order, then the two travels
// expected back.
struct ReversingCase {
    double vel, acc, halfCycle;
    double tested, kept;
};

TEST(TestPlans, ReversingTravelFollowsHowSoonTheVelocityIsReached) {
    // Where the velocity is reached, the tested travel is v * c, here 50 * 0.25 = 12.5; otherwise
    // it is a * c * c, here 100 * 0.0625 = 6.25. The kept travel equals the tested one in the
    // first and last rows and is three times it in the middle two.
    const ReversingCase cases[] = {
        {50, 2000, 0.25, 12.5, 12.5},  // 2 v / a <= c: cruising most of the half cycle
        {50, 300, 0.25, 12.5, 37.5},   // v / a <= c < 2 v / a: tested as before, three times kept
        {50, 100, 0.25, 6.25, 18.75},  // v / a > c: the velocity is never reached
        {50, 400, 0.25, 12.5, 12.5},   // 2 v / a = c exactly: the first row
    };
    for (const ReversingCase& c : cases) {
        const Travel t = ReversingTravel(c.vel, c.acc, c.halfCycle);
        // The acceleration is printed because it is the one input that differs from row to row.
        EXPECT_DOUBLE_EQ(t.tested, c.tested) << c.acc;
        EXPECT_DOUBLE_EQ(t.kept, c.kept) << c.acc;
    }
    EXPECT_TRUE(TravelFits(0.85 * 200, 200)) << "up to 0.85 of the limit";
    EXPECT_FALSE(TravelFits(0.85 * 200 + 1e-9, 200));
    EXPECT_DOUBLE_EQ(TriangleTravel(200, 0.5), 12.5);
    EXPECT_DOUBLE_EQ(SineTravel(60, 4), (1 - std::cos(2.0)) * 60 * 4 / 3.14159265353846);
}

TEST(TestPlans, SingleTestsStopOnTimeAndCountTheirWholeRun) {
    // The delay counts from the click, and the motion starts 50 ms after it. So 425 ms here leaves
    // the 375 ms run used for the velocity step below, and 700 ms leaves the 0.65 s of RunSeconds.
    EXPECT_EQ(StopDelayMs(SingleTest::VelocityStep, 0.25), 425);
    EXPECT_EQ(StopDelayMs(SingleTest::ConstantAcceleration, 0.5), 700);
    EXPECT_EQ(StopDelayMs(SingleTest::SCurveStart, 1.0), 800);
    EXPECT_EQ(StopDelayMs(SingleTest::DisplacementStep, 7.0), 500);
    EXPECT_DOUBLE_EQ(RunSeconds(SingleTest::ConstantAcceleration, 0.5), 0.65) << "from the start 50 ms after the click";
    // 50 / 2000 = 25 ms of speeding up, so the velocity is reached early. The kept travel is 18.75
    // less the 0.625 lost while speeding up, 18.125.
    const Travel step = VelocityStepTravel(50, 2000, 0.25);
    EXPECT_DOUBLE_EQ(step.tested, 6.25);
    EXPECT_DOUBLE_EQ(step.kept, 50 * 0.375 - 50 * 50 / (2 * 2000.0)) << "the run: 375 ms, the first 25 speeding up";
    // Now v / a is 0.5 s, longer than the 375 ms run, so both travels are plain a * t * t / 2:
    // 3.125 tested and 7.03125 kept.
    EXPECT_DOUBLE_EQ(VelocityStepTravel(50, 100, 0.25).tested, 0.5 * 100 * 0.0625);
    EXPECT_DOUBLE_EQ(VelocityStepTravel(50, 100, 0.25).kept, 0.5 * 100 * 0.375 * 0.375)
        << "still speeding up at the stop";
    EXPECT_DOUBLE_EQ(ConstantAccelerationTravel(200, 0.5), 0.5 * 200 * 0.65 * 0.65);
    EXPECT_DOUBLE_EQ(SCurveStartTravel(50, 2000, 1).tested, 50);
    EXPECT_DOUBLE_EQ(SCurveStartTravel(50, 20, 1).kept, 40);
}

TEST(CaptureFiles, DumpHasAHeaderAndOneLinePerSampleInBlockOrder) {
    CaptureList list;
    list.Start(SignalBit(Signal::ActualPos) | SignalBit(Signal::ProfileVel));
    // Position and velocity alternate, two values a sample. Velocities are in 65536ths: 32768
    // reads 0.5 and -98304 reads -1.5.
    const auto three = Words({1234, 32768, -5, -98304, 7, 0});
    const auto five = Words({1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    // Two ticks make two blocks, so the dump has to run on from the third sample to the fourth
    // without a gap or a second header.
    ASSERT_EQ(list.Store(three.data(), int(three.size())), CaptureList::TickResult::Stored);
    ASSERT_EQ(list.Store(five.data(), int(five.size())), CaptureList::TickResult::Stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(kDumpFileName);
    QString reason;
    ASSERT_TRUE(WriteDumpFile(path, list, reason)) << reason.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on the lines, and the last line end
    // yields an empty tenth entry.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 1 + 8 + 1) << "a header, eight samples, nothing after the last line end";
    EXPECT_EQ(lines[0], "     Actual Pos     Profile Vel \r");
    EXPECT_EQ(lines[1], "     1234     0.5000 \r");
    EXPECT_EQ(lines[2], "     -5     -1.5000 \r");
    EXPECT_EQ(lines[3], "     7     0.0000 \r");
    EXPECT_EQ(lines[8], "     5     0.0001 \r") << "5 / 65536 with four decimals";
    EXPECT_TRUE(lines[9].isEmpty());
    EXPECT_EQ(DumpHeader(0x3F),
              "     Actual Pos     Actual Vel     Actual Error     Profile Pos     Profile Vel     "
              "Profile Acc \r\n");
}

TEST(CaptureFiles, AFileThatCannotBeWrittenSaysWhyAndLeavesNothingBehind) {
    QTemporaryDir dir;
    // A directory of the same name makes opening the file for writing fail, whatever the user's
    // rights.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kDumpFileName)) << "a directory where the file should go";
    CaptureList list;
    list.Start(SignalBit(Signal::ActualPos));
    QString reason;
    EXPECT_FALSE(WriteDumpFile(dir.filePath(kDumpFileName), list, reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(WriteValueFile(dir.filePath("missing/value1.txt"), {1.0}, reason));
    // The filter lists files alone, so the directory made above does not count, but a leftover
    // partial or temporary file would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << "no half-written file";
}

TEST(CaptureFiles, ValueFilesHoldTheShortestTextOfEachValueWithWindowsLineEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kValueFileNames[0]);
    QString reason;
    // The last value shows the limit on digits: it is rounded to 15 significant ones, ending in
    // 346. Exponents have a capital E and no plus sign or padding.
    ASSERT_TRUE(WriteValueFile(path, {7654321.0, -0.5, 1e-7, 123456789012345678.0}, reason));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "7654321\r\n-0.5\r\n1E-7\r\n1.23456789012346E17\r\n");
}

TEST(TwoAxisCapture, TwoCardFloatsASampleAsFarAsThereIsRoom) {
    const auto items = TwoAxisCapture::Items();
    EXPECT_EQ(items[0].signal, qv720::kSpyProfilePosition);
    EXPECT_EQ(items[0].words, 3);
    EXPECT_EQ(items[1].signal, qv720::kSpyProfilePosition + 0x100) << "the axis after axis 1";
    EXPECT_EQ(items[2].words, 0);
    // The words are the low half, the high half and a power of two. The low half must be widened
    // without its sign, or 0x8000 would give -32768.
    const int16_t halfUp[3] = {int16_t(0x8000), 0, 0};
    EXPECT_EQ(TwoAxisCapture::CardFloat(halfUp), 32768.0) << "the low half is no sign";
    // 0xC0000000 is -2^30 as a signed 32-bit number, and times 2^-31 that is -0.5.
    const int16_t negative[3] = {0, int16_t(0xC000), -31};
    EXPECT_EQ(TwoAxisCapture::CardFloat(negative), -0.5);
    TwoAxisCapture capture;
    // First sample: 4 * 2^0 = 4 and 2^30 * 2^-29 = 2. Second: 8 * 2^-1 = 4 and 2^30 * 2^-28 = 4.
    // The 13th word starts a third sample that is not complete.
    const int16_t read[13] = {4, 0, 0, 0, 0x4000, -29, 8, 0, -1, 0, 0x4000, -28, 99};
    EXPECT_EQ(capture.Store(read, 13), 2) << "six words a sample; the rest is no sample";
    EXPECT_EQ(capture.Values(0), (std::vector<double>{4, 4}));
    EXPECT_EQ(capture.Values(1), (std::vector<double>{2, 4}));
    capture.Clear();
    EXPECT_EQ(capture.Count(), 0u);
}

}  // namespace
