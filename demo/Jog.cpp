#include "Jog.h"

#include "CallLog.h"
#include "DemoDialogs.h"
#include "DemoMain.h"
#include "DemoState.h"
#include "Language.h"
#include "TrajApi.h"

#include "w32/files.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <utility>

namespace {

constexpr double kJogStep = 100000000;  // pulses ahead of the jog axis
constexpr uint32_t kStopDelayMs = 5;
constexpr uint32_t kTickDelayMs = 2;

struct JogButton {
    const char* control;
    int code;  // axis 1..3, negative towards negative positions
};
constexpr JogButton kJogButtons[] = {
    {"Button35", 1}, {"Button40", -1}, {"Button36", 2}, {"Button39", -2}, {"Button37", 3}, {"Button38", -3},
};
const char kJogCodeProperty[] = "jogCode";

constexpr Text kDriverAlarm = {"Driver alarm! ", "运动控制动器存在伺服报警"};
constexpr Text kLimitTripped = {"Limit has breaken!", "运动控制动器轴限位被触发"};
constexpr Text kAxisClosed = {"Axis has closed!", "运动控制动器轴没有被驱动使能"};
constexpr Text kStopFailed =
    {"The stop failed: the axis may still be moving. The stop is sent again as soon as the card answers.",
     "停止运动命令失败，轴可能仍在运动。运动控制器应答后将再次发送停止命令。"};
constexpr char kChineseRefusalCaption[] = "板卡错误信息";

bool LeftButton(const QEvent& event) { return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton; }

}  // namespace

JogControl::JogControl(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs)
    : form_(form), api_(api), state_(state), dialogs_(dialogs) {
    QObject::connect(form_.Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    // Mouse down and up are watched on the buttons themselves: the button's own signals also
    // report the pointer leaving and coming back, and a box swallows the release.
    for (const JogButton& jog : kJogButtons) {
        auto* button = form_.findChild<QPushButton*>(QString::fromLatin1(jog.control));
        button->setProperty(kJogCodeProperty, jog.code);
        button->installEventFilter(this);
    }
    form_.installEventFilter(this);
    dialogs_.SetBeforeModal([this] { EndJog(); });
}

JogControl::~JogControl() { dialogs_.SetBeforeModal({}); }

bool JogControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_) {
        if (event->type() == QEvent::WindowDeactivate) EndJog();
        return false;
    }
    auto* button = static_cast<QPushButton*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
        if (!LeftButton(*event)) return false;
        JogPress(*button, button->property(kJogCodeProperty).toInt());
        // A jog that ended at once (its refusal was shown) leaves the button up.
        return !Held();
    case QEvent::MouseButtonRelease:
        if (LeftButton(*event) && heldButton_ == button) EndJog();
        return false;
    case QEvent::MouseMove:
        // Dragging off the held button ends the jog; coming back does not start it again.
        if (heldButton_ == button && !button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            EndJog();
        return false;
    case QEvent::Hide:
    case QEvent::EnabledChange:
        if (heldButton_ == button) EndJog();
        return false;
    default: return false;
    }
}

void JogControl::ShowRefusal(const QString& text) {
    if (LanguageMode == 1)
        dialogs_.ShowBox({BoxIcon::None, BoxButtons::Ok, QString::fromUtf8(kChineseRefusalCaption), text});
    else
        dialogs_.ShowPlain(text);
}

bool JogControl::CheckAxesReady() {
    std::array<uint16_t, 3> words{};
    for (int axis = 1; axis <= 3; ++axis) state_.LastResult = api_.QV_GetSts(axis, &words[size_t(axis - 1)]);
    if (state_.LastResult != 0) {
        form_.Log().ShowCardError(state_.LastResult);
        return true;
    }
    auto any = [&](uint16_t bits) {
        for (uint16_t w : words)
            if (w & bits) return true;
        return false;
    };
    if (any(ServoAlm)) {
        ShowRefusal(InLanguage(kDriverAlarm));
        return true;
    }
    if (any(PosLmtTriggered | NegLmtTriggered)) {
        ShowRefusal(InLanguage(kLimitTripped));
        return true;
    }
    for (uint16_t w : words)
        if (!(w & LoopClosed)) {
            ShowRefusal(InLanguage(kAxisClosed));
            return true;
        }
    return false;
}

CmdResult JogControl::JogLine(const std::array<int32_t, 3>& from) {
    std::array<double, 3> target{double(from[0]), double(from[1]), double(from[2])};
    const size_t axis = size_t(std::abs(state_.JogCode) - 1);
    target[axis] += state_.JogCode > 0 ? kJogStep : -kJogStep;
    return api_.QV_LnXYZ(target[0], target[1], target[2]);
}

// Every box the jog shows ends it first (the dialog service does that), so the motion is
// stopped before the user reads why; what follows a box goes on only while the button is held.
void JogControl::JogPress(QPushButton& button, int code) {
    EndJog();
    // The new jog's own release stops whatever still moves.
    stopOwed_ = false;
    heldButton_ = &button;
    state_.JogCode = code;
    if (CheckAxesReady()) return;
    const CmdResult read = api_.QV_GetPrfPnt(state_.JogBase.data());
    state_.LastResult = read;
    form_.Log().ShowCardError(read);
    if (read != 0 || !Held()) return;
    state_.LastResult = JogLine(state_.JogBase);
    if (state_.LastResult == 0) form_.Timer2->start();
}

void JogControl::EndJog() {
    QPushButton* button = std::exchange(heldButton_, nullptr);
    if (!button) return;
    form_.Timer2->stop();
    button->setDown(false);
    w32::Sleep(kStopDelayMs);
    const CmdResult stop = api_.QV_StpMtn();
    state_.LastResult = stop;
    if (stop == 0) return;
    stopOwed_ = true;
    ShowRefusal(InLanguage(kStopFailed));
}

void JogControl::CardAnswered() {
    if (!stopOwed_ || Held()) return;
    // Until the card takes it: a failure here says nothing new.
    stopOwed_ = api_.QV_StpMtn() != 0;
}

void JogControl::Timer2Timer() {
    form_.Timer2->stop();
    if (!Held()) return;
    if (CheckAxesReady()) return;
    std::array<int32_t, 3> current{};
    const CmdResult read = api_.QV_GetPrfPnt(current.data());
    state_.LastResult = read;
    form_.Log().ShowCardError(read);
    if (read != 0 || !Held()) return;
    w32::Sleep(kTickDelayMs);
    // The line is issued again from where the axes are once any axis has come as far as the
    // line issued last asks of it; the other axes' offsets are 0, so that is nearly every tick.
    const bool positive = state_.JogCode > 0;
    const size_t jogAxis = size_t(std::abs(state_.JogCode) - 1);
    bool reached = false;
    for (size_t i = 0; i < 3; ++i) {
        const int64_t offset = i == jogAxis ? (positive ? int64_t(kJogStep) : -int64_t(kJogStep)) : 0;
        const int64_t mark = int64_t(state_.JogBase[i]) + offset;
        reached = reached || (positive ? current[i] >= mark : current[i] <= mark);
    }
    if (reached) {
        state_.JogBase = current;
        JogLine(current);
    }
    form_.Timer2->start();
}
