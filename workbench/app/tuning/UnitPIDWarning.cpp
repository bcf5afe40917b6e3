#include "UnitPIDWarning.h"

TPIDWarningForm::TPIDWarningForm() : PanelForm(QStringLiteral("PIDWarningForm"), QString::fromUtf8("提示"), false) {}
