#pragma once
// The coordinate panel; its controls come with its own work.
#include "PanelForm.h"

class TCordForm : public PanelForm {
    Q_OBJECT
public:
    TCordForm();
};
