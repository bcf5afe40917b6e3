/*
 * Paints a label's text red or gray through its palette and remembers the last state, so that a
 * repeated state returns early.
 */
#include "Indicator.h"

Indicator::Indicator(const QString& name, const QString& family, int pixelHeight, QWidget* parent)
    : QLabel(QStringLiteral("x"), parent) {
    setObjectName(name);
    QFont lampFont(family);
    lampFont.setPixelSize(pixelHeight);
    lampFont.setBold(true);
    setFont(lampFont);
}

void Indicator::Show(bool on) {
    const Shown wanted = on ? Shown::On : Shown::Off;
    // shown_ starts as Neither, so the first call gets past this test whichever state it asks for.
    if (shown_ == wanted) return;
    shown_ = wanted;
    QPalette lampPalette = palette();
    lampPalette.setColor(QPalette::WindowText, on ? kIndicatorOn : kIndicatorOff);
    setPalette(lampPalette);
}

QColor IndicatorColor(const QLabel& indicator) { return indicator.palette().color(QPalette::WindowText); }
