#pragma once
// The settings generator of the XY table: the table's settings record in one field per value,
// written into XYTable.ini, sent to the card, and copied into the card-0 records when the
// window closes (unless it was cancelled once during the run).
#include "common/PanelForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PanelKit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkbenchApp;
namespace qvcmd {
struct TableSettings;
}

class TIniForm : public PanelForm {
    Q_OBJECT
public:
    explicit TIniForm(WorkbenchApp& app);

    // Parses every field into the table record; false (after the kit's message, with the
    // focus on the field) at the first field that is no number, the fields before it stored.
    bool ReadIniFormEdits();

    void Bt_WriteIniClick();
    void Bt_SetParaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One field of the record: where it lies in XYTable.ini, the range its check admits and
    // how it is read from and stored into the record.
    struct Binding {
        QLineEdit* edit;
        std::string section;
        const char* key;
        bool real;
        bool checked;
        double low, high;
        std::function<double(const qvcmd::TableSettings&)> load;
        std::function<void(qvcmd::TableSettings&, double)> store;
    };

    void BuildControls();
    void FillFields();
    // False (after the kit's message) when the field is no number.
    bool Parse(const Binding& binding, double& value);
    void CheckField(const Binding& binding);
    void CB_CardTypeChange(int index);
    void EnableIniControlsAll();
    void EnableIniControlsByType();
    void ApplyCardTypeLayout(int itemIndex);
    uint8_t ChosenCardType() const;
    void Bt_CancelClick();
    // The record into the card-0 records, as the window closes.
    void CopyIntoCardRecords();

    WorkbenchApp& app_;
    PanelKit& kit_;
    uint8_t GeneratorCancelled = 0;
    bool leavingField_ = false;

    std::vector<Binding> bindings_;
    QLineEdit *Ed_LmtSns, *Ed_EncSns, *Ed_SmplTm, *Ed_Address, *Ed_Irq;
    QLabel* Lb_EncSns;
    QComboBox* CB_CardType;
    QGroupBox* GB_1;
    QPushButton *Bt_WriteIni, *Bt_SetPara, *Bt_Cancel;
};
