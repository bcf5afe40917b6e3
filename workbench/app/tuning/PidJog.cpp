#include "PidJog.h"

#include "PidUnits.h"
#include "common/WorkbenchDialogs.h"

#include "QVDll.h"
#include "gui/held_keys.h"
#include "w32/files.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using qvcmd::MessageIcon;

namespace {

constexpr int32_t kFarTarget = 99999999;
constexpr uint32_t kSettleMs = 50;

// A control that takes the arrow keys for itself: a text field or a list.
bool TakesArrows(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

PidJog::PidJog(WorkbenchDialogs& dialogs, Window window)
    : dialogs_(dialogs), w_(std::move(window)),
      keys_(new gui::HeldKeys([this](int key) { KeyHoldEnded(key); }, w_.form)) {
    w_.inc->installEventFilter(this);
    w_.dec->installEventFilter(this);
}

void PidJog::InstallKeyHook() {
    if (hooked_) return;
    hooked_ = true;
    qApp->installEventFilter(this);
}

void PidJog::RemoveKeyHook() {
    keys_->Forget();
    if (!hooked_) return;
    hooked_ = false;
    qApp->removeEventFilter(this);
}

void PidJog::ShowLimits(uint16_t status) {
    w_.inc->setEnabled((status & PosLmtTriggered) == 0);
    w_.dec->setEnabled((status & NegLmtTriggered) == 0);
}

bool PidJog::Begin(Held which, bool positive) {
    starting_ = true;
    const bool started = Start(positive);
    starting_ = false;
    if (started) held_ = which;
    return started;
}

bool PidJog::Start(bool positive) {
    w_.disableTestControls();
    QV_Axis(int16_t(w_.testAxis()));
    QV_AxisOff();
    QV_DrvRst();
    QV_AxisOn();
    QV_ClrSts();
    QV_LmtsOn();
    if (!w_.writeParams()) {
        dialogs_.Show(MessageIcon::Error, tr("Error in writing PID parameters"));
        w_.enableTestControls();
        return false;
    }
    const CardUnits units = w_.units();
    QV_PrflT();
    QV_SetAcc(units.Acceleration(w_.manualAcc()));
    QV_SetVel(units.Velocity(w_.manualVel()));
    QV_SetPos(positive ? kFarTarget : -kFarTarget);
    QV_Update();
    return true;
}

void PidJog::End() {
    QV_Axis(int16_t(w_.testAxis()));
    QV_SmthStp();
    QV_Update();
    QV_ClrSts();
    w32::Sleep(kSettleMs);
    uint16_t status = 0;
    QV_GetSts(&status);
    ShowLimits(status);
    w_.enableTestControls();
}

void PidJog::Release() {
    if (held_ == Held::None) return;
    held_ = Held::None;
    End();
}

void PidJog::KeyHoldEnded(int key) {
    if (held_ == (key == Qt::Key_Left ? Held::DecKey : Held::IncKey)) Release();
}

void PidJog::Drop() {
    held_ = Held::None;
    keys_->Forget();
}

bool PidJog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return MouseEvent(watched, event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return hooked_ && KeyEvent(watched, event);
    case QEvent::WindowDeactivate:
        // The release of a held button or key goes elsewhere now.
        if (watched == w_.form) {
            keys_->Forget();
            Release();
        }
        return false;
    default: return false;
    }
}

bool PidJog::MouseEvent(QObject* watched, QEvent* event) {
    if (watched != w_.inc && watched != w_.dec) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (held_ == Held::Mouse) Release();
        return false;
    }
    // One jog at a time; a start that is refused keeps the press from the button, whose
    // release went to the box.
    if (held_ != Held::None || starting_) return true;
    return !Begin(Held::Mouse, watched == w_.inc);
}

bool PidJog::KeyEvent(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool left = key->key() == Qt::Key_Left;
    if (!left && key->key() != Qt::Key_Right) return false;
    // The window hands the key on to its focused control, where the hook sees it again.
    if (!watched->isWidgetType()) return false;
    const Held mine = left ? Held::DecKey : Held::IncKey;
    const bool keyJog = held_ == Held::DecKey || held_ == Held::IncKey;
    // A held key repeats, and its release ends the hold only a grace later: meanwhile the jog
    // goes on and keeps the arrows.
    if (keys_->Take(*key) != gui::HeldKeys::Step::Begins) return keyJog;
    // While a jog is held the arrows belong to it: they neither start another nor move the focus.
    if (held_ != Held::None || starting_) return true;
    QPushButton* button = left ? w_.dec : w_.inc;
    if (!KeyJogEnabled || QApplication::activeWindow() != w_.form || !button->isEnabled() ||
        TakesArrows(QApplication::focusWidget()))
        return false;
    button->setFocus();
    Begin(mine, !left);
    return true;
}
