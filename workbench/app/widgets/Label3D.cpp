/*
 * Paints the text three times at small offsets to give it relief.
 */
#include "Label3D.h"

#include <QPainter>

Label3D::Label3D(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Label3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // Leaves room for the shadow, which lies two pixels right and down.
    const QRect area = contentsRect().adjusted(0, 0, -2, -2);
    const int flags = int(alignment()) | Qt::TextSingleLine;
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(area.translated(-1, -1), flags, text());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(area.translated(2, 2), flags, text());
    // The text proper comes last, so that it covers both copies.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, text());
}
