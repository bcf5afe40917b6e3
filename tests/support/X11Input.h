#pragma once
// Input for window tests in the form the X11 window system delivers it: through the window,
// which hands it to the control under the pointer or with the keyboard focus, marked as coming
// from the system, so that the application passes what a control does not take on to its
// parents. Under X11 a held key repeats as a release and a press a few milliseconds apart,
// mostly without the repeat flag.
#include <QEvent>
#include <Qt>

class QWidget;

namespace x11 {

// Notches of the mouse wheel (towards the user) over the middle of the control.
void WheelOver(QWidget& control, int notches = 1);

// A key going down or up in the active window (to its focused control).
void Key(QEvent::Type type, Qt::Key key, bool autoRepeat = false);
// A held key repeating: `repeats` times a release and a press of it, without the repeat flag.
// X11 sends the two a few milliseconds apart; here no event is processed between them, so the
// press comes within the grace on any machine, however loaded.
void RepeatHeldKey(Qt::Key key, int repeats);
// The key lets go, and the grace in which a press would have made it a repeat passes.
void LetGo(Qt::Key key, QWidget& window);
// The grace of every held-key tracker of the window runs out.
void LetKeyGracePass(QWidget& window);

}  // namespace x11
