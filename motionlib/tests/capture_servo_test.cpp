// A servo card closes its position loop through a motor model driven by its servo filter:
// captured position and error respond to the gains as a real axis would.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "qv720/protocol.h"

#include <algorithm>
#include <array>

namespace {

using qvtest::OnFirmware;
using namespace qv720;

struct StepCase {
    const char* name;
    double kp, kd;
    double minOvershoot, maxOvershoot;  // pulses above the step
    int minRise, maxRise;               // periods until 90 % of the step
};

class ServoStep : public qvtest::CardTest, public ::testing::WithParamInterface<StepCase> {
protected:
    std::string Setting() const override { return "pci:0:r1"; }
};

TEST_P(ServoStep, ResponseFollowsTheGains) {
    constexpr int kSamples = 600;
    constexpr int32_t kStep = 1000;
    const StepCase& c = GetParam();
    OpenPci();
    std::array<SpyItem, QV_SPY_ITEMS> items{{{kSpyActualPosition, 2, 1}, {kSpyPositionError, 2, 1}}};
    ASSERT_EQ(QV_SetSpyItem(0x500, items.data()), 0);
    ASSERT_EQ(QV_SetSpyOn(1), 0);
    ASSERT_EQ(QV_Axis(1), 0);
    ASSERT_EQ(QV_SetKp(c.kp), 0);
    ASSERT_EQ(QV_SetKd(c.kd), 0);
    ASSERT_EQ(QV_SetILmt(32767), 0);
    ASSERT_EQ(QV_SetMtrLmt(32767), 0);
    qvtest::StartMove(kStep, kStep, kStep);  // fast enough to be a step
    plat::ManualClock::AdvanceMillis(kSamples * 200 / 1000);  // servo periods of 200 us
    std::vector<double> out(QV_SPY_ITEMS * QV_SPY_ROW);
    ASSERT_EQ(QV_GetSpy(items.data(), out.data()), kSamples);
    int32_t peak = 0;
    int rise = kSamples;
    for (int s = 0; s < kSamples; ++s) {
        int32_t actual = qvtest::SpyInteger(out.data(), 0, s);
        ASSERT_NEAR(qvtest::SpyInteger(out.data(), 1, s), kStep - actual, 1) << "error = profile - actual, sample " << s;
        peak = std::max(peak, actual);
        if (actual >= kStep * 9 / 10) rise = std::min(rise, s);
    }
    EXPECT_GE(peak - kStep, c.minOvershoot);
    EXPECT_LE(peak - kStep, c.maxOvershoot);
    EXPECT_GE(rise, c.minRise);
    EXPECT_LE(rise, c.maxRise);
}

INSTANTIATE_TEST_SUITE_P(Gains, ServoStep,
                         ::testing::Values(StepCase{"HighKpLittleKdOvershoots", 200, 0, 500, 1000, 0, 40},
                                           StepCase{"DampedSettlesWithoutOvershoot", 20, 800, 0, 10, 40, 120},
                                           StepCase{"LowKpIsSlow", 2, 200, 0, 20, 150, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

class IdealServo : public qvtest::CardTest {};

TEST_F(IdealServo, CardWithoutTypeIgnoresTheFilter) {
    sim::Card& card = OpenPci();
    std::array<SpyItem, QV_SPY_ITEMS> items{{{kSpyActualPosition, 2, 1}}};
    ASSERT_EQ(QV_SetSpyItem(0x500, items.data()), 0);
    ASSERT_EQ(QV_SetSpyOn(1), 0);
    OnFirmware(card, [](sim::Firmware& fw) {
        fw.axes.axis[0].filter.kp = 200 << 16;
        fw.axes.axis[0].filter.motorLimit = 32767;
        fw.axes.axis[0].profilePosition = 1000;
        plat::ManualClock::Advance(3 * fw.servoPeriodMicros);
    });
    std::vector<int16_t> words(QV_SPY_READ_WORDS);
    ASSERT_EQ(QV_ReadData(words.data()), 6);
    EXPECT_EQ(std::vector<int16_t>(words.begin(), words.begin() + 6), (std::vector<int16_t>{1000, 0, 1000, 0, 1000, 0}));
}

} // namespace
