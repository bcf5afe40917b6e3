#pragma once
// The assistant's capture: the card samples the chosen signals of the test axis, the drawing
// timer collects them into the capture list and sweeps them over the plot, and after a test a
// click on the plot shows the values of the sample under the mouse.
#include "CaptureList.h"
#include "PlotScales.h"
#include "SweepPlot.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ColorBox;
class PanelKit;
class PlotBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class WorkbenchDialogs;

// The controls of the capture and the plot, built by the window.
struct CaptureControls {
    QComboBox* displaySpeed = nullptr;              // Cb_DisplaySpeed: the display step is item index + 1
    std::array<ColorBox*, kSignalCount> colours{};  // Ccb_APos .. Ccb_PAcc, by Signal
    QLineEdit* displayRange = nullptr;              // Ed_DisplayRange
    QLabel* cpu = nullptr;                          // Lb_Cpu, with its two pictures
    QLabel* cpuStrong = nullptr;
    QLabel* cpuWeak = nullptr;
    QLabel* lost = nullptr;  // Lb_LostSamples: how many samples the capture lost
};

class PidCapture : public QObject {
    Q_OBJECT
public:
    // The drawing timer's delay; a tick never starts before the last one has ended.
    static constexpr int kTickDelayMs = 8;
    static constexpr double kMinDisplayRange = 0.0001;
    static constexpr double kMaxDisplayRange = 0.99;
    static constexpr int kOffsetStep = 50;
    static constexpr double kZoomFactor = 1.28;

    PidCapture(PanelKit& kit, WorkbenchDialogs& dialogs, const CaptureControls& controls);
    ~PidCapture() override;

    // The paint box (PB1), which the window places.
    PlotBox* Plot() const { return plotBox_; }
    const CaptureList& List() const { return list_; }
    CaptureList& List() { return list_; }
    const SweepPlot& Sweep() const { return *plot_; }

    // Reads and checks the display range field: false (after the field's message) when it does
    // not hold a number within its range.
    bool ReadDisplayRange(double& range);
    // Starts a capture of the mask's signals of the axis (1..4) with a display range already
    // read: frees the last one, asks the card for the signals and starts the drawing timer.
    void Start(int axis, uint16_t spyMask, const PlotScale& scale, double displayRange);
    // The drawing timer is made inactive; the card keeps sampling.
    void StopDrawing();
    bool Drawing() const { return drawing_; }
    // The overload indicator back to normal.
    void ShowNormalLoad();

    // The tick of the drawing timer.
    void DrawingTimerTimer();
    // The readout at column x of the plot, while nothing is drawn.
    void PB1MouseDown(int x);
    void Bt_ShowUpClick() { verticalOffset_ -= kOffsetStep; }
    void Bt_ShowDownClick() { verticalOffset_ += kOffsetStep; }
    void Bt_YZoomIncClick() { displayRange_ *= kZoomFactor; }
    void Bt_YZoomDecClick() { displayRange_ /= kZoomFactor; }
    void Bt_DisplayClrClick();
    // Leaving the display range field: true when it holds a range the plot takes.
    bool Ed_DisplayRangeExit();

    double DisplayRange() const { return displayRange_; }
    // Samples of this capture that were read but not kept, for coming more than a tick takes.
    int64_t LostSamples() const { return lostSamples_; }
    int VerticalOffset() const { return verticalOffset_; }

    QTimer DrawingTimer;

signals:
    // The capture reached the list's bound and stopped.
    void CaptureFull();
    // The drawing timer became active or inactive.
    void DrawingChanged(bool drawing);

private:
    class Traces;
    void ShowLoad(bool overloaded);
    void ShowLost();
    void SetDrawing(bool drawing);
    TickStyle CurrentStyle() const;

    PanelKit& kit_;
    WorkbenchDialogs& dialogs_;
    CaptureControls controls_;
    CaptureList list_;
    std::unique_ptr<Traces> traces_;
    std::unique_ptr<SweepPlot> plot_;
    PlotBox* plotBox_;
    std::vector<Signal> drawOrder_;
    bool drawing_ = false;
    std::optional<bool> overloadShown_;
    double displayRange_ = 0.7;
    int verticalOffset_ = 0;
    int64_t lostSamples_ = 0;
};

// The six texts of the readout of one sample (nullopt: the bare labels), in the order they are
// shown: actual and profile position, actual and profile velocity, actual error, profile
// acceleration; values of signals the capture does not hold are left out.
QStringList ReadoutTexts(const CaptureList& list, std::optional<int64_t> sample);
