#pragma once
// The paint box of the plot (PB1): it shows the sweeping plot's image, has the plot drawn
// again at its new size when it is resized, and reports where the mouse was pressed.
#include <QWidget>

class QMenu;
class SweepPlot;

class PlotBox : public QWidget {
    Q_OBJECT
public:
    PlotBox(SweepPlot& plot, QWidget* parent = nullptr);

    // The popup menu of the plot (PopupMenu1).
    QMenu* PopupMenu() const { return menu_; }

signals:
    // Any button, at column x.
    void MouseDown(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    SweepPlot& plot_;
    QMenu* menu_;
};
