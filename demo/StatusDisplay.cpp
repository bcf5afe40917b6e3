#include "StatusDisplay.h"

#include "DemoMain.h"
#include "DemoMainTexts.h"
#include "DemoState.h"
#include "Jog.h"
#include "TrajApi.h"

#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int kAxisStatusPage = 0;
constexpr int kCrdStatusPage = 1;

} // namespace

StatusDisplay::StatusDisplay(Tdemoform& form, const TrajApi& api, DemoState& state)
    : form_(form), api_(api), state_(state) {
    for (const StatusRow& row : AxisStatusRows())
        for (int axis = 1; axis <= 3; ++axis)
            axisIndicators_[size_t(axis - 1)].push_back(
                {form_.findChild<QLabel*>(QString::fromLatin1(row.control) + QStringLiteral("Axis%1").arg(axis)), row.bit});
    for (const StatusRow& row : CrdStatusRows())
        crdIndicators_.push_back({form_.findChild<QLabel*>(QStringLiteral("Lb_CrdStsShowBit%1").arg(row.bit)), row.bit});

    QObject::connect(form_.GetStsTimer, &QTimer::timeout, &form_, [this] { GetStsTimerTimer(); });
    form_.GetStsTimer->start();
}

void StatusDisplay::ShowStatusBit(const Indicator& indicator, uint16_t word) {
    // A new style sheet restyles the label: only for an indicator whose bit changed.
    const bool set = (word >> indicator.bit) & 1;
    const QString sheet = set ? QStringLiteral("color: red") : QStringLiteral("color: gray");
    if (indicator.label->styleSheet() != sheet) indicator.label->setStyleSheet(sheet);
}

void StatusDisplay::GetStsTimerTimer() {
    form_.GetStsTimer->stop();
    // Failed reads are not reported: the display shows what the buffer holds.
    bool answered = false;
    const int page = form_.PageControl1->currentIndex();
    if (page == kAxisStatusPage) {
        for (int axis = 1; axis <= 3; ++axis) {
            uint16_t word = 0;
            answered = api_.QV_GetSts(axis, &word) == 0 || answered;
            for (const Indicator& indicator : axisIndicators_[size_t(axis - 1)]) ShowStatusBit(indicator, word);
        }
    } else if (page == kCrdStatusPage) {
        uint16_t word = 0;
        answered = api_.QV_GetCrdSts(&word) == 0;
        for (const Indicator& indicator : crdIndicators_) ShowStatusBit(indicator, word);
    }
    if (state_.CardOpened) {
        std::array<int32_t, 3> positions{};
        answered = api_.QV_GetPrfPnt(positions.data()) == 0 || answered;
        for (size_t i = 0; i < 3; ++i)
            if (const QString text = QString::number(positions[i]); form_.Lb_Pos[i]->text() != text)
                form_.Lb_Pos[i]->setText(text);
    }
    if (answered) form_.Jog().CardAnswered();
    form_.GetStsTimer->start();
}
