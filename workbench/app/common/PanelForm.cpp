/*
 * Gives the tool windows their shared closing signal and key handling, with helpers for their
 * size, place and field events. Showing a panel strips its buttons of the default role, which
 * leaves Enter to the key handler; hiding it in code or by closing emits Closed.
 */
#include "PanelForm.h"

#include <QLayout>
#include <QLocale>

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

PanelForm::PanelForm(const QString& objectName, const QString& caption, bool stayOnTop) {
    setObjectName(objectName);
    setWindowTitle(caption);
    if (stayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint);
}

void PanelForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimized; the panel
    // is then still open and must not be reported as closed.
    if (!event->spontaneous()) emit Closed();
}

void PanelForm::showEvent(QShowEvent* event) {
    // Before the dialog, once shown, would make its first button the default one.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Push buttons inside a dialog are auto-default from the start. Repeating this at each
        // show also covers buttons added since the last one.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

void PanelForm::keyPressEvent(QKeyEvent* event) {
    // Only keys no control of the window took come here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter key repeats, and only its first press clicks. Enter with no button focused
        // is swallowed as well.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && !event->isAutoRepeat()) button->click();
        return;
    // QDialog would reject the dialog on Escape, so the key must not reach it.
    case Qt::Key_Escape: return;
    default: QDialog::keyPressEvent(event);
    }
}

void SetWindowSize(QWidget& window, int width, int height) {
    // The layout's constraint goes first; otherwise it could set its own minimum again and
    // override the size asked for.
    if (QLayout* layout = window.layout()) layout->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);  // what the layout asked for before
    window.resize(width, height);
}

void PlaceByScreenWidth(QWidget& panel, int screenWidth) {
    if (screenWidth < 800)
        panel.move(0, 0);
    else if (screenWidth == 800)
        panel.move(0, 70);
    else if (screenWidth >= 1024)
        panel.move(100, 145);
}

bool LeavesField(const QEvent& event) {
    if (event.type() != QEvent::FocusOut) return false;
    // The type test above makes this cast valid, so it must stay first.
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsLeftPress(const QEvent& event) {
    return (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

bool IsKey(const QEvent& event) { return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease; }

void Compact(QLayout& layout) {
    layout.setSpacing(2);
    layout.setContentsMargins(4, 2, 4, 2);
}

// The value 0.1 gives "0.1", where seventeen digits would give 0.10000000000000001.
QString Shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
