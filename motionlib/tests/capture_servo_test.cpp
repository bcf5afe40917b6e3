// A servo card closes its position loop through a motor model driven by its servo filter:
// captured position and error respond to the gains as a real axis would.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "qv720/protocol.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using qvtest::OnFirmware;
using namespace qv720;

struct StepCase {
    const char* name;
    double kp, ki, kd;
    int minOvershoot, maxOvershoot;  // per cent of the step
    int minRise, maxRise;            // periods until 90 % of the step
    int settledBy;                   // within 5 % of the step from this sample on; 0: not checked
};

class ServoStep : public qvtest::CardTest, public ::testing::WithParamInterface<StepCase> {
protected:
    std::string Setting() const override { return "pci:0:r1"; }
};

TEST_P(ServoStep, ResponseFollowsTheGains) {
    constexpr int kSamples = 600;
    constexpr int32_t kStep = 100;  // small enough for the filter's output not to saturate
    const StepCase& c = GetParam();
    OpenPci();
    std::array<SpyItem, QV_SPY_ITEMS> items{{{kSpyActualPosition, 2, 1}, {kSpyPositionError, 2, 1}}};
    ASSERT_EQ(QV_SetSpyItem(0x500, items.data()), 0);
    ASSERT_EQ(QV_SetSpyOn(1), 0);
    ASSERT_EQ(QV_Axis(1), 0);
    ASSERT_EQ(QV_SetKp(c.kp), 0);
    ASSERT_EQ(QV_SetKi(c.ki), 0);
    ASSERT_EQ(QV_SetKd(c.kd), 0);
    ASSERT_EQ(QV_SetILmt(32767), 0);
    ASSERT_EQ(QV_SetMtrLmt(32767), 0);
    qvtest::StartMove(kStep, kStep, kStep);                   // fast enough to be a step
    plat::ManualClock::AdvanceMillis(kSamples * 200 / 1000);  // servo periods of 200 us
    std::vector<double> out(QV_SPY_ITEMS * QV_SPY_ROW);
    ASSERT_EQ(QV_GetSpy(items.data(), out.data()), kSamples);
    int32_t peak = 0;
    int rise = kSamples, lastOutside = -1;
    for (int s = 0; s < kSamples; ++s) {
        int32_t actual = qvtest::SpyInteger(out.data(), 0, s);
        ASSERT_NEAR(qvtest::SpyInteger(out.data(), 1, s), kStep - actual, 1)
            << "error = profile - actual, sample " << s;
        peak = std::max(peak, actual);
        if (actual >= kStep * 9 / 10) rise = std::min(rise, s);
        if (std::abs(actual - kStep) > kStep / 20) lastOutside = s;
    }
    const int overshoot = (peak - kStep) * 100 / kStep;
    EXPECT_GE(overshoot, c.minOvershoot);
    EXPECT_LE(overshoot, c.maxOvershoot);
    EXPECT_GE(rise, c.minRise);
    EXPECT_LE(rise, c.maxRise);
    if (c.settledBy > 0) {
        EXPECT_LT(lastOutside, c.settledBy) << "the step rings down";
    }
}

INSTANTIATE_TEST_SUITE_P(Gains, ServoStep,
                         ::testing::Values(StepCase{"StartValuesRingAndSettle", 20, 10, 20, 20, 45, 20, 60, 300},
                                           StepCase{"HighKpWithoutKdOvershootsMore", 200, 10, 0, 60, 90, 0, 20, 400},
                                           StepCase{"DerivativeGainDamps", 20, 10, 400, 0, 10, 20, 60, 150},
                                           StepCase{"LowKpLags", 2, 10, 20, 0, 50, 120, 300, 0}),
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
    EXPECT_EQ(std::vector<int16_t>(words.begin(), words.begin() + 6),
              (std::vector<int16_t>{1000, 0, 1000, 0, 1000, 0}));
}

}  // namespace
