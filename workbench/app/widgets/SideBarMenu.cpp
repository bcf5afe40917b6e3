/*
 * Reserves a strip at the menu's left edge through its contents margin, then paints a gradient and
 * a caption into it.
 */
#include "SideBarMenu.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kBarWidth = 20;
}

SideBarMenu::SideBarMenu(const QString& title, const QString& sideCaption, QWidget* parent)
    : QMenu(title, parent), sideCaption_(sideCaption) {
    setContentsMargins(kBarWidth, 0, 0, 0);
}

void SideBarMenu::paintEvent(QPaintEvent* event) {
    // The menu paints itself first, since the bar has to lie on top of its background.
    QMenu::paintEvent(event);
    QPainter p(this);
    const QRect bar(0, 0, kBarWidth, height());
    QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
    fill.setColorAt(0, QColor(20, 40, 120));
    fill.setColorAt(1, QColor(120, 160, 230));
    p.fillRect(bar, fill);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    // The caption reads upwards from the bottom of the bar.
    p.translate(0, height());
    // From the bottom left corner, x now runs up the bar and y across it, so the rectangle below
    // takes the menu's height as its width, less 4 pixels at each end.
    p.rotate(-90);
    p.drawText(QRect(4, 0, height() - 8, kBarWidth), Qt::AlignLeft | Qt::AlignVCenter, sideCaption_);
}
