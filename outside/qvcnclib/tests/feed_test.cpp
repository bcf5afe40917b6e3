// Feeding a precompiled program into the card's segment list, as the workbench's runs do.
#include "gcode_fixture.h"

#include "QVDll.h"
#include "encodings.h"
#include "plat/clock.h"
#include "qv720/coord_commands.h"

namespace qvcnctest {
namespace {

using namespace qv720;

// Codes drops every transaction whose code is not in this set, status reads among them, so the
// comparisons below see only the order of list commands, rates and segments.
const std::vector<uint16_t> kListCodes = {kCmdStartList, kCmdAddList,    kCmdEndList, kCmdStartMotion,
                                          kCmdSynVel,    kCmdLineXY + 1, kCmdArcXY};

// A square of side 10 at 6000 mm/min: long enough to be stopped on its way.
constexpr char kSquare[] =
    "%\r\nN10 G01 X10 Y0 F6000\r\nN20 Y10\r\nN30 X0\r\nN40 Y0\r\nN50 X10\r\nN60 Y10\r\nN70 X0\r\nN80 Y0\r\n"
    "N90 X5 Y5\r\nN100 M30\r\n";

// The card float at argument word `word` of every transaction with `code`.
std::vector<double> CardFloats(const std::vector<sim::Transaction>& log, uint16_t code, unsigned word = 0) {
    // Values come back in log order, one for each matching transaction, so two calls with
    // different offsets can be paired by index. The resume test does this with words 10 and 13 of
    // a line, its X and Y end.
    std::vector<double> values;
    for (const sim::Transaction& t : log)
        if (t.code == code) values.push_back(qv::CardFloatOf(t.args.data() + word));
    return values;
}

// The first ReadCurrent hands over the line and the arc, closes the list, starts it and reopens
// it. The G00 runs at another rate, so it follows in the later calls, which also close the list
// for good.
TEST_F(GCodeTest, ProgramIsListedStartedAndRunToItsEnd) {
    ASSERT_NE(PreCompile(WriteProgram("G01 X10 Y0 F600\nG02 X20 Y0 R5\nG00 X30 Y5\nM30\n").c_str(), 1), 0);
    const std::vector<sim::Transaction> before = Log(*card_);
    EXPECT_TRUE(before.empty()) << "precompiling talks to no card";

    EXPECT_EQ(ReadCurrent(0), 1);
    // Log leaves the record in place while Codes takes from it, so the full log has to be read
    // before the next line. The second Codes comparison then starts where this one ended.
    std::vector<sim::Transaction> first = Log(*card_);
    EXPECT_EQ(Codes(kListCodes), (std::vector<uint16_t>{kCmdStartList, kCmdSynVel, kCmdLineXY + 1, kCmdArcXY,
                                                        kCmdEndList, kCmdStartMotion, kCmdAddList}))
        << "the line and the arc share the cutting rate; the rapid waits for its own";
    const std::vector<double> rates = CardFloats(first, kCmdSynVel);
    ASSERT_EQ(rates.size(), 1u);
    // 600 mm/min is 10 mm/s, and over a servo period of 200 microseconds that makes 0.002 mm.
    EXPECT_NEAR(rates[0], 600.0 / 60 * 200e-6, 1e-6) << "mm per servo period";

    EXPECT_EQ(Feed(), 0);
    EXPECT_EQ(Codes(kListCodes), (std::vector<uint16_t>{kCmdSynVel, kCmdLineXY + 1, kCmdEndList, kCmdStartMotion,
                                                        kCmdAddList, kCmdEndList}));
    EXPECT_TRUE(CrdStatus() & kCrdMotionDone) << "0 comes once the card has run every segment";
    EXPECT_TRUE(CrdStatus() & kCrdListClosed) << "the list is left closed for immediate motion";
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[0], 30.0, 1e-6);
    EXPECT_NEAR(end[1], 5.0, 1e-6);
    EXPECT_EQ(ReadCurrent(0), 0) << "a fed program stays fed";
}

// Each program first cuts to 10 on one axis. The arc's I, J or K of -10 counts from that point, so
// the centre falls on the origin: 10 - 10 = 0.
struct ArcCase {
    const char* name;
    const char* program;  // a line to the arc's start, then a quarter circle about the origin
    Point end;
};

class ArcPlanes : public GCodeTest, public ::testing::WithParamInterface<ArcCase> {};

// A wrong plane or sense ends the quarter circle somewhere else.
TEST_P(ArcPlanes, QuarterCircleEndsAtItsProgrammedPoint) {
    ASSERT_NE(PreCompile(WriteProgram(GetParam().program).c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    const Point end = ProfilePoint();
    // Only X, Y and Z are compared; the fourth value of the point is left out.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(end[i], GetParam().end[i], 1e-4) << "coordinate " << i;
}

// The cases cover all three planes, both senses in XY, and the radius form. With R10 from (10, 0)
// to (0, -10) clockwise, the quarter circle is the one centred on the origin; the other centre,
// (10, -10), would need three quarters of a turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcPlanes,
    ::testing::Values(ArcCase{"XYCounterClockwise", "G17 G01 X10 F600\nG03 X0 Y10 I-10 J0\n", {0, 10, 0, 0}},
                      ArcCase{"XYClockwise", "G17 G01 X10 F600\nG02 X0 Y-10 I-10 J0\n", {0, -10, 0, 0}},
                      ArcCase{"ZXClockwise", "G18 G01 X10 F600\nG02 X0 Z10 I-10 K0\n", {0, 0, 10, 0}},
                      ArcCase{"YZCounterClockwise", "G19 G01 Y10 F600\nG03 Y0 Z10 J-10 K0\n", {0, 0, 10, 0}},
                      ArcCase{"XYByRadius", "G01 X10 F600\nG02 X0 Y-10 R10\n", {0, -10, 0, 0}}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// Run mode 3 ignores the program's F600, which would give 0.002 mm per period, and cuts at 6000
// mm/min: 100 mm/s times 200 microseconds is 0.02 mm.
TEST_F(GCodeTest, DryRunFeedsEverythingAtTheRapidRate) {
    ASSERT_NE(PreCompile(WriteProgram("G01 X10 F600\n").c_str(), 3), 0);
    ASSERT_EQ(ReadCurrent(0), 1);
    const std::vector<double> rates = CardFloats(Log(*card_), kCmdSynVel);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_NEAR(rates[0], 6000.0 / 60 * 200e-6, 1e-5);
}

TEST_F(GCodeTest, FeedStaysAShortWayAheadOfTheCard) {
    ASSERT_NE(PreCompile(WriteProgram(kSquare).c_str(), 1), 0);
    // ReadCurrent returns 1 as long as the program is not finished, even when a call hands over
    // nothing new.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(ReadCurrent(0), 1);
    const std::size_t handed = Codes({kCmdLineXY + 1}).size();
    uint16_t begun = 0;
    ASSERT_EQ(QV_GetMtnNm(&begun), 0);
    // The lower bound shows that segments are queued ahead of the one being run; the upper bound
    // keeps that queue short, so that a stop leaves little behind in the card.
    EXPECT_GT(handed, 4u);
    EXPECT_LE(handed, begun + 8u) << "nothing more is handed while the card is far behind";
}

// Pause: the card is stopped between calls and later reopened and started; the feed must not
// move the table while stopped, and afterwards runs the rest of the interrupted segment and
// every segment after it.
TEST_F(GCodeTest, PauseAndResumeFinishTheProgram) {
    // The end points of the nine segments of kSquare in program order. Segment numbers count from
    // 1, so segment n ends at corners[n - 1].
    const std::vector<std::array<double, 2>> corners = {{10, 0},  {10, 10}, {0, 10}, {0, 0}, {10, 0},
                                                        {10, 10}, {0, 10},  {0, 0},  {5, 5}};
    ASSERT_NE(PreCompile(WriteProgram(kSquare).c_str(), 1), 0);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(ReadCurrent(0), 1);
    ASSERT_EQ(QV_StpMtn(), 0);
    // The stop brakes the table over some distance, so the point and the segment number are read
    // only once it is at rest.
    RunToRest();
    const Point stopped = ProfilePoint();
    uint16_t interrupted = 0;
    ASSERT_EQ(QV_GetMtnNm(&interrupted), 0);
    // Segments 2 to 7 leave at least one finished segment before the stop and at least two after
    // the interrupted one, so both repeating and skipping a segment would show in the path.
    ASSERT_GE(interrupted, 2) << "stopped on the way";
    ASSERT_LT(interrupted, 8);
    const std::array<double, 2> stoppedXY = {stopped[0], stopped[1]};
    // A stop exactly on a corner would make the first remaining segment empty, and the comparison
    // below could not tell whether it had been handed again.
    ASSERT_NE(stoppedXY, corners[interrupted - 1]) << "stopped inside a segment";
    // Empties the record, so that the next comparison sees only what the 50 calls during the pause
    // send.
    Take(*card_);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ReadCurrent(0), 1);
    EXPECT_EQ(Codes(kListCodes), std::vector<uint16_t>{}) << "nothing is handed while stopped";
    EXPECT_EQ(ProfilePoint(), stopped);

    // The list is reopened before motion is started again, and only then does the feed go on;
    // ReadCurrent itself does not restart a stopped table.
    ASSERT_EQ(QV_AddList(), 0);
    ASSERT_EQ(QV_StrtMtn(), 0);
    ASSERT_EQ(Feed(), 0);
    const std::vector<sim::Transaction> resumed = Log(*card_);
    const std::vector<double> xs = CardFloats(resumed, kCmdLineXY + 1, 10),
                              ys = CardFloats(resumed, kCmdLineXY + 1, 13);
    // The path from the stopped point: a segment to where the table already is adds nothing.
    using Path = std::vector<std::array<double, 2>>;
    // Both lists pass through the same reduction, which starts at the stopped point and drops any
    // point equal to the one before it. Stopped at (10, 4) in segment 2, a handed line to (10, 4)
    // vanishes and the path reads (10, 4), (10, 10), (0, 10) and so on.
    const auto path = [&](const Path& ends) {
        Path p = {{stopped[0], stopped[1]}};
        for (const auto& e : ends)
            if (e != p.back()) p.push_back(e);
        return p;
    };
    Path handed;
    for (std::size_t i = 0; i < xs.size(); ++i) handed.push_back({xs[i], ys[i]});
    // The expected rest begins with the end of the interrupted segment: for segment 3 that is
    // index 2, the corner (0, 10).
    EXPECT_EQ(path(handed), path(Path(corners.begin() + (interrupted - 1), corners.end())))
        << "from the interrupted segment on";
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[0], 5.0, 1e-6);
    EXPECT_NEAR(end[1], 5.0, 1e-6);
}

TEST_F(GCodeTest, StopThenFreeEndsTheFeedAndLeavesImmediateMotion) {
    ASSERT_NE(PreCompile(WriteProgram(kSquare).c_str(), 1), 0);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(ReadCurrent(0), 1);
    ASSERT_EQ(QV_StpMtn(), 0);
    // The program is freed while the table may still be braking. The next ReadCurrent must then
    // return 0 instead of handing over the segments that were left.
    FreeNodes();
    EXPECT_EQ(ReadCurrent(0), 0) << "nothing left to hand over";
    RunToRest();
    // An immediate segment runs only with the list closed, so reaching -1 also shows that the
    // abandoned feed left no list open.
    ASSERT_EQ(QV_LnXY(-1.0, -1.0), 0);
    RunToRest();
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[0], -1.0, 1e-6) << "a later immediate segment runs at once";
}

TEST_F(GCodeTest, ProgramZeroMovesTheFollowingPrograms) {
    // QV_LnXY belongs to no program and takes no F word, so its velocity and acceleration are set
    // here. 0.02 mm per period of 200 microseconds is 100 mm/s.
    ASSERT_EQ(QV_SetSynVel(0.02), 0);
    ASSERT_EQ(QV_SetSynAcc(0.001), 0);
    ASSERT_EQ(QV_LnXY(3.0, 4.0), 0);
    RunToRest();
    // With the table at (3, 4), G92 X0 Y0 makes that point the program zero. X1 Y1 of the next
    // program then ends at 3 + 1 = 4 and 4 + 1 = 5.
    ASSERT_NE(PreCompile(WriteProgram("N100 G92 X0 Y0 Z0\r\nN9999 M30\r\n", "Zero.nc").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    ASSERT_NE(PreCompile(WriteProgram("G01 X1 Y1 F600\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    Point end = ProfilePoint();
    EXPECT_NEAR(end[0], 4.0, 1e-6);
    EXPECT_NEAR(end[1], 5.0, 1e-6);

    QVInit();
    ASSERT_NE(PreCompile(WriteProgram("G01 X1 Y1 F600\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    end = ProfilePoint();
    EXPECT_NEAR(end[0], 1.0, 1e-6) << "QVInit forgets the program zero";
}

TEST_F(GCodeTest, AFeedRateStaysInForceForTheNextProgramsUntilQVInit) {
    ASSERT_NE(PreCompile(WriteProgram("G01 X5 F600\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    ASSERT_NE(PreCompile(WriteProgram("G01 X10 Y10\nN9999 M30\n", "MDI.nc").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[1], 10.0, 1e-6);
    // The log still holds the first program's rate as well, so only the last entry speaks for the
    // program without an F.
    const std::vector<double> rates = CardFloats(Log(*card_), kCmdSynVel);
    ASSERT_FALSE(rates.empty());
    EXPECT_NEAR(rates.back(), 600.0 / 60 * 200e-6, 1e-6) << "at the earlier program's F";

    QVInit();
    // Drops the earlier rates, so that a rate found below must have been sent after QVInit.
    Take(*card_);
    ASSERT_NE(PreCompile(WriteProgram("G01 X0 Y0\n").c_str(), 1), 0) << "a cutting move runs without an F";
    ASSERT_EQ(Feed(), 0);
    const std::vector<double> afresh = CardFloats(Log(*card_), kCmdSynVel);
    ASSERT_FALSE(afresh.empty());
    EXPECT_NEAR(afresh.back(), QVCNC_DEFAULT_FEED / 60 * 200e-6, 1e-6) << "QVInit brings the default feed back";
    EXPECT_NEAR(ProfilePoint()[0], 0.0, 1e-6);
}

// The delays of a program, in milliseconds.
std::vector<int32_t> Delays(const std::vector<sim::Transaction>& log) {
    // The delay is a 32-bit number in two 16-bit words, low word first: 70000 arrives as 4464 and
    // 1, since 65536 + 4464 = 70000.
    std::vector<int32_t> delays;
    for (const sim::Transaction& t : log)
        if (t.code == kCmdBufDelay) delays.push_back(static_cast<int32_t>(t.args[0] | (t.args[1] << 16)));
    return delays;
}

TEST_F(GCodeTest, ADwellHoldsTheTableOnTheCardsClock) {
    ASSERT_NE(PreCompile(WriteProgram("G01 X1 F6000\nG04 X0.5\nG04 P250\nG01 X2\nM30\n").c_str(), 1), 0);
    const int64_t start = plat::NowMicros();
    ASSERT_EQ(Feed(), 0);
    EXPECT_EQ(Delays(Log(*card_)), (std::vector<int32_t>{500, 250})) << "X in seconds, P in milliseconds";
    // 500 ms and 250 ms make 750000 microseconds. It is a lower bound because the two moves take
    // time of their own.
    EXPECT_GE(plat::NowMicros() - start, 750000) << "the table waited";
    EXPECT_NEAR(ProfilePoint()[0], 2.0, 1e-6);
}

// These words are accepted but have no effect on the path: the line between them still runs to X3.
TEST_F(GCodeTest, SpindleAndCoolantFunctionsArePassedOver) {
    ASSERT_NE(PreCompile(WriteProgram("M03 S1000\nM08\nG01 X3 F600\nM05\nM09\nM30\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    EXPECT_NEAR(ProfilePoint()[0], 3.0, 1e-6);
}

// The table stands at (3, 4), so X0 Y0 is a real move. Taking the program to start at its own
// origin would make the move look empty and lose it.
TEST_F(GCodeTest, AFirstMoveToTheProgramOriginIsKept) {
    ASSERT_EQ(QV_SetSynVel(0.02), 0);
    ASSERT_EQ(QV_SetSynAcc(0.001), 0);
    ASSERT_EQ(QV_LnXY(3.0, 4.0), 0);
    RunToRest();
    ASSERT_NE(PreCompile(WriteProgram("G01 X0 Y0 F600\nM30\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    const Point end = ProfilePoint();
    EXPECT_NEAR(end[0], 0.0, 1e-6);
    EXPECT_NEAR(end[1], 0.0, 1e-6);
}

// As the first move, the arc starts from the table's point, which is unknown while precompiling
// because no card is read. After a move with a known end, PreCompile itself refuses such an arc.
TEST_F(GCodeTest, ArcWithoutRadiusFromTheTablesPointIsAFeedError) {
    ASSERT_NE(PreCompile(WriteProgram("\nG02 X10 Y0 I0 J0 F100\n").c_str(), 1), 0);
    EXPECT_EQ(Feed(), -1);
    EXPECT_EQ(ErrorText(), "arc centre lies on its start point");
    EXPECT_EQ(ErrorLine(), 2u);
    EXPECT_TRUE(CrdStatus() & kCrdListClosed) << "an error leaves no list open";
}

TEST_F(GCodeTest, AFeedErrorAfterTheLastSegmentStillNamesItsLine) {
    ASSERT_NE(PreCompile(WriteProgram("\nG01 X1 F600\n").c_str(), 1), 0);
    ASSERT_EQ(ReadCurrent(0), 1) << "the whole program handed over";
    card_->InjectFault(sim::Fault::FailRequest, 1000);
    EXPECT_EQ(ReadCurrent(0), -1);
    card_->InjectFault(sim::Fault::FailRequest, 0);
    EXPECT_EQ(ErrorText(), "the card does not answer");
    EXPECT_EQ(ErrorLine(), 2u) << "the line of the last segment";
}

TEST_F(GCodeTest, ASimulationGoesThroughTheWholeProgramAndSendsNothingThatMoves) {
    const std::string program = "G01 X10 F600\nG02 X20 Y0 R5\nG04 P100\nG92 X0 Y0\nG01 X1\nM30\n";
    ASSERT_NE(PreCompile(WriteProgram(program).c_str(), QVCNC_SIMULATION_RUN), 0);
    EXPECT_EQ(Feed(), 0);
    // Take also empties the record, so the rates checked at the end of the test come from the real
    // run alone.
    for (const sim::Transaction& t : Take(*card_)) EXPECT_EQ(t.code, kReadProfilePoint) << "reads only";
    EXPECT_EQ(ProfilePoint()[0], 0.0);

    // The feed rate and the program zero are as the simulation found them.
    ASSERT_NE(PreCompile(WriteProgram("G01 X2\n").c_str(), 1), 0);
    ASSERT_EQ(Feed(), 0);
    // The simulated arc ended at X20 and G92 set the zero there. Had that zero survived, X2 would
    // end at 22.
    EXPECT_NEAR(ProfilePoint()[0], 2.0, 1e-6);
    const std::vector<double> rates = CardFloats(Log(*card_), kCmdSynVel);
    ASSERT_FALSE(rates.empty());
    EXPECT_NEAR(rates.back(), QVCNC_DEFAULT_FEED / 60 * 200e-6, 1e-6);
}

TEST_F(GCodeTest, ASimulationReportsWhatALoadRunWouldReport) {
    // An arc from where the table stands whose end lies off its circle.
    const std::string path = WriteProgram("\nG02 X10 Y1 I5 J0 F100\n");
    // The centre is (5, 0) and the radius 5, but the end (10, 1) lies about 5.099 from the centre.
    // Since the start is the table's point, both modes find this in the feed and not in
    // PreCompile.
    for (uint8_t mode : {QVCNC_SIMULATION_RUN, QVCNC_LOAD_RUN}) {
        SCOPED_TRACE(int(mode));
        ASSERT_NE(PreCompile(path.c_str(), mode), 0);
        EXPECT_EQ(Feed(), -1);
        EXPECT_EQ(ErrorText(), "arc end point is not on its circle");
        EXPECT_EQ(ErrorLine(), 2u);
    }
    EXPECT_EQ(Codes({kCmdLineXY + 1, kCmdArcXY}), std::vector<uint16_t>{}) << "no segment ran";
}

TEST_F(GCodeTest, CardFailureIsAFeedError) {
    ASSERT_NE(PreCompile(WriteProgram("G01 X10 F600\n").c_str(), 1), 0);
    // Here the card fails before anything is handed over, so already the first call reports the
    // error.
    card_->InjectFault(sim::Fault::FailRequest, 1000);
    EXPECT_EQ(ReadCurrent(0), -1);
    EXPECT_EQ(ErrorText(), "the card does not answer");
    EXPECT_EQ(ReadCurrent(0), -1) << "the error stays until the program is freed";
}

}  // namespace
}  // namespace qvcnctest
