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
    QPalette palette = indicator.palette();
    palette.setColor(QPalette::WindowText, on ? kIndicatorOn : kIndicatorOff);
    indicator.setPalette(palette);
}

QColor IndicatorColor(const QLabel& indicator) { return indicator.palette().color(QPalette::WindowText); }
