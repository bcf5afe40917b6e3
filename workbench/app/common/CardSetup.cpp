/*
 * Sends a card's settings in a fixed order and reads the axes' alarm bits back. Per-axis calls act
 * on the axis last chosen with QV_Axis, so the selection must come first in each round; both
 * functions leave axis 1 selected.
 */
#include "CardSetup.h"

#include "QVDll.h"
#include "w32/files.h"

void SetUpCard(const qvcmd::CardSettings& card, const std::array<qvcmd::AxisSettings, qvcmd::kAxisCount>& axes,
               const CardSetupWay& way) {
    if (way.intrTimeFirst) QV_SetIntrTm(uint16_t(card.IntrTime));
    if (way.sampleTimeOnServoCard && card.CardType == qvcmd::kServoCardType) QV_SetSmplTm(card.SampleTime);
    QV_LmtSns(card.LimitSense);
    w32::Sleep(kSensePauseMs);
    if (HasEncoder(card.CardType)) QV_EncSns(card.EncoderSense);
    w32::Sleep(kSensePauseMs);
    if (way.updateAfterSenses) QV_Update();
    for (int16_t n = 1; n <= qvcmd::kAxisCount; ++n) {
        QV_Axis(n);
        // Axes count from 1 and the array from 0, so axis 3 takes axes[2].
        QV_SetIntrMsk(uint16_t(axes[size_t(n - 1)].IntrMask));
        QV_ClrSts();
        w32::Sleep(kAxisPauseMs);
    }
    QV_Axis(1);
    QV_MltiUpdt(kAllAxes);
}

AxisAlarms ReadAxisAlarms(const qvcmd::MachineParams& machine) {
    AxisAlarms alarms;
    for (int16_t n : {2, 3, 4, 1}) {
        QV_Axis(n);
        // A failed read leaves the word as it was: it starts clear, so it never warns.
        uint16_t status = 0;
        QV_GetSts(&status);
        if (!machine.AxisInUse[size_t(n - 1)]) status = 0;
        // The flags gather over the loop: one axis with the bit set is enough, and a later clear
        // axis does not reset it.
        alarms.servoAlarm |= (status & ServoAlm) != 0;
        alarms.limitTripped |= (status & (PosLmtTriggered | NegLmtTriggered)) != 0;
    }
    return alarms;
}
