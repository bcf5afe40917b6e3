#pragma once
// What the demo's windows are built of: named labels and buttons, and the OK and Cancel
// buttons of the dialogs, which read the same in every dialog and take no focus, so that
// clicking them leaves no field (NumberEdit).
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// A modal dialog of the demo: FormShow fills it before each showing.
class PreparedDialog : public QDialog {
public:
    using QDialog::QDialog;
    virtual void FormShow() = 0;
};

QLabel* NamedLabel(const QString& name, QWidget* parent, const QString& text = {});
QPushButton* NamedButton(const QString& name, QWidget* parent);

struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;  // none where the dialog has no Cancel
};

// OK, the default button, and Cancel unless cancelName is null.
DialogButtons MakeDialogButtons(QWidget* dialog, const char* okName, const char* cancelName);
// "Confirm(&o)" and "Cancel(&c)" in the build language.
void CaptionDialogButtons(const DialogButtons& buttons);
