/*
 * Sets up the axis panel through PanelForm with a translatable title.
 */
#include "UnitAxis.h"

TAxisForm::TAxisForm() : PanelForm(QStringLiteral("AxisForm"), tr("Axis Control"), true) {}
