/*
 * Each public call runs the hook set by SetBeforeModal and then hands over to the virtual Do
 * method that a subclass supplies. ShowPlain and ShowPlatformError only fill in a Box and go
 * through ShowBox, so the hook runs once for them too.
 */
#include "DemoDialogs.h"

void DemoDialogs::BeforeModal() {
    // Calling an empty std::function would throw, hence the test.
    if (beforeModal_) beforeModal_();
}

BoxAnswer DemoDialogs::ShowBox(const Box& box) {
    BeforeModal();
    return DoShowBox(box);
}

bool DemoDialogs::ShowModal(QDialog& window) {
    BeforeModal();
    return DoShowModal(window);
}

std::optional<ChosenFile> DemoDialogs::AskSaveFile(const QString& filters) {
    BeforeModal();
    return DoAskSaveFile(filters);
}

std::optional<QString> DemoDialogs::AskOpenFile(const QString& filters) {
    BeforeModal();
    return DoAskOpenFile(filters);
}

void DemoDialogs::ShowPlain(const QString& text) {
    ShowBox({BoxIcon::None, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), text});
}

void DemoDialogs::ShowPlatformError(const QString& text) {
    ShowBox({BoxIcon::Error, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), text});
}
