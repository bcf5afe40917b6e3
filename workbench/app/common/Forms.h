#pragma once
// Every window of the workbench, created once in a fixed order when the program starts and
// destroyed when it ends. The windows reach each other through Forms.
#include "qvcmd/edition.h"
#include "qvcmd/settings.h"
#include "qvcmd/table_settings.h"

#include <memory>
#include <string>

class PanelKit;
class TAboutForm;
class TAxisForm;
class TBaseForm;
class TCordForm;
class TGirlForm;
class TIniForm;
class TInputDlgForm;
class TIoForm;
class TLandScapeForm;
class TMainForm;
class TOptionForm;
class TPIDForm;
class TPIDWarningForm;
class TStatusFrm;
class TTableForm;
class WorkbenchDialogs;

struct Forms {
    TMainForm* MainForm = nullptr;
    TAxisForm* AxisForm = nullptr;
    TCordForm* CordForm = nullptr;
    TIoForm* IoForm = nullptr;
    TBaseForm* BaseForm = nullptr;
    TOptionForm* OptionForm = nullptr;
    TAboutForm* AboutForm = nullptr;
    TGirlForm* GirlForm = nullptr;
    TInputDlgForm* InputDlgForm = nullptr;
    TIniForm* IniForm = nullptr;
    TLandScapeForm* LandScapeForm = nullptr;
    TTableForm* TableForm = nullptr;
    TPIDForm* PIDForm = nullptr;
    TPIDWarningForm* PIDWarningForm = nullptr;
};

// The program: its records and state, its dialog service and its windows.
class WorkbenchApp {
public:
    // programDir: where QVCmd.ini and XYTable.ini lie (the executable's directory).
    WorkbenchApp(qvcmd::Edition edition, WorkbenchDialogs& dialogs, std::string programDir);
    ~WorkbenchApp();
    WorkbenchApp(const WorkbenchApp&) = delete;
    WorkbenchApp& operator=(const WorkbenchApp&) = delete;

    // Creates the windows in their order; the main window first, which loads the settings.
    void CreateForms();
    // The base panel's resets start the coordinate, axis and I/O panels afresh: destroyed,
    // shown or not, before the records are loaded again, and created hidden afterwards.
    void DestroyControlPanels();
    void CreateControlPanels();

    // The main window's panel kit, which every control panel and tool window records through.
    PanelKit& Kit();
    // The card-type layout of the panels, by the current record's card type.
    void ApplyCardTypeLayout();
    // The main window's status display, and its show sequence (card open, set-up, warnings,
    // start-up step), which the PID assistant runs again when it gives the card back.
    TStatusFrm& StatusDisplay();
    void RunMainShowSequence();
    // The status display's tick reads the page the display shows (the defaults name the axis
    // page, whichever page is on screen).
    void FollowStatusPage();
    // The program is ending: the main window's shutdown has begun, which resets and closes the
    // card. A window's close sends nothing to the card then (a quit and a termination signal
    // close the windows too), so that the shutdown's is the program's last card request.
    bool ProgramEnding() const { return wb.AppClosing; }

    qvcmd::Workbench wb;
    // The XY table's settings: read from XYTable.ini when the XY table window is created,
    // shared with the settings generator.
    qvcmd::TableSettings table;
    WorkbenchDialogs& dialogs;
    const std::string programDir;
    Forms forms;

private:
    // The three control panels, not yet tied to the main window's toolbar.
    void ConstructControlPanels();

    struct Owned;
    std::unique_ptr<Owned> owned_;
};
