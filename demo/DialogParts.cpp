/*
 * Builds the named labels and buttons of the windows. The dialog buttons are made without text, so
 * a dialog must call CaptionDialogButtons before it is seen; doing so at each showing picks up the
 * current language.
 */
#include "DialogParts.h"

#include "Language.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr Text kOk = {"Confirm(&o)", "确定(&o)"};
constexpr Text kCancel = {"Cancel(&c)", "取消(&c)"};

}  // namespace

QLabel* NamedLabel(const QString& name, QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NamedButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

DialogButtons MakeDialogButtons(QWidget* dialog, const char* okName, const char* cancelName) {
    DialogButtons buttons;
    buttons.ok = NamedButton(QString::fromLatin1(okName), dialog);
    buttons.ok->setDefault(true);
    if (cancelName) buttons.cancel = NamedButton(QString::fromLatin1(cancelName), dialog);
    // cancel is null in a dialog that has only OK, hence the test on each pointer.
    for (QPushButton* b : {buttons.ok, buttons.cancel})
        if (b) b->setFocusPolicy(Qt::NoFocus);
    return buttons;
}

void CaptionDialogButtons(const DialogButtons& buttons) {
    buttons.ok->setText(InLanguage(kOk));
    if (buttons.cancel) buttons.cancel->setText(InLanguage(kCancel));
}
