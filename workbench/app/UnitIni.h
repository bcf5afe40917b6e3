#pragma once
// The settings generator of the XY table; its controls come with its own work.
#include "PanelForm.h"

class TIniForm : public PanelForm {
    Q_OBJECT
public:
    TIniForm();
};
