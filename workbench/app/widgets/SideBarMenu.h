#pragma once
// A drop-down menu with a coloured bar down its left side carrying a caption.
#include <QMenu>

class SideBarMenu : public QMenu {
    Q_OBJECT
public:
    SideBarMenu(const QString& title, const QString& sideCaption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString sideCaption_;
};
