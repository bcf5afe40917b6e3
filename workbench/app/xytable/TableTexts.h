#pragma once
// The messages the XY table window and the settings generator share.
#include <QCoreApplication>
#include <QString>

class TableTexts {
    Q_DECLARE_TR_FUNCTIONS(TableTexts)
public:
    static QString OpenFailed() { return tr("QV device open failed!"); }
    static QString CommandError() { return tr("QV command executing error!"); }
};
