#include "CommandFileRun.h"

#include "Documents.h"
#include "UnitChild.h"
#include "common/MainStatusBar.h"
#include "common/WorkbenchDialogs.h"

#include "cmdline/display_text.h"
#include "plat/clock.h"
#include "qvcmd/interpreter.h"
#include "qvcmd/settings.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <ranges>

using qvcmd::MessageIcon;

namespace {

// The line as the run's boxes show it: a line of any length stays whole in the document, but
// the box shows its beginning and a mark that it was cut.
QString Shown(std::string_view line) { return QString::fromStdString(cmdline::LineForDisplay(line)); }

}  // namespace

int CommandFileRun::Percent(int p, int n) { return int(std::nearbyint(double(p) / n * 100.0)); }

void CommandFileRun::Run() {
    if (host_.compilerSelect() == qvcmd::GCode) {
        host_.runGCode();
        return;
    }
    TMDIChild* document = host_.documents.Active();
    if (!document) {
        const std::optional<QString> path =
            host_.dialogs.AskFileName(&host_.mainWindow, FileDialogKind::Open, host_.compilerSelect());
        if (!path) return;
        document = host_.documents.OpenFile(*path);
    }
    host_.mainWindow.setEnabled(false);
    lineCount_ = line_ = shownLine_ = 0;
    try {
        RunLines(document->LinesText().toStdString());
    } catch (const std::exception& error) {
        // Not a failure of a line (the interpreter reports those by their own kinds): the
        // run ends as after a stop, with what went wrong.
        Stop(QString::fromStdString(error.what()));
    }
}

void CommandFileRun::RunLines(std::string_view text) {
    const int n = int(std::count(text.begin(), text.end(), '\n'));
    lineCount_ = n;
    nextPercentLine_ = 1;
    for (int p = 1; p <= n; ++p) {
        if (host_.endRequested()) {
            ShowLine(MainStatusBar::Paint::Later);
            return End();
        }
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        AtLine(p);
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
    ShowLine(MainStatusBar::Paint::Later);
    // The finishing text is the same in both editions.
    host_.statusBar.SetText(MainStatusBar::MessagePanel, QString::fromUtf8("已经停止执行"));
    End();
    host_.dialogs.Show(&host_.mainWindow, MessageIcon::None, tr("Program running finished"));
}

void CommandFileRun::AtLine(int p) {
    line_ = p;
    if (p < nextPercentLine_) return;
    // The gauge may change here; where it changes next is found among the lines after it.
    const int percent = Percent(p, lineCount_);
    const auto after = std::views::iota(p + 1, lineCount_ + 1);
    const auto next = std::ranges::partition_point(after, [&](int q) { return Percent(q, lineCount_) == percent; });
    nextPercentLine_ = next == after.end() ? lineCount_ + 1 : *next;
    if (shownLine_ == 0 || plat::NowMicros() - shownAtMicros_ >= kProgressIntervalMicros)
        ShowLine(MainStatusBar::Paint::Now);
}

void CommandFileRun::ShowLine(MainStatusBar::Paint paint) {
    if (line_ == shownLine_) return;
    host_.statusBar.SetGauge(Percent(line_, lineCount_), paint);
    host_.statusBar.SetText(MainStatusBar::MessagePanel, tr("   Now running line%1").arg(line_));
    shownLine_ = line_;
    shownAtMicros_ = plat::NowMicros();
}

void CommandFileRun::Stop(const QString& box) {
    ShowLine(MainStatusBar::Paint::Later);
    host_.dialogs.Show(&host_.mainWindow, MessageIcon::Error, box);
    host_.statusBar.SetText(MainStatusBar::MessagePanel, tr("Program stopped"));
    End();
}

void CommandFileRun::End() {
    host_.statusBar.SetGauge(0, MainStatusBar::Paint::Later);
    host_.mainWindow.setEnabled(true);
}
