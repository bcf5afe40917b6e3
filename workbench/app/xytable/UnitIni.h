#pragma once
// The settings generator of the XY table: the table's settings record in one field per value,
// written into XYTable.ini, sent to the card, and copied into the card-0 records when the
// window closes (unless it was cancelled once during the run).
#include "common/PanelForm.h"

#include <cstdint>
#include <functional>
#include <optional>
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

    // Parses every field into the table record, in the record's order; false at the first field
    // that is no number (the conversion's message) or outside its check's range (the kit's
    // message, the focus on the field), the fields before it stored.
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
        // What the card takes, where it takes less than the check admits; servoOnly: sent only
        // to a servo card.
        std::optional<std::pair<double, double>> cardRange = std::nullopt;
        bool servoOnly = false;
    };
    // The fields in an order of their own; nullptr stands for the card-type choice.
    using FieldOrder = std::vector<const Binding*>;

    void BuildControls();
    void BuildOrders();
    void FillFields();
    // False (after the kit's message) when the field is no number.
    bool Parse(const Binding& binding, double& value);
    void CheckField(const Binding& binding);
    // The field's number, or nullopt after the number conversion's own message.
    std::optional<double> Convert(const Binding& binding);
    // low <= value <= high, or the kit's message and the focus on the field.
    bool InRange(const Binding& binding, double value, double low, double high);
    // Converted and within the field check's range, or nullopt after the message.
    std::optional<double> CheckedValue(const Binding& binding);
    bool ReadFields(qvcmd::TableSettings& into);
    // Every value the send would pass is one the card takes.
    bool CardTakes(const qvcmd::TableSettings& values, bool servo);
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
    FieldOrder recordOrder_;  // ReadIniFormEdits
    FieldOrder fileOrder_;    // XYTable.ini as it is written
    QLineEdit *Ed_LmtSns, *Ed_EncSns, *Ed_SmplTm, *Ed_Address, *Ed_Irq;
    QLabel* Lb_EncSns;
    QComboBox* CB_CardType;
    QGroupBox* GB_1;
    QPushButton *Bt_WriteIni, *Bt_SetPara, *Bt_Cancel;
};
