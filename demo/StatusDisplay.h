#pragma once
// The main window's status display and jog: the status tick shows the status bits of the
// shown page and the profile positions of the three axes; the six jog buttons keep a
// three-axis line running far ahead of the axes while one of them is held.
#include "qvdll/types.h"

#include <QString>

#include <array>
#include <vector>

class CallLog;
class DemoDialogs;
class QLabel;
class Tdemoform;
struct DemoState;
struct TrajApi;

class StatusDisplay {
public:
    StatusDisplay(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs);

    void GetStsTimerTimer();
    // The jog button of this code pressed, released; the repeat while it is held.
    void JogPress(int code);
    void JogRelease();
    void Timer2Timer();
    // True when the jog is refused (the reason was shown).
    bool CheckAxesReady();

private:
    // An indicator for one bit: red for 1, gray for 0.
    struct Indicator {
        QLabel* label;
        int bit;
    };
    static void ShowStatusBit(const Indicator& indicator, uint16_t word);
    void ShowRefusal(const QString& text);
    // The jog line from this point: the jog step along the jog axis, the others where they are.
    CmdResult JogLine(const std::array<int32_t, 3>& from);

    Tdemoform& form_;
    const TrajApi& api_;
    DemoState& state_;
    DemoDialogs& dialogs_;
    std::array<std::vector<Indicator>, 3> axisIndicators_;  // per axis 1..3
    std::vector<Indicator> crdIndicators_;
};
