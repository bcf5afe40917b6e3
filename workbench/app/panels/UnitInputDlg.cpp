/*
 * Reads one integer from a line edit and, for the motor-command purpose, sends it to the card. The
 * OK button and Enter in the field both end in BT_OKClick, Cancel and Escape in BT_CancleClick.
 * InputPurpose has to be set before the dialog is shown, because showEvent picks the title by it
 * and BT_OKClick the action.
 */
#include "UnitInputDlg.h"

#include "PanelKit.h"

#include "QVDll.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The command goes out as 16 bits; the same bound holds in both directions.
constexpr int32_t kMotorCommandLimit = 32767;

}  // namespace

TInputDlgForm::TInputDlgForm(PanelKit& kit)
    : PanelForm(QStringLiteral("InputDlgForm"), QStringLiteral("wait for define"), false), kit_(kit),
      Ed_Input(new QLineEdit(QStringLiteral("0"), this)) {
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(tr("Please Input："), this);
    prompt->setObjectName("Label1");
    layout->addWidget(prompt);
    Ed_Input->setObjectName("Ed_Input");
    layout->addWidget(Ed_Input);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("Bt_Ok");
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("BT_Cancle");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TInputDlgForm::BT_OKClick);
    connect(cancel, &QPushButton::clicked, this, &TInputDlgForm::BT_CancleClick);
}

void TInputDlgForm::BT_CancleClick() { reject(); }

void TInputDlgForm::keyPressEvent(QKeyEvent* event) {
    // Enter in the field is OK; Enter on a button presses that button, so Enter on Cancel sends
    // nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == Ed_Input) {
        // A held Enter key repeats; the repeats are swallowed here, so one press gives at most one
        // command.
        if (!event->isAutoRepeat()) BT_OKClick();
    } else if (event->key() == Qt::Key_Escape) {
        BT_CancleClick();
    } else {
        PanelForm::keyPressEvent(event);
    }
}

void TInputDlgForm::BT_OKClick() {
    if (InputPurpose == kMotorCommandPurpose) {
        int32_t value = 0;
        // A failed read or a value out of range leaves the dialog open with the entry in place.
        // The range check also makes the cast to 16 bits below lossless: 32767 passes, 32768 does
        // not.
        if (!kit_.ReadEditInt(Ed_Input, value) || !kit_.CheckIntRange(-kMotorCommandLimit, kMotorCommandLimit, value))
            return;
        // The card's result is only logged; the dialog closes whether or not the command was
        // accepted.
        kit_.LogCallInt(QV_SetMtrCmd(int16_t(value)), "QV_SetMtrCmd", value);
    }
    accept();
}

void TInputDlgForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    if (event->spontaneous()) return;
    if (InputPurpose == kMotorCommandPurpose) setWindowTitle(tr("Input for servo out"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // move() places the frame's corner, so the centring uses the frame with its title bar, not
        // the client area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    Ed_Input->setFocus();
}

void TInputDlgForm::hideEvent(QHideEvent* event) {
    PanelForm::hideEvent(event);
    // The next showing starts with an empty field, so an earlier command cannot be sent again by
    // just pressing Enter.
    if (!event->spontaneous()) Ed_Input->clear();
}
