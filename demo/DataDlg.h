#pragma once
// TDataFrm (module DataDlg): the dialog of the card's opening, of the yes/no confirmations
// and of one real value, arranged for the button that shows it.
#include "DialogParts.h"

#include <QSize>

class DemoDialogs;
class NumberEdit;
class QComboBox;
class QLabel;

class TDataFrm : public PreparedDialog {
    Q_OBJECT
public:
    explicit TDataFrm(DemoDialogs& dialogs, QWidget* parent = nullptr);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{367, 237};

    // ActiveButton's part: rows, texts and the open's defaults for the button's code (0 open;
    // 1, 2, 4, 113, 231..234 confirmations; 7, 8, 9 one value).
    void Arrange(int code);
    void FormShow() override;

    QComboBox* CBusTypeSel;
    NumberEdit* Address;
    NumberEdit* Irq;

private:
    void CBusTypeSelChange();
    bool AddressExit();
    bool IrqExit();
    // A real of 0 or more; while the card is being opened also a whole number that the open
    // takes, so that no value is cut on its way.
    bool CheckField(const NumberEdit& field);
    void btnEnterClick();

    DemoDialogs& dialogs_;
    int code_ = 0;
    QLabel* LBusTypeSel;
    QLabel* LAddress;
    QLabel* LIrq;
    QLabel* LClose1;
    QLabel* LClose2;
    QLabel* LMessage;
    DialogButtons buttons_;  // btnEnter, btnCancel
};
