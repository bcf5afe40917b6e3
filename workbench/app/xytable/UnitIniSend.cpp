// The settings generator's send: the card opened again at the generator's address and the
// whole configuration of the XY table sent to it, stopping at the first refused call.
#include "UnitIni.h"

#include "UnitTable.h"
#include "common/CardSetup.h"
#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"
#include "panels/UnitBase.h"

#include "QVDll.h"
#include "w32/files.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace {

constexpr uint32_t kReopenPauseMs = 200;
constexpr uint32_t kAxisOnPauseMs = 20;
constexpr uint32_t kAxisPauseMs = 2;

constexpr bool Ok(CmdResult result) { return result == 0; }

// Each chain stops at the first call the card refuses.
bool SendServoAxis(int16_t axis, const qvcmd::TableAxisSettings& a) {
    return Ok(QV_Axis(axis)) && Ok(QV_SetIntrMsk(0)) && Ok(QV_SetKp(a.Kp)) && Ok(QV_SetKi(a.Ki)) &&
           Ok(QV_SetKd(a.Kd)) && Ok(QV_SetKvff(a.SpeedFeedforward)) && Ok(QV_SetKaff(a.AccelerationFeedforward)) &&
           Ok(QV_SetILmt(uint16_t(a.IntegralLimit))) && Ok(QV_SetMtrLmt(uint16_t(a.MotorLimit))) &&
           Ok(QV_SetMtrBias(int16_t(a.MotorBias))) && Ok(QV_SetPosErr(uint16_t(a.PositionErrorLimit))) &&
           Ok(QV_SetAccLmt(a.AccelerationLimit)) && Ok(QV_Update());
}

bool SendStepperAxis(int16_t axis, const qvcmd::TableAxisSettings& a) {
    return Ok(QV_Axis(axis)) && Ok(QV_SetIntrMsk(0)) && Ok(QV_SetAccLmt(a.AccelerationLimit));
}

// Drive on, position zeroed and status cleared, with the pauses the card needs.
bool StartAxis() {
    if (!Ok(QV_AxisOn())) return false;
    w32::Sleep(kAxisOnPauseMs);
    if (!(Ok(QV_ZeroPos()) && Ok(QV_Update()) && Ok(QV_ClrSts()))) return false;
    w32::Sleep(kAxisPauseMs);
    return true;
}

bool MapAxis(int16_t axis, std::array<double, 5> map) { return Ok(QV_MapAxis(axis, map.data())); }

} // namespace

void TIniForm::Bt_SetParaClick() {
    QV_Close();
    w32::Sleep(kReopenPauseMs);
    int32_t address = 0;
    int32_t irq = 0;
    if (!kit_.ReadEditInt(Ed_Address, address) || !kit_.ReadEditInt(Ed_Irq, irq)) return;
    const CmdResult opened = QV_Open(address, irq);
    const CmdResult reset = QV_Reset();
    if (opened != 0 || reset != 0) {
        app_.dialogs.Show(qvcmd::MessageIcon::None, tr("QV device open failed!"));
        return;
    }
    qvcmd::CardSettings& card = app_.wb.Card();
    card.Address = address;
    card.Irq = irq;
    app_.forms.BaseForm->SetAddressFieldsEnabled(false);
    if (!ReadIniFormEdits()) return;

    const qvcmd::TableSettings& t = app_.table;
    const bool servo = CB_CardType->currentIndex() == 0;
    auto sent = [&] {
        if (card.CardType == qvcmd::kServoCardType && !Ok(QV_SetSmplTm(t.ServoCycle))) return false;
        if (!Ok(QV_LmtSns(t.LimitSense))) return false;
        w32::Sleep(kSensePauseMs);
        if (servo && !Ok(QV_EncSns(t.EncoderSense))) return false;
        w32::Sleep(kSensePauseMs);
        for (int16_t axis = 1; axis <= qvcmd::kAxisCount; ++axis) {
            const qvcmd::TableAxisSettings& a = t.Axis[size_t(axis - 1)];
            if (!(servo ? SendServoAxis(axis, a) : SendStepperAxis(axis, a)) || !StartAxis()) return false;
        }
        // The offsets the library rounds and writes back are not kept.
        return MapAxis(1, {t.Map[0], 0, 0, 0, t.Axis[0].Equivalent}) &&
               MapAxis(2, {0, t.Map[1], 0, 0, t.Axis[1].Equivalent});
    };
    if (!sent()) {
        app_.dialogs.Show(qvcmd::MessageIcon::None, tr("QV command executing error!"));
        return;
    }
    app_.dialogs.Show(qvcmd::MessageIcon::None, tr("Parameters are sent OK, the XYTable control dialog needs reopen"));
    close();
    app_.forms.TableForm->close();
}
