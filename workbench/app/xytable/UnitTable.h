#pragma once
// The XY table window; its controls and runs come with its own work. It keeps the workbench
// told whether it is open, which the panel commands refuse against.
#include "common/PanelForm.h"

#include "qvcmd/settings.h"

class QPushButton;
class WorkbenchApp;

class TTableForm : public PanelForm {
    Q_OBJECT
public:
    // Reads XYTable.ini into the program's table record.
    explicit TTableForm(WorkbenchApp& app);

    QPushButton* BT_Run() const { return BT_Run_; }

public slots:
    // Runs the G-code file of the window.
    void BT_RunClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qvcmd::Workbench& wb_;
    QPushButton* BT_Run_;
};
