#include "Indicator.h"

#include <QLabel>

QLabel* MakeIndicator(const QString& name, const QString& family, int pixelHeight, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("x"), parent);
    label->setObjectName(name);
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    label->setFont(font);
    return label;
}

void ShowIndicator(QLabel& indicator, bool on) {
    // A status display shows its lamps many times a second, mostly unchanged: a new palette
    // (and the repaint it brings) only for a lamp that changes.
    const QColor& color = on ? kIndicatorOn : kIndicatorOff;
    if (IndicatorColor(indicator) == color) return;
    QPalette palette = indicator.palette();
    palette.setColor(QPalette::WindowText, color);
    indicator.setPalette(palette);
}

QColor IndicatorColor(const QLabel& indicator) { return indicator.palette().color(QPalette::WindowText); }
