// Coordinate motion control: the list mode kept from the card's status, synthesized
// velocity and its siblings, buffered commands, and a whole buffered program run on the
// simulated card's clock.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "encodings.h"
#include "shared_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using qvtest::Words;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The request that reads the coordinate status; the list and stop commands below are each followed
// by one.
constexpr uint16_t kReadCrdStatus = 0xE0;

class Coord : public qvtest::CardTest {};

TEST_F(Coord, StatusAtResetShowsNoMotionNoListImmediateAndNoMap) {
    OpenPci();
    uint16_t status = 0;
    ASSERT_EQ(QV_GetCrdSts(&status), 0);
    // Bits 0, 1, 7 and 8 are set. Bit 0 is the one that RunUntilDone waits for, so a card fresh
    // from reset already counts as done.
    EXPECT_EQ(status, 0x0183);
}

// A list or stop command: its code and the list mode the card leaves behind.
struct ListCase {
    const char* name;
    std::function<CmdResult()> call;
    uint16_t code;
    // The value expected in the host's shared ListMode after the call, starting from an open list.
    uint16_t listMode;
};

class ListCommands : public Coord, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCommands, RefreshTheListModeFromTheCard) {
    sim::Card& card = OpenPci();
    // With a list open the mode is 1, so the cases that expect 0 prove a change and not just the
    // starting value.
    ASSERT_EQ(QV_StrtList(), 0);  // every case starts with a list open
    card.ClearLogs();
    ASSERT_EQ(GetParam().call(), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, GetParam().code);
    // Both words are zero in every case, also for QV_StopMotion(123), whose argument therefore
    // never reaches the card.
    EXPECT_EQ(log[0].Args(), (Words{0, 0}));
    EXPECT_EQ(log[1].code, kReadCrdStatus);
    // The mode comes from the status read that follows the command, so the host takes over what
    // the card reports instead of assuming that the command worked.
    EXPECT_EQ(qv::Shared().ListMode, GetParam().listMode);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListCommands,
                         ::testing::Values(ListCase{"start", [] { return QV_StrtList(); }, 0x85, 1},
                                           ListCase{"add", [] { return QV_AddList(); }, 0x86, 1},
                                           ListCase{"end", [] { return QV_EndList(); }, 0x87, 0},
                                           ListCase{"stop", [] { return QV_StpMtn(); }, 0x83, 0},
                                           ListCase{"stop_motion", [] { return QV_StopMotion(123); }, 0x83, 0},
                                           ListCase{"emergency_stop", [] { return QV_EStpMtn(); }, 0x84, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Coord, RefreshRunsEvenWhenTheCommandFailsAndKeepsTheModeWhenTheReadFails) {
    sim::Card& card = OpenPci();
    // Three requests fail and a fourth gets through. That last one is the status read, so the mode
    // is refreshed although the call as a whole returns -1.
    card.InjectFault(sim::Fault::FailRequest, 3);
    EXPECT_EQ(QV_StrtList(), -1);
    EXPECT_EQ(Take(card).size(), 4u);
    EXPECT_EQ(qv::Shared().ListMode, 0);  // the card has no list open

    // Set by hand to differ from the card, which has no list open. A refresh that worked would
    // bring it back to 0.
    qv::Shared().ListMode = 1;
    // One failure more than before also costs the status read its success. Without a fresh status
    // the host keeps the mode it had.
    card.InjectFault(sim::Fault::FailRequest, 4);
    EXPECT_EQ(QV_EndList(), -1);
    EXPECT_EQ(qv::Shared().ListMode, 1);
}

// A command with checks of its own: the call, its result, and the words sent (none when
// refused).
struct CommandCase {
    const char* name;
    // Run after the card is open, so the log taken after it holds this command's request and not
    // the reset of the open.
    std::function<CmdResult()> call;
    CmdResult result;
    uint16_t code = 0;
    // Left empty for a call that must be refused; the test then expects an empty log and does not
    // look at the code.
    Words words{};
};

class CoordCommands : public Coord, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CoordCommands, AreCheckedAndSent) {
    sim::Card& card = OpenPci();
    // The result is checked before the log, and a mismatch ends the case there.
    ASSERT_EQ(GetParam().call(), GetParam().result);
    auto log = Take(card);
    if (GetParam().words.empty()) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, GetParam().code);
    EXPECT_EQ(log[0].Args(), GetParam().words);
}

// Card floats, as the words the card takes.
Words Floats(std::initializer_list<double> values) {
    // A card float takes three words: the mantissa's low word, its high word, then a power of two.
    // 1.0 is 0x0000, 0x4000, 0xFFE2, that is 2^30 times 2^-30. Value n therefore starts at word
    // 3n.
    Words words(3 * values.size());
    int at = 0;
    for (double v : values) qv::IN_PutCardFloat(words.data(), 3 * at++, v);
    return words;
}

// Velocity, acceleration and override go out with their reciprocal: 4.0 with 0.25, -5.0 with -0.2.
// Zero velocity or acceleration gives 4, and so does -1e-13, while a velocity of 1e-12 still
// passes. NaN, infinity and a negative velocity give 7. An override of zero or below is sent, but
// with the fixed words 0xFFFF, 0x7FFF, 0x0000 in place of the reciprocal. The radius error is sent
// as a magnitude, 0.5 for -0.5, and has no reciprocal.
INSTANTIATE_TEST_SUITE_P(
    ValuePairs, CoordCommands,
    ::testing::Values(
        CommandCase{"velocity", [] { return QV_SetSynVel(4.0); }, 0, 0x70, Floats({4.0, 0.25})},
        CommandCase{"velocity_negative", [] { return QV_SetSynVel(-1); }, 7},
        CommandCase{"velocity_zero", [] { return QV_SetSynVel(0); }, 4},
        CommandCase{"velocity_smallest", [] { return QV_SetSynVel(1e-12); }, 0, 0x70, Floats({1e-12, 1e12})},
        CommandCase{"velocity_nan", [] { return QV_SetSynVel(kNaN); }, 7},
        CommandCase{"velocity_infinite", [] { return QV_SetSynVel(kInf); }, 7},
        CommandCase{"acceleration_negative", [] { return QV_SetSynAcc(-5.0); }, 0, 0x71, Floats({-5.0, -0.2})},
        CommandCase{"acceleration_zero", [] { return QV_SetSynAcc(-1e-13); }, 4},
        CommandCase{"acceleration_nan", [] { return QV_SetSynAcc(kNaN); }, 7},
        CommandCase{"override_half", [] { return QV_Override(0.5); }, 0, 0x72, Floats({0.5, 2.0})},
        CommandCase{"override_zero", [] { return QV_Override(0); }, 0, 0x72, {0, 0, 0, 0xFFFF, 0x7FFF, 0x0000}},
        CommandCase{"override_negative",
                    [] { return QV_SetVelMul(-2); },
                    0,
                    0x72,
                    {0x0000, 0xC000, 0xFFE3, 0xFFFF, 0x7FFF, 0x0000}},
        CommandCase{"override_infinite", [] { return QV_SetVelMul(kInf); }, 7},
        CommandCase{"radius_error", [] { return QV_ArcRErrLmt(-0.5); }, 0, 0x88, Floats({0.5})},
        CommandCase{"radius_error_zero", [] { return QV_ArcRErrLmt(0); }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Coord, SynthesizedVelocityIsRememberedForTheCurrentMode) {
    OpenPci();
    ASSERT_EQ(QV_SetSynVel(3.0), 0);
    // Opening the list changes ListMode to 1, and that decides which of the two remembered
    // velocities the next call sets. The 3.0 given before must survive.
    ASSERT_EQ(QV_StrtList(), 0);
    ASSERT_EQ(QV_SetSynVel(5.0), 0);
    EXPECT_EQ(qv::Process().synVelImmediate, 3.0);
    EXPECT_EQ(qv::Process().synVelList, 5.0);
}

// The profile words begin with the number of words that follow, then the axis counted from 0.
// Under code 0x101 a further word tells the V profile (0) from the G profile (1). Velocities and
// accelerations are 16.16 fixed point, low word first: 1.5 is 0x00018000, sent as 0x8000, 1. The
// velocity must stay below 32768, as 32767.5 already fills the high word with 0x7FFF. The T
// distance is a whole number from 0 to 32768, the time goes up to 65535, and the delay runs from 1
// to 32767.
INSTANTIATE_TEST_SUITE_P(
    Buffered, CoordCommands,
    ::testing::Values(
        CommandCase{"v_profile", [] { return QV_BufPrflV(2, 0, 1.5); }, 0, 0x101, {6, 1, 0, 0, 0, 0x8000, 1}},
        CommandCase{"v_top_velocity",
                    [] { return QV_BufPrflV(4, 32767.5, 1); },
                    0,
                    0x101,
                    {6, 3, 0, 0x8000, 0x7FFF, 0, 1}},
        CommandCase{"v_without_acc", [] { return QV_BufPrflV(1, 1, 0); }, 7},
        CommandCase{"v_axis_5", [] { return QV_BufPrflV(5, 1, 1); }, 7},
        CommandCase{"v_velocity_32768", [] { return QV_BufPrflV(1, 32768, 1); }, 7},
        CommandCase{"g_profile", [] { return QV_BufPrflG(1, 1.0); }, 0, 0x101, {5, 0, 1, 0, 0x4000, 0xFFE2}},
        CommandCase{"g_nan", [] { return QV_BufPrflG(1, kNaN); }, 7},
        CommandCase{"t_longest", [] { return QV_BufPrflT(1, 32768, 1, 1); }, 0, 0x102, {7, 0, 0x8000, 0, 0, 1, 0, 1}},
        CommandCase{"t_too_long", [] { return QV_BufPrflT(1, 32769, 1, 1); }, 7},
        CommandCase{"t_negative", [] { return QV_BufPrflT(1, -1, 1, 1); }, 7},
        CommandCase{"t_no_velocity", [] { return QV_BufPrflT(1, 5, 0, 1); }, 7},
        CommandCase{"set_time", [] { return QV_BufSetTime(65535); }, 0, 0x100, {0xFFFF, 0}},
        CommandCase{"set_time_too_long", [] { return QV_BufSetTime(65536); }, 7},
        CommandCase{"delay", [] { return QV_Delay(32767); }, 0, 0x110, {0x7FFF, 0}},
        CommandCase{"delay_0", [] { return QV_Delay(0); }, 7},
        CommandCase{"delay_32768", [] { return QV_Delay(32768); }, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Coord, EndPointQueryWritesNothing) {
    sim::Card& card = OpenPci();
    double untouched[4] = {1, 2, 3, 4};
    // The call succeeds without filling the array or asking the card, so a 0 here does not mean
    // that the array holds an end point.
    EXPECT_EQ(QV_GetEndPoint(untouched), 0);
    EXPECT_EQ(untouched[3], 4.0);
    EXPECT_TRUE(Take(card).empty());
}

// Steps the manual clock until the coordinate system reports all motion done.
bool RunUntilDone(int maxMillis) {
    for (int ms = 0; ms < maxMillis; ++ms) {
        // The clock moves before the first poll, so motion that has just been started gets at
        // least 1 ms. Each poll is also a request on the card, so a test that checks the log has
        // to take it before calling this.
        plat::ManualClock::AdvanceMillis(1);
        uint16_t status = 0;
        // A failed read ends the wait like a timeout does, and the caller cannot tell the two
        // apart.
        if (QV_GetCrdSts(&status) != 0) return false;
        if (status & 1) return true;
    }
    return false;
}

TEST_F(Coord, BufferedProgramRunsToItsEndPoint) {
    sim::Card& card = OpenPci();
    std::array<double, 5> x{1, 0, 0, 0, 0}, y{0, 1, 0, 0, 0};
    ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
    ASSERT_EQ(QV_MapAxis(2, y.data()), 0);
    ASSERT_EQ(QV_SetSynVel(20), 0);
    ASSERT_EQ(QV_SetSynAcc(1), 0);
    ASSERT_EQ(QV_StrtList(), 0);
    // The move brings its own velocity 50 and acceleration 2; the lines and the arc after it use
    // the 20 and 1 set before the list.
    ASSERT_EQ(QV_MvXY(1000, 0, 50, 2), 0);
    ASSERT_EQ(QV_LnXY(1000, 1000), 0);
    ASSERT_EQ(QV_LnXY(0, 1000), 0);
    // The arc leaves from (0, 1000) and ends at (-500, 500) with radius 500. These two points are
    // about 707 apart, less than the diameter of 1000, so such an arc exists.
    ASSERT_EQ(QV_ArcXYP(-500, 500, 500, 1), 0);
    ASSERT_EQ(QV_EndList(), 0);
    EXPECT_EQ(qv::Shared().ListMode, 0);
    // Leaves the requests of the start command as the only ones in the log that is read next.
    card.ClearLogs();
    ASSERT_EQ(QV_StrtMtn(), 0);
    // The last request of the start carries the length of the opening move, from (0, 0) to (1000,
    // 0).
    EXPECT_EQ(qv::CardFloatOf(Take(card).back().args.data()), 1000.0) << "distance of the move";

    uint16_t status = 0;
    ASSERT_EQ(QV_GetCrdSts(&status), 0);
    EXPECT_EQ(status & 1, 0) << "running";
    ASSERT_TRUE(RunUntilDone(10000));

    int32_t actual[4];
    ASSERT_EQ(QV_GetAxAtlPnt(actual), 0);
    // The axes have come to rest in whole pulses exactly on the arc's end point. Axes 3 and 4 are
    // not mapped and must not have moved.
    EXPECT_EQ((std::array<int32_t, 4>{actual[0], actual[1], actual[2], actual[3]}),
              (std::array<int32_t, 4>{-500, 500, 0, 0}));
    double point[4];
    ASSERT_EQ(QV_GetPrfPnt(point), 0);
    EXPECT_EQ((std::vector<double>(point, point + 4)), (std::vector<double>{-500, 500, 0, 0}));
    uint16_t segments = 0;
    ASSERT_EQ(QV_GetMtnNm(&segments), 0);
    // The move, the two lines and the arc each count as one segment.
    EXPECT_EQ(segments, 4);
}

// A stop: the call, and whether the axis halts in the very period of the command.
struct StopCase {
    const char* name;
    CmdResult (*stop)();
    // True when the motion-done bit must be set before the clock moves again, false when the axis
    // is still slowing down at that moment.
    bool atOnce;
};

class CoordStops : public Coord, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CoordStops, EndAnImmediateSegmentShortOfItsEnd) {
    OpenPci();
    std::array<double, 5> x{1, 0, 0, 0, 0};
    ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
    ASSERT_EQ(QV_SetSynVel(5), 0);
    ASSERT_EQ(QV_SetSynAcc(0.5), 0);
    // Long enough that the segment cannot reach its end in the 10 ms before the stop, nor in the
    // 100 ms allowed for stopping.
    ASSERT_EQ(QV_LnXY(10000, 0), 0);
    plat::ManualClock::AdvanceMillis(10);
    int32_t atStop[4];
    // The clock stands still from here until RunUntilDone, so this is the exact position at which
    // the stop command arrives.
    ASSERT_EQ(QV_GetAxPrflPnt(atStop), 0);
    EXPECT_GT(atStop[0], 0);
    ASSERT_EQ(GetParam().stop(), 0);
    uint16_t status = 0;
    ASSERT_EQ(QV_GetCrdSts(&status), 0);
    // No time has passed since the stop. A set bit therefore means that the command itself ended
    // the motion, a clear one that a slowdown is still to come.
    EXPECT_EQ(status & 1, GetParam().atOnce ? 1 : 0);
    ASSERT_TRUE(RunUntilDone(100));
    int32_t stopped[4];
    ASSERT_EQ(QV_GetPrflPos(stopped), 0);
    // An emergency stop freezes the profile where it was, while a smooth stop carries it further
    // as it slows down. Neither may run on to the end of the segment.
    if (GetParam().atOnce)
        EXPECT_EQ(stopped[0], atStop[0]);
    else
        EXPECT_GT(stopped[0], atStop[0]);
    EXPECT_LT(stopped[0], 10000);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoordStops,
                         ::testing::Values(StopCase{"smooth", &QV_StpMtn, false},
                                           StopCase{"emergency", &QV_EStpMtn, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The coordinate motion of the tuning assistant's tests: a move programmed into the list sets
// the path the segments run at, and the mapped axis's profile acceleration follows.
TEST_F(Coord, AMoveInAnOpenListSetsThePathOfItsSegments) {
    sim::Card& card = OpenPci();
    std::array<double, 5> x{1, 0, 0, 0, 0};
    ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
    ASSERT_EQ(QV_SetSynVel(1), 0);
    ASSERT_EQ(QV_SetSynAcc(1), 0);
    ASSERT_EQ(QV_StrtList(), 0);
    // The target is where the axes already stand, so this move covers no distance and only leaves
    // its velocity 5 and acceleration 0.5 for the line that follows.
    ASSERT_EQ(QV_MvXY(0, 0, 5, 0.5), 0);
    ASSERT_EQ(QV_LnXY(1000, 0), 0);
    ASSERT_EQ(QV_EndList(), 0);
    ASSERT_EQ(QV_StrtMtn(), 0);
    double fastest = 0, hardest = 0;
    // Reaching 5 at 0.5 per period takes ten periods, so a hundred of them cover the whole ramp
    // and a long stretch at full speed. Sampling once in each period keeps the short acceleration
    // phase from being missed.
    for (int period = 0; period < 100; ++period) {
        plat::ManualClock::Advance(200);
        ASSERT_EQ(QV_Axis(1), 0);
        qvtest::OnFirmware(card, [&](sim::Firmware& fw) {
            // Taking the maximum from 0 upwards ignores the negative acceleration of any slowdown.
            fastest = std::max(fastest, fw.axes.axis[0].profileVelocity);
            hardest = std::max(hardest, fw.axes.axis[0].profileAcceleration);
        });
    }
    EXPECT_DOUBLE_EQ(fastest, 5) << "the move's velocity, not the one set before the list";
    EXPECT_DOUBLE_EQ(hardest, 0.5) << "its acceleration";
}

TEST_F(Coord, ZeroPosLeavesTheAxisWhereItStandsAndTheMappedPointWithIt) {
    sim::Card& card = OpenPci();
    qvtest::StartMove(500, 50, 5);
    plat::ManualClock::AdvanceMillis(100);
    // QV_ZeroPos acts on the current axis, so axis 1 has to be chosen before it.
    ASSERT_EQ(QV_Axis(1), 0);
    ASSERT_EQ(QV_ZeroPos(), 0);
    int32_t actual[4], profile[4];
    ASSERT_EQ(QV_GetAxAtlPnt(actual), 0);
    ASSERT_EQ(QV_GetPrflPos(profile), 0);
    EXPECT_EQ(actual[0], 0);
    EXPECT_EQ(profile[0], 0);
    // With factor 2, an axis position of 300 stands for x = 150, so a point that was not solved
    // again after zeroing would be easy to see.
    std::array<double, 5> x{2, 0, 0, 0, 0};
    ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
    qvtest::OnFirmware(card, [](sim::Firmware& fw) {
        // Moves both positions together and without any motion command, so the profile and the
        // actual position agree and no segment is running.
        fw.axes.axis[0].profilePosition = fw.axes.axis[0].actualPosition = 300;
    });
    ASSERT_EQ(QV_ZeroPos(), 0);
    double point[4];
    ASSERT_EQ(QV_GetPrfPnt(point), 0);
    EXPECT_EQ(point[0], 0) << "the host's solved point goes with the new position";
}

}  // namespace
