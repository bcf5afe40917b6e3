// The assistant's window-free core: unit conversion, the capture items of a signal mask, the
// capture list and its bound, plot rows and the sweeping plot with its readout.
#include "CaptureWords.h"
#include "tuning/CaptureList.h"
#include "tuning/CaptureSignals.h"
#include "tuning/PidCapture.h"
#include "tuning/PidUnits.h"
#include "tuning/PlotScales.h"
#include "tuning/SweepPlot.h"

#include "qv720/protocol.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace qv720;

TEST(CardUnits, ConvertMillimetresAndSecondsToPulsesAndServoPeriods) {
    // Pulses per millimetre, then the servo period in microseconds. 50 mm/s is 5000 pulses/s, and
    // times 162 / 1e6 that is 0.81 pulses a period; acceleration takes the period factor twice and
    // jerk three times.
    const CardUnits units{100.0, 162.0};
    EXPECT_DOUBLE_EQ(units.Velocity(50), 50.0 * 100 * 162 / 1e6);
    EXPECT_DOUBLE_EQ(units.Acceleration(2000), 2000.0 * 100 * 162 / 1e6 * 162 / 1e6);
    EXPECT_DOUBLE_EQ(units.Jerk(200000), 200000.0 * 100 * (162.0 * 162 * 162) / 1e18);
    EXPECT_EQ(units.Pulses(12.5), 1250);
    // -0.019 * 100 is -1.9, which rounding would turn into -2.
    EXPECT_EQ(units.Pulses(-0.019), -1) << "truncated toward zero";
    EXPECT_EQ(units.Pulses(1e12), std::numeric_limits<int32_t>::max()) << "held, not wrapped";
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(units.Pulses(std::nan("")), 0);
    const CardUnits perMm{1.0, 200.0};
    EXPECT_DOUBLE_EQ(perMm.Velocity(50), 0.01) << "without Kn: millimetres per servo period";
}

TEST(CaptureSignals, MaskBecomesTwoWordItemsInTheFixedOrder) {
    // The order of the items comes from the signal numbers, not from how the mask was put
    // together: the actual position comes first although it is named last.
    const auto items = CaptureItems(SignalBit(Signal::ProfilePos) | SignalBit(Signal::ActualPos));
    EXPECT_EQ(items[0].signal, kSpyActualPosition);
    EXPECT_EQ(items[0].words, 2);
    EXPECT_EQ(items[0].type, 1) << "positions come back as whole numbers";
    EXPECT_EQ(items[1].signal, kSpyProfilePosition);
    EXPECT_EQ(items[2].words, 0) << "the list ends";
    const auto all = CaptureItems(0x3F);
    // The codes stand in the order of the Signal values. The loop runs to kSignalCount, so a new
    // signal needs an entry here or the loop reads past the array.
    const uint16_t codes[] = {kSpyActualPosition,  kSpyActualVelocity,  kSpyPositionError,
                              kSpyProfilePosition, kSpyProfileVelocity, kSpyProfileAcceleration};
    for (int i = 0; i < kSignalCount; ++i) {
        EXPECT_EQ(all[size_t(i)].signal, codes[i]);
        EXPECT_EQ(all[size_t(i)].type, IsRate(Signal(i)) ? 0 : 1) << "rates in Fix16";
    }
    EXPECT_EQ(WordsPerSample(0x3F), 12);
    // 0x12 has bits 1 and 4 set: two signals of two words.
    EXPECT_EQ(WordsPerSample(0x12), 4);
    // Both results fit 0x400 + 0x100 * n: 0x500 for 1 and 0x800 for 4.
    EXPECT_EQ(CaptureMode(1), 0x500);
    EXPECT_EQ(CaptureMode(4), 0x800);
}

TEST(CaptureList, StoresEachTicksSamplesAsOneBlockAndDropsOverloads) {
    CaptureList list;
    EXPECT_FALSE(list.Started());
    list.Start(SignalBit(Signal::ActualPos) | SignalBit(Signal::ProfileVel));
    EXPECT_TRUE(list.Started());
    EXPECT_EQ(list.WordsPerSample(), 4);
    std::vector<int16_t> read;
    // Ten samples of four words. The positions start at 32768, whose low word is 0x8000, so
    // joining the halves with a signed low word would show up as a wrong value.
    for (int i = 0; i < 10; ++i) {
        const auto w = Words({32768 + i, -98304 /* -1.5 */});
        read.insert(read.end(), w.begin(), w.end());
    }
    EXPECT_EQ(list.Store(read.data(), 40), CaptureList::TickResult::Stored);
    // Three words are less than one four-word sample, so nothing is stored and no block is added.
    EXPECT_EQ(list.Store(read.data(), 3), CaptureList::TickResult::Nothing);
    std::vector<int16_t> tooMany(400);
    EXPECT_EQ(list.Store(tooMany.data(), 400), CaptureList::TickResult::Overload) << "100 samples in one tick";
    // The overloaded tick is dropped whole, not cut to the limit: the count and the block list
    // still show the first tick alone.
    EXPECT_EQ(list.SampleCount(), 10);
    EXPECT_EQ(list.Blocks(), std::vector<int>{10});
    EXPECT_EQ(list.Raw(0, Signal::ActualPos), 32768) << "a low half of 0x8000 counts as 32768";
    EXPECT_EQ(list.Raw(9, Signal::ActualPos), 32777);
    EXPECT_DOUBLE_EQ(list.Value(3, Signal::ProfileVel), -1.5);
    list.Start(SignalBit(Signal::ActualErr));
    EXPECT_EQ(list.SampleCount(), 0) << "a new capture frees the last";
    list.Free();
    EXPECT_FALSE(list.Started());
}

TEST(CaptureList, StopsAtItsBoundKeepingWhatItHolds) {
    CaptureList list;
    list.Start(SignalBit(Signal::ProfilePos));
    // One signal takes two words a sample, so this tick is exactly as large as a tick may be and
    // is not an overload.
    std::vector<int16_t> tick(2 * CaptureList::kMaxTickSamples, 1);
    int64_t ticks = 0;
    while (list.Store(tick.data(), int(tick.size())) == CaptureList::TickResult::Stored) ++ticks;
    // The loop ends at the first tick that does not fit whole, hence the integer division.
    EXPECT_EQ(ticks, CaptureList::kMaxSamples / CaptureList::kMaxTickSamples);
    // A tick refused for its size does not close the list. If the bound is no multiple of the tick
    // size, single samples still fit; otherwise the list is already full.
    EXPECT_EQ(list.Store(tick.data(), 2), CaptureList::kMaxSamples % CaptureList::kMaxTickSamples >= 1
                                              ? CaptureList::TickResult::Stored
                                              : CaptureList::TickResult::Full);
    // Fills the remainder one sample at a time, so that the next check meets the bound exactly.
    while (list.Store(tick.data(), 2) == CaptureList::TickResult::Stored) {}
    EXPECT_EQ(list.SampleCount(), CaptureList::kMaxSamples);
    EXPECT_EQ(list.Store(tick.data(), 2), CaptureList::TickResult::Full);
    EXPECT_EQ(list.SampleCount(), CaptureList::kMaxSamples) << "every block held is kept";
}

TEST(PlotRow, PlacesTheScaleBetweenTheBaselineAndTheRangeAbove) {
    const TraceScale scale{-100, 100};
    EXPECT_EQ(PlotRow(-100, scale, 0.7, 400, 0), 340) << "0.85 of the height";
    // About row 60. The expression is repeated rather than written as a number because truncation
    // could make 59 of a product just under 60.
    EXPECT_EQ(PlotRow(100, scale, 0.7, 400, 0), int(std::trunc((0.85 - 0.7) * 400)));
    // 0 lies halfway up the scale, so it takes half of the 0.7 range: row 200. The offset is added
    // to that, and -50 moves the trace up to 150.
    EXPECT_EQ(PlotRow(0, scale, 0.7, 400, -50), int(std::trunc((0.85 - 0.35) * 400)) - 50);
    // With no capture data the error's scale still puts 0 at its middle: (0.85 - 0.25) * 300 is
    // about row 180.
    EXPECT_EQ(PlotRow(0, ScaleOf(Signal::ActualErr, {}), 0.5, 300, 0), int(std::trunc((0.85 - 0.25) * 300)));
    EXPECT_FALSE(PlotRow(5, TraceScale{5, 5}, 0.7, 400, 0)) << "a flat scale divides by nothing";
    EXPECT_FALSE(PlotRow(5, TraceScale{0, std::nan("")}, 0.7, 400, 0));
    // The row would overflow an int, and that conversion is undefined, so the result has to be
    // limited before the cast while still lying far off the plot.
    const auto far = PlotRow(1e300, scale, 1e10, 400, 0);
    ASSERT_TRUE(far);
    EXPECT_LT(*far, -400) << "far above the plot, but a row a painter can take";
    EXPECT_GT(*far, -100000);
}

// Trace t of sample s is 1000 * t + s, on scales that put every value inside the plot.
class Counting : public PlotData {
public:
    // The modulo keeps long runs on the scale: sample 1010 of trace 0 has the value 10.
    double Value(int trace, int64_t sample) const override { return 1000.0 * trace + double(sample % 1000); }
};

// Opaque red for the first trace and opaque blue for the second, the two colours that Shows looks
// for.
TickStyle Style(int step, std::vector<QRgb> colours = {0xFFFF0000, 0xFF0000FF}) {
    TickStyle style;
    style.step = step;
    style.colours = std::move(colours);
    return style;
}

// A plot 983 columns wide with two traces. Ticks feeds it consecutive samples through `next`, so
// the sample a column should name can be worked out from the counts alone.
class Sweep : public ::testing::Test {
protected:
    void SetUp() override {
        plot.Resize(983, 200);
        plot.Begin({{0, 1000}, {0, 2000}});  // the second trace in the middle of the plot
    }
    // Ticks of `count` samples each, the samples counted on from the last tick.
    void Ticks(int ticks, int count, int step) {
        for (int i = 0; i < ticks; ++i, next += count) plot.DrawTick(next, count, Style(step));
    }
    // Compares whole pixels, alpha included, so a blended shade of a colour does not count as that
    // colour.
    bool Shows(QRgb colour) const {
        const QImage& image = plot.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour) return true;
        return false;
    }

    // Declared before the plot, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    Counting data;
    SweepPlot plot{data};
    int64_t next = 0;
};

TEST_F(Sweep, DrawsEveryStepthSampleAndNamesTheSampleOfEachColumn) {
    Ticks(1, 10, 4);
    EXPECT_EQ(plot.CursorX(), 2) << "samples 0 and 4; 8 would need a twelfth";
    EXPECT_EQ(plot.SampleAt(0), 0);
    EXPECT_EQ(plot.SampleAt(1), 4);
    EXPECT_FALSE(plot.SampleAt(2)) << "past the last sample drawn";
    EXPECT_FALSE(plot.SampleAt(-1));
    EXPECT_FALSE(plot.SampleAt(983));
    EXPECT_TRUE(Shows(0xFFFF0000));
    EXPECT_TRUE(Shows(0xFF0000FF));
}

TEST_F(Sweep, WrapsAfterTheLastColumnAndReadsTheSampleShownAfterTheWrap) {
    // 12 * 80 + 23 = 983 points fill the columns exactly. The cursor then stands one past the last
    // column, and the wrap waits for the next tick.
    Ticks(12, 80, 1);
    Ticks(1, 23, 1);
    EXPECT_EQ(plot.CursorX(), 983);
    EXPECT_EQ(plot.WrapCount(), 0);
    Ticks(1, 50, 1);
    EXPECT_EQ(plot.WrapCount(), 1);
    // The 50 new points cover columns 0 to 49, starting with sample 983, so column 7 shows 990
    // while column 600 keeps its old sample.
    EXPECT_EQ(plot.SampleAt(7), 983 + 7) << "one wrap, step 1, 983 columns";
    EXPECT_EQ(plot.SampleAt(600), 600) << "not yet swept again: the first sweep's sample";
}

TEST_F(Sweep, TheReadoutFollowsOverrunsAndStepChanges) {
    Ticks(12, 80, 1);
    Ticks(1, 20, 1);  // cursor 980
    // A tick does not wrap halfway. Columns 980 to 982 get samples 980, 983 and 986, and the
    // cursor runs on to 990.
    Ticks(1, 30, 3);  // ten points, seven of them past the right edge
    EXPECT_EQ(plot.CursorX(), 990);
    EXPECT_EQ(plot.SampleAt(982), 980 + 3 * 2);
    // This tick starts at sample 960 + 20 + 30 = 1010. Its 20 points at step 2 fill columns 0 to
    // 19, so column 5 shows 1020 and the next tick begins in column 20 with sample 1050.
    Ticks(1, 40, 2);  // wraps: column 0 shows sample 1010, not 983
    EXPECT_EQ(plot.WrapCount(), 1);
    EXPECT_EQ(plot.SampleAt(0), 1010);
    EXPECT_EQ(plot.SampleAt(5), 1020);
    Ticks(1, 40, 4);
    EXPECT_EQ(plot.SampleAt(20), 1050 + 4 * 0);
    EXPECT_EQ(plot.SampleAt(21), 1054);
}

TEST_F(Sweep, ResizingDrawsTheSamePlotAgainFromTheRememberedTicks) {
    // Shared by both plots so that they get identical ticks. Step, colour and offset change along
    // the way, so a redraw that used just the latest style would give another picture.
    auto draw = [](SweepPlot& p, int width, int height) {
        p.Resize(width, height);
        p.Begin({{0, 1000}, {1000, 2000}});
        for (int i = 0; i < 40; ++i) {
            TickStyle style = Style(1 + i % 3, {i % 2 ? 0xFFFF0000u : 0xFFFFFF00u, 0xFF0000FF});
            style.verticalOffset = (i / 10) * 5;
            p.DrawTick(37 * i, 37, style);
        }
        p.DrawReadout(150, {"Actl Pos: 1"}, QFont());
    };
    draw(plot, 300, 150);
    // Without two wraps the redraw would not have to reproduce columns that were swept over
    // several times.
    ASSERT_GE(plot.WrapCount(), 2);
    // Image() returns the plot's own picture, which the resizes below change; the copy keeps the
    // pixels to compare with.
    const QImage drawn = plot.Image().copy();
    std::vector<std::optional<int64_t>> shown;
    for (int x = 0; x < 300; ++x) shown.push_back(plot.SampleAt(x));
    // Shrinking loses columns and rows, so getting the same picture back takes a redraw from the
    // ticks, not a scaling of pixels.
    plot.Resize(120, 80);
    EXPECT_FALSE(plot.SampleAt(200));
    plot.Resize(300, 150);
    EXPECT_EQ(plot.Image(), drawn);
    for (int x = 0; x < 300; ++x) EXPECT_EQ(plot.SampleAt(x), shown[size_t(x)]) << x;

    // Only the height changes: the pixels stay where they are, and nothing of the plot at the
    // old height may show at the new one.
    plot.Resize(300, 130);
    plot.Resize(300, 140);
    // A plot that has only ever had the height of 140 gives the picture to expect, free of
    // anything left from 150 or 130.
    SweepPlot fresh{data};
    draw(fresh, 300, 140);
    EXPECT_EQ(plot.Image(), fresh.Image());
    plot.Resize(300, 150);
    EXPECT_EQ(plot.Image(), drawn);
}

TEST_F(Sweep, ClearAndEraseCoverTheWholePlotWhateverItsHeight) {
    plot.Resize(100, 1200);
    plot.Begin({{0, 1000}, {-1000, 3000}});  // the second trace low in the plot, below row 500
    // 100 samples at step 1 are one full sweep of the 100 columns.
    Ticks(1, 100, 1);
    Ticks(1, 100, 1);                     // wraps and sweeps every column again
    plot.Begin({{5, 5}, {-1000, 3000}});  // the first trace now flat: it draws nothing
    // One more full sweep passes over the columns where the first trace still stood in red.
    Ticks(1, 100, 1);
    EXPECT_FALSE(Shows(0xFFFF0000)) << "the old first trace was erased down to the bottom";
    EXPECT_TRUE(Shows(0xFF0000FF));
    plot.Clear();
    EXPECT_FALSE(Shows(0xFF0000FF));
    EXPECT_FALSE(plot.SampleAt(10));
    // A resize redraws from the remembered ticks, so Clear has to forget them too or the old
    // traces would come back here.
    plot.Resize(100, 1200);
    EXPECT_FALSE(Shows(0xFF0000FF)) << "the clear is remembered";
    // Drawing goes on after Clear without another Begin; the scales still hold.
    Ticks(1, 10, 1);
    EXPECT_TRUE(Shows(0xFF0000FF));
}

TEST_F(Sweep, ReadoutDrawsItsCursorAndTexts) {
    Ticks(1, 50, 1);
    plot.DrawReadout(20, {"Actl Pos: 20"}, QFont());
    EXPECT_EQ(plot.Image().pixel(20, 3), 0xFFFFFF00u);
    // Row 199 is the last of the 200, so the cursor line spans the full height.
    EXPECT_EQ(plot.Image().pixel(20, 199), 0xFFFFFF00u) << "down to the bottom";
    EXPECT_EQ(plot.LastReadoutTexts(), QStringList{"Actl Pos: 20"});
}

TEST(Readout, ShowsTheSampleOfTheCapturesSignalsOrTheBareLabels) {
    CaptureList list;
    list.Start(SignalBit(Signal::ActualPos) | SignalBit(Signal::ProfileVel));
    const auto words = Words({1234, 32768, -7, -98304});
    ASSERT_EQ(list.Store(words.data(), int(words.size())), CaptureList::TickResult::Stored);
    // The readout has its own order, with the profile position second, unlike the capture's words.
    // Signals outside the mask keep their label with nothing after it, positions are whole numbers
    // and rates have four decimals.
    EXPECT_EQ(ReadoutTexts(list, 0), (QStringList{"Actl Pos: 1234", "Prof Pos: ", "Actl Vel: ", "Prof Vel: 0.5000",
                                                  "Actl Err: ", "Prof Acc: "}));
    EXPECT_EQ(ReadoutTexts(list, 1)[3], "Prof Vel: -1.5000");
    const QStringList bare{"Actl Pos: ", "Prof Pos: ", "Actl Vel: ", "Prof Vel: ", "Actl Err: ", "Prof Acc: "};
    EXPECT_EQ(ReadoutTexts(list, 2), bare) << "past the last sample";
    // SampleAt gives an empty result for a column without a sample, and that can be passed
    // straight in here.
    EXPECT_EQ(ReadoutTexts(list, std::nullopt), bare);
}

}  // namespace
