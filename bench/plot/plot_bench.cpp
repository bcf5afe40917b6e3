// The PID assistant's sweeping plot drawn again from its stored samples, as a resize draws it:
// 8 traces of 4,096 points, one column each, on a plot 4,096 pixels wide and 600 high (one
// row less every other round, so that each round is a resize), beside its floor: the same
// 8 x 4,096 points drawn as bare QPainter polylines into an image of the same size, blackened
// first as the resized plot is. Goal: the redraw under 2 ms. A resize that changes the width
// is printed after it, for information.
//
//   bench_plot [--rounds=N]
#include "paired.h"
#include "tuning/SweepPlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTraces = 8;
constexpr int kPoints = 4096;
constexpr int kWidth = kPoints;
constexpr int kHeight = 600;
constexpr int kTickSamples = 49;  // what an 8 ms tick brings at the card's 162 us
constexpr double kRange = 0.7;

// Stored samples that look like the assistant's: each trace a damped wave of its own period.
class Waves : public PlotData {
public:
    Waves() : values_(size_t(kTraces) * kPoints) {
        for (int trace = 0; trace < kTraces; ++trace)
            for (int sample = 0; sample < kPoints; ++sample) {
                const double t = double(sample) / 300.0;
                values_[size_t(trace * kPoints + sample)] =
                    std::sin(t * (1.0 + 0.3 * trace)) * std::exp(-0.1 * t) + 0.1 * std::sin(7.0 * t);
            }
    }
    double Value(int trace, int64_t sample) const override { return values_[size_t(trace * kPoints + sample)]; }

private:
    std::vector<double> values_;
};

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    Waves waves;
    SweepPlot plot(waves);
    plot.Resize(kWidth, kHeight);
    plot.Begin(std::vector<TraceScale>(kTraces, TraceScale{-1.2, 1.2}));
    TickStyle style;
    for (int t = 0; t < kTraces; ++t) style.colours.push_back(QColor::fromHsv(t * 45, 255, 255).rgb());
    for (int first = 0; first < kPoints; first += kTickSamples)
        plot.DrawTick(first, std::min(kTickSamples, kPoints - first), style);

    std::vector<std::vector<QPoint>> lines(kTraces);
    for (int t = 0; t < kTraces; ++t)
        for (int x = 0; x < kPoints; ++x)
            lines[size_t(t)].emplace_back(x, *PlotRow(waves.Value(t, x), {-1.2, 1.2}, kRange, kHeight, 0));
    QImage floorImage(kWidth, kHeight, QImage::Format_RGB32);
    auto polylines = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            floorImage.fill(Qt::black);
            QPainter painter(&floorImage);
            for (int t = 0; t < kTraces; ++t) {
                painter.setPen(QColor::fromRgb(style.colours[size_t(t)]));
                painter.drawPolyline(lines[size_t(t)].data(), kPoints);
            }
        }
    };
    int height = kHeight;
    auto redraw = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            height = height == kHeight ? kHeight - 1 : kHeight;
            plot.Resize(kWidth, height);
        }
    };
    // A resize that changes the width too: every row starts elsewhere, so the whole image is
    // blackened before the traces are drawn again.
    int width = kWidth;
    auto wider = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            width = width == kWidth ? kWidth - 1 : kWidth;
            plot.Resize(width, kHeight);
        }
    };

    std::printf("bench_plot: %d traces of %d points on %d x %d pixels, %d paired rounds\n", kTraces, kPoints, kWidth,
                kHeight, options.rounds);
    const bench::Paired times = bench::RunPaired(options.rounds, 0.2, polylines, redraw);
    bench::Heading("the sweeping plot drawn again from its samples, beside bare polylines of the same points");
    bench::PairedRows("QPainter polylines", "SweepPlot redraw", times, 1e3, "ms/redraw");
    bench::Goal("the redraw under 2 ms", times.Subject().median < 2e-3);
    const bench::Paired widthTimes = bench::RunPaired(options.rounds, 0.2, polylines, wider);
    bench::Heading("the same after a resize of the width, which blackens the whole image first (no goal)");
    bench::PairedRows("QPainter polylines", "SweepPlot redraw", widthTimes, 1e3, "ms/redraw");
    return 0;
}
