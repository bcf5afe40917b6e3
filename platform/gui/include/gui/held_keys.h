#pragma once
// Which keys are held down, from the key events as the window system delivers them. Under X11
// a held key repeats as a release and a press a few milliseconds apart, flagged as a repeat or
// not (under load, mostly not): a release ends the hold only when no press of the same key
// follows it within a short grace. So a hold begins once and ends once, whatever the flags say
// and whatever the machine's load; it ends a grace's length after the key went up.
#include <QObject>

#include <functional>
#include <map>

class QKeyEvent;
class QTimer;

namespace gui {

class HeldKeys : public QObject {
    Q_OBJECT
public:
    // Longer than the gap between a repeat's release and its press, far shorter than a
    // user's quickest tap.
    static constexpr int kReleaseGraceMs = 30;

    // What one key event is to the hold of its key.
    enum class Step {
        Begins,     // a press that begins a hold
        Repeats,    // a press while the key is held, or within the grace of its release
        Releasing,  // a release: the hold ends when its grace runs out
        Stray,      // a release of a key not held (its press went elsewhere, or was forgotten)
    };

    // ended(key): a hold has ended. It runs from the grace timer, or from Take when a press of
    // another key shows that a release waiting for its grace was real.
    explicit HeldKeys(std::function<void(int key)> ended, QObject* parent = nullptr);
    ~HeldKeys() override;

    // Takes one key press or release (the caller passes each event once).
    Step Take(const QKeyEvent& event);
    bool Held(int key) const;
    // The releases waiting for their grace count now: what the grace timer does when it runs
    // out (window tests drive it so).
    void EndGrace();
    // Forgets every hold without ending it: what they began has been ended otherwise (the
    // window lost the keyboard, or closed).
    void Forget();

private:
    void End(int key);

    std::function<void(int)> ended_;
    // The keys held, each with the grace timer of its release (running while the release waits).
    std::map<int, QTimer*> held_;
};

}  // namespace gui
