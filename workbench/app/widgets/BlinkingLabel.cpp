#include "BlinkingLabel.h"

BlinkingLabel::BlinkingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    timer_.setInterval(PeriodOfState());
    connect(&timer_, &QTimer::timeout, this, &BlinkingLabel::Toggle);
}

void BlinkingLabel::setBlinkPeriods(int shownMs, int hiddenMs) {
    shownMs_ = shownMs;
    hiddenMs_ = hiddenMs;
    timer_.setInterval(PeriodOfState());
}

void BlinkingLabel::setBlinking(bool on) {
    if (on) {
        timer_.start(PeriodOfState());
    } else {
        timer_.stop();
        setTextShown(true);
    }
}

void BlinkingLabel::setTextShown(bool shown) {
    shown_ = shown;
    if (timer_.isActive()) timer_.start(PeriodOfState());
    update();
}

void BlinkingLabel::Toggle() {
    shown_ = !shown_;
    // The period of the state just entered.
    if (timer_.isActive()) timer_.start(PeriodOfState());
    update();
}

void BlinkingLabel::paintEvent(QPaintEvent* event) {
    // The label keeps its place in the layout while its text is dark.
    if (shown_) QLabel::paintEvent(event);
}
