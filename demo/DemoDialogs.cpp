#include "DemoDialogs.h"

void DemoDialogs::ShowPlain(const QString& text) {
    ShowBox({BoxIcon::None, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), text});
}

void DemoDialogs::ShowPlatformError(const QString& text) {
    ShowBox({BoxIcon::Error, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), text});
}
