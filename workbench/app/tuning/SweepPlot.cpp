#include "SweepPlot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kCursorColour = 0xFFFFFF00;
constexpr QRgb kReadoutTextColour = 0xFFFFFFFF;
// The readout's texts start this far above the bottom and follow one another this far apart.
constexpr int kReadoutRise = 115;
constexpr int kReadoutLine = 15;
constexpr int kReadoutIndent = 5;
constexpr int64_t kNoSample = -1;

// How far beyond the plot a row may lie: far enough that a line towards it keeps its slope
// where it crosses the plot, near enough for the painter's coordinates.
int RowMargin(int height) { return 4096 + 4 * height; }

}  // namespace

RowMap::RowMap(const TraceScale& scale, double displayRange, int height, int verticalOffset)
    : min_(scale.min), factor_(displayRange / (scale.max - scale.min)), height_(height), offset_(verticalOffset) {
    const double span = scale.max - scale.min;
    flat_ = !(span != 0) || !std::isfinite(span) || !std::isfinite(factor_);
    const double margin = RowMargin(height);
    low_ = -margin;
    high_ = height + margin;
}

std::optional<int> PlotRow(double value, const TraceScale& scale, double displayRange, int height, int verticalOffset) {
    const RowMap map(scale, displayRange, height, verticalOffset);
    if (map.Flat()) return std::nullopt;
    bool number = true;
    const int row = map.Row(value, number);
    if (!number) return std::nullopt;
    return row;
}

SweepPlot::SweepPlot(const PlotData& data) : data_(data) {}

void SweepPlot::Begin(std::vector<TraceScale> scales) {
    scales_ = std::move(scales);
    events_.clear();
    styles_.clear();
    readouts_.clear();
    ResetSweep();
    std::fill(columnSample_.begin(), columnSample_.end(), kNoSample);
}

void SweepPlot::ResetSweep() {
    sweep_.cursorX = 0;
    sweep_.wrapCount = 0;
    sweep_.lastY.assign(scales_.size(), int(std::trunc(Height() * kPlotBaseline)));
}

QRect SweepPlot::DrawTick(int64_t first, int count, const TickStyle& style) {
    if (styles_.empty() || !(styles_.back() == style)) styles_.push_back(style);
    events_.push_back({Event::Tick, count, int32_t(styles_.size() - 1), first});
    changed_ = QRect();
    Apply(events_.back(), false);
    return changed_;
}

void SweepPlot::Clear() {
    events_.push_back({Event::ClearAll});
    Apply(events_.back(), false);
}

void SweepPlot::DrawReadout(int x, const QStringList& texts, const QFont& font) {
    readouts_.push_back({texts, font});
    events_.push_back({Event::Readout, x, int32_t(readouts_.size() - 1)});
    Apply(events_.back(), false);
}

std::optional<int64_t> SweepPlot::SampleAt(int x) const {
    if (x < 0 || x >= int(columnSample_.size()) || columnSample_[size_t(x)] == kNoSample) return std::nullopt;
    return columnSample_[size_t(x)];
}

SweepPlot::Columns SweepPlot::Apply(const Event& event, bool layoutOnly) {
    switch (event.kind) {
    case Event::ClearAll:
        if (!layoutOnly) PaintClear();
        return {};
    case Event::Readout:
        if (!layoutOnly) PaintReadout(event);
        return {};
    case Event::Tick: break;
    }
    const TickStyle& style = styles_[size_t(event.index)];
    const int points = style.step > 0 ? event.count / style.step : 0;
    if (points < 1 || Width() < 1) return {};
    Sweep& s = sweep_;
    if (s.cursorX > Width() - 1) {
        s.cursorX = 0;
        ++s.wrapCount;
    }
    const Columns columns{s.cursorX, std::max(0, std::min(points, Width() - s.cursorX))};
    if (layoutOnly) {
        const int64_t last = event.first + int64_t(style.step) * (points - 1);
        for (size_t t = 0; t < scales_.size(); ++t) {
            const RowMap map(scales_[t], style.displayRange, Height(), style.verticalOffset);
            bool number = !map.Flat();
            const int y = number ? map.Row(data_.Value(int(t), last), number) : 0;
            if (number) s.lastY[t] = y;
        }
    } else {
        PaintTick(event, style, points);
    }
    s.cursorX += points;
    return columns;
}

void SweepPlot::PaintTick(const Event& event, const TickStyle& style, int points) {
    Sweep& s = sweep_;
    const int x0 = s.cursorX;
    const int visible = std::min(points, Width() - x0);
    // Each point blackens its column before its lines are drawn; the lines of a point touch
    // only its own column and the one before, so blackening the tick's columns first is the same.
    pixels_.Attach(image_);
    if (visible > 0) pixels_.Blacken(x0, visible);
    values_.resize(size_t(points));
    rows_.resize(size_t(points));
    for (size_t t = 0; t < scales_.size(); ++t) {
        const RowMap map(scales_[t], style.displayRange, Height(), style.verticalOffset);
        if (map.Flat()) continue;  // a flat scale: this trace draws nothing
        data_.Values(int(t), event.first, style.step, points, values_.data());
        bool number = true;
        for (int j = 0; j < points; ++j) rows_[size_t(j)] = map.Row(values_[size_t(j)], number);
        if (!number) continue;
        const QRgb colour = t < style.colours.size() ? style.colours[t] : kReadoutTextColour;
        int from = s.lastY[t];
        const int drawn = std::min(points, Width() + 1 - x0);  // up to the column past the edge
        for (int j = 0; j < drawn; ++j) {
            pixels_.Step(x0 + j, from, rows_[size_t(j)], colour);
            from = rows_[size_t(j)];
        }
        s.lastY[t] = rows_[size_t(points) - 1];
    }
    for (int j = 0; j < visible; ++j) columnSample_[size_t(x0 + j)] = event.first + int64_t(style.step) * j;
    // The first line of the tick reaches back into the column before.
    changed_ = QRect(x0 - 1, 0, std::max(visible, 0) + 1, Height()).intersected(image_.rect());
}

void SweepPlot::PaintClear() {
    pixels_.Attach(image_);
    pixels_.BlackenAll();
    std::fill(columnSample_.begin(), columnSample_.end(), kNoSample);
}

void SweepPlot::PaintReadout(const Event& event) {
    const int x = event.count;
    const ReadoutMark& mark = readouts_[size_t(event.index)];
    // The texts run to the right of the cursor, as far as they are long.
    const int top = Height() - kReadoutRise;
    pixels_.Touched(x, 1, 0, Height() - 1);
    pixels_.Touched(x, Width(), top, Height() - 1);  // however tall the font's lines are
    QPainter painter(&image_);
    painter.setPen(QColor::fromRgb(kCursorColour));
    painter.drawLine(x, 0, x, Height() - 1);
    painter.setPen(QColor::fromRgb(kReadoutTextColour));
    painter.setFont(mark.font);
    int line = top;
    for (const QString& text : mark.texts) {
        painter.drawText(QRect(x + kReadoutIndent, line, Width(), kReadoutLine),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        line += kReadoutLine;
    }
}

void SweepPlot::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (image_.width() != width || image_.height() != height) {
        // A window dragged larger and smaller resizes the plot many times: the pixels stay
        // where they are as long as they fit, and while the rows keep their width what was
        // drawn stays in place, to be blackened only where it was drawn.
        const size_t pixels = size_t(width) * size_t(height);
        const bool rowsStay = width == image_.width() && buffer_.size() >= pixels &&
                              image_.constBits() == reinterpret_cast<const uchar*>(buffer_.data());
        if (buffer_.size() < pixels) {
            image_ = QImage();
            buffer_ = std::vector<QRgb>(pixels);
        }
        image_ = QImage(reinterpret_cast<uchar*>(buffer_.data()), width, height,
                        qsizetype(width) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
        if (rowsStay)
            pixels_.Keep(image_);
        else
            pixels_.Reset(image_);
    }
    Redraw();
}

void SweepPlot::Redraw() {
    pixels_.Attach(image_);
    columnSample_.assign(size_t(Width()), kNoSample);
    // Only the sweep before the last one and what came after the last clear can still show:
    // every sweep blackens every column before it draws there.
    ResetSweep();
    size_t lastClear = 0;
    std::vector<int> wrapOf(events_.size(), 0);
    std::vector<Columns> columns(events_.size());
    for (size_t i = 0; i < events_.size(); ++i) {
        columns[i] = Apply(events_[i], true);
        wrapOf[i] = sweep_.wrapCount;
        if (events_[i].kind == Event::ClearAll) lastClear = i + 1;
    }
    size_t start = lastClear;
    while (start < events_.size() && wrapOf[start] < sweep_.wrapCount - 1) ++start;
    // The columns that the ticks drawn again paint are blackened by each tick just before it
    // draws there, while they are in the cache; the others are blackened now.
    std::vector<bool> painted(size_t(Width()), false);
    for (size_t i = start; i < events_.size(); ++i)
        std::fill_n(painted.begin() + columns[i].first, columns[i].count, true);
    for (int x = 0; x < Width();) {
        int end = x;
        while (end < Width() && painted[size_t(end)] == painted[size_t(x)]) ++end;
        if (!painted[size_t(x)]) pixels_.Blacken(x, end - x);
        x = end;
    }
    ResetSweep();
    for (size_t i = 0; i < events_.size(); ++i) Apply(events_[i], i < start);
}
