/*
 * Runs a capture on the card and draws it while it comes in. Start prepares the list, the trace
 * order and the plot, tells the card what to record and sets off DrawingTimer; each tick then
 * reads the card, stores the words in list_ and draws just the new samples. The timer is
 * single-shot and re-armed at the end of a tick, so ticks follow one another until StopDrawing or
 * a full list. Afterwards the stored samples serve the readout under the mouse.
 */
#include "PidCapture.h"

#include "PlotBox.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"
#include "widgets/ColorBox.h"

#include "QVDll.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using qvcmd::MessageIcon;

// The values of the capture's traces, in the order they are drawn.
class PidCapture::Traces : public PlotData {
public:
    // Holds references, so it follows list_ and drawOrder_ as each Start refills them; both must
    // outlive it. A trace number is an index into the draw order, not a Signal.
    Traces(const CaptureList& list, const std::vector<Signal>& order) : list_(list), order_(order) {}
    double Value(int trace, int64_t sample) const override { return list_.Value(sample, order_[size_t(trace)]); }

private:
    const CaptureList& list_;
    const std::vector<Signal>& order_;
};

namespace {

constexpr QRgb kNormalLoad = 0xFF008000;
constexpr QRgb kOverload = 0xFFFF0000;

struct ReadoutLabel {
    Signal signal;
    const char* label;
};
constexpr ReadoutLabel kReadoutLabels[] = {
    {Signal::ActualPos, "Actl Pos: "},  {Signal::ProfilePos, "Prof Pos: "}, {Signal::ActualVel, "Actl Vel: "},
    {Signal::ProfileVel, "Prof Vel: "}, {Signal::ActualErr, "Actl Err: "},  {Signal::ProfileAcc, "Prof Acc: "},
};

}  // namespace

// Gives six texts every time, so the layout stays put. A label stands without a number when there
// is no sample, when it lies outside the capture or when its signal was not captured.
QStringList ReadoutTexts(const CaptureList& list, std::optional<int64_t> sample) {
    const bool shown = sample && *sample >= 0 && *sample < list.SampleCount();
    QStringList texts;
    for (const ReadoutLabel& r : kReadoutLabels) {
        QString text = QString::fromLatin1(r.label);
        if (shown && list.Has(r.signal)) {
            if (IsRate(r.signal))
                text += QString::asprintf("%.4f", list.Value(*sample, r.signal));
            else
                text += QString::number(list.Raw(*sample, r.signal));
        }
        texts << text;
    }
    return texts;
}

PidCapture::PidCapture(PanelKit& kit, WorkbenchDialogs& dialogs, const CaptureControls& controls)
    : kit_(kit), dialogs_(dialogs), controls_(controls), traces_(std::make_unique<Traces>(list_, drawOrder_)),
      plot_(std::make_unique<SweepPlot>(*traces_)), plotBox_(new PlotBox(*plot_)) {
    DrawingTimer.setObjectName("DrawingTimer");
    DrawingTimer.setSingleShot(true);
    DrawingTimer.setInterval(kTickDelayMs);
    connect(&DrawingTimer, &QTimer::timeout, this, &PidCapture::DrawingTimerTimer);
    connect(plotBox_, &PlotBox::MouseDown, this, &PidCapture::PB1MouseDown);
}

PidCapture::~PidCapture() = default;

// Leaves range as it was when the entry is no number or out of bounds.
bool PidCapture::ReadDisplayRange(double& range) {
    double value = 0;
    if (!kit_.ReadEditFloat(controls_.displayRange, value)) return false;
    if (!kit_.CheckFloatRange(kMinDisplayRange, kMaxDisplayRange, value)) {
        controls_.displayRange->setFocus();
        return false;
    }
    range = value;
    return true;
}

void PidCapture::Start(int axis, uint16_t spyMask, const PlotScale& scale, double displayRange) {
    list_.Start(spyMask);
    lostSamples_ = 0;
    ShowLost();
    displayRange_ = displayRange;
    verticalOffset_ = 0;
    // Set before the scales are built, since trace n of the plot takes scale n and value n from
    // this same order.
    drawOrder_ = DrawOrder(spyMask);
    std::vector<TraceScale> scales;
    for (Signal s : drawOrder_) scales.push_back(ScaleOf(s, scale));
    plot_->Begin(std::move(scales));
    const auto items = CaptureItems(spyMask);
    // The card has to know the axis and the items before its recording is switched on.
    QV_SetSpyItem(CaptureMode(axis), items.data());
    QV_SetSpyOn(1);
    // Comes before the timer, because a tick that finds drawing_ false returns without re-arming.
    SetDrawing(true);
    DrawingTimer.start();
}

void PidCapture::StopDrawing() {
    DrawingTimer.stop();
    SetDrawing(false);
}

// Emits on a real change only, so stopping twice signals once.
void PidCapture::SetDrawing(bool drawing) {
    if (drawing_ == drawing) return;
    drawing_ = drawing;
    emit DrawingChanged(drawing);
}

void PidCapture::ShowLoad(bool overloaded) {
    // Runs on every tick that stores or drops samples; the labels are touched only when the state
    // turns.
    if (overloadShown_ == overloaded) return;
    overloadShown_ = overloaded;
    QPalette palette = controls_.cpu->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(overloaded ? kOverload : kNormalLoad));
    controls_.cpu->setPalette(palette);
    controls_.cpuStrong->setVisible(!overloaded);
    controls_.cpuWeak->setVisible(overloaded);
}

void PidCapture::ShowNormalLoad() { ShowLoad(false); }

void PidCapture::ShowLost() {
    // The plot and the dump close up over lost samples: the count says where time is missing.
    const QString text = lostSamples_ == 0 ? QString() : tr("%1 samples lost").arg(lostSamples_);
    if (controls_.lost->text() != text) controls_.lost->setText(text);
}

TickStyle PidCapture::CurrentStyle() const {
    TickStyle style;
    // The first entry means a step of 1, the fourth a step of 4. With nothing selected the index
    // is -1, and the bound keeps the step at 1.
    style.step = std::max(1, controls_.displaySpeed->currentIndex() + 1);
    style.displayRange = displayRange_;
    style.verticalOffset = verticalOffset_;
    for (Signal s : drawOrder_) style.colours.push_back(controls_.colours[size_t(s)]->color());
    return style;
}

void PidCapture::DrawingTimerTimer() {
    if (!drawing_) return;
    std::array<int16_t, QV_SPY_READ_WORDS> words;
    const int16_t count = QV_ReadData(words.data());
    // Taken before Store, so that the difference afterwards is what this tick added: 100 samples
    // before and 112 after draw 12 from sample 100.
    const int64_t first = list_.SampleCount();
    switch (list_.Store(words.data(), count)) {
    case CaptureList::TickResult::Nothing: break;
    case CaptureList::TickResult::Overload:
        ShowLoad(true);
        // With one signal a sample takes 2 words, so a read of 162 words is 81 samples, one over
        // the limit, and all 81 count as lost. The divisor cannot be 0, as an overload needs at
        // least one whole sample.
        lostSamples_ += count / list_.WordsPerSample();
        ShowLost();
        break;
    case CaptureList::TickResult::Stored:
        ShowLoad(false);
        plotBox_->update(plot_->DrawTick(first, int(list_.SampleCount() - first), CurrentStyle()));
        break;
    case CaptureList::TickResult::Full:
        // Drawing ends before the message is shown, so no tick can run while the box is open.
        StopDrawing();
        dialogs_.Show(MessageIcon::Warning,
                      tr("The capture holds %1 samples, as many as it can: capturing stops, the samples are kept")
                          .arg(CaptureList::kMaxSamples));
        emit CaptureFull();
        return;
    }
    // The style is read anew on each tick, so a changed speed, colour or range shows from the next
    // one.
    if (drawing_) DrawingTimer.start();
}

void PidCapture::PB1MouseDown(int x) {
    // The readout needs a capture at rest: while drawing, the sweep would run over it, and without
    // a started list there is nothing to read.
    if (drawing_ || !list_.Started()) return;
    plot_->DrawReadout(x, ReadoutTexts(list_, plot_->SampleAt(x)), plotBox_->font());
    plotBox_->update();
}

void PidCapture::Bt_DisplayClrClick() {
    // Wipes the picture only; the samples stay in list_.
    plot_->Clear();
    plotBox_->update();
}

// A rejected entry keeps the range in use; an accepted one reaches the plot with the next tick.
bool PidCapture::Ed_DisplayRangeExit() {
    double range = 0;
    if (!ReadDisplayRange(range)) return false;
    displayRange_ = range;
    return true;
}
