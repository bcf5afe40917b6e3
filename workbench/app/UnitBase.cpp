/*
 * Sets up the base panel through PanelForm with a translatable title.
 */
#include "UnitBase.h"

TBaseForm::TBaseForm() : PanelForm(QStringLiteral("BaseForm"), tr("Base Parameters Setting"), true) {}

void TBaseForm::ShowServoCardControls() {}

void TBaseForm::ShowStepperCardControls() {}
