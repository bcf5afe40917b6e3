/*
 * Sets up the settings panel; its title, a file name, stays untranslated.
 */
#include "UnitIni.h"

TIniForm::TIniForm() : PanelForm(QStringLiteral("IniForm"), QStringLiteral("XYTable.ini"), false) {}
