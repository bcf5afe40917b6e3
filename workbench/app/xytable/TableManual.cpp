// Manual motion of the XY table: a continuous jog while a jog button or an arrow key is held, a
// step of the chosen length per click, homing of one axis through the G-code library, and the
// manual Stop. Jogs and steps are coordinated lines from the profile point.
#include "UnitTable.h"

#include "TableCardSetup.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"

#include "QVCNCLib.h"
#include "QVDll.h"
#include "gui/held_keys.h"
#include "w32/files.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <utility>

using qvcmd::MessageIcon;

namespace {

// A continuous jog heads for a point this far away; its release stops it.
constexpr double kJogTravel = 999.999;
// A step away from a tripped limit of another direction goes this much further.
constexpr double kStepExtra = 0.01;
constexpr uint32_t kJogStopPauseMs = 50;
constexpr uint32_t kStepStartPauseMs = 20;
constexpr int kStopManualPasses = 20;
// The jog buttons by index: X+, X-, Y+, Y-.
constexpr size_t kXInc = 0, kXDec = 1, kYInc = 2, kYDec = 3;

// Fields and lists keep their arrow keys.
bool TakesArrowKeys(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

}  // namespace

bool TTableForm::Blocked(const JogButton& b) const {
    const bool own = Limit(b.axis, b.sign);
    // Z moves off a tripped limit of either direction; the other direction's flag decides.
    if (b.axis == 2) return own && !Limit(b.axis, -b.sign);
    return own;
}

bool TTableForm::OtherFlags(const JogButton& b) const {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {+1, -1})
            if ((axis != b.axis || sign != b.sign) && Limit(axis, sign)) return true;
    return false;
}

bool TTableForm::ReadPositive(QComboBox* combo, double& value) {
    return app_.Kit().ReadEditPositive(combo->lineEdit(), value);
}

double TTableForm::FeedPerCycle(double mmPerSecond) const { return mmPerSecond * cardCycle_ / 1000000.0; }

void TTableForm::ReadCardCycle() {
    // The card keeps the sample time the workbench sent it, which need not be the table's.
    double micros = 0;
    cardCycle_ = QV_GetSmplTm(&micros) == 0 && micros > 0 ? micros : table_.ServoCycle;
}

bool TTableForm::JogMouseDown(const JogButton& b) {
    if (Rb_IncMode1->isChecked()) return false;  // the click makes the step
    double feed = 0;
    if (!ReadPositive(Cb_Vel, feed)) return false;
    flags_.Jogging = true;
    if (Blocked(b)) return true;
    if (OtherFlags(b))
        QV_CrdAuStpOff();
    else
        QV_CrdAuStpOn();
    double p[4] = {};
    if (QV_GetPrfPnt(p) != 0 || QV_SetSynVel(FeedPerCycle(feed)) != 0) {
        ShowCmdExecError();
        return true;
    }
    QV_SetSynAcc(kTableAcceleration);
    p[b.axis] += b.sign * kJogTravel;
    if (QV_LnXYZ(p[0], p[1], p[2]) != 0) {
        ShowCmdExecError();
        return true;
    }
    jogMoving_ = true;
    return true;
}

void TTableForm::JogMouseUp() {
    flags_.Jogging = false;
    // Whatever the mode is by now, a motion the jog started is stopped.
    const bool moving = std::exchange(jogMoving_, false);
    if (Rb_IncMode1->isChecked() && !moving) return;
    QV_StpMtn();
    w32::Sleep(kJogStopPauseMs);
    SetButtonsFromFlags();
}

void TTableForm::SetButtonsFromFlags() {
    for (const JogButton& b : jogs_)
        if (OfTable(b)) b.jog->setEnabled(!Limit(b.axis, b.sign));
    for (const JogButton& b : jogs_)
        if (OfTable(b)) b.home->setEnabled(!Limit(b.axis, b.sign));
}

void TTableForm::EndJogOnDeactivation() {
    // The keys' releases go to another window now.
    heldKeys_->Forget();
    if (!mouseJog_ && !AnyKeyHeld()) return;
    mouseJog_ = nullptr;
    flags_.LeftKeyHeld = flags_.RightKeyHeld = flags_.UpKeyHeld = flags_.DownKeyHeld = false;
    JogMouseUp();
}

void TTableForm::JogClick(const JogButton& b) {
    if (Rb_IncMode2->isChecked()) return;  // a continuous jog lasts as long as the press
    if (TableMoving()) return;
    double step = 0, feed = 0;
    if (!ReadPositive(CB_IncUnit, step) || !ReadPositive(Cb_Vel, feed)) return;
    TableWait::Scope busy(wait_);
    SetAutoGroupEnabled(false);
    SetManualGroupEnabled(false);
    SetJogButtonsEnabled(false);
    if (!Blocked(b)) {
        double extra = 0;
        if (OtherFlags(b)) {
            QV_CrdAuStpOff();
            extra = kStepExtra;
        } else {
            QV_CrdAuStpOn();
        }
        // A step from a point that could not be read would go anywhere: nothing is sent then.
        double p[4] = {};
        bool sent = QV_GetPrfPnt(p) == 0 && QV_SetSynVel(FeedPerCycle(feed)) == 0;
        if (sent) {
            QV_SetSynAcc(kTableAcceleration);
            p[b.axis] += b.sign * (step + extra);
            sent = QV_LnXYZ(p[0], p[1], p[2]) == 0;
        }
        if (!sent) {
            ShowCmdExecError();
        } else {
            Bt_StopManual->setEnabled(true);
            flags_.ManualBusy = true;
            w32::Sleep(kStepStartPauseMs);
            WaitSegmentDone();
        }
    }
    Bt_StopManual->setEnabled(false);
    SetAutoGroupEnabled(true);
    SetManualGroupEnabled(true);
    for (const JogButton& j : jogs_)
        if (OfTable(j)) j.home->setEnabled(true);
    SetJogButtonsEnabled(true);
    flags_.ManualBusy = false;
}

WaitEnd TTableForm::WaitSegmentDone() { return wait_.UntilCrdBit(CrdSegDone); }

void TTableForm::HomeClick(const JogButton& b) {
    if (TableMoving()) return;
    TableWait::Scope busy(wait_);
    Bt_StopManual->setEnabled(true);
    SetAutoGroupEnabled(false);
    SetHomeButtonsEnabled(false);
    SetJogButtonsEnabled(false);
    flags_.HomingStarted = true;
    flags_.ManualBusy = true;
    // The library processes the window's messages while the axis travels.
    const int16_t homed = Retract(b.homingCode);
    if (homed == QVCNC_NO_SWITCH)
        app_.dialogs.Show(MessageIcon::None, tr("Homing found no limit switch: the axis ran its whole travel"));
    else if (homed != 0 && !wait_.Abandoned())
        ShowCmdExecError();
    SetAutoGroupEnabled(true);
    SetHomeButtonsEnabled(true);
    SetJogButtonsEnabled(true);
    flags_.ManualBusy = false;
    Bt_StopManual->setEnabled(false);
}

void TTableForm::Bt_StopManualClick() {
    if (QV_StpMtn() != 0 || QV_SmthStp() != 0 || QV_Update() != 0) {
        ShowCmdExecError();
        return;
    }
    Bt_StopManual->setEnabled(false);
    segmentStopped_ = true;
    if (!flags_.HomingStarted) return;
    for (int pass = 0; pass < kStopManualPasses && wait_.Pass(); ++pass) {}
    for (size_t i : {kYDec, kYInc, kXDec, kXInc}) jogs_[i].home->setEnabled(true);
    for (size_t i : {kYInc, kYDec, kXInc, kXDec}) jogs_[i].jog->setEnabled(true);
    QVInit();
    flags_.HomingStarted = false;
    flags_.ManualBusy = false;
}

const TTableForm::JogButton* TTableForm::JogOfKey(int key) const {
    switch (key) {
    case Qt::Key_Left: return &jogs_[kXDec];
    case Qt::Key_Right: return &jogs_[kXInc];
    case Qt::Key_Up: return &jogs_[kYInc];
    case Qt::Key_Down: return &jogs_[kYDec];
    default: return nullptr;
    }
}

bool* TTableForm::KeyHeld(int key) {
    switch (key) {
    case Qt::Key_Left: return &flags_.LeftKeyHeld;
    case Qt::Key_Right: return &flags_.RightKeyHeld;
    case Qt::Key_Up: return &flags_.UpKeyHeld;
    case Qt::Key_Down: return &flags_.DownKeyHeld;
    default: return nullptr;
    }
}

bool TTableForm::AnyKeyHeld() const {
    return flags_.LeftKeyHeld || flags_.RightKeyHeld || flags_.UpKeyHeld || flags_.DownKeyHeld;
}

bool TTableForm::KeyboardMayJog() const {
    if (RunActive()) return false;
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (TakesArrowKeys(w)) return false;
    return true;
}

bool TTableForm::TableKeyHook(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const JogButton* jog = JogOfKey(key->key());
    if (!jog || !flags_.KeyHookActive) return false;
    // A key event passes the filter once for every object it reaches: only its first widget counts.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (watched != first) return false;
    bool* held = KeyHeld(key->key());
    // A held key repeats, and its release ends the hold only a grace later. While a key's jog is
    // held the arrows belong to it: they neither start another nor move the focus.
    if (heldKeys_->Take(*key) != gui::HeldKeys::Step::Begins || AnyKeyHeld()) return AnyKeyHeld();
    if (mouseJog_ || !jog->jog->isEnabled() || !KeyboardMayJog()) return false;
    jog->jog->setFocus();
    *held = JogMouseDown(*jog);
    return true;
}

void TTableForm::KeyHoldEnded(int key) {
    bool* held = KeyHeld(key);
    if (!held || !*held) return;
    JogMouseUp();
    *held = false;
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || mouseJog_ || AnyKeyHeld()) break;
        for (const JogButton& b : jogs_)
            if (watched == b.jog && b.jog->isEnabled() && JogMouseDown(b)) mouseJog_ = &b;
        break;
    case QEvent::MouseButtonRelease:
        // Wherever the pointer went meanwhile: only the release ends the jog.
        if (mouseJog_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mouseJog_ = nullptr;
            JogMouseUp();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return TableKeyHook(watched, event);
    default: break;
    }
    return PanelForm::eventFilter(watched, event);
}
