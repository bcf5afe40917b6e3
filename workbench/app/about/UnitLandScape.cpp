/*
 * Lays the landscapes out three to a row, each with its caption beneath, and puts a blinking
 * question in the cell left free after the fifth. The grid is built once; each show maximizes the
 * window and starts the blinking.
 */
#include "UnitLandScape.h"

#include "Pictures.h"
#include "widgets/BlinkingLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <array>

TLandScapeForm::TLandScapeForm() : blink_(new BlinkingLabel(QStringLiteral("Which one do you like the best?"))) {
    setObjectName("LandScapeForm");
    setWindowTitle(QStringLiteral("Let's enjoy the landscape"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Captions match the pictures by index. The loop runs to LandscapeCount(), so a sixth
    // landscape needs a sixth entry here.
    static const std::array<const char*, 5> kCaptions{"Mountains at noon", "Sunset over the sea", "Pine forest",
                                                      "Dunes", "Sailing on the lake"};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < pictures::LandscapeCount(); ++i) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        picture->setPixmap(pictures::Landscape(i, QSize(320, 200)));
        picture->setScaledContents(true);  // stretched over its cell
        // Without a minimum of its own the label would insist on the full 320 by 200 pixmap, and
        // the cells could not shrink below it.
        picture->setMinimumSize(160, 100);
        auto* caption = new QLabel(QString::fromLatin1(kCaptions[size_t(i)]));
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        caption->setStyleSheet(QStringLiteral("color: green; font-size: 11px;"));
        // Each group of three takes a picture row and a caption row: index 4 gives picture row 2
        // and caption row 3, both in column 1.
        layout->addWidget(picture, (i / 3) * 2, i % 3);
        layout->addWidget(caption, (i / 3) * 2 + 1, i % 3, Qt::AlignHCenter);
    }
    blink_->setObjectName("BlinkLabel1");
    blink_->setBlinkInterval(800);
    blink_->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    // This is the cell index 5 would get, so a sixth picture would collide with the label.
    layout->addWidget(blink_, 2, 2, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("Pictures drawn by the workbench itself, no camera needed.")), 4, 0, 1,
                      3);
    auto* button = new QPushButton(QStringLiteral("Thank you for watching"));
    button->setObjectName("FlatButton1");
    connect(button, &QPushButton::clicked, this, &TLandScapeForm::FlatButton1Click);
    layout->addWidget(button, 5, 0, 1, 3, Qt::AlignHCenter);
}

void TLandScapeForm::FlatButton1Click() { close(); }

void TLandScapeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Adding the flag keeps the other window state bits as they are.
    setWindowState(windowState() | Qt::WindowMaximized);
    blink_->setBlinking(true);
}
