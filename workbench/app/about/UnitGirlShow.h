#pragma once
// The first picture window of the about box.
#include <QDialog>

class BlinkingLabel;

class TGirlForm : public QDialog {
    Q_OBJECT
public:
    TGirlForm();

public slots:
    void FlatButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
