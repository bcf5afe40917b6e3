#pragma once
// TAxisControl (module SinAxis): the dialog of one axis and, for some buttons, one integer.
#include "DialogParts.h"

#include <QSize>

class DemoDialogs;
class NumberEdit;
class QComboBox;
class QLabel;

class TAxisControl : public PreparedDialog {
    Q_OBJECT
public:
    explicit TAxisControl(DemoDialogs& dialogs, QWidget* parent = nullptr);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{320, 200};

    // ActiveButton's part for codes 3 and 301..305: texts, the value row, axis 1 chosen.
    void Arrange(int code);
    void FormShow() override;
    // The chosen axis, 1..3.
    int Axis() const;

    QComboBox* CbAxisSel;
    NumberEdit* EdSetValue;

private:
    bool EdSetValueExit();
    void btnEnterClick();

    DemoDialogs& dialogs_;
    int code_ = 0;
    QLabel* Label1;
    QLabel* LbSetValue;
    QLabel* LbMessage;
    DialogButtons buttons_;  // btnEnter, btnCancel
};
