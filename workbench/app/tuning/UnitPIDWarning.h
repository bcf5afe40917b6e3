#pragma once
// The warning dialog of the PID tuning assistant; its controls come with its own work.
#include "common/PanelForm.h"

class TPIDWarningForm : public PanelForm {
    Q_OBJECT
public:
    TPIDWarningForm();
};
