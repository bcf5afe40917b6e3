/*
 * Switches the program's own texts and the platform's between English and Chinese, with one static
 * translator that is loaded once, at the first Chinese install.
 */
#include "Edition.h"

#include "gui/platform_texts.h"

#include <QCoreApplication>
#include <QTranslator>

void InstallEdition(qvcmd::Edition edition) {
    static QTranslator chinese;
    const bool isChinese = edition == qvcmd::Edition::Chinese;
    if (isChinese) {
        // A translator that already holds texts is not loaded again.
        if (chinese.isEmpty() && !chinese.load(QStringLiteral(":/i18n/QVCmd_zh_CN.qm")))
            qFatal("the Chinese texts are missing from the program");
        QCoreApplication::installTranslator(&chinese);
    } else {
        QCoreApplication::removeTranslator(&chinese);
    }
    gui::UsePlatformLanguage(isChinese ? gui::PlatformLanguage::Chinese : gui::PlatformLanguage::English);
}
