#pragma once
// The sweeping plot of the assistant, drawn into an image that a widget only copies. Each
// tick draws its points from left to right, every point first blackening its column; when the
// sweep has passed the right edge the next tick starts again at column 0. Every tick, clear
// and readout is remembered, so that the plot can be drawn again at another size from the
// stored samples, and every column knows which sample it shows.
#include "PlotPixels.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The values the traces draw: trace t of sample s (s counted from 0 over the capture).
class PlotData {
public:
    virtual ~PlotData() = default;
    virtual double Value(int trace, int64_t sample) const = 0;
    // The values of samples first, first + step, ... (count of them) of one trace.
    virtual void Values(int trace, int64_t first, int step, int count, double* out) const {
        for (int j = 0; j < count; ++j) out[j] = Value(trace, first + int64_t(step) * j);
    }
};

struct TraceScale {
    double min = 0;
    double max = 0;
};

// What a tick is drawn with; the user may change any of it while the plot sweeps.
struct TickStyle {
    int step = 1;               // every step-th sample of the tick is drawn
    double displayRange = 0.7;  // the share of the height a full scale spans
    int verticalOffset = 0;     // pixels added to every row
    std::vector<QRgb> colours;  // by trace
    bool operator==(const TickStyle&) const = default;
};

// The bottom of a scale lies at 0.85 of the height and its top displayRange higher.
inline constexpr double kPlotBaseline = 0.85;

// The pixel rows of one trace's values, for one style and plot height: trunc((0.85 - (value -
// min) x range / (max - min)) x height) + offset, held within a margin around the plot.
class RowMap {
public:
    RowMap(const TraceScale& scale, double displayRange, int height, int verticalOffset);
    // A flat scale (or one that is not a number) draws nothing.
    bool Flat() const { return flat_; }
    // The row of a value, for a map that is not flat; a value that is not a number clears
    // `number` (its row means nothing).
    int Row(double value, bool& number) const {
        double row = (kPlotBaseline - (value - min_) * factor_) * height_;
        number &= row == row;
        row = row >= low_ ? (row <= high_ ? row : high_) : low_;
        const int y = int(row) + offset_;  // the conversion truncates toward zero
        return y < int(low_) ? int(low_) : y > int(high_) ? int(high_) : y;
    }

private:
    bool flat_;
    double min_, factor_, height_;
    int offset_;
    double low_, high_;
};

// The row of one value; nullopt when the scale is flat or the value is not a number.
std::optional<int> PlotRow(double value, const TraceScale& scale, double displayRange, int height, int verticalOffset);

class SweepPlot {
public:
    explicit SweepPlot(const PlotData& data);

    // A new capture with these traces: the sweep starts at column 0, every trace at the
    // bottom of the plot, and no column shows a sample of it yet. The image keeps its pixels.
    void Begin(std::vector<TraceScale> scales);
    // The points of samples first .. first + count - 1 that the style's step picks (the
    // samples first, first + step, ...). The part of the plot that changed.
    QRect DrawTick(int64_t first, int count, const TickStyle& style);
    // Blackens the whole plot.
    void Clear();
    // A yellow line over column x and the texts beside it, one under the other, near the bottom.
    void DrawReadout(int x, const QStringList& texts, const QFont& font);
    // The plot at a new size, drawn again from what it remembers.
    void Resize(int width, int height);
    // The plot drawn again at its size from what it remembers.
    void Redraw();

    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int CursorX() const { return sweep_.cursorX; }
    int WrapCount() const { return sweep_.wrapCount; }
    // The sample that column x shows, if it shows one of this capture.
    std::optional<int64_t> SampleAt(int x) const;
    // The texts of the last readout drawn (empty before any).
    QStringList LastReadoutTexts() const { return readouts_.empty() ? QStringList() : readouts_.back().texts; }

private:
    struct Event {
        enum Kind : uint8_t { Tick, ClearAll, Readout } kind = Tick;
        int32_t count = 0;  // Tick: samples; Readout: the column
        int32_t index = 0;  // Tick: its style; Readout: its texts
        int64_t first = 0;  // Tick
    };
    struct ReadoutMark {
        QStringList texts;
        QFont font;
    };
    struct Sweep {
        int cursorX = 0;
        int wrapCount = 0;
        std::vector<int> lastY;
    };

    // The columns a tick paints: count from first on.
    struct Columns {
        int first = 0;
        int count = 0;
    };

    void ResetSweep();
    // Runs one event: lays a tick out on the sweep, and paints it unless layoutOnly.
    Columns Apply(const Event& event, bool layoutOnly);
    void PaintTick(const Event& event, const TickStyle& style, int points);
    void PaintClear();
    void PaintReadout(const Event& event);

    const PlotData& data_;
    std::vector<QRgb> buffer_;  // the image's pixels
    QImage image_;
    std::vector<TraceScale> scales_;
    std::vector<Event> events_;
    std::vector<TickStyle> styles_;  // one more only when a tick's style differs from the last
    std::vector<ReadoutMark> readouts_;
    Sweep sweep_;
    QRect changed_;                      // by the last tick
    std::vector<int64_t> columnSample_;  // by column; -1: no sample of this capture
    std::vector<double> values_;         // the values of a trace's points in one tick
    std::vector<int> rows_;              // and their rows
    PlotPixels pixels_;
};
