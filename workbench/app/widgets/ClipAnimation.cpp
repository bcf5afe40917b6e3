/*
 * Draws each frame from a single counter, frame_. Play resets it and starts the timer, each tick
 * advances it by one and requests a repaint, and paintEvent derives both the wheel's angle and the
 * marker's place from it.
 */
#include "ClipAnimation.h"

#include <QPainter>

#include <cmath>
#include <numbers>

ClipAnimation::ClipAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &ClipAnimation::NextFrame);
}

void ClipAnimation::Play() {
    frame_ = 0;
    timer_.start();
    update();
}

void ClipAnimation::NextFrame() {
    // The tick after the last frame stops the timer, so the final picture stays. With the default
    // of 180 frames at 40 ms the clip lasts about 7.2 s.
    if (frame_ >= stopFrame_) {
        timer_.stop();
        return;
    }
    ++frame_;
    update();
}

void ClipAnimation::paintEvent(QPaintEvent*) {
    // A gear wheel turning two degrees a frame, with a marker travelling along an axis.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double angle = frame_ * 2 * std::numbers::pi / 180;
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(150, 160, 175));
    QPolygonF gear;
    const int teeth = 10;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a = angle + i * std::numbers::pi / teeth;
        // Twenty corners, 18 degrees apart, alternate between the outer and inner radius, which
        // makes ten pointed teeth.
        const qreal r = side * (i % 2 ? 0.30 : 0.38);
        gear << centre + QPointF(std::cos(a), std::sin(a)) * r;
    }
    p.drawPolygon(gear);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(centre, side * 0.1, side * 0.1);
    // The marker crosses once in 90 frames and jumps back: frame 45 gives 0.5, frame 90 gives 0
    // again.
    const qreal travel = (frame_ % 90) / 90.0;
    p.setBrush(QColor(200, 60, 40));
    p.drawEllipse(QPointF(side * 0.1 + travel * (width() - side * 0.2), height() - side * 0.06), side * 0.05,
                  side * 0.05);
}
