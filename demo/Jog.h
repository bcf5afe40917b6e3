#pragma once
// The six jog buttons of the main window: while one is held, a three-axis line runs far ahead
// of the axes, and the jog tick issues it again from where they are. A jog lasts only while its
// button is held: it ends when the mouse button is let go, when the pointer leaves the button,
// when a box or dialog opens (it would swallow the release), when the window loses activation
// or closes. Ending it stops the repeat, then the motion. A stop that failed leaves the axes
// running: the box says so, and the stop is sent again as soon as the card answers.
#include "qvdll/types.h"

#include <QObject>

#include <array>
#include <cstdint>

class DemoDialogs;
class QPushButton;
class Tdemoform;
struct DemoState;
struct TrajApi;

class JogControl : public QObject {
public:
    JogControl(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs);
    ~JogControl() override;

    // The jog tick (Timer2).
    void Timer2Timer();
    // True when the jog is refused (the reason was shown).
    bool CheckAxesReady();
    // Ends the jog that is held, if any.
    void EndJog();
    bool Held() const { return heldButton_ != nullptr; }
    // The card has answered a read of the status tick: a stop that failed is sent again.
    void CardAnswered();
    bool StopOwed() const { return stopOwed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void JogPress(QPushButton& button, int code);
    // The jog line from this point: the jog step along the jog axis, the others where they are.
    CmdResult JogLine(const std::array<int32_t, 3>& from);
    void ShowRefusal(const QString& text);

    Tdemoform& form_;
    const TrajApi& api_;
    DemoState& state_;
    DemoDialogs& dialogs_;
    QPushButton* heldButton_ = nullptr;
    // The stop of the last jog failed: the axes may still be moving.
    bool stopOwed_ = false;
};
