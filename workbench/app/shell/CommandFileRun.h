#pragma once
// The run of the active document as a command file: line by line through the interpreter,
// stopping at the first line that fails, with its progress in the status bar and the main
// window disabled until it ends.
#include <QCoreApplication>
#include <QStringList>

#include <functional>

class DocumentManager;
class MainStatusBar;
class QWidget;
class WorkbenchDialogs;

class CommandFileRun {
    Q_DECLARE_TR_FUNCTIONS(CommandFileRun)
public:
    struct Host {
        QWidget& mainWindow;
        MainStatusBar& statusBar;
        DocumentManager& documents;
        WorkbenchDialogs& dialogs;
        std::function<int()> compilerSelect;
        // The run handed to the XY table window when the language is G code.
        std::function<void()> runGCode;
        // True once the program has been asked to end (SIGTERM): the run stops before its
        // next line, without a box, so that the program can close as its window would.
        std::function<bool()> endRequested = [] { return false; };
    };

    explicit CommandFileRun(Host host) : host_(std::move(host)) {}

    void Run();
    // The gauge for line p of n: a percentage, a half to the even neighbour.
    static int Percent(int p, int n);

private:
    void RunLines(const QStringList& lines);
    // Stops the run with the box and the usual ending.
    void Stop(const QString& box);
    void End();

    Host host_;
};
