#pragma once
// The motor-command input dialog; its controls come with its own work.
#include "PanelForm.h"

class TInputDlgForm : public PanelForm {
    Q_OBJECT
public:
    TInputDlgForm();
};
