/*
 * Switches Qt's own texts, such as message box buttons, between Chinese and the built-in ones by
 * installing or removing one shared translator.
 */
#include "gui/platform_texts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace gui {

void UsePlatformLanguage(PlatformLanguage language) {
    // Static because the application keeps only a pointer to it; once loaded it is reused.
    static QTranslator chinese;
    if (language == PlatformLanguage::Chinese) {
        if (chinese.isEmpty() && !chinese.load(QStringLiteral(":/qt-translations/qtbase_zh_CN.qm")))
            qFatal("the platform's Chinese texts are missing from the program");
        QCoreApplication::installTranslator(&chinese);
    } else {
        QCoreApplication::removeTranslator(&chinese);
    }
}

}  // namespace gui
