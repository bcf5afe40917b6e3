#pragma once
// The edit field of the demo's dialogs: a key filter lets only the digits, "+", "-", "." and
// backspace through, also of what an input method commits, and a check runs when the field is
// left, which keeps the focus in the field when it fails. The dialogs' OK and Cancel buttons
// take no focus, so OK leaves the field that has the focus by running its check itself
// (LeaveFocusedField).
#include <QLineEdit>

#include <functional>
#include <optional>

class DemoDialogs;

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(const QString& name, QWidget* parent = nullptr);

    // The check run when the field is left; false: refused (the check showed its message).
    std::function<bool()> onExit;

    // Runs the check of the field of `window` that has the focus, if any; false when refused.
    static bool LeaveFocusedField(QWidget& window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Text an input method composed: only the characters the key filter lets through.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The field's text as a number, as the platform converts it; a text that is no number gives
// the platform's conversion error in its error box, and nothing.
std::optional<double> ReadReal(const QLineEdit& edit, DemoDialogs& dialogs);
std::optional<int32_t> ReadInteger(const QLineEdit& edit, DemoDialogs& dialogs);
