#include "Edition.h"

#include <QCoreApplication>
#include <QTranslator>

void InstallEdition(qvcmd::Edition edition) {
    static QTranslator chinese;
    if (edition == qvcmd::Edition::Chinese) {
        if (chinese.isEmpty() && !chinese.load(QStringLiteral(":/i18n/QVCmd_zh_CN.qm")))
            qFatal("the Chinese texts are missing from the program");
        QCoreApplication::installTranslator(&chinese);
    } else {
        QCoreApplication::removeTranslator(&chinese);
    }
}
