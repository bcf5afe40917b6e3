#pragma once
// The axis panel: operates one axis of the current card at a time. It shows the axis record of
// the chosen axis (what the card last accepted from this panel, never values read back), sends
// each value field when it is left, each choice when it differs from the record, and gives the
// single axis commands.
#include "common/PanelForm.h"

#include "qvcmd/settings.h"

#include <array>
#include <cstdint>
#include <vector>

class PanelKit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class WorkbenchDialogs;
struct Forms;

class TAxisForm : public PanelForm {
    Q_OBJECT
public:
    static constexpr int kBreakModeCount = 5;

    TAxisForm(qvcmd::Workbench& wb, PanelKit& kit, WorkbenchDialogs& dialogs, Forms& forms);

    // Shows the record of (current card, axis); sends and records nothing.
    void LoadAxisPanel(int axis);
    // The user's or the base panel's axis choice: selects it on the card when it differs.
    void Cb_AxisSelectChange();
    // The card-type layout of this panel.
    void ShowServoCardControls();
    void ShowStepperCardControls();
    // The base panel closes the pulse-width field before every card-type layout; only the
    // pulse-width card opens it again.
    void DisablePulseWidth();

    // The descriptions of the value fields and the switch boxes.
    struct ValueField;
    struct Switch;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qvcmd::AxisSettings& Record();
    void FieldExit(const ValueField& field, QLineEdit* edit);
    void SwitchMouseDown(const Switch& s, QCheckBox& box);
    // A refused choice: the control goes back to what the card holds.
    void ShowRecordedBreakMode();
    void ShowRecordedPulseMode();
    void ProfilePageShown(int page);
    void btGearApplyClick();
    void BrkModeClick(int mode);
    void Cb_CtrlModeChange(int item);
    void Sb_PulseModeClick();
    void Sb_DirModeClick();
    void Bt_SVOutClick();
    void CaptureThen(int16_t (*call)(), const char* name);
    // Servo cards choose the motor type, step/direction cards the pulse form.
    void ShowMotorTypeControls(bool servo);
    void SetFilterFieldsEnabled(bool on);

    qvcmd::Workbench& wb_;
    PanelKit& kit_;
    WorkbenchDialogs& dialogs_;
    Forms& forms_;
    bool leavingField_ = false;
    int brkModeChosen_ = 0;

    QComboBox* Cb_AxisSelect = nullptr;
    std::vector<std::pair<const ValueField*, QLineEdit*>> edits_;
    std::vector<QLabel*> filterLabels_;
    QLineEdit *Ed_PulseTime = nullptr, *Ed_MasterAxis = nullptr;
    QLabel *Lb_PulseTime = nullptr, *Lb_CtrlMode = nullptr;
    QTabWidget* Pc_ModeSelect = nullptr;
    std::array<QRadioButton*, kBreakModeCount> Gb_BrkMode{};
    std::vector<std::pair<const Switch*, QCheckBox*>> switches_;
    QCheckBox *Cb_AxisOn = nullptr, *Cb_LoopClosed = nullptr, *Cb_AutoStopOn = nullptr;
    QComboBox* Cb_CtrlMode = nullptr;
    QToolButton *Sb_PulseMode = nullptr, *Sb_DirMode = nullptr, *Sb_IndexCapt = nullptr;
    QWidget* Bt_SVOut = nullptr;
};
