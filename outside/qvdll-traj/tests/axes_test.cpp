// The single-axis functions select their axis and act on it as the main library acts on the
// selected axis; integers that do not fit the card's words are refused, not cut.
#include "traj_fixture.h"

#include <functional>
#include <string>

namespace {

using qvtest::Words;
using trajtest::TrajTest;

constexpr uint16_t kSelectAxis = 0x10;

struct AxisCase {
    const char* name;
    std::function<CmdResult(int32_t axis)> call;
    uint16_t code;
    uint16_t value;
};

class AxisFirst : public TrajTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisFirst, SelectsTheAxisThenSendsTheCommand) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(GetParam().call(2), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, kSelectAxis);
    EXPECT_EQ(log[0].Args(), (Words{1, 0}));
    EXPECT_EQ(log[1].code, GetParam().code);
    EXPECT_EQ(log[1].Args(), (Words{GetParam().value, 0}));
}

TEST_P(AxisFirst, RefusesAxesOutsideOneToThreeWithoutSending) {
    sim::Card& card = OpenPci();
    for (int32_t axis : {0, 4, -1, 65537}) EXPECT_EQ(GetParam().call(axis), 1) << axis;
    EXPECT_TRUE(Take(card).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisFirst,
    ::testing::Values(AxisCase{"LmtsOn", QV_LmtsOn, 0x18, 1}, AxisCase{"LmtsOff", QV_LmtsOff, 0x18, 0},
                      AxisCase{"StepDir", QV_StepDir, 0x29, 0}, AxisCase{"StepPulse", QV_StepPulse, 0x29, 1},
                      AxisCase{"AlarmOn", QV_AlarmOn, 0x2B, 0}, AxisCase{"AlarmOff", QV_AlarmOff, 0x2B, 1},
                      AxisCase{"ClrSts", QV_ClrSts, 0x23, 0}, AxisCase{"DrvRst", QV_DrvRst, 0x24, 0},
                      AxisCase{"CaptHome", QV_CaptHome, 0x13, 1}, AxisCase{"CaptIndex", QV_CaptIndex, 0x13, 0},
                      AxisCase{"RstSts", [](int32_t axis) { return QV_RstSts(axis, 0x21); }, 0x22, 0x21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrajTest, AxisOnShowsLoopClosedAndAxisOnAndAxisOffClearsBoth) {
    OpenPci();
    constexpr uint16_t kOnBits = 0x0300;
    uint16_t status = 0;
    ASSERT_EQ(QV_AxisOn(3), 0);
    ASSERT_EQ(QV_GetSts(3, &status), 0);
    EXPECT_EQ(status & kOnBits, kOnBits);
    ASSERT_EQ(QV_GetSts(1, &status), 0);
    EXPECT_EQ(status & kOnBits, 0);
    ASSERT_EQ(QV_AxisOff(3), 0);
    ASSERT_EQ(QV_GetSts(3, &status), 0);
    EXPECT_EQ(status & kOnBits, 0);
}

// The card resets only the low eight status bits; a wider mask is refused before the axis is
// selected, so neither the selection nor the reset reaches the card.
TEST_F(TrajTest, StatusMasksAboveEightBitsAreRefusedBeforeTheAxisIsSelected) {
    sim::Card& card = OpenPci();
    for (int32_t mask : {0x100, 0xFFDF, 0xFFBF}) EXPECT_EQ(QV_RstSts(1, mask), 7) << mask;
    EXPECT_TRUE(Take(card).empty());
    EXPECT_EQ(QV_RstSts(1, 0xFF), 0);
    EXPECT_EQ(Take(card).size(), 2u);
}

TEST_F(TrajTest, WordArgumentsOutsideSixteenBitsAreRefusedUnsent) {
    sim::Card& card = OpenPci();
    for (int32_t value : {-1, 0x10000, 0x10005}) {
        EXPECT_EQ(QV_LmtSns(value), 7) << value;
        EXPECT_EQ(QV_ExOpt(value), 7) << value;
        EXPECT_EQ(QV_RstSts(1, value), 7) << value;
    }
    // A direction that would read as +1 in sixteen bits is not one.
    EXPECT_EQ(QV_ArcXYP(10, 0, 5, 65537), 7);
    EXPECT_TRUE(Take(card).empty());
    EXPECT_EQ(QV_ExOpt(0xFFFF), 0);
    EXPECT_EQ(QV_LmtSns(0xFF), 0);
    EXPECT_EQ(Take(card).size(), 2u);
}

TEST_F(TrajTest, CoordinatesAreAxesFromTheOpenOnAndAgainAfterAReset) {
    OpenPci();
    ASSERT_EQ(QV_SetSynVel(50), 0);
    ASSERT_EQ(QV_SetSynAcc(5), 0);
    ASSERT_EQ(QV_LnXYZ(1000, -2000, 300), 0);
    Run(1000);
    EXPECT_EQ(Positions(), (std::array<int32_t, 3>{1000, -2000, 300}));

    ASSERT_EQ(QV_Reset(), 0);  // the card forgets its maps; the edition ties them again
    ASSERT_EQ(QV_SetSynVel(50), 0);
    ASSERT_EQ(QV_SetSynAcc(5), 0);
    ASSERT_EQ(QV_LnXY(100, 200), 0);
    Run(1000);
    EXPECT_EQ(Positions(), (std::array<int32_t, 3>{100, 200, 0}));
}

TEST_F(TrajTest, AFailedOpenSendsNoMaps) {
    sim::Machine::Instance().Reconfigure("isa:0x300");
    EXPECT_EQ(QV_Open(0xFFFF, 0), -1);
    EXPECT_TRUE(Take(IsaAt()).empty());
}

}  // namespace
