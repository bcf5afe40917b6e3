/*
 * Fills a combo box with swatches and keeps each item's colour as its item data. Reading and
 * choosing a colour both go through that data, so the names serve only for display.
 */
#include "ColorBox.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct NamedColour {
    const char* name;
    QRgb rgb;
};

constexpr NamedColour kStandardColours[] = {
    {"Black", 0xFF000000},  {"Maroon", 0xFF800000},  {"Green", 0xFF008000}, {"Olive", 0xFF808000},
    {"Navy", 0xFF000080},   {"Purple", 0xFF800080},  {"Teal", 0xFF008080},  {"Gray", 0xFF808080},
    {"Silver", 0xFFC0C0C0}, {"Red", 0xFFFF0000},     {"Lime", 0xFF00FF00},  {"Yellow", 0xFFFFFF00},
    {"Blue", 0xFF0000FF},   {"Fuchsia", 0xFFFF00FF}, {"Aqua", 0xFF00FFFF},  {"White", 0xFFFFFFFF},
};

QIcon Swatch(QRgb rgb) {
    QPixmap pixmap(14, 10);
    pixmap.fill(QColor::fromRgb(rgb));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past its rectangle's size, so 13 by 9 keeps it
    // inside the 14 by 10 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    for (const NamedColour& c : kStandardColours) addItem(Swatch(c.rgb), QString::fromLatin1(c.name), c.rgb);
}

// With no item selected the answer is opaque black.
QRgb ColorBox::color() const { return currentIndex() < 0 ? 0xFF000000 : currentData().value<QRgb>(); }

void ColorBox::setColor(QRgb color) {
    // The whole value is compared, alpha included, and the table's entries all carry 0xFF there. A
    // colour added here is named in the form #rrggbb and is found again next time.
    int index = findData(color);
    if (index < 0) {
        addItem(Swatch(color), QColor::fromRgb(color).name(), color);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
