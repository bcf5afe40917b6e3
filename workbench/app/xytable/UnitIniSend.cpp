// The settings generator's send: the card opened again at the generator's address and the
// whole configuration of the XY table sent to it, stopping at the first refused call.
#include "UnitIni.h"

#include "TableCardSetup.h"
#include "TableTexts.h"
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

namespace {

constexpr bool Ok(CmdResult result) { return result == 0; }

// Drive on, position zeroed and status cleared, with the pauses the card needs.
bool StartAxis() {
    if (!Ok(QV_AxisOn())) return false;
    w32::Sleep(kAxisOnPauseMs);
    if (!(Ok(QV_ZeroPos()) && Ok(QV_Update()) && Ok(QV_ClrSts()))) return false;
    w32::Sleep(kAxisPauseMs);
    return true;
}

}  // namespace

void TIniForm::Bt_SetParaClick() {
    int32_t address = 0;
    int32_t irq = 0;
    // Read before the working card is closed: a typo must not cost it.
    if (!kit_.ReadEditInt(Ed_Address, address) || !kit_.ReadEditInt(Ed_Irq, irq)) return;
    const bool servo = CB_CardType->currentIndex() == 0;
    // Every value is checked before the card is touched, so a refusal never leaves it half set up.
    qvcmd::TableSettings values = app_.table;
    if (!ReadFields(values) || !CardTakes(values, servo)) return;
    QV_Close();
    w32::Sleep(kReopenPauseMs);
    const CmdResult opened = QV_Open(address, irq);
    const CmdResult reset = QV_Reset();
    if (opened != 0 || reset != 0) {
        app_.dialogs.Show(this, qvcmd::MessageIcon::None, TableTexts::OpenFailed());
        return;
    }
    qvcmd::CardSettings& card = app_.wb.Card();
    card.Address = address;
    card.Irq = irq;
    app_.forms.BaseForm->SetAddressFieldsEnabled(false);
    if (!ReadIniFormEdits()) return;

    const qvcmd::TableSettings& t = app_.table;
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
        return MapTableAxis(1, t) && MapTableAxis(2, t);
    };
    if (!sent()) {
        app_.dialogs.Show(this, qvcmd::MessageIcon::None, TableTexts::CommandError());
        return;
    }
    app_.dialogs.Show(this, qvcmd::MessageIcon::None,
                      tr("Parameters are sent OK, the XYTable control dialog needs reopen"));
    close();
    app_.forms.TableForm->close();
}
