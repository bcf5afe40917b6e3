#pragma once
// The jog of the test axis: while the mouse holds Bt_XInc or Bt_XDec, or while the right or
// left arrow key is held, the axis moves towards a far target; letting go stops it smoothly.
// Only one jog runs at a time, and whatever the user lets go of unseen (a box that takes the
// release, the window losing activation) ends it all the same.
#include <QObject>

#include <functional>

class QPushButton;
class QWidget;
class WorkbenchDialogs;
struct CardUnits;
namespace gui {
class HeldKeys;
}

class PidJog : public QObject {
    Q_OBJECT
public:
    // What the jog needs of the assistant's window.
    struct Window {
        QWidget* form = nullptr;
        QPushButton* inc = nullptr;  // Bt_XInc
        QPushButton* dec = nullptr;  // Bt_XDec
        std::function<int()> testAxis;
        std::function<CardUnits()> units;              // of the test axis
        std::function<double()> manualVel, manualAcc;  // mm/s, mm/s²
        std::function<bool()> writeParams;             // the filter write; true when written
        std::function<void()> disableTestControls, enableTestControls;
    };

    PidJog(WorkbenchDialogs& dialogs, Window window);

    // The application-wide key hook, from the window's showing to its closing.
    void InstallKeyHook();
    void RemoveKeyHook();
    // The arrow keys jog while this is set (and no text field or list has the focus).
    bool KeyJogEnabled = false;

    enum class Held { None, Mouse, DecKey, IncKey };
    Held held() const { return held_; }

    // Ends the jog that is held, if any.
    void Release();
    // Forgets the jog that is held without a word to the card, which is no longer the
    // assistant's (the program is ending).
    void Drop();
    // Enables each jog button unless its limit (bit 5 positive, bit 6 negative) is tripped.
    void ShowLimits(uint16_t status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The jog start; the jog is held only when it started.
    bool Begin(Held which, bool positive);
    bool Start(bool positive);
    void End();
    bool MouseEvent(QObject* watched, QEvent* event);
    bool KeyEvent(QObject* watched, QEvent* event);
    // The hold of an arrow key has ended: the jog it started ends.
    void KeyHoldEnded(int key);

    WorkbenchDialogs& dialogs_;
    Window w_;
    // The arrow keys held, through the window system's repeats.
    gui::HeldKeys* keys_;
    Held held_ = Held::None;
    bool hooked_ = false;
    bool starting_ = false;  // a box of the start may take the activation meanwhile
};
