#pragma once
// The base panel: the card-level parameters of the current card record (limit and encoder
// sense, interrupt time, sample time, interrupt mode), the card's open and close at a chosen
// base address and IRQ, its hardware reset and reset followed by a new set-up from QVCmd.ini,
// and the card type, which decides the layout of the card-type controls.
#include "common/PanelForm.h"

#include <cstdint>

class PanelKit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkbenchApp;
struct Forms;
namespace qvcmd {
struct CardSettings;
struct Workbench;
}  // namespace qvcmd

class TBaseForm : public PanelForm {
    Q_OBJECT
public:
    explicit TBaseForm(WorkbenchApp& app);

    // This panel's share of the layout for a servo card (type 1) and for the step/direction
    // cards (types 2..4); it also fills the fields from the current card record.
    void ShowServoCardControls();
    void ShowStepperCardControls();
    // Fills the fields from a card record; enabled states and the card type stay.
    void LoadBaseForm(int cardIndex);

    // The XY table window presses "Reset" in code when it closes.
    void Bt_ResetClick();
    // The address fields are locked while the card is open at their address; the settings
    // generator opens the card too.
    void SetAddressFieldsEnabled(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddField(QGridLayout& grid, const char* labelName, const QString& caption, const char* editName,
                        const QString& text);
    void FillFromRecord(const qvcmd::CardSettings& card);
    void ShowCommonCardControls();

    void Ed_LmtSnsExit();
    void Ed_EncSnsExit();
    void Ed_IntrTmExit();
    void Ed_SmplTmExit();
    void Cb_IsTimeIntrMouseDown();
    void CB_CardTypeChange(int index);
    void Bt_OpenDeviceClick();
    void Bt_CloseDeviceClick();
    // The card is closed: says so, and offers the open again.
    void ShowCardClosed();
    void Bt_HardRstClick();
    // After a successful reset or hardware reset.
    void SetUpAgain();

    // Parse, range check (focus back on failure), send, record, keep on success.
    template <typename Value, typename Send, typename Keep>
    void SendField(QLineEdit* edit, Value low, Value high, const char* name, Send send, Keep keep);

    WorkbenchApp& app_;
    qvcmd::Workbench& wb_;
    PanelKit& kit_;
    bool leavingField_ = false;

    QPushButton *Bt_OpenDevice, *Bt_CloseDevice, *Bt_HardRst, *Bt_Reset, *Bt_OK;
    QLabel *Lb_EncSns, *Lb_Main4, *Lb_Main5, *Lb_Main6, *Label1;
    QLineEdit *Ed_LmtSns, *Ed_EncSns, *Ed_IntrTm, *Ed_SmplTm, *Ed_Address, *Ed_Irq;
    QCheckBox* Cb_IsTimeIntr;
    QComboBox *Cb_CardNoSelect, *CB_CardType;
    QGroupBox* Gb_1;
};
