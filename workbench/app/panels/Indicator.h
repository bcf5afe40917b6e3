#pragma once
// The signal lamps of the status display and the I/O panel: a bold "x" that
// turns red for a 1 bit and gray for a 0 bit.
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

inline const QColor kIndicatorOn{0xFF, 0x00, 0x00};
inline const QColor kIndicatorOff{0x80, 0x80, 0x80};

// A lamp in the given font family, pixel height and bold weight.
QLabel* MakeIndicator(const QString& name, const QString& family, int pixelHeight, QWidget* parent = nullptr);
// Changes the lamp only when it shows the other colour.
void ShowIndicator(QLabel& indicator, bool on);
// The colour a lamp currently shows.
QColor IndicatorColor(const QLabel& indicator);
