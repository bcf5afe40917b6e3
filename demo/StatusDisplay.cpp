/*
 * Polls the card on a timer and mirrors its answers in the main window's labels. The constructor
 * ties each label to a status bit and starts the timer. A tick reads only the status of the page
 * shown, adds the positions while the card is open, and tells the jog part when at least one read
 * succeeded.
 */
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

}  // namespace

StatusDisplay::StatusDisplay(Tdemoform& form, const TrajApi& api, DemoState& state)
    : form_(form), api_(api), state_(state) {
    // Labels are found by name, the row's control name plus "Axis1" to "Axis3", so the form must
    // have built them before this runs.
    for (const StatusRow& row : AxisStatusRows())
        for (int axis = 1; axis <= 3; ++axis)
            axisWords_[size_t(axis - 1)].indicators.push_back(
                {form_.findChild<QLabel*>(QString::fromLatin1(row.control) + QStringLiteral("Axis%1").arg(axis)),
                 row.bit});
    for (const StatusRow& row : CrdStatusRows())
        crdWord_.indicators.push_back(
            {form_.findChild<QLabel*>(QStringLiteral("Lb_CrdStsShowBit%1").arg(row.bit)), row.bit});

    QObject::connect(form_.GetStsTimer, &QTimer::timeout, &form_, [this] { GetStsTimerTimer(); });
    form_.GetStsTimer->start();
}

void StatusDisplay::ShowWord(Word& word, uint16_t value) {
    // An empty shown equals no value, so the first word styles every label, even when it is 0.
    if (word.shown == value) return;
    for (const Indicator& indicator : word.indicators) {
        const bool set = (value >> indicator.bit) & 1;
        // Going from 5 to 4 changes bit 0 alone, so only that bit's label is restyled.
        if (word.shown && ((*word.shown >> indicator.bit) & 1) == set) continue;
        indicator.label->setStyleSheet(set ? QStringLiteral("color: red") : QStringLiteral("color: gray"));
    }
    word.shown = value;
}

void StatusDisplay::GetStsTimerTimer() {
    // Stopped here and started again at the end, so the interval runs from the end of one tick to
    // the next and slow reads do not pile up.
    form_.GetStsTimer->stop();
    // Failed reads are not reported: the display shows what the buffer holds.
    bool answered = false;
    const int page = form_.PageControl1->currentIndex();
    if (page == kAxisStatusPage) {
        for (int axis = 1; axis <= 3; ++axis) {
            uint16_t word = 0;
            // The call stands left of the ||, so every axis is read; the other way round, a first
            // success would skip axes 2 and 3.
            answered = api_.QV_GetSts(axis, &word) == 0 || answered;
            ShowWord(axisWords_[size_t(axis - 1)], word);
        }
    } else if (page == kCrdStatusPage) {
        uint16_t word = 0;
        answered = api_.QV_GetCrdSts(&word) == 0;
        ShowWord(crdWord_, word);
    }
    if (state_.CardOpened) {
        std::array<int32_t, 3> positions{};
        answered = api_.QV_GetPrfPnt(positions.data()) == 0 || answered;
        // Sets a label's text only when it differs, which spares needless repaints.
        for (size_t i = 0; i < 3; ++i)
            if (const QString text = QString::number(positions[i]); form_.Lb_Pos[i]->text() != text)
                form_.Lb_Pos[i]->setText(text);
    }
    if (answered) form_.Jog().CardAnswered();
    form_.GetStsTimer->start();
}
