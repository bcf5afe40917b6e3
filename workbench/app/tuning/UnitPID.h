#pragma once
// The PID tuning assistant; its controls come with its own work.
#include "common/PanelForm.h"

class TPIDForm : public PanelForm {
    Q_OBJECT
public:
    TPIDForm();
};
