#include "StatusDisplay.h"

#include "CallLog.h"
#include "DemoDialogs.h"
#include "DemoMain.h"
#include "DemoMainTexts.h"
#include "DemoState.h"
#include "Language.h"
#include "TrajApi.h"

#include "w32/files.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int kAxisStatusPage = 0;
constexpr int kCrdStatusPage = 1;

constexpr double kJogStep = 100000000;  // pulses ahead of the jog axis
constexpr uint32_t kStopDelayMs = 5;
constexpr uint32_t kTickDelayMs = 2;

constexpr uint16_t kServoAlarmBit = 1u << 1;
constexpr uint16_t kLimitBits = (1u << 5) | (1u << 6);
constexpr uint16_t kLoopClosedBit = 1u << 8;

struct JogButton {
    const char* control;
    int code;  // axis 1..3, negative towards negative positions
};
constexpr JogButton kJogButtons[] = {
    {"Button35", 1}, {"Button40", -1}, {"Button36", 2}, {"Button39", -2}, {"Button37", 3}, {"Button38", -3},
};

constexpr Text kDriverAlarm = {"Driver alarm! ", "运动控制动器存在伺服报警"};
constexpr Text kLimitTripped = {"Limit has breaken!", "运动控制动器轴限位被触发"};
constexpr Text kAxisClosed = {"Axis has closed!", "运动控制动器轴没有被驱动使能"};
constexpr char kChineseRefusalCaption[] = "板卡错误信息";

} // namespace

StatusDisplay::StatusDisplay(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs)
    : form_(form), api_(api), state_(state), dialogs_(dialogs) {
    for (const StatusRow& row : AxisStatusRows())
        for (int axis = 1; axis <= 3; ++axis)
            axisIndicators_[size_t(axis - 1)].push_back(
                {form_.findChild<QLabel*>(QString::fromLatin1(row.control) + QStringLiteral("Axis%1").arg(axis)), row.bit});
    for (const StatusRow& row : CrdStatusRows())
        crdIndicators_.push_back({form_.findChild<QLabel*>(QStringLiteral("Lb_CrdStsShowBit%1").arg(row.bit)), row.bit});

    QObject::connect(form_.GetStsTimer, &QTimer::timeout, &form_, [this] { GetStsTimerTimer(); });
    QObject::connect(form_.Timer2, &QTimer::timeout, &form_, [this] { Timer2Timer(); });
    for (const JogButton& jog : kJogButtons) {
        auto* button = form_.findChild<QPushButton*>(QString::fromLatin1(jog.control));
        const int code = jog.code;
        QObject::connect(button, &QPushButton::pressed, &form_, [this, code] { JogPress(code); });
        QObject::connect(button, &QPushButton::released, &form_, [this] { JogRelease(); });
    }
    form_.GetStsTimer->start();
}

void StatusDisplay::ShowStatusBit(const Indicator& indicator, uint16_t word) {
    const bool set = (word >> indicator.bit) & 1;
    indicator.label->setStyleSheet(set ? QStringLiteral("color: red") : QStringLiteral("color: gray"));
}

void StatusDisplay::GetStsTimerTimer() {
    form_.GetStsTimer->stop();
    // Failed reads are not reported: the display shows what the buffer holds.
    const int page = form_.PageControl1->currentIndex();
    if (page == kAxisStatusPage) {
        for (int axis = 1; axis <= 3; ++axis) {
            uint16_t word = 0;
            api_.QV_GetSts(axis, &word);
            for (const Indicator& indicator : axisIndicators_[size_t(axis - 1)]) ShowStatusBit(indicator, word);
        }
    } else if (page == kCrdStatusPage) {
        uint16_t word = 0;
        api_.QV_GetCrdSts(&word);
        for (const Indicator& indicator : crdIndicators_) ShowStatusBit(indicator, word);
    }
    if (state_.CardOpened) {
        std::array<int32_t, 3> positions{};
        api_.QV_GetPrfPnt(positions.data());
        for (size_t i = 0; i < 3; ++i) form_.Lb_Pos[i]->setText(QString::number(positions[i]));
    }
    form_.GetStsTimer->start();
}

void StatusDisplay::ShowRefusal(const QString& text) {
    if (LanguageMode == 1)
        dialogs_.ShowBox({BoxIcon::None, BoxButtons::Ok, QString::fromUtf8(kChineseRefusalCaption), text});
    else
        dialogs_.ShowPlain(text);
}

bool StatusDisplay::CheckAxesReady() {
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
    if (any(kServoAlarmBit)) {
        ShowRefusal(InLanguage(kDriverAlarm));
        return true;
    }
    if (any(kLimitBits)) {
        ShowRefusal(InLanguage(kLimitTripped));
        return true;
    }
    for (uint16_t w : words)
        if (!(w & kLoopClosedBit)) {
            ShowRefusal(InLanguage(kAxisClosed));
            return true;
        }
    return false;
}

CmdResult StatusDisplay::JogLine(const std::array<int32_t, 3>& from) {
    std::array<double, 3> target{double(from[0]), double(from[1]), double(from[2])};
    const size_t axis = size_t(std::abs(state_.JogCode) - 1);
    target[axis] += state_.JogCode > 0 ? kJogStep : -kJogStep;
    return api_.QV_LnXYZ(target[0], target[1], target[2]);
}

void StatusDisplay::JogPress(int code) {
    state_.JogCode = code;
    if (CheckAxesReady()) return;
    state_.LastResult = api_.QV_GetPrfPnt(state_.JogBase.data());
    form_.Log().ShowCardError(state_.LastResult);
    if (state_.LastResult != 0) return;
    state_.LastResult = JogLine(state_.JogBase);
    if (state_.LastResult == 0) form_.Timer2->start();
}

void StatusDisplay::JogRelease() {
    form_.Timer2->stop();
    w32::Sleep(kStopDelayMs);
    state_.LastResult = api_.QV_StpMtn();
}

void StatusDisplay::Timer2Timer() {
    form_.Timer2->stop();
    if (CheckAxesReady()) return;
    std::array<int32_t, 3> current{};
    state_.LastResult = api_.QV_GetPrfPnt(current.data());
    form_.Log().ShowCardError(state_.LastResult);
    if (state_.LastResult != 0) return;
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
