#include "CommandFileRun.h"

#include "Documents.h"
#include "UnitChild.h"
#include "common/MainStatusBar.h"
#include "common/WorkbenchDialogs.h"

#include "cmdline/display_text.h"
#include "qvcmd/interpreter.h"
#include "qvcmd/settings.h"

#include <QWidget>

#include <cmath>

using qvcmd::MessageIcon;

namespace {

// The line as the run's boxes show it: a line of any length stays whole in the document, but
// the box shows its beginning and a mark that it was cut.
QString Shown(const std::string& line) { return QString::fromStdString(cmdline::LineForDisplay(line)); }

} // namespace

int CommandFileRun::Percent(int p, int n) { return int(std::nearbyint(double(p) / n * 100.0)); }

void CommandFileRun::Run() {
    if (host_.compilerSelect() == qvcmd::GCode) {
        host_.runGCode();
        return;
    }
    TMDIChild* document = host_.documents.Active();
    if (!document) {
        const std::optional<QString> path = host_.dialogs.AskFileName(&host_.mainWindow, FileDialogKind::Open, host_.compilerSelect());
        if (!path) return;
        document = host_.documents.OpenFile(*path);
    }
    host_.mainWindow.setEnabled(false);
    try {
        RunLines(document->Lines());
    } catch (const std::exception& error) {
        // Not a failure of a line (the interpreter reports those by their own kinds): the
        // run ends as after a stop, with what went wrong.
        Stop(QString::fromStdString(error.what()));
    }
}

void CommandFileRun::RunLines(const QStringList& lines) {
    const int n = int(lines.size());
    for (int p = 1; p <= n; ++p) {
        if (host_.endRequested()) return End();
        const std::string line = lines[p - 1].toStdString();
        host_.statusBar.SetGauge(Percent(p, n));
        host_.statusBar.SetText(MainStatusBar::MessagePanel, tr("   Now running line%1").arg(p));
        int16_t result = 0;
        try {
            result = qvcmd::ExecCommandLine(line);
        } catch (const cmdline::ConversionError&) {
            return Stop(tr("Data type error in line %1, program stopped: %2").arg(p).arg(Shown(line)));
        } catch (const cmdline::CommandError&) {
            return Stop(tr("Line %1 Command error. No such command").arg(p));
        }
        if (result != 0) return Stop(tr("Line %1 Command executing error:%2=%3").arg(p).arg(result).arg(Shown(line)));
    }
    // The finishing text is the same in both editions.
    host_.statusBar.SetText(MainStatusBar::MessagePanel, QString::fromUtf8("已经停止执行"));
    End();
    host_.dialogs.Show(&host_.mainWindow, MessageIcon::None, tr("Program running finished"));
}

void CommandFileRun::Stop(const QString& box) {
    host_.dialogs.Show(&host_.mainWindow, MessageIcon::Error, box);
    host_.statusBar.SetText(MainStatusBar::MessagePanel, tr("Program stopped"));
    End();
}

void CommandFileRun::End() {
    host_.statusBar.SetGauge(0);
    host_.mainWindow.setEnabled(true);
}
