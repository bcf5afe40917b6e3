/*
 * Sets up the input dialog through PanelForm with an untranslated title.
 */
#include "UnitInputDlg.h"

TInputDlgForm::TInputDlgForm() : PanelForm(QStringLiteral("InputDlgForm"), QStringLiteral("wait for define"), false) {}
