#include "NumberEdit.h"

#include "DemoDialogs.h"

#include "cmdline/command_spec.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {

// While a refused field gets its focus back, the fields it passes through are not checked.
bool g_refocusing = false;

bool IsNumberCharacter(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

bool PassesFilter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Backspace: return true;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return true;  // moving the cursor types nothing
    return text.size() == 1 && IsNumberCharacter(text.front());
}

template <class Convert>
auto Read(const QLineEdit& edit, DemoDialogs& dialogs, Convert convert)
    -> std::optional<decltype(convert(std::string()))> {
    try {
        return convert(edit.text().toStdString());
    } catch (const cmdline::ConversionError& error) {
        dialogs.ShowPlatformError(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

}  // namespace

NumberEdit::NumberEdit(const QString& name, QWidget* parent) : QLineEdit(parent) { setObjectName(name); }

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    if (PassesFilter(*event))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();  // dropped
}

void NumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Nothing is composed in the field itself; of the committed text only what could be typed.
    QString kept;
    for (const QChar c : event->commitString())
        if (IsNumberCharacter(c)) kept += c;
    QInputMethodEvent filtered;
    filtered.setCommitString(kept);
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Only the user leaving the field counts; a box or another window taking the focus does not.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (g_refocusing || !onExit || onExit()) return;
    g_refocusing = true;
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        g_refocusing = false;
    });
}

bool NumberEdit::LeaveFocusedField(QWidget& window) {
    auto* edit = qobject_cast<NumberEdit*>(window.focusWidget());
    return !edit || !edit->isVisible() || !edit->isEnabled() || !edit->onExit || edit->onExit();
}

std::optional<double> ReadReal(const QLineEdit& edit, DemoDialogs& dialogs) {
    return Read(edit, dialogs, [](const std::string& text) { return cmdline::ConvertReal(text); });
}

std::optional<int32_t> ReadInteger(const QLineEdit& edit, DemoDialogs& dialogs) {
    return Read(edit, dialogs, [](const std::string& text) { return cmdline::ConvertInteger(text); });
}
