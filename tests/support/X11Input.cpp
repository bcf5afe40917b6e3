/*
 * Feeds wheel and key events to the QWindow behind a widget, not to the widget itself. The key
 * helpers are built on Key, which needs an active window. The grace of held keys is ended by a
 * direct call, so no test waits for a timer.
 */
#include "X11Input.h"

#include "gui/held_keys.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

namespace x11 {

// Qt counts 120 per notch and takes negative as towards the user: 2 notches give -240.
void WheelOver(QWidget& control, int notches) {
    QWidget* window = control.window();
    if (!window->windowHandle()) throw std::runtime_error("the control's window is not shown");
    const QPoint middle = control.rect().center();
    QWheelEvent wheel(control.mapTo(window, middle), control.mapToGlobal(middle), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the application delivers what the window system sends: sendEvent would mark it as the
    // program's own, which Qt hands to the control under the pointer alone.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(window->windowHandle(), &wheel);
}

void Key(QEvent::Type type, Qt::Key key, bool autoRepeat) {
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->windowHandle()) throw std::runtime_error("no active window takes the key");
    qt_handleKeyEvent(window->windowHandle(), type, key, Qt::NoModifier, QString(), autoRepeat);
}

// Ends on a press, so the key still counts as held afterwards; LetGo finishes it.
void RepeatHeldKey(Qt::Key key, int repeats) {
    for (int i = 0; i < repeats; ++i) {
        Key(QEvent::KeyRelease, key);
        Key(QEvent::KeyPress, key);
    }
}

void LetGo(Qt::Key key, QWidget& window) {
    // The release comes first, since it is the grace after it that has to run out.
    Key(QEvent::KeyRelease, key);
    LetKeyGracePass(window);
}

void LetKeyGracePass(QWidget& window) {
    for (gui::HeldKeys* keys : window.findChildren<gui::HeldKeys*>()) keys->EndGrace();
}

}  // namespace x11
