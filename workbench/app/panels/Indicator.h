#pragma once
// The signal lamps of the status display and the I/O panel: a bold "x" that
// turns red for a 1 bit and gray for a 0 bit.
#include <QColor>
#include <QLabel>
#include <QString>

#include <cstdint>

class QWidget;

inline const QColor kIndicatorOn{0xFF, 0x00, 0x00};
inline const QColor kIndicatorOff{0x80, 0x80, 0x80};

// A lamp that remembers what it shows: the status display sets dozens of them many times a
// second, mostly unchanged, and an unchanged lamp then costs one comparison (asking a widget for
// its palette, as comparing the colour would, resolves the window it is in).
class Indicator : public QLabel {
public:
    // A lamp in the given font family, pixel height and bold weight; it shows neither colour yet.
    Indicator(const QString& name, const QString& family, int pixelHeight, QWidget* parent = nullptr);
    // Red for on, gray for off; a new palette only when that changes what the lamp shows.
    void Show(bool on);

private:
    enum class Shown : uint8_t { Neither, On, Off };
    Shown shown_ = Shown::Neither;
};

// The colour a lamp currently shows.
QColor IndicatorColor(const QLabel& indicator);
