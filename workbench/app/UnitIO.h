#pragma once
// The I/O panel; its controls come with its own work.
#include "PanelForm.h"

class TIoForm : public PanelForm {
    Q_OBJECT
public:
    TIoForm();
};
