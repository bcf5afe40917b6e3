#include "BlinkingLabel.h"

BlinkingLabel::BlinkingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    timer_.setInterval(800);
    connect(&timer_, &QTimer::timeout, this, &BlinkingLabel::Toggle);
}

void BlinkingLabel::setBlinking(bool on) {
    if (on) {
        timer_.start();
    } else {
        timer_.stop();
        shown_ = true;
        update();
    }
}

void BlinkingLabel::Toggle() {
    shown_ = !shown_;
    update();
}

void BlinkingLabel::paintEvent(QPaintEvent* event) {
    // The label keeps its place in the layout while its text is dark.
    if (shown_) QLabel::paintEvent(event);
}
