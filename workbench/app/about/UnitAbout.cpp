/*
 * Builds the about box once in its constructor and leaves the rest to events. Each show centres
 * the box and starts its clip. A double click on the "since" line goes from the event filter to a
 * question, and the answer opens one of two picture windows through the dialog service. The window
 * table is read at that moment, not at construction, so the picture windows have to exist only by
 * the time the question is answered.
 */
#include "UnitAbout.h"

#include "Pictures.h"
#include "UnitGirlShow.h"
#include "UnitLandScape.h"
#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "widgets/ClipAnimation.h"
#include "widgets/ScrollingText.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using qvcmd::MessageAnswer;
using qvcmd::MessageButtons;
using qvcmd::MessageIcon;

namespace {

constexpr char kWebAddress[] = "https://www.example.com/qv720";
constexpr char kMailAddress[] = "qv720-support@example.com";
constexpr char kMailSubject[] = "QVCmd";

// The text is escaped, so an ampersand or angle bracket in it shows as typed, but the href enters
// the markup as it stands and must hold no double quote. Both are filled in by one arg call, so a
// "%2" inside the href is not taken for a placeholder.
QLabel* Link(const QString& name, const QString& href, const QString& text) {
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text.toHtmlEscaped()));
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // Without this a click would only emit linkActivated, which nothing here is connected to.
    label->setOpenExternalLinks(true);
    return label;
}

}  // namespace

// The child widgets start without a parent; adding them to the grid makes this dialog their owner.
// The dialog service and the window table are kept by reference and must outlive the box.
TAboutForm::TAboutForm(WorkbenchDialogs& dialogs, const Forms& forms)
    : dialogs_(dialogs), forms_(forms), Lb_VersionInfo_(new QLabel(QStringLiteral("VersionInfo"))),
      Label1_(new QLabel(QString::fromUtf8("－－－－－since 2001.9"))), Animate1_(new ClipAnimation),
      scrollText_(new ScrollingText), FlatButton1_(new QPushButton(QStringLiteral("OK"))) {
    setObjectName("AboutForm");
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // FormCreate: the version text is English in both editions.
    Lb_VersionInfo_->setText(
        QStringLiteral("QV Ordanix ISA 3.1 - the workbench of the QV720-R2, QV720-R3 and QV720-R1 cards"));
    Lb_VersionInfo_->setObjectName("Lb_VersionInfo");
    Lb_VersionInfo_->setWordWrap(true);
    Label1_->setObjectName("Label1");
    // QLabel has no double-click signal, so the dialog watches the label's events itself.
    Label1_->installEventFilter(this);
    Animate1_->setObjectName("Animate1");
    Animate1_->setMinimumSize(64, 64);
    scrollText_->setObjectName("ScrollingText1");
    scrollText_->setMinimumHeight(22);
    scrollText_->setText(QStringLiteral(
        "The QV720 family: four-axis motion-controller cards with a DSP for servo and step/direction drives, "
        "linear and circular interpolation, 16 inputs and 16 outputs - and this workbench to try every command."));
    FlatButton1_->setObjectName("FlatButton1");
    connect(FlatButton1_, &QPushButton::clicked, this, &TAboutForm::FlatButton1Click);

    auto* logo = new QLabel;
    logo->setObjectName("Image1");
    logo->setPixmap(pictures::AboutLogo(QSize(160, 110)));

    auto* layout = new QGridLayout(this);
    layout->addWidget(logo, 0, 0, 3, 1);
    layout->addWidget(Lb_VersionInfo_, 0, 1, 1, 2);
    layout->addWidget(Label1_, 1, 1, 1, 2);
    layout->addWidget(Animate1_, 2, 1);
    layout->addWidget(scrollText_, 3, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Web:")), 4, 0);
    layout->addWidget(Link(QStringLiteral("LinkLabel1"), QString::fromLatin1(kWebAddress),
                           QString::fromLatin1(kWebAddress)),
                      4, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Mail:")), 5, 0);
    // The subject joins the mailto query unencoded, which suits one plain word; a space or an
    // ampersand would need percent-encoding first.
    layout->addWidget(Link(QStringLiteral("MailLabel1"),
                           QStringLiteral("mailto:%1?subject=%2").arg(kMailAddress, kMailSubject),
                           QString::fromLatin1(kMailAddress)),
                      5, 1, 1, 2);
    layout->addWidget(FlatButton1_, 6, 0, 1, 3, Qt::AlignHCenter);
    // The dialog keeps to the size its layout asks for, so a longer version text makes the box
    // grow instead of being cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FlatButton1_->setDefault(true);
}

void TAboutForm::Label1DblClick() {
    const MessageAnswer answer = dialogs_.Show(this, MessageIcon::Question,
                                               QStringLiteral("want to enjoy a girls show or a landscape show?"),
                                               MessageButtons::YesNoCancel);
    // Cancel matches neither test and opens nothing. The answer is stored before the tests, so at
    // most one window opens, and the call returns once that window has closed.
    if (answer == MessageAnswer::Yes) dialogs_.ShowModal(*forms_.GirlForm, this);
    if (answer == MessageAnswer::No) dialogs_.ShowModal(*forms_.LandScapeForm, this);
}

void TAboutForm::FlatButton1Click() { close(); }

void TAboutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Half the box is taken from the screen's centre: a 400 by 300 box on a 1920 by 1080 screen at
    // the origin goes to (959 - 199, 539 - 149) = (760, 390). With no screen the box stays where
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    FlatButton1_->setFocus();
    Animate1_->Play();
}

// Returning true ends the handling of the double click; other events go on to the base class, so
// the label still gets them.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1_ && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
