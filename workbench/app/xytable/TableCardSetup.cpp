/*
 * Sends a table's settings to the motion card in stages. OpenTableCard comes first, because its
 * reset undoes what ConfigureTableAxes sends. Most calls act on the axis last selected with
 * QV_Axis, so every sequence selects its axis first, and the loops that walk the axes end by
 * selecting axis 1 again.
 */
#include "TableCardSetup.h"

#include "common/CardSetup.h"

#include "QVCNCLib.h"
#include "QVDll.h"
#include "w32/files.h"

#include <array>

namespace {

constexpr uint32_t kResetPauseMs = 300;
constexpr uint32_t kClearPauseMs = 1;

constexpr bool Ok(CmdResult result) { return result == 0; }

}  // namespace

bool SendServoAxis(int16_t axis, const qvcmd::TableAxisSettings& a) {
    // The chain stops at the first refusal, so QV_Update is reached only when every value before
    // it was accepted.
    return Ok(QV_Axis(axis)) && Ok(QV_SetIntrMsk(0)) && Ok(QV_SetKp(a.Kp)) && Ok(QV_SetKi(a.Ki)) &&
           Ok(QV_SetKd(a.Kd)) && Ok(QV_SetKvff(a.SpeedFeedforward)) && Ok(QV_SetKaff(a.AccelerationFeedforward)) &&
           Ok(QV_SetILmt(uint16_t(a.IntegralLimit))) && Ok(QV_SetMtrLmt(uint16_t(a.MotorLimit))) &&
           Ok(QV_SetMtrBias(int16_t(a.MotorBias))) && Ok(QV_SetPosErr(uint16_t(a.PositionErrorLimit))) &&
           Ok(QV_SetAccLmt(a.AccelerationLimit)) && Ok(QV_Update());
}

bool SendStepperAxis(int16_t axis, const qvcmd::TableAxisSettings& a) {
    return Ok(QV_Axis(axis)) && Ok(QV_SetIntrMsk(0)) && Ok(QV_SetAccLmt(a.AccelerationLimit));
}

bool MapTableAxis(int16_t axis, const qvcmd::TableSettings& table) {
    const auto index = size_t(axis - 1);
    // Only the axis's own coordinate gets a scale; the fifth element is the offset. Axis 2 gives
    // {0, Map[1], 0, 0, Equivalent}. The axis number must be at least 1, as it is turned into an
    // index.
    std::array<double, 5> map{0, 0, 0, 0, table.Axis[index].Equivalent};
    map[index] = table.Map[index];
    return Ok(QV_MapAxis(axis, map.data()));
}

bool OpenTableCard(const qvcmd::TableSettings& table) {
    QV_Close();
    w32::Sleep(kReopenPauseMs);
    const CmdResult opened = QV_Open(table.Address, table.Irq);
    // The reset and its pause run even after a failed open; both results are tested together
    // afterwards.
    const CmdResult reset = QV_Reset();
    w32::Sleep(kResetPauseMs);
    if (!Ok(opened) || !Ok(reset)) return false;
    QV_LmtSns(table.LimitSense);
    w32::Sleep(kSensePauseMs);
    // The encoder sense goes only to card types that have encoders, while the pause after it is
    // kept for all.
    if (HasEncoder(table.CardType)) QV_EncSns(table.EncoderSense);
    w32::Sleep(kSensePauseMs);
    QV_Update();
    for (int16_t n = 1; n <= qvcmd::kAxisCount; ++n) {
        QV_Axis(n);
        QV_SetIntrMsk(0);
        QV_DrvRst();
        QV_ClrSts();
        w32::Sleep(kAxisPauseMs);
    }
    QV_Axis(1);
    // Comes after the loop, so that one call covers the axes whose masks, drives and status were
    // just set.
    QV_MltiUpdt(kAllAxes);
    QVInit();
    return true;
}

void ClearTableStatus() {
    for (int16_t n = 1; n <= qvcmd::kAxisCount; ++n) {
        QV_Axis(n);
        QV_ClrSts();
        w32::Sleep(kClearPauseMs);
    }
    QV_Axis(1);
}

void ConfigureTableAxes(const qvcmd::TableSettings& table) {
    // The card type decides once for all axes whether the servo filter is sent or just the
    // acceleration limit.
    const bool servo = table.CardType == qvcmd::kServoCardType;
    for (int16_t n = 1; n <= table.TableAxes; ++n) {
        const qvcmd::TableAxisSettings& a = table.Axis[size_t(n - 1)];
        if (servo)
            SendServoAxis(n, a);
        else
            SendStepperAxis(n, a);
        QV_AxisOn();
        QV_LmtsOn();
        w32::Sleep(kAxisOnPauseMs);
    }
    // Mapping starts only after every table axis has been configured and switched on.
    for (int16_t n = 1; n <= table.TableAxes; ++n) MapTableAxis(n, table);
    QV_Axis(1);
    QV_SetSynAcc(kTableAcceleration);
}
