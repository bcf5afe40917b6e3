#pragma once
// TDataDlgfrm (module DataDlg1): the dialog of the coordinate-motion values. Its five rows
// serve each button's values; a field's value is remembered when it is left and checked.
#include "DialogParts.h"

#include <QSize>
#include <array>

class DemoDialogs;
class NumberEdit;
class QComboBox;
class QLabel;
struct RememberedValues;

class TDataDlgfrm : public PreparedDialog {
    Q_OBJECT
public:
    TDataDlgfrm(RememberedValues& values, DemoDialogs& dialogs, QWidget* parent = nullptr);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{336, 275};

    // ActiveButton's part for codes 101..112 and 501: the rows' use and labels.
    void Arrange(int code);
    // The remembered values into the rows, then the title and help of the code.
    void FormShow() override;
    void LoadRememberedValues();

    // Row n (1..5) as the platform converts it; only for rows the checks passed.
    double RowValue(int row) const;

    int ButtonCode = 0;
    NumberEdit* EdStartX;
    NumberEdit* EdStartY;
    NumberEdit* EdStartZ;
    NumberEdit* EdSynVel;
    NumberEdit* EdSynAcc;
    QComboBox* CBDir;

private:
    bool RowExit(int row);
    void CBDirChange(int item);
    void Button1Click();

    RememberedValues& values_;
    DemoDialogs& dialogs_;
    std::array<NumberEdit*, 5> edits_;
    std::array<QLabel*, 5> labels_;
    QLabel* LbMessage;
    DialogButtons buttons_;  // Button1, Button2
};
