/*
 * Shows one drawn picture over a closing button and centres itself on the primary screen at every
 * show.
 */
#include "UnitGirlShow.h"

#include "Pictures.h"
#include "widgets/BlinkingLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TGirlForm::TGirlForm() {
    setObjectName("GirlForm");
    setWindowTitle(QStringLiteral("Let's enjoy the girls!"));
    auto* picture = new QLabel;
    picture->setObjectName("Image1");
    picture->setPixmap(pictures::Bouquet(QSize(420, 480)));
    auto* blink = new BlinkingLabel;
    blink->setObjectName("BlinkLabel1");
    // A child hidden explicitly stays hidden when its window is shown, and the layout gives it no
    // room.
    blink->hide();
    auto* button = new QPushButton(QStringLiteral("Thank you for watching!"));
    button->setObjectName("FlatButton1");
    connect(button, &QPushButton::clicked, this, &TGirlForm::FlatButton1Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(blink);
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

// No delete-on-close attribute is set here, so closing hides the window and the same object can be
// shown again.
void TGirlForm::FlatButton1Click() { close(); }

void TGirlForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}
