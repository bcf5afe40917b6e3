// A command file's run in the workbench (on the offscreen platform unless another is chosen),
// end to end: the Run button's handler takes the active document's lines, runs each through the
// interpreter against the simulated card and keeps the status bar's text and gauge, until the
// finishing box (answered at once). Its floor is the interpreter alone on the same lines, in
// paired rounds; two files of 100,000 lines: ordinary lines (blanks and comments) and lines as
// the panels record them. Goal: the run within 2x of its floor on each. Printed beside it, what
// no run can leave out: the document's lines read out of the editor, then the interpreter.
#include "common/MainStatusBar.h"
#include "common/WorkbenchDialogs.h"
#include "shell/CommandFileRun.h"
#include "shell/Documents.h"
#include "shell/UnitChild.h"

#include "QVDll.h"
#include "cmdline/command_spec.h"
#include "paired.h"
#include "recorded_numbers.h"
#include "qvcmd/interpreter.h"
#include "plat/sim_setting.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLines = 100000;

// Answers every box at once and keeps the last text, which tells whether the run finished.
class AnsweringDialogs final : public WorkbenchDialogs {
public:
    QString lastText;

protected:
    qvcmd::MessageAnswer ShowMessageAt(const DialogPlacement&, const qvcmd::Message& message) override {
        lastText = QString::fromStdString(message.text);
        return qvcmd::MessageAnswer::Ok;
    }
    std::optional<QString> AskFileNameAt(const DialogPlacement&, FileDialogKind, int) override { return std::nullopt; }
    void ShowModalAt(const DialogPlacement&, QDialog&) override {}
};

// Blank lines, lines of blanks and comments, as a hand-written file has between its commands.
std::vector<std::string> OrdinaryLines() {
    static const char* const kinds[] = {"", "; move to the start", "   ", "", ";", "    ; the second pass"};
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) lines.emplace_back(kinds[i % std::size(kinds)]);
    return lines;
}

// Settings and reads as the panels record them, each accepted by the card.
std::vector<std::string> RecordedLines() {
    bench::RecordedNumbers numbers(720);
    auto real = [&](double low, double high) { return numbers.Real(low, high); };
    auto integer = [&](int low, int high) { return numbers.Integer(low, high); };
    std::vector<std::string> lines;
    while (lines.size() < size_t(kLines)) {
        switch (lines.size() % 10) {
        case 0: lines.push_back("QV_Axis(" + integer(1, 4) + ")"); break;
        case 1: lines.push_back("QV_SetVel(" + real(0.1, 100) + ")"); break;
        case 2: lines.push_back("QV_SetAcc(" + real(0.01, 1) + ")"); break;
        case 3: lines.push_back("QV_SetPos(" + integer(-100000, 100000) + ")"); break;
        case 4: lines.push_back("QV_GetSts()"); break;
        case 5: lines.push_back("QV_SetKp(" + integer(0, 100) + ")"); break;
        case 6: lines.push_back("QV_ClrSts()"); break;
        case 7: lines.push_back("QV_SetSynVel(" + real(1, 50) + ")"); break;
        case 8: lines.push_back("QV_SetSynAcc(" + real(0.1, 1) + ")"); break;
        case 9: lines.push_back("QV_GetPos()"); break;
        }
    }
    return lines;
}

QStringList ToQt(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) out << QString::fromStdString(line);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bench::Options options = bench::ParseOptions(argc, argv);
    QApplication application(argc, argv);
    plat::SimSetting::Override("pci:0");
    if (QV_Open(0xFFFF, 0) != 0) {
        std::fprintf(stderr, "the simulated card did not open\n");
        return 1;
    }

    // The main window's parts the run uses: its status bar and its documents.
    QMainWindow window;
    auto* statusBar = new MainStatusBar(&window);
    window.setStatusBar(statusBar);
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.resize(1024, 768);
    window.show();
    AnsweringDialogs dialogs;
    DocumentManager documents(*area, dialogs, [] { return 1; });
    CommandFileRun run({window, *statusBar, documents, dialogs, [] { return 1; }, [] {}});
    QApplication::processEvents();

    std::printf("bench_file_run: a command file of %d lines run in the workbench, %d paired rounds\n", kLines,
                options.rounds);
    struct File {
        const char* name;
        std::vector<std::string> lines;
    };
    for (const File& file :
         {File{"ordinary lines (blanks, comments)", OrdinaryLines()}, File{"recorded lines", RecordedLines()}}) {
        documents.New();
        TMDIChild* document = documents.Active();
        if (!document) {
            std::fprintf(stderr, "no active document\n");
            return 1;
        }
        document->SetLines(ToQt(file.lines));
        QApplication::processEvents();
        long failures = 0;
        auto interpreter = [&](std::size_t n) {
            for (std::size_t k = 0; k < n; ++k)
                for (const std::string& line : file.lines) failures += qvcmd::ExecCommandLine(line) != 0;
        };
        auto runs = [&](std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) run.Run();
        };
        auto readAndInterpret = [&](std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::string text = document->LinesText().toStdString();
                std::string_view rest = text;
                for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
                    failures += qvcmd::ExecCommandLine(rest.substr(0, end)) != 0;
            }
        };
        const bench::Paired times = bench::RunPaired(options.rounds, 0.2, interpreter, runs);
        const bench::Paired unavoidable = bench::RunPaired(options.rounds, 0.2, interpreter, readAndInterpret);
        const bool finished = dialogs.lastText == "Program running finished";
        bench::Heading(std::string("the run beside the interpreter alone: ") + file.name);
        bench::PairedRows("interpreter alone", "run in the workbench", times, 1e9 / kLines, "ns/line");
        bench::Row("lines read from the editor + interpreter", unavoidable.Subject(), 1e9 / kLines, "ns/line");
        bench::Row("ratio of that to the interpreter alone", unavoidable.Ratio(), 1.0, "x");
        bench::Goal("the run within 2x of the interpreter alone",
                    finished && failures == 0 && times.Ratio().median <= 2.0,
                    finished ? "" : "the run did not finish: " + dialogs.lastText.toStdString());
        document->SetModified(false);
        document->close();
        QApplication::processEvents();
    }
    return 0;
}
