#pragma once
// The warning shown before a reversing test whose acceleration cannot bring the axis back
// within a half cycle: a picture of the drift it causes, and the question whether to go on.
// Only "继续" goes on; "重新设置运动参数", the close box and Escape go back to the parameters.
#include "common/PanelForm.h"

#include <QTimer>

class BlinkingLabel;
class QLabel;

class TPIDWarningForm : public PanelForm {
    Q_OBJECT
public:
    // The blinking question (shown 1 s, hidden 0.2 s) stops blinking this long after the
    // dialog was first shown, and stays shown.
    static constexpr int kBlinkMs = 4800;

    TPIDWarningForm();

    // Before showing: the trapezoid's picture (Warn1) or the S-curve's (Warn2); the answer
    // starts as "change the parameters".
    void PrepareFor(bool sCurve);
    // true after "继续".
    bool WarningContinue = false;

    BlinkingLabel* Question() const { return question_; }
    QTimer Timer1;

public slots:
    void FlatButton1Click();
    void FlatButton2Click();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape answers "change the parameters", as the close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Warn1_;
    QLabel* Warn2_;
    BlinkingLabel* question_;
    bool blinkDone_ = false;  // the question has stopped blinking for good
};

// The picture of a warning: Figure A, the drift, beside Figure B, the test as it should run;
// each a velocity over time above a displacement over time. Rounded velocity humps for the
// S-curve, straight ones for the trapezoid.
QPixmap WarningPicture(bool sCurve);
