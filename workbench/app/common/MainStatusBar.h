#pragma once
// The main window's status bar of eight panels: 0 the run's gauge, 1 the message panel,
// 2 and 3 the interrupt counter and status, 4 the Num Lock state, 5 and 6 the editor's caret
// line and column, 7 the time of day.
#include <QStatusBar>
#include <QTimer>

#include <array>

class QLabel;
class QProgressBar;

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // clang-format off
    enum Panel { GaugePanel = 0, MessagePanel = 1, IntrCounterPanel = 2, IntrStatusPanel = 3, NumLockPanel = 4,
                 LinePanel = 5, ColumnPanel = 6, ClockPanel = 7, PanelCount = 8 };
    // clang-format on

    explicit MainStatusBar(QWidget* parent = nullptr);

    void SetText(Panel panel, const QString& text);
    QString Text(Panel panel) const;
    // The gauge paints a change it shows at once, also while the event loop is blocked (a
    // command-file run shows its progress so); Later leaves it to the window's next paint.
    enum class Paint { Now, Later };
    void SetGauge(int percent, Paint paint = Paint::Now);
    int Gauge() const;
    QProgressBar* GaugeBar() const { return gauge_; }

public slots:
    void ShowTime();

private:
    QProgressBar* gauge_;
    std::array<QLabel*, PanelCount> labels_{};  // none for the gauge
    QTimer clock_;
};
