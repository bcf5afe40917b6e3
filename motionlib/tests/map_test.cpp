// Axis maps: the solve on its own, and QV_MapAxis, QV_SetAccLmt and the axis position
// commands against the simulated card.
#include "card_fixture.h"
#include "encodings.h"
#include "map_solve.h"
#include "shared_state.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using qvtest::Words;
using Map = std::array<double, 5>;

// A solve case: the records (coefficients and right-hand side per axis), the point.
struct SolveCase {
    const char* name;
    // Rows left out of a case are zero, which stands for an axis without a map.
    std::array<std::array<double, 5>, 4> rows;
    std::array<double, 4> point;
    // The coordinates solved for, in ascending order and filled up with zeros. In the mixed case
    // 0, 1, 3 are columns, since the rows used are 0, 1 and 2. With nothing mapped the array is
    // left as it was, hence the 9s.
    std::array<uint16_t, 4> chosen;
};

class MapSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(MapSolve, GivesThePoint) {
    // A record has six numbers, of which the cases fill five; the last stays zero.
    double records[4][6] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) records[i][j] = GetParam().rows[i][j];
    qv::MapVector point;
    uint16_t chosen[4] = {9, 9, 9, 9};
    ASSERT_TRUE(qv::IN_SolveAxisMap(records, point, chosen));
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(point[k], GetParam().point[k], 1e-9) << "coordinate " << k;
    EXPECT_EQ((std::array<uint16_t, 4>{chosen[0], chosen[1], chosen[2], chosen[3]}), GetParam().chosen);
}

// Coordinates that are not solved for come out as zero. In gantry_yz both rows say y + z = 5, so
// the rank is 1; column 0 is empty, column 1 is the first that works, and the point is y = 5, z =
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapSolve,
    ::testing::Values(
        SolveCase{"nothing_mapped", {}, {0, 0, 0, 0}, {9, 9, 9, 9}},
        SolveCase{"x_and_y", {{{1, 0, 0, 0, 1000}, {0, 1, 0, 0, -500}}}, {1000, -500, 0, 0}, {0, 1, 0, 0}},
        // Two axes on X: the lower-numbered axis determines it.
        SolveCase{"two_axes_one_coordinate", {{{1, 0, 0, 0, 10}, {1, 0, 0, 0, 20}}}, {10, 0, 0, 0}, {0, 0, 0, 0}},
        // A row below the rank tolerance takes no part.
        SolveCase{"tiny_row", {{{1e-7, 0, 0, 0, 5}, {0, 2, 0, 0, 8}}}, {0, 4, 0, 0}, {1, 0, 0, 0}},
        // Mixed maps: the columns are chosen in lexicographic order.
        SolveCase{"mixed", {{{1, 1, 0, 0, 30}, {1, -1, 0, 0, 10}, {0, 0, 0, 2, 8}}}, {20, 10, 0, 4}, {0, 1, 3, 0}},
        SolveCase{"gantry_yz", {{{0, 1, 1, 0, 5}, {0, 2, 2, 0, 10}}}, {0, 5, 0, 0}, {1, 0, 0, 0}},
        SolveCase{"full",
                  {{{1, 0, 0, 0, 1}, {0, 0, 3, 0, 6}, {0, 1, 0, 0, 2}, {0, 0, 0, -1, 4}}},
                  {1, 2, 2, -4},
                  {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolveParts, SingularSystemsAreRefused) {
    qv::MapMatrix dependent{};
    dependent[0] = {1, 2, 0, 0};
    // This row is twice the first, so elimination leaves a zero pivot and the rank is 1 even with
    // all four rows counted.
    dependent[1] = {2, 4, 0, 0};
    qv::MapVector x{};
    EXPECT_FALSE(qv::IN_SolveGauss(dependent, {1, 2, 0, 0}, 2, x));
    int columns[4], rows[4];
    EXPECT_FALSE(qv::IN_PickIndependent(dependent, 2, columns, rows));
    EXPECT_EQ(qv::IN_MatrixRank(dependent, 4), 1);
    // A pivot that does not change 1.0 when added to it counts as zero.
    qv::MapMatrix tiny{};
    // Near 1.0 doubles are about 2.2e-16 apart, so 1.0 + 1e-17 is still 1.0.
    tiny[0] = {1e-17, 0, 0, 0};
    EXPECT_FALSE(qv::IN_SolveGauss(tiny, {1, 0, 0, 0}, 1, x));
}

// The array must start as the first combination, here 0, 1, and is advanced in place. False comes
// after the last one, 2, 3, so all six pairs out of four are seen once.
TEST(NextCombination, WalksInLexicographicOrder) {
    int c[2] = {0, 1};
    std::vector<std::pair<int, int>> seen{{0, 1}};
    while (qv::IN_NextCombination(c, 2, 4)) seen.emplace_back(c[0], c[1]);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
}

class AxisMaps : public qvtest::CardTest {
protected:
    // Sets the profile and the actual position alike, so that a test does not depend on which of
    // them a command reads. The lock is released on return.
    sim::Card& OpenAt(std::array<double, 4> positions) {
        sim::Card& card = OpenPci();
        std::lock_guard lock(card.mutex());
        for (int i = 0; i < 4; ++i) {
            card.firmware().axes.axis[i].profilePosition = positions[i];
            card.firmware().axes.axis[i].actualPosition = positions[i];
        }
        return card;
    }
    // Reads card floats from the arguments, starting at word index first. Each takes three words,
    // so four of them cover twelve, and the caller must know that the transaction is long enough.
    static std::vector<double> Floats(const sim::Transaction& t, unsigned first, unsigned count) {
        std::vector<double> out;
        for (unsigned i = 0; i < count; ++i) out.push_back(qv::CardFloatOf(t.args.data() + first + 3 * i));
        return out;
    }
};

TEST_F(AxisMaps, TwoAxesGiveThePointAndTheCardFollows) {
    sim::Card& card = OpenAt({1000, -500, 0, 0});
    Map x{1, 0, 0, 0, 0}, y{0, 1, 0, 0, 0};
    ASSERT_EQ(QV_MapAxis(1, x.data()), 0);
    ASSERT_EQ(QV_MapAxis(2, y.data()), 0);
    auto log = Take(card);
    // Each QV_MapAxis makes two transactions, a position read and then the map, so entry 3 is the
    // map of axis 2.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].code, 0xEA);
    const auto& map = log[3];
    EXPECT_EQ(map.code, 0x80);
    // The 39 words are the axis index from 0, four coefficients at 1, the offset at 13, the point
    // at 15 and four limits at 27. Each group of four card floats takes 12 words.
    ASSERT_EQ(map.argCount, 39);
    EXPECT_EQ(map.args[0], 1);
    EXPECT_EQ(Floats(map, 1, 4), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(qv::LongOf(map.args.data() + 13), 0);
    // X comes from the map given for axis 1 earlier, because each call solves again with all the
    // axes mapped so far.
    EXPECT_EQ(Floats(map, 15, 4), (std::vector<double>{1000, -500, 0, 0}));
    EXPECT_EQ(Floats(map, 27, 4), (std::vector<double>{16384, 16384, 16384, 16384}));
    EXPECT_EQ(qv::Shared().endPoint[1], -500.0);

    double point[4];
    ASSERT_EQ(QV_GetPrfPnt(point), 0);
    EXPECT_EQ((std::vector<double>(point, point + 4)), (std::vector<double>{1000, -500, 0, 0}));
    uint16_t status = 0;
    ASSERT_EQ(QV_GetCrdSts(&status), 0);
    EXPECT_EQ(status & 0x100, 0) << "a map was given";
    std::lock_guard lock(card.mutex());
    EXPECT_EQ((card.firmware().axes.axis[1].mode >> 11) & 7, 5);
    EXPECT_TRUE(card.firmware().axes.axis[1].coordinated);
}

// Offsets: MapC as given, as written back, and the point of an axis with coefficient 2 at 300.
struct OffsetCase {
    double mapC;
    double rounded;
    double x;
};

class Offsets : public AxisMaps, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(Offsets, AreRoundedAndWrittenBack) {
    sim::Card& card = OpenAt({300, 0, 0, 0});
    Map map{2, 0, 0, 0, GetParam().mapC};
    ASSERT_EQ(QV_MapAxis(1, map.data()), 0);
    // The caller's own array receives the rounded offset, the same value that goes to the card.
    EXPECT_EQ(map[4], GetParam().rounded);
    const auto sent = Take(card).back();
    EXPECT_EQ(qv::LongOf(sent.args.data() + 13), static_cast<int32_t>(GetParam().rounded));
    EXPECT_EQ(Floats(sent, 15, 1)[0], GetParam().x);
}

// Halves round away from zero. The point solves 2 * x + offset = 300: with 2.5 rounded to 3, x =
// 297 / 2 = 148.5, and with -2.5 rounded to -3, x = 303 / 2 = 151.5.
INSTANTIATE_TEST_SUITE_P(Cases, Offsets,
                         ::testing::Values(OffsetCase{2.5, 3, 148.5}, OffsetCase{-2.5, -3, 151.5},
                                           OffsetCase{2.4999, 2, 149}, OffsetCase{100, 100, 100}));

TEST_F(AxisMaps, RefusedArgumentsLeaveTheArrayAndTheCard) {
    sim::Card& card = OpenPci();
    const Map original{1, 0, 0, 0, 2.5};
    // The offset 2.5 would turn into 3 if a refused call had already rounded it in the array. 3e9
    // is beyond a signed 32-bit offset.
    for (auto [axis, map] : {std::pair<int16_t, Map>{0, original},
                             {5, original},
                             {1, Map{std::nan(""), 0, 0, 0, 2.5}},
                             {1, Map{1, 0, 0, 0, 3e9}}}) {
        Map given = map;
        EXPECT_EQ(QV_MapAxis(axis, given.data()), 7);
        EXPECT_EQ(given[4], map[4]);
    }
    EXPECT_EQ(QV_MapAxis(1, nullptr), 7);
    EXPECT_TRUE(Take(card).empty());
}

TEST_F(AxisMaps, AFailedMapLeavesNoStaleRowBehind) {
    sim::Card& card = OpenAt({1000, 50, 0, 0});
    Map x{1, 0, 0, 0, 0};
    card.InjectFault(sim::Fault::ZeroAnswer, 2);  // the position read and the map
    // Success of the position read is not enough: when the map itself fails, the axis must lose
    // both its mapped flag and its row, since later solves use the rows of the other axes too.
    EXPECT_EQ(QV_MapAxis(1, x.data()), 1);
    EXPECT_EQ(qv::Shared().mapped[0], 0);
    for (double v : qv::Shared().axisMap[0]) EXPECT_EQ(v, 0.0);
    // Axis 2 alone on X now determines it; a row left by axis 1 would have won.
    ASSERT_EQ(QV_MapAxis(2, x.data()), 0);
    // Axis 2 stands at 50, so X is 50; the row of axis 1 would have given 1000.
    EXPECT_EQ(Floats(Take(card).back(), 15, 1)[0], 50.0);
}

TEST_F(AxisMaps, PositionReadFailureSendsNothingFurther) {
    sim::Card& card = OpenPci();
    card.InjectFault(sim::Fault::FailRequest, 1);
    Map x{1, 0, 0, 0, 2.5};
    EXPECT_EQ(QV_MapAxis(1, x.data()), -1);
    // The offset is rounded before the position is read, so the array has changed even though the
    // call failed.
    EXPECT_EQ(x[4], 3.0);
    EXPECT_EQ(Take(card).size(), 1u);
}

// Acceleration limit: the value, the result and the words sent with no axis mapped.
struct LimitCase {
    double limit;
    CmdResult result;
    Words words;
};

class AccLimit : public AxisMaps, public ::testing::WithParamInterface<LimitCase> {};

// An empty word list in a case means that the limit is refused before anything is sent.
TEST_P(AccLimit, ShortFormWhenTheAxisIsNotMapped) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(QV_SetAccLmt(GetParam().limit), GetParam().result);
    auto log = Take(card);
    if (GetParam().words.empty()) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x49);
    // The first word counts the words after it. The limit follows in 16.16 form, low word first,
    // so 100 is 0x0000, 0x0064.
    EXPECT_EQ(log[0].Args(), GetParam().words);
}

// Both ends are inclusive. 1e-12 is accepted although it becomes zero in 16.16 form, while 9e-13
// is refused. NaN has a result code of its own.
INSTANTIATE_TEST_SUITE_P(Cases, AccLimit,
                         ::testing::Values(LimitCase{100.0, 0, {2, 0x0000, 0x0064}},
                                           LimitCase{16384.0, 0, {2, 0x0000, 0x4000}},
                                           LimitCase{1e-12, 0, {2, 0x0000, 0x0000}}, LimitCase{16384.5, 4, {}},
                                           LimitCase{9e-13, 4, {}}, LimitCase{-1.0, 4, {}},
                                           LimitCase{std::numeric_limits<double>::quiet_NaN(), 7, {}}));

TEST_F(AxisMaps, MappedAxisSendsTheCoordinateLimits) {
    sim::Card& card = OpenPci();
    Map y{0, 2, 0, 0, 0};  // the current axis is axis 2 until one is selected
    ASSERT_EQ(QV_MapAxis(2, y.data()), 0);
    card.ClearLogs();
    ASSERT_EQ(QV_SetAccLmt(100.0), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].argCount, 15);
    EXPECT_EQ(log[0].args[0], 14);
    // The limit of the axis is divided by its coefficient to give that of the coordinate, 100 / 2
    // = 50 for Y. Coordinates without a limit of their own carry 16384.
    EXPECT_EQ(Floats(log[0], 3, 4), (std::vector<double>{16384, 50, 16384, 16384}));
    // What is remembered is the limit of the axis as given, not the divided value.
    EXPECT_EQ(qv::Shared().accLimits[1], 100.0);
}

TEST_F(AxisMaps, PositionCommandsCarryTheResolvedPointOfAMappedAxis) {
    sim::Card& card = OpenAt({0, 40, 0, 0});
    // Not mapped: the short forms.
    ASSERT_EQ(QV_SetAtlPos(-7), 0);
    ASSERT_EQ(QV_ZeroPos(), 0);
    ASSERT_EQ(QV_SynchPos(), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].code, 0x26);
    // -7 is 0xFFFFFFF9 and goes low word first, after the count of 2.
    EXPECT_EQ(log[0].Args(), (Words{2, 0xFFF9, 0xFFFF}));
    EXPECT_EQ(log[1].code, 0x25);
    EXPECT_EQ(log[1].Args(), (Words{2, 0, 0}));
    EXPECT_EQ(log[2].code, 0x27);
    EXPECT_EQ(log[2].Args(), Words{0});

    Map y{0, 1, 0, 0, 10};
    ASSERT_EQ(QV_MapAxis(2, y.data()), 0);
    // The list is started before the logs are cleared, so its own traffic stays out of the counts
    // below.
    ASSERT_EQ(QV_StrtList(), 0);
    card.ClearLogs();
    ASSERT_EQ(QV_SetAtlPos(110), 0);
    log = Take(card);
    ASSERT_EQ(log.size(), 2u);
    ASSERT_EQ(log[1].argCount, 15);
    EXPECT_EQ(log[1].args[0], 14);
    EXPECT_EQ(qv::LongOf(log[1].args.data() + 1), 110);
    // The offset is taken off before solving: Y = 110 - 10 = 100.
    EXPECT_EQ(Floats(log[1], 3, 4), (std::vector<double>{0, 100, 0, 0}));
    EXPECT_EQ(qv::Shared().endPoint[1], 100.0) << "in list mode the point is remembered";

    // Synchronising re-solves with the axis's actual position.
    {
        std::lock_guard lock(card.mutex());
        // Only the actual position changes, so a solve that used the profile position would not
        // give the point expected below.
        card.firmware().axes.axis[1].actualPosition = 70;
    }
    ASSERT_EQ(QV_SynchPos(), 0);
    log = Take(card);
    // Synchronising sends no position, only the count of 12 and the four card floats. Y = 70 - 10
    // = 60.
    ASSERT_EQ(log.back().argCount, 13);
    EXPECT_EQ(log.back().args[0], 12);
    EXPECT_EQ(Floats(log.back(), 1, 4), (std::vector<double>{0, 60, 0, 0}));
}

}  // namespace
