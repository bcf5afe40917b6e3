#pragma once
// TIoControlFrm (module IoControl): the 16 general inputs, read again every 100 ms while the
// window is shown, or the 16 general outputs, set bit by bit from the level labels or as one
// word.
#include "DialogParts.h"

#include <QSize>
#include <array>
#include <cstdint>

class CallLog;
class DemoDialogs;
class NumberEdit;
class QLabel;
class QTimer;
struct DemoState;
struct TrajApi;

class TIoControlFrm : public PreparedDialog {
    Q_OBJECT
public:
    TIoControlFrm(const TrajApi& api, DemoState& state, CallLog& log, DemoDialogs& dialogs, QWidget* parent = nullptr);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{588, 442};

    // 0 the input window, 1 the output window; set before showing.
    int OutputMode = 0;

    void FormShow() override;
    void Timer1Timer();
    // A click on the level label of a bit.
    void LbControlClick(int bit);

    NumberEdit* EdOutput;
    std::array<QLabel*, 16> LbControl;
    QTimer* Timer1;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ShowOutputWord();
    void ShowOutputBits(uint16_t word);
    void ToggleOutputLabel(QLabel& label, int number);
    void SetOutputBit(int bit, int value);
    bool EdOutputExit();
    void btnEnterClick();

    const TrajApi& api_;
    DemoState& state_;
    CallLog& log_;
    DemoDialogs& dialogs_;
    QLabel* Label18;
    QLabel* Label16;
    QLabel* Label24;
    std::array<QLabel*, 2> bitCaptions_, definitionCaptions_, statusCaptions_;
    std::array<QLabel*, 16> LbBit, lbEx;
    QLabel* LMessage;
    DialogButtons buttons_;  // btnEnter
};
