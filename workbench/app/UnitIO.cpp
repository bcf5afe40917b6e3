/*
 * Sets up the I/O panel through PanelForm, its title translatable.
 */
#include "UnitIO.h"

TIoForm::TIoForm() : PanelForm(QStringLiteral("IoForm"), tr("I/O control"), true) {}
