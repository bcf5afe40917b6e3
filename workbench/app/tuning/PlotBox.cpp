/*
 * Shows the image held by a SweepPlot it only references, so the plot must outlive this widget.
 * Resizes go to the plot, and presses leave as a signal carrying the column.
 */
#include "PlotBox.h"

#include "SweepPlot.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

PlotBox::PlotBox(SweepPlot& plot, QWidget* parent) : QWidget(parent), plot_(plot), menu_(new QMenu(this)) {
    setObjectName("PB1");
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    menu_->setObjectName("PopupMenu1");
    // The zoom of a stretch of the plot is not built: the item is shown, but cannot be chosen.
    QAction* zoom = menu_->addAction(QString::fromUtf8("区间放大"));
    zoom->setObjectName("X_Zoom");
    zoom->setEnabled(false);
}

void PlotBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Qt does not clear the background of an opaque widget, so this fill covers whatever the image
    // leaves bare.
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect().topLeft(), plot_.Image(), event->rect());
}

void PlotBox::resizeEvent(QResizeEvent*) { plot_.Resize(width(), height()); }

void PlotBox::mousePressEvent(QMouseEvent* event) { emit MouseDown(int(event->position().x())); }

// Qt delivers a double click in place of the second press, which would otherwise go unreported.
void PlotBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PlotBox::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }
