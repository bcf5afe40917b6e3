#pragma once
// The status display at the right of the main window. Its two pages show, every tick of its
// timer, the status words, profile modes and actual positions of the four axes, or the
// coordinate status word and profile point; the same tick reads the inputs for the I/O panel,
// refreshes the interrupt panels of the status bar and runs the XY table's limit supervision.
#include <QFrame>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MainStatusBar;
class Indicator;
class QLabel;
class QTabWidget;
class WorkbenchApp;

class TStatusFrm : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAxisCount = 4;
    static constexpr int kCrdBitCount = 11;
    // The profile lamps of one axis, in the order of the page's rows.
    enum ProfileRow { PrflT, PrflS, PrflV, PrflG, PrflC, ProfileRowCount };

    // statusBar: the main window's, whose interrupt panels every tick refreshes.
    TStatusFrm(WorkbenchApp& app, MainStatusBar& statusBar, QWidget* parent = nullptr);

    // 30 ms, disabled until the start-up step enables it.
    QTimer Timer1;
    QTabWidget* PageControl() const { return PageControl1_; }
    QWidget* TabSheet_AxisSts() const { return axisPage_; }
    QWidget* TabSheet_CrdSts() const { return crdPage_; }

    // The XY table's limit supervision, given the status words of axes 1, 2 and 3. The XY
    // table window installs it; every tick runs it, whatever window is open.
    std::function<void(uint16_t xStatus, uint16_t yStatus, uint16_t zStatus)> SuperviseTableLimits;

    // The card-type layout of the display: only the caption of the loop row differs.
    void ShowServoCardControls();
    void ShowStepperCardControls();

    // The lamp of coordinate status bit 0..10.
    Indicator* CrdStsLamp(int bit) const { return crdLamps_[size_t(bit)]; }
    QLabel* Lb_LoopClosed() const { return loopClosed_; }
    QLabel* Lb_Pos(int axis) const { return axisPositions_[size_t(axis - 1)]; }
    // X, Y, Z, A as 0..3.
    QLabel* Lb_CrdPos(int index) const { return crdPositions_[size_t(index)]; }

public slots:
    // One refresh; no result code is tested.
    void Timer1Timer();

private:
    struct StatusRow {
        int bit;
        std::array<Indicator*, kAxisCount> lamps;
    };

    void BuildAxisPage();
    void BuildCrdPage();
    void ShowStatusBit(const StatusRow& row);
    void ShowProfileMode(uint16_t mode, const std::array<Indicator*, ProfileRowCount>& lamps);
    void ShowInterruptPanels();

    WorkbenchApp& app_;
    MainStatusBar& statusBar_;
    QTabWidget* PageControl1_;
    QWidget* axisPage_;
    QWidget* crdPage_;
    QLabel* loopClosed_ = nullptr;
    std::vector<StatusRow> statusRows_;
    std::array<std::array<Indicator*, ProfileRowCount>, kAxisCount> profileLamps_{};
    std::array<QLabel*, kAxisCount> axisPositions_{};
    std::array<Indicator*, kCrdBitCount> crdLamps_{};
    std::array<QLabel*, 4> crdPositions_{};

    // What the last tick read, per axis 1..4 at index 0..3.
    std::array<uint16_t, kAxisCount> status_{};
    std::array<uint16_t, kAxisCount> mode_{};
    std::array<int32_t, kAxisCount> position_{};
    // What the lamps show (none before the first tick): a tick mostly reads what the last one
    // read, and then looks at no lamp.
    std::optional<std::array<uint16_t, kAxisCount>> shownStatus_, shownMode_;
    std::optional<uint16_t> shownCrdStatus_;
    // What the value labels show (none before the first tick): the positions, and the bits of
    // the coordinate point.
    std::array<std::optional<int64_t>, kAxisCount> shownPositions_{};
    std::array<std::optional<int64_t>, 4> shownPoint_{};
    QString intrStatusText_, intrCounterText_;
};
