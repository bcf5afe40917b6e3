#include "UnitPID.h"

TPIDForm::TPIDForm() : PanelForm(QStringLiteral("PIDForm"), QStringLiteral("PID Tuning Assistant"), false) {}
