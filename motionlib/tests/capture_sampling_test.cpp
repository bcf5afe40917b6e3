// Captures the simulated card takes on its own clock: one sample of the chosen signals per
// servo period, into the buffer the host has handed to the card.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "qv720/protocol.h"

#include <array>
#include <functional>

namespace {

using qvtest::OnFirmware;
using qvtest::Words;
using namespace qv720;

using Items = std::array<SpyItem, QV_SPY_ITEMS>;

// The tests choose signals with Start, step the clock with Run while poking values into the
// firmware, and collect the raw words with Read. Longs and Counting then turn words and
// expectations into comparable lists.
class Sampling : public qvtest::CardTest {
protected:
    // Starts capture of the items (the rest of the list empty) on axis mode `mode`.
    void Start(uint16_t mode, std::initializer_list<SpyItem> first) {
        // Value-initialised entries are zero, and a zero entry ends the item list.
        Items items{};
        std::copy(first.begin(), first.end(), items.begin());
        ASSERT_EQ(QV_SetSpyItem(static_cast<int16_t>(mode), items.data()), 0);
        ASSERT_EQ(QV_SetSpyOn(1), 0);
    }

    // Runs servo periods one at a time; `before` sets the firmware up for period k.
    void Run(sim::Card& card, int periods, const std::function<void(sim::Firmware&, int)>& before = {}) {
        // The clock moves one period at a time so that every sample sees the values set for its
        // own k; one long advance would sample the same state again and again. Setting up,
        // advancing and AdvanceTo share one OnFirmware call, so the period is processed before
        // control leaves it.
        for (int k = 0; k < periods; ++k) {
            OnFirmware(card, [&](sim::Firmware& fw) {
                if (before) before(fw, k);
                plat::ManualClock::Advance(fw.servoPeriodMicros);
                fw.AdvanceTo(plat::NowMicros());
            });
        }
    }

    // The buffer has room for the largest read, and the result is cut to the number of words the
    // library reports.
    Words Read() {
        std::vector<int16_t> buffer(QV_SPY_READ_WORDS);
        int16_t n = QV_ReadData(buffer.data());
        return Words(buffer.begin(), buffer.begin() + n);
    }

    // The 32-bit values of a read of two-word samples.
    static std::vector<int32_t> Longs(const Words& w) {
        std::vector<int32_t> values;
        // The low word comes first: 0xFFD7, 0xFFFF gives -41. A single word left at the end is
        // ignored.
        for (std::size_t i = 0; i + 1 < w.size(); i += 2)
            values.push_back(int32_t(uint32_t(w[i]) | uint32_t(w[i + 1]) << 16));
        return values;
    }

    static std::vector<int32_t> Counting(int from, int count) {
        std::vector<int32_t> values(count);
        for (int i = 0; i < count; ++i) values[i] = from + i;
        return values;
    }
};

// Makes the position equal to the period number, so a lost or repeated sample shows up as a break
// in the count.
void ProfileAt(sim::Firmware& fw, int k) { fw.axes.axis[0].profilePosition = k; }

TEST_F(Sampling, TwoHundredSamplesDuringAMoveComeBackInFullAndInOrder) {
    constexpr int kSamples = 200;
    constexpr double kVelocity = 10.0, kAcceleration = 0.1;
    OpenPci();
    Items items{{{kSpyProfilePosition, 2, 1},
                 {kSpyActualPosition, 2, 1},
                 {kSpyProfileVelocity, 2, 0},
                 {kSpyProfileAcceleration, 2, 0}}};
    // Capture is started before the move, and the clock stands still between the two, so sample 0
    // falls in the move's first period.
    ASSERT_EQ(QV_SetSpyItem(0x500, items.data()), 0);
    ASSERT_EQ(QV_SetSpyOn(1), 0);
    qvtest::StartMove(100000, kVelocity, kAcceleration);
    // 200 periods of 200 us are 40 ms. At four items of two words each, that makes 1600 words to
    // collect.
    plat::ManualClock::AdvanceMillis(kSamples * 200 / 1000);  // servo periods of 200 us

    std::vector<double> out(QV_SPY_ITEMS * QV_SPY_ROW);
    ASSERT_EQ(QV_GetSpy(items.data(), out.data()), kSamples);
    auto position = [&](int item, int s) { return qvtest::SpyInteger(out.data(), item, s); };
    const double* velocity = out.data() + 2 * QV_SPY_ROW;
    const double* acceleration = out.data() + 3 * QV_SPY_ROW;
    // The smallest step of a value with 16 fraction bits. The difference of two velocities may be
    // off by a step from each, hence the doubled tolerance below.
    const double step = 1.0 / 65536;
    for (int s = 1; s < kSamples; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(position(1, s), position(0, s)) << "an ideal servo follows exactly";
        // Positions are rounded to whole pulses, so their difference can miss the velocity by up
        // to one pulse.
        ASSERT_NEAR(position(0, s) - position(0, s - 1), velocity[s], 1.0);
        ASSERT_NEAR(velocity[s] - velocity[s - 1], acceleration[s], 2 * step);
        ASSERT_GE(acceleration[s], -step);
        ASSERT_LE(acceleration[s], kAcceleration + step);
    }
    EXPECT_NEAR(velocity[0], kAcceleration, step) << "the first sample is the move's first period";
    // At 0.1 a period the velocity of 10 is reached after 100 periods, halfway through the
    // capture.
    EXPECT_NEAR(velocity[kSamples - 1], kVelocity, step) << "the last is the 200th, cruising";
    EXPECT_EQ(QV_GetSpy(items.data(), out.data()), 0) << "everything was collected";
}

TEST_F(Sampling, BuffersTakenInTurnLoseNothing) {
    sim::Card& card = OpenPci();
    Start(0x500, {{kSpyProfilePosition, 2, 1}});
    std::vector<int32_t> collected;
    for (int round = 0; round < 40; ++round) {
        // Run restarts k at 0 on each call, so the round's offset keeps the positions counting up
        // across reads: 40 rounds of 50 give 0 to 1999.
        Run(card, 50, [round](sim::Firmware& fw, int k) { ProfileAt(fw, 50 * round + k); });
        auto values = Longs(Read());
        collected.insert(collected.end(), values.begin(), values.end());
    }
    EXPECT_EQ(collected, Counting(0, 2000));
}

TEST_F(Sampling, SlowHostLosesOnlyWhatDidNotFit) {
    sim::Card& card = OpenPci();
    Start(0x500, {{kSpyProfilePosition, 2, 1}});
    // Each sample takes two words.
    const int fit = kSpyBufferA.capacity / 2;
    Run(card, 1600, ProfileAt);
    EXPECT_EQ(Longs(Read()), Counting(0, fit)) << "buffer A, full";
    // Positions go on from 1600, so this second read proves that the samples between the end of
    // the buffer and 1599 were dropped, not delayed.
    Run(card, 10, [](sim::Firmware& fw, int k) { ProfileAt(fw, 1600 + k); });
    EXPECT_EQ(Longs(Read()), Counting(1600, 10)) << "buffer A again, handed back";
}

TEST_F(Sampling, DspResetStopsCaptureTheResetCommandDoesNot) {
    sim::Card& card = OpenPci();
    Start(0x500, {{kSpyProfilePosition, 1, 0}});
    Run(card, 5);
    ASSERT_EQ(QV_Reset(), 0);
    Run(card, 5);
    // One word per sample, five periods before the command and five after it.
    EXPECT_EQ(Read().size(), 10u);
    QV_HardRst();
    Run(card, 5);
    EXPECT_EQ(Read().size(), 0u);
    // The card accepts the start even without an item list, but there is nothing for it to sample.
    EXPECT_EQ(QV_SetSpyOn(1), 0);
    Run(card, 5);
    EXPECT_EQ(Read().size(), 0u) << "the DSP reset also forgot the items";
}

struct SignalCase {
    const char* name;
    const char* cardType;  // setting option
    // Picks the base axis: 0x500 is axis 1, 0x700 axis 3 and 0x800 axis 4, while a mode such as
    // 0x20BF falls back to axis 1.
    uint16_t mode;
    // A signal's high byte steps on from the base axis and wraps after axis 4: from axis 4, 0x100
    // reaches axis 1 and 0x300 axis 3.
    std::vector<SpyItem> items;
    // Changes axis 1 after the default positions are set; may be empty.
    std::function<void(sim::AxisState&)> axis1;
    // Low word first. In fixed point -1.5 is 0xFFFE8000, giving 0x8000, 0xFFFE. As a card float it
    // is the signed mantissa 0xA0000000 with exponent 0xFFE2, which is -30.
    Words words;  // of the first sample
};

class Signals : public Sampling, public ::testing::WithParamInterface<SignalCase> {
protected:
    // Appended to the base setting, ":r1" gives "pci:0:r1" and an empty option leaves the plain
    // card.
    std::string Setting() const override { return std::string("pci:0") + GetParam().cardType; }
};

TEST_P(Signals, FirstSample) {
    const SignalCase& c = GetParam();
    sim::Card& card = OpenPci();
    Items items{};
    std::copy(c.items.begin(), c.items.end(), items.begin());
    ASSERT_EQ(QV_SetSpyItem(static_cast<int16_t>(c.mode), items.data()), 0);
    ASSERT_EQ(QV_SetSpyOn(1), 0);
    Run(card, 1, [&](sim::Firmware& fw, int) {
        // Each axis holds its own number as position, so the sampled value tells which axis it
        // came from.
        for (int i = 0; i < 4; ++i) fw.axes.axis[i].profilePosition = fw.axes.axis[i].actualPosition = i + 1;
        if (c.axis1) c.axis1(fw.axes.axis[0]);
    });
    EXPECT_EQ(Read(), c.words);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Items, Signals,
    ::testing::Values(
        SignalCase{"PositionsToTheNearestPulse", ":r1", 0x500,
                   {{kSpyProfilePosition, 2, 1}, {kSpyActualPosition, 2, 1}, {kSpyPositionError, 2, 1}},
                   [](sim::AxisState& a) {
                       // Halves round away from zero: 100.5 becomes 101 and -40.5 becomes -41, or
                       // 0xFFD7, 0xFFFF. The error is taken before rounding, 100.5 + 40.5 = 141,
                       // and not 101 + 41.
                       a.profilePosition = 100.5;
                       a.actualPosition = -40.5;
                   },
                   {101, 0, 0xFFD7, 0xFFFF, 141, 0}},
        SignalCase{"VelocitiesInFix16", "", 0x500, {{kSpyActualVelocity, 2, 0}, {kSpyProfileVelocity, 2, 0}},
                   [](sim::AxisState& a) { a.profileVelocity = -1.5; },
                   {0x8000, 0xFFFE, 0x8000, 0xFFFE}},
        SignalCase{"OneWordIsTheLowHalf", "", 0x500, {{kSpyProfilePosition, 1, 0}},
                   [](sim::AxisState& a) { a.profilePosition = 0x12345; }, {0x2345}},
        SignalCase{"ThreeWordsAreACardFloat", "", 0x500, {{kSpyProfilePosition, 3, 1}},
                   [](sim::AxisState& a) { a.profilePosition = -1.5; }, {0x0000, 0xA000, 0xFFE2}},
        SignalCase{"ModeNamesTheAxis", "", 0x700, {{kSpyProfilePosition, 2, 1}}, {}, {3, 0}},
        SignalCase{"SignalCodeStepsToTheAxesAfter", "", 0x800,
                   {{kSpyProfilePosition, 2, 1}, {0x100 + kSpyProfilePosition, 2, 1}, {0x300 + kSpyActualPosition, 2, 1}},
                   {},
                   {4, 0, 1, 0, 3, 0}},
        SignalCase{"OtherModesSampleAxisOne", "", 0x20BF, {{kSpyProfilePosition, 2, 1}}, {}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
