/*
 * Builds a frameless splash window of fixed size, a picture with a loading text over it, and gets
 * it onto the screen in one blocking call.
 */
#include "UnitStart.h"

#include "about/Pictures.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

TStartForm::TStartForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1_(new QLabel(this)),
      Label1_(new QLabel(QStringLiteral("Now loading..."), this)) {
    setObjectName("StartForm");
    const QSize size(420, 260);
    setFixedSize(size);
    Image1_->setObjectName("Image1");
    Image1_->setGeometry(rect());
    Image1_->setPixmap(pictures::Splash(size));
    Label1_->setObjectName("Label1");
    QFont font("Times New Roman");
    font.setPixelSize(19);
    font.setBold(true);
    font.setItalic(true);
    Label1_->setFont(font);
    Label1_->setStyleSheet("color: yellow; background: transparent;");
    Label1_->setGeometry(20, size.height() - 50, size.width() - 40, 30);
}

// The painting is forced here because the caller goes on working without returning to an event
// loop. On a 1920 by 1080 screen at the origin the move is (959, 539) - (209, 129) = (750, 410).
void TStartForm::ShowNow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    show();
    repaint();
    QApplication::processEvents();
}
