/*
 * Sets up the coordinate panel through PanelForm, its title translatable.
 */
#include "UnitCord.h"

TCordForm::TCordForm() : PanelForm(QStringLiteral("CordForm"), tr("Coordination Control"), true) {}
