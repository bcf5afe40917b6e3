// Lines, arcs and point-to-point moves: the words sent, the start point (card or remembered
// end point), the geometry's edge cases and the refusals, against the simulated card.
#include "card_fixture.h"
#include "encodings.h"
#include "segment_geometry.h"
#include "shared_state.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using qvtest::Words;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint16_t kReadProfilePoint = 0xE3;

// Card floats of a word list from `first` on, decoded.
std::vector<double> Floats(const sim::Transaction& t, unsigned first, unsigned count) {
    std::vector<double> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(qv::CardFloatOf(t.args.data() + first + 3 * i));
    return out;
}

class Segments : public qvtest::CardTest {
protected:
    // Opens a list on the card, so segments start from the remembered end point.
    sim::Card& OpenInList(double x = 0, double y = 0, double z = 0, double a = 0) {
        sim::Card& card = OpenPci();
        EXPECT_EQ(QV_StrtList(), 0);
        EXPECT_EQ(qv::Shared().ListMode, 1);
        const double start[] = {x, y, z, a};
        std::copy(start, start + 4, qv::Shared().endPoint);
        card.ClearLogs();
        return card;
    }
};

TEST_F(Segments, LineInImmediateModeReadsTheStartAndSendsItsWords) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(QV_LnXY(1000, 2000), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, kReadProfilePoint);
    EXPECT_EQ(log[0].resultCount, 12);
    EXPECT_EQ(log[1].code, 0x60);
    EXPECT_EQ(log[1].Args(), (Words{0x000F, 0x8B38, 0x45E0, 0xFFED, 0xFF11, 0x753B, 0xFFD6, 0xFF11, 0x753B, 0xFFD6,
                                    0x0000, 0x7D00, 0xFFEB, 0x0000, 0x7D00, 0xFFEC}));
    EXPECT_EQ(log[1].Results(), (Words{0xB38F}));
    EXPECT_EQ(qv::Shared().endPoint[0], 0.0);  // remembered in list mode only
}

TEST_F(Segments, ListModeStartsFromTheRememberedEndPointWithoutReading) {
    sim::Card& card = OpenInList(0, 0, 5, 7);
    ASSERT_EQ(QV_LnXY(100, 0), 0);
    ASSERT_EQ(QV_LnXY(100, 100), 0);
    ASSERT_EQ(QV_LnXYZ(100, 100, 105), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ((Words{log[0].code, log[1].code, log[2].code}), (Words{0x60, 0x60, 0x61}));
    EXPECT_EQ(Floats(log[0], 1, 1)[0], 100.0);
    EXPECT_EQ(Floats(log[1], 1, 1)[0], 100.0);
    EXPECT_EQ(Floats(log[2], 1, 1)[0], 100.0);  // Z from the remembered 5
    EXPECT_EQ(log[2].argCount, 19);
    const double* end = qv::Shared().endPoint;
    EXPECT_EQ((std::vector<double>{end[0], end[1], end[2], end[3]}), (std::vector<double>{100, 100, 105, 7}));
}

// An arc case: the call, its result, and for a sent arc the decoded words: arc length,
// curvature, end and centre of the word-first coordinate, end and centre of the second,
// radius.
struct ArcCase {
    const char* name;
    double startX, startY;
    std::function<CmdResult()> call;
    CmdResult result;
    uint16_t code = 0;
    std::vector<double> sent{};
};

class Arcs : public Segments, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(Arcs, FromTheRememberedStart) {
    const ArcCase& c = GetParam();
    sim::Card& card = OpenInList(c.startX, c.startY);
    ASSERT_EQ(c.call(), c.result);
    auto log = Take(card);
    if (c.result != 0) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, c.code);
    ASSERT_EQ(log[0].argCount, 25);
    EXPECT_EQ(log[0].args[0], 24);
    auto words = Floats(log[0], 1, 8);
    EXPECT_NEAR(words[1], 1.0 / words[0], 1e-9 / words[0]);
    const std::vector<double> got{words[0], words[2], words[3], words[4], words[5], words[6], words[7]};
    ASSERT_EQ(got.size(), c.sent.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.sent[i], 1e-7) << "value " << i;
}

const double kShortArc = 2 * 10 * std::asin(0.5);  // chord 10, radius 10

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Arcs,
    ::testing::Values(
        ArcCase{"half_circle", 0, 0, [] { return QV_ArcXYP(10, 0, 5, 1); }, 0, 0x63, {5 * M_PI, 0.2, 10, 5, 0, 0, 5}},
        ArcCase{"clockwise", 0, 0, [] { return QV_ArcXYP(10, 0, 5, -1); }, 0, 0x63, {5 * M_PI, -0.2, 10, 5, 0, 0, 5}},
        ArcCase{"centre_left", 0, 0, [] { return QV_ArcXYP(10, 0, 10, 1); }, 0, 0x63,
                {kShortArc, 0.1, 10, 5, 0, 8.660254037844386, 10}},
        ArcCase{"long_arc", 0, 0, [] { return QV_ArcXYP(10, 0, -10, 1); }, 0, 0x63,
                {6.2831852 * 10 - kShortArc, 0.1, 10, 5, 0, -8.660254037844386, 10}},
        ArcCase{"out_of_reach", 0, 0, [] { return QV_ArcXYP(10, 0, 4, 1); }, 5},
        ArcCase{"direction_0", 0, 0, [] { return QV_ArcXYP(10, 0, 5, 0); }, 7},
        ArcCase{"direction_2", 0, 0, [] { return QV_ArcXYP(10, 0, 5, 2); }, 7},
        ArcCase{"zero_radius", 0, 0, [] { return QV_ArcXYP(10, 0, 0, 1); }, 2},
        ArcCase{"zero_chord", 0, 0, [] { return QV_ArcXYP(0, 0, 5, 1); }, 2},
        // A chord longer than the diameter by less than 1e-12 is taken as the diameter.
        ArcCase{"chord_just_over", 0, 0, [] { return QV_ArcXYP(10 + 5e-13, 0, 5, 1); }, 0, 0x63,
                {5 * M_PI, 0.2, 10, 5, 0, 0, 5}},
        // Z-X: X travels first, and +1 turns the curvature negative.
        ArcCase{"zx_by_radius", 0, 0, [] { return QV_ArcZXP(0, 10, 5, 1); }, 0, 0x65, {5 * M_PI, -0.2, 10, 5, 0, 0, 5}},
        ArcCase{"zx_by_centre", 0, 0, [] { return QV_ArcZX(0, 5, 90); }, 0, 0x65,
                {5 * 90 * 0.017453292222222222, -0.2, 4.999999464102069, 5, 5, 0, 5}},
        ArcCase{"yz_by_centre", 0, 0, [] { return QV_ArcYZ(0, 5, 90); }, 0, 0x64,
                {5 * 90 * 0.017453292222222222, 0.2, 5, 0, 4.999999464102069, 5, 5}},
        ArcCase{"full_circle_ends_at_start", 0, 0, [] { return QV_ArcXY(5, 0, 360); }, 0, 0x63,
                {2 * 5 * 180 * 0.017453292222222222, 0.2, 0, 5, 0, 0, 5}},
        ArcCase{"over_full_circle", 0, 0, [] { return QV_ArcXY(5, 0, 360.0001); }, 7},
        ArcCase{"no_angle", 0, 0, [] { return QV_ArcXY(5, 0, 1e-13); }, 7},
        ArcCase{"centre_at_start", 0, 0, [] { return QV_ArcXY(0, 0, 90); }, 2},
        // The card's degree factor is slightly below pi/180: the ends miss the axes by a little.
        ArcCase{"minus_90", 10, 0, [] { return QV_ArcXY(0, 0, -90); }, 0, 0x63,
                {10 * 90 * 0.017453292222222222, -0.1, 2.679489658502863e-07, 0, -10, 0, 10}},
        // Straight above the centre the start angle is the card's own 1.5707963.
        ArcCase{"above_the_centre", 0, 10, [] { return QV_ArcXY(0, 0, 90); }, 0, 0x63,
                {10 * 90 * 0.017453292222222222, 0.1, -10, 0, 5.358979317005724e-07, 0, 10}},
        ArcCase{"screw_is_the_arc", 0, 0, [] { return QV_ScrewXYP(10, 0, 5, 1, 99.0); }, 0, 0x63,
                {5 * M_PI, 0.2, 10, 5, 0, 0, 5}},
        // Values that are not finite, or overflow on the way, never reach the card.
        ArcCase{"nan_end", 0, 0, [] { return QV_ArcXYP(kNaN, 0, 5, 1); }, 7},
        ArcCase{"radius_squared_overflows", 0, 0, [] { return QV_ArcXYP(1e100, 0, 1e200, 1); }, 7},
        ArcCase{"chord_overflows", 0, 0, [] { return QV_ArcXYP(1e200, 1e200, 1e200, 1); }, 7},
        ArcCase{"infinite_centre", 0, 0, [] { return QV_ArcXY(kInf, 0, 90); }, 7}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Segments, ArcEndCoordinatesBecomeTheRememberedEndPoint) {
    OpenInList(0, 0, 3, 4);
    ASSERT_EQ(QV_ArcYZP(0, 10, 5, 1), 0);  // from (Y 0, Z 3) to (Y 0, Z 10)
    const double* end = qv::Shared().endPoint;
    EXPECT_EQ((std::vector<double>{end[0], end[1], end[2], end[3]}), (std::vector<double>{0, 0, 10, 4}));
}

// A line case: the call, its result and how many transactions reach the card.
struct LineCase {
    const char* name;
    std::function<CmdResult()> call;
    CmdResult result;
    size_t transactions;
};

class LineRefusals : public Segments, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRefusals, InImmediateMode) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(GetParam().call(), GetParam().result);
    EXPECT_EQ(Take(card).size(), GetParam().transactions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRefusals,
    ::testing::Values(LineCase{"to_the_start", [] { return QV_LnXY(0, 0); }, 3, 1},  // only the point read
                      LineCase{"nan_argument", [] { return QV_LnXY(kNaN, 0); }, 7, 0},
                      LineCase{"infinite_argument", [] { return QV_LnXYZA(0, 0, 0, -kInf); }, 7, 0},
                      LineCase{"length_overflows", [] { return QV_LnXY(1e200, 0); }, 7, 1},
                      LineCase{"four_axes", [] { return QV_LnXYZA(1, 2, 3, 4); }, 0, 2},
                      LineCase{"move_without_velocity", [] { return QV_MvXY(1, 2, 0, 1); }, 4, 0},
                      LineCase{"move_with_negative_acc", [] { return QV_MvXYZ(1, 2, 3, 1, -1); }, 4, 0},
                      LineCase{"move_to_nan", [] { return QV_MvXYZA(1, 2, kNaN, 4, 1, 1); }, 7, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Segments, MoveSendsItsWordsAndRemembersWhatTheStartNeeds) {
    sim::Card& card = OpenInList(9, 9, 9, 9);
    ASSERT_EQ(QV_MvXY(30, 40, 8, 2), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x69);
    EXPECT_EQ(log[0].argCount, 19);
    EXPECT_EQ(log[0].args[0], 18);
    EXPECT_EQ(Floats(log[0], 1, 6), (std::vector<double>{2, 0.5, 8, 0.125, 30, 40}));
    const double* end = qv::Shared().endPoint;
    EXPECT_EQ((std::vector<double>{end[0], end[1], end[2], end[3]}), (std::vector<double>{30, 40, 0, 0}));
    EXPECT_EQ(qv::Process().synVelList, 8.0);
    EXPECT_EQ(qv::Shared().mvAxisCount, 2);

    // The start sends the distance from the profile point to the move's target.
    ASSERT_EQ(QV_StrtMtn(), 0);
    log = Take(card);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ((Words{log[0].code, log[1].code, log[2].code}), (Words{0xE3, 0xE2, 0x82}));
    auto sent = Floats(log[2], 0, 2);
    EXPECT_EQ(sent[0], 50.0);
    EXPECT_NEAR(sent[1], 0.02, 1e-11);
}

TEST_F(Segments, StartBeforeAnyMoveSendsDistanceZeroAndTheNearZeroInverse) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(QV_StrtMtn(), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].Args(), (Words{0, 0, 0, 0xFFFF, 0x7FFF, 0x0000}));
}

TEST_F(Segments, StartEndsWhenAPointReadFails) {
    sim::Card& card = OpenPci();
    card.InjectFault(sim::Fault::FailRequest, 1);
    EXPECT_EQ(QV_StrtMtn(), -1);
    EXPECT_EQ(Take(card).size(), 1u);
}

TEST_F(Segments, ArcByRadiusChecksTheRememberedVelocityOfItsMode) {
    sim::Card& card = OpenInList();
    ASSERT_EQ(QV_SetMaxE(0.0), 0);  // no chord error is small enough
    EXPECT_EQ(QV_ArcXYP(10, 0, 5, 1), 0) << "nothing remembered yet: the check passes";
    ASSERT_EQ(QV_MvXY(0, 0, 4, 1), 0);  // remembers 4 for list mode
    card.ClearLogs();
    EXPECT_EQ(QV_ArcXYP(10, 0, 5, 1), 7);
    EXPECT_TRUE(Take(card).empty());
    EXPECT_EQ(QV_SetMaxE(kNaN), 7);
    EXPECT_EQ(qv::Shared().maxChordError, 0.0);
}

// The chord check on its own: arc length, radius, velocity, bound, passes.
struct ChordCase {
    const char* name;
    double length, radius, velocity, maxError;
    bool passes;
};

class ChordCheck : public ::testing::TestWithParam<ChordCase> {};

TEST_P(ChordCheck, Passes) {
    const ChordCase& c = GetParam();
    EXPECT_EQ(qv::ChordCheckPasses(c.length, c.radius, c.velocity, c.maxError), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChordCheck,
                         ::testing::Values(ChordCase{"slow", 100, 10, 1, 32767, true},
                                           // v = 10 on r = 10: each half period adds a quarter; halving brings it down.
                                           ChordCase{"fast_until_halved", 100, 10, 10, 0.5, true},
                                           ChordCase{"never_small_enough", 100, 10, 10, 0, false},
                                           ChordCase{"zero_velocity", 100, 10, 0, 0, true},
                                           ChordCase{"infinite_velocity", 100, 10, kInf, 0, true},
                                           ChordCase{"nan_velocity", 100, 10, kNaN, 0, true},
                                           ChordCase{"vanishing_velocity", 1e300, 1, 1e-300, 0.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
