#pragma once
// The command log and the file area of the main window's left column: opening a command file
// into the file area, saving the command log as one, clearing it, saving the status log, and
// the run of the file area line by line through the interpreter.
#include "DemoInterpreter.h"

#include <QString>

class DemoDialogs;
class Tdemoform;
struct DemoState;
struct TrajApi;

class CommandFiles {
public:
    CommandFiles(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs);

    // The save dialog, then the command log written to the chosen name with the extension of
    // the chosen filter; false when nothing was written.
    bool SaveCommandLog();
    void RunFileMemo();

private:
    void PGMemoChange(int page);
    void btnOpenFileClick();
    void btnEditFileClick();
    void btnSaveCmdClick();
    void ShowFileInCaption(const QString& name);
    // Selects a line of the file area (0 the first), as the run shows the line it runs.
    void SelectLine(int index);

    Tdemoform& form_;
    DemoState& state_;
    DemoDialogs& dialogs_;
    DemoInterpreter interpreter_;
};
