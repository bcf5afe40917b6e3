#pragma once
// The status display at the right of the main window: two pages, the axes and the
// coordinate system, refreshed by its timer. The pages' contents come with its own work.
#include <QFrame>
#include <QTimer>

class QTabWidget;

class TStatusFrm : public QFrame {
    Q_OBJECT
public:
    explicit TStatusFrm(QWidget* parent = nullptr);

    // 30 ms, disabled until the start-up step enables it.
    QTimer Timer1;
    QTabWidget* PageControl() const { return PageControl1_; }
    QWidget* TabSheet_AxisSts() const { return axisPage_; }
    QWidget* TabSheet_CrdSts() const { return crdPage_; }

public slots:
    // One refresh of the shown page.
    void Timer1Timer();

private:
    QTabWidget* PageControl1_;
    QWidget* axisPage_;
    QWidget* crdPage_;
};
