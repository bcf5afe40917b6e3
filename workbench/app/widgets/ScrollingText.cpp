/*
 * Moves a line of text by a pixel offset that a timer advances and paintEvent subtracts from the
 * right edge. The timer runs only between the show and hide events; hiding keeps the offset, so
 * the text resumes where it was.
 */
#include "ScrollingText.h"

#include <QPainter>

ScrollingText::ScrollingText(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, &ScrollingText::Step);
}

void ScrollingText::setText(const QString& text) {
    text_ = text;
    offset_ = 0;
    update();
}

void ScrollingText::setTextColor(const QColor& color) {
    color_ = color;
    update();
}

void ScrollingText::Step() {
    // The text enters at the right edge and starts again once it has left at the left edge.
    const int span = width() + fontMetrics().horizontalAdvance(text_);
    // For a box of 200 and a text of 100 pixels the offset runs from 0 to 299, putting the text's
    // left end at 200 down to -99. An empty span would divide by zero.
    offset_ = span > 0 ? (offset_ + 1) % span : 0;
    update();
}

void ScrollingText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_);
    p.drawText(QRect(width() - offset_, 0, fontMetrics().horizontalAdvance(text_) + 1, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text_);
}

void ScrollingText::showEvent(QShowEvent*) { timer_.start(); }

void ScrollingText::hideEvent(QHideEvent*) { timer_.stop(); }
