#pragma once
// The second picture window of the about box: five landscapes.
#include <QDialog>

class BlinkingLabel;

class TLandScapeForm : public QDialog {
    Q_OBJECT
public:
    TLandScapeForm();

    BlinkingLabel* BlinkLabel() const { return blink_; }

public slots:
    void FlatButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    BlinkingLabel* blink_;
};
