#pragma once
// The base panel, and the card-type layout of the windows that show card-type controls.
#include "PanelForm.h"

class TBaseForm : public PanelForm {
    Q_OBJECT
public:
    TBaseForm();

    // The layout for a servo card (type 1) and for the step/direction cards (types 2..4);
    // the controls they arrange come with the axis panel, this panel and the status display.
    void ShowServoCardControls();
    void ShowStepperCardControls();
};
