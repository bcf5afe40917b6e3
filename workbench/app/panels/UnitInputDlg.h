#pragma once
// The input dialog: asks for one integer. Its one active purpose is the open-loop motor
// command of the current axis, which the axis panel's "Servo Output" button asks for; for any
// other purpose the dialog only closes.
#include "common/PanelForm.h"

class PanelKit;
class QLineEdit;

class TInputDlgForm : public PanelForm {
    Q_OBJECT
public:
    static constexpr int kMotorCommandPurpose = 3;

    explicit TInputDlgForm(PanelKit& kit);

    // What the entry is for; the axis panel sets it before showing the dialog.
    int InputPurpose = 0;

    // OK, and Enter in the field: sends the entry for the motor-command purpose.
    void BT_OKClick();
    // Cancel, and Escape: closes; nothing is sent.
    void BT_CancleClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PanelKit& kit_;
    QLineEdit* Ed_Input;
};
