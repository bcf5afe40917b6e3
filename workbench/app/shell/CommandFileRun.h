#pragma once
// The run of the active document as a command file: line by line through the interpreter,
// stopping at the first line that fails, with its progress in the status bar and the main
// window disabled until it ends.
#include "common/MainStatusBar.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

class DocumentManager;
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
    // The lines, each followed by a line feed.
    void RunLines(std::string_view text);
    // Stops the run with the box and the usual ending.
    void Stop(const QString& box);
    void End();

    // The status bar's text and gauge cost several times what most lines do (the label lays its
    // new text out, the gauge repaints at once), and while the run blocks nothing reaches the
    // screen but the gauge's repaints, each taking the text along. So the line being run is
    // shown when the gauge's percentage changes, at most every kProgressIntervalMicros, and always
    // before a box and at the end, where the box or the event loop paints it: the user sees
    // what setting both on every line showed.
    static constexpr int64_t kProgressIntervalMicros = 30'000;
    // Line p is about to run.
    void AtLine(int p);
    // Shows the line about to run, unless it is shown already.
    void ShowLine(MainStatusBar::Paint paint);

    Host host_;
    int lineCount_ = 0;
    int line_ = 0;             // about to run, or the last one run
    int shownLine_ = 0;        // 0: none yet
    int nextPercentLine_ = 0;  // the first line after line_ whose percentage differs
    int64_t shownAtMicros_ = 0;
};
