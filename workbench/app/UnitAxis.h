#pragma once
// The axis panel; its controls come with its own work.
#include "PanelForm.h"

class TAxisForm : public PanelForm {
    Q_OBJECT
public:
    TAxisForm();
};
