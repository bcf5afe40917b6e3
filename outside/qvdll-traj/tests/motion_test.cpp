// The further functions on the simulated card: rapid lines and their rate, the restore after
// a smooth stop, the emergency stop's deceleration, the velocity envelope, the deceleration
// flag and the two reads.
#include "traj_fixture.h"

#include "sim/firmware.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

using qvtest::Words;
using trajtest::TrajTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Motion : public TrajTest {
protected:
    // Opens the card and sets the path velocity and acceleration that a line needs, then clears
    // the logs so that Take shows just what the test itself sends. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    sim::Card& Ready(double vel = 10, double acc = 1) {
        sim::Card& card = OpenPci();
        EXPECT_EQ(QV_SetSynVel(vel), 0);
        EXPECT_EQ(QV_SetSynAcc(acc), 0);
        card.ClearLogs();
        return card;
    }
    // The path velocity, then the profile velocities of axes 1..3.
    static std::array<double, 4> Velocities() {
        double values[4] = {};
        EXPECT_EQ(QV_GetPrfVel(values), 0);
        return {values[0], values[1], values[2], values[3]};
    }
    // Bit 0 of the coordinate status is set once the motion has ended. A failed read counts as not
    // done.
    static bool Done() {
        uint16_t status = 0;
        return QV_GetCrdSts(&status) == 0 && (status & 1);
    }
};

TEST_F(Motion, RapidLinesCarryTheLineWordsUnderTheirOwnCodes) {
    sim::Card& card = Ready();
    // No time passes between them: every line starts from the origin.
    ASSERT_EQ(QV_LnXY(300, 400), 0);
    ASSERT_EQ(QV_LnXYG0(300, 400), 0);
    ASSERT_EQ(QV_LnXYZ(300, 400, 0), 0);
    ASSERT_EQ(QV_LnXYZG0(300, 400, 0), 0);
    EXPECT_EQ(QV_LnXYG0(0, 0), 3) << "a rapid line of zero length, as a line";
    // Keyed by code, so each of the four lines can be looked up whatever the order of the log. The
    // refused line of zero length adds no entry.
    std::map<uint16_t, Words> lines;
    for (const auto& t : Take(card)) lines[t.code] = t.Args();
    EXPECT_EQ(lines.at(0x120), lines.at(0x60));
    EXPECT_EQ(lines.at(0x121), lines.at(0x61));
}

TEST_F(Motion, RapidLinesRunAtTheG0RateAndOthersAtTheOverride) {
    // With an acceleration of 10 the full rate is reached well within Run(2), which is ten servo
    // periods. The rapid line then runs at 10 * 0.8 = 8 and the ordinary one at 10 * 0.5 = 5, so
    // neither factor touches the other kind of line.
    Ready(10, 10);
    ASSERT_EQ(QV_Override(0.5), 0);
    ASSERT_EQ(QV_OverrideG0(0.8), 0);
    ASSERT_EQ(QV_LnXYG0(1000, 0), 0);
    Run(2);
    EXPECT_DOUBLE_EQ(Velocities()[0], 8.0);
    Run(1000);
    ASSERT_EQ(QV_LnXY(0, 0), 0);
    Run(2);
    EXPECT_DOUBLE_EQ(Velocities()[0], 5.0);
}

TEST_F(Motion, RestoreRunsOnWhatASmoothStopInterrupted) {
    Ready();
    ASSERT_EQ(QV_LnXY(2000, 0), 0);
    // Fifty servo periods at no more than 10 per period cover at most 500 of the 2000, so the stop
    // falls in the middle of the segment.
    Run(10);
    ASSERT_EQ(QV_StpMtn(), 0);
    EXPECT_EQ(QV_RestoreMtn(), 1) << "still braking";
    Run(100);
    ASSERT_TRUE(Done());
    const int32_t stoppedAt = Positions()[0];
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 2000);
    uint16_t number = 0;
    ASSERT_EQ(QV_GetMtnNm(&number), 0);

    ASSERT_EQ(QV_RestoreMtn(), 0);
    Run(1000);
    EXPECT_EQ(Positions()[0], 2000);
    // With nothing left to run, a restore is still accepted and moves nothing.
    EXPECT_EQ(QV_RestoreMtn(), 0);
    Run(1000);
    EXPECT_EQ(Positions()[0], 2000) << "a restore runs the rest once";
    uint16_t after = 0;
    ASSERT_EQ(QV_GetMtnNm(&after), 0);
    EXPECT_EQ(after, number) << "the rest of a segment keeps its number";
}

TEST_F(Motion, NewMotionAfterAStopGivesUpWhatTheStopInterrupted) {
    Ready();
    ASSERT_EQ(QV_LnXY(2000, 0), 0);
    Run(10);
    ASSERT_EQ(QV_StpMtn(), 0);
    Run(100);
    // The new line leads back to the origin while the interrupted one led to 2000, so the final
    // position tells which of them the restore ran.
    ASSERT_EQ(QV_LnXY(0, 0), 0);
    Run(1000);
    ASSERT_EQ(QV_RestoreMtn(), 0);
    Run(1000);
    EXPECT_EQ(Positions()[0], 0);
}

TEST_F(Motion, EmergencyStopBrakesAtTheStopDecelerationAndLeavesNothingToRestore) {
    Ready(10, 10);
    ASSERT_EQ(QV_LnXY(5000, 0), 0);
    Run(10);
    ASSERT_EQ(QV_EStpMtn(), 0);
    EXPECT_TRUE(Done()) << "without a stop deceleration the stop is at once";

    // Set only after the first stop, because the first half of the test depends on a card that has
    // no stop deceleration yet.
    ASSERT_EQ(QV_SetStpAcc(2), 0);
    ASSERT_EQ(QV_LnXY(-5000, 0), 0);
    Run(10);
    ASSERT_EQ(QV_EStpMtn(), 0);
    EXPECT_FALSE(Done());
    // From a velocity of 10 the stop takes 10 / 2 = 5 periods, which is exactly Run(1); the check
    // just before it catches the motion still braking.
    Run(1);  // five periods at 2 per period squared
    EXPECT_DOUBLE_EQ(Velocities()[0], 0.0);
    ASSERT_TRUE(Done());
    const auto stoppedAt = Positions();
    // The call succeeds, but the axes must stay where they stopped: unlike a smooth stop, an
    // emergency stop keeps no rest of the segment.
    ASSERT_EQ(QV_RestoreMtn(), 0);
    Run(1000);
    EXPECT_EQ(Positions(), stoppedAt);
}

TEST_F(Motion, SegmentsStartAtTheStartVelocityAndNeverExceedTheMaximum) {
    Ready(10, 0.5);
    ASSERT_EQ(QV_SetStrtVel(3), 0);
    ASSERT_EQ(QV_SetMaxVel(4), 0);
    ASSERT_EQ(QV_LnXY(1000, 0), 0);
    // The clock is moved directly because Run(1) is already five periods. At 0.5 per period the
    // velocity climbs from 3 to 4 in two, so the start velocity would be missed.
    plat::ManualClock::Advance(200);  // one servo period
    EXPECT_DOUBLE_EQ(Velocities()[0], 3.0);
    // A hundred periods at 4 cover about 400 of the 1000, so the line is still cruising when it is
    // read, held at 4 although the path velocity is set to 10.
    Run(20);
    EXPECT_DOUBLE_EQ(Velocities()[0], 4.0);
    EXPECT_DOUBLE_EQ(Velocities()[1], 4.0) << "axis 1 is X";
}

TEST_F(Motion, DecelerationFlagMarksTheSegmentProgrammedLast) {
    Ready();
    ASSERT_EQ(QV_StrtList(), 0);
    ASSERT_EQ(QV_MvXY(0, 0, 10, 1), 0);
    ASSERT_EQ(QV_LnXY(100, 0), 0);
    ASSERT_EQ(QV_LnXY(100, 100), 0);
    ASSERT_EQ(QV_SetDccFlag(), 0);
    // The list is never started, so the flag is looked up in the simulated firmware's own record
    // of the last segment rather than seen in motion.
    const sim::CoordItem* last = Pci().firmware().coord.lastProgrammed();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->slowToStart);
    // Y = 100 tells the second line from the first, which ends at Y = 0.
    EXPECT_EQ(last->end[1], 100);
}

TEST_F(Motion, EnvelopeValuesAreChecked) {
    sim::Card& card = Ready();
    EXPECT_EQ(QV_SetStrtVel(-1), 7);
    EXPECT_EQ(QV_SetStrtVel(kNaN), 7);
    EXPECT_EQ(QV_SetMaxVel(-1), 7);
    EXPECT_EQ(QV_SetMaxVel(0), 4);
    EXPECT_EQ(QV_SetStpAcc(0), 4);
    EXPECT_EQ(QV_SetStpAcc(-3), 4);
    EXPECT_EQ(QV_OverrideG0(kNaN), 7);
    // One look at the log covers all the refusals above: none of them may have sent a command.
    EXPECT_TRUE(Take(card).empty());
    // Zero is a valid start velocity, though the same value is refused as a maximum or a stop
    // deceleration, and it goes out as a single command.
    EXPECT_EQ(QV_SetStrtVel(0), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x125);
    EXPECT_EQ(log[0].Args(), (Words{0, 0, 0}));
}

TEST_F(Motion, SegmentPointIsTheEndOfTheSegmentBeingRun) {
    Ready();
    ASSERT_EQ(QV_LnXYZ(1000, 2000, 300), 0);
    // Twenty-five periods at 10 or less cover at most 250 of a path about 2256 long, so the
    // segment is still being run when its end is read.
    Run(5);
    unsigned char buffer[40];
    // The buffer is 8 bytes longer than the four doubles. The fill pattern must survive in its
    // last byte, which shows that the read did not write through to the end.
    std::memset(buffer, 0xAB, sizeof buffer);
    ASSERT_EQ(QV_GetSegPnt(buffer), 0);
    double point[4];
    // Copied out rather than read through a cast, since a byte array need not be aligned for
    // doubles.
    std::memcpy(point, buffer, sizeof point);
    EXPECT_EQ(point[0], 1000);
    EXPECT_EQ(point[1], 2000);
    EXPECT_EQ(point[2], 300);
    EXPECT_EQ(buffer[39], 0xAB);
}

}  // namespace
