#pragma once
// The PID tuning assistant: the window in which the user tunes the position filter of one
// axis of a servo card. It writes and reads the nine filter parameters, jogs the axis, runs
// test motions while it captures and plots the axis's signals, and shows the values of a
// sample after a test. While it is open it owns the card: showing it stops the status display
// and resets the card; closing it resets and closes the card and runs the main window's show
// sequence again.
#include "common/PanelForm.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

class CaptureList;
class ColorBox;
class Label3D;
class PidCapture;
class PidDumps;
class PidJog;
class PidTestMotions;
class PlotBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ServoDiagram;
class WorkbenchApp;
struct CardUnits;

class TPIDForm : public PanelForm {
    Q_OBJECT
public:
    explicit TPIDForm(WorkbenchApp& app);
    ~TPIDForm() override;

    // The axis the assistant tests: the axis choice's item index + 1.
    int TestAxis() const;
    // The unit conversion of the test axis.
    CardUnits Units() const;

    bool PidParamsWritten = false;
    PidJog& Jog() { return *jog_; }
    PidCapture& Capture() { return *capture_; }
    PidTestMotions& Tests() { return *tests_; }
    PidDumps& Dumps() { return *dumps_; }

    void FormShow();
    void FormClose();
    void Bt_WritePIDClick();
    void Bt_ReadPIDClick();
    void Cb_CurrentAxisChange();
    // The page control and the start and stop buttons of the tests.
    void DisableTestControls();
    void EnableTestControls();
    // The signals chosen for the capture, as the mask of their bits.
    uint16_t SpyMask() const;

    // Showing opens the window maximised, every time.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildFilterArea();
    QWidget* BuildTestArea();
    QWidget* BuildPlotArea();
    QWidget* BuildSignalArea();
    QWidget* BuildViewArea();
    QLineEdit* Edit(int block) const;
    // The controls while a test runs, and while none does.
    void ShowTestRunning();
    void ShowTestIdle();
    // The warning before a test that would drift: true to go on.
    bool AskWarning(bool sCurve);
    // The focus on a control where the arrow keys jog.
    void FocusJog();

    WorkbenchApp& app_;
    bool open_ = false;  // from the showing to the closing, while the card is the assistant's

    ServoDiagram* Image1 = nullptr;
    Label3D* Label3D1 = nullptr;
    QPushButton *Bt_WritePID = nullptr, *Bt_ReadPID = nullptr;
    QComboBox* Cb_CurrentAxis = nullptr;
    QPushButton *Bt_XInc = nullptr, *Bt_XDec = nullptr;
    QTabWidget* PC_TestMotionSelect = nullptr;
    QPushButton *btnRun = nullptr, *Bt_TestMtnStop = nullptr;
    std::array<QCheckBox*, 6> signalBoxes_{};  // Cb_APos .. Cb_PAcc, by Signal
    std::array<ColorBox*, 6> colourBoxes_{};   // Ccb_APos .. Ccb_PAcc, by Signal
    QComboBox* Cb_DisplaySpeed = nullptr;
    QPushButton *Bt_ShowUp = nullptr, *Bt_ShowDown = nullptr, *Bt_YZoomInc = nullptr, *Bt_YZoomDec = nullptr;
    QLineEdit* Ed_DisplayRange = nullptr;
    QPushButton* Bt_DisplayClr = nullptr;
    QLabel *Lb_Cpu = nullptr, *Img_CPUStrong = nullptr, *Img_CPUWeak = nullptr;
    QLabel* Lb_LostSamples = nullptr;
    QPushButton *FlatButton1 = nullptr, *Button1 = nullptr, *Button2 = nullptr;

    std::unique_ptr<PidCapture> capture_;
    std::unique_ptr<PidJog> jog_;
    std::unique_ptr<PidTestMotions> tests_;
    std::unique_ptr<PidDumps> dumps_;
};
