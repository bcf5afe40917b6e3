#include "MainStatusBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QTime>

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent), gauge_(new QProgressBar(this)) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setFixedWidth(120);
    addWidget(gauge_);
    static constexpr int kWidths[PanelCount] = {120, 200, 120, 120, 34, 75, 75, 50};
    for (int i = MessagePanel; i < PanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (i == NumLockPanel)
            label->setMinimumWidth(kWidths[i]);  // fits its text
        else
            label->setFixedWidth(kWidths[i]);
        labels_[size_t(i)] = label;
        addWidget(label);
    }
    labels_[NumLockPanel]->setText(QStringLiteral(" NUM "));
    connect(&clock_, &QTimer::timeout, this, &MainStatusBar::ShowTime);
    clock_.start(1000);
    ShowTime();
}

void MainStatusBar::SetText(Panel panel, const QString& text) {
    // The status display sets its panels on every tick, mostly to what they already show.
    if (QLabel* label = labels_[size_t(panel)]; label && label->text() != text) label->setText(text);
}

QString MainStatusBar::Text(Panel panel) const {
    const QLabel* label = labels_[size_t(panel)];
    return label ? label->text() : QString();
}

void MainStatusBar::SetGauge(int percent, Paint paint) {
    if (paint == Paint::Now) return gauge_->setValue(percent);
    // A progress bar repaints a change itself unless its updates are off; turning them on
    // again asks for the paint.
    gauge_->setUpdatesEnabled(false);
    gauge_->setValue(percent);
    gauge_->setUpdatesEnabled(true);
}

int MainStatusBar::Gauge() const { return gauge_->value(); }

void MainStatusBar::ShowTime() { SetText(ClockPanel, QTime::currentTime().toString(QStringLiteral("HH:mm"))); }
