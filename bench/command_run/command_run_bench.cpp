// A 50 MB one-line command file in the workbench (on the offscreen platform unless another is
// chosen):
// - the open: the file read into a new document of the editor and the editor shown, with the
//   memory the process takes for it (its resident size at its peak during the open over that
//   before it);
// - the run's error box: the line taken from the document, interpreted (a conversion error),
//   cut for display, and the box laid out and shown; best of a few rounds.
// The targets: an open in well under 10 seconds in a few times the file's size, and the box
// within 2 seconds.
#include "cmdline/command_line.h"
#include "cmdline/display_text.h"
#include "qvcmd/interpreter.h"
#include "shell/Documents.h"
#include "shell/QtDialogs.h"
#include "shell/UnitChild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kLineBytes = 50'000'000;
constexpr int kBoxRounds = 3;

// The process's resident size at its peak since the last ResetPeak, and now, in MB.
long StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1)) / 1024;
    return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

qint64 BoxMs(const TMDIChild& document) {
    QElapsedTimer clock;
    clock.start();
    const std::string text = document.Lines().at(0).toStdString();
    QString box;
    try {
        qvcmd::ExecCommandLine(text);
    } catch (const cmdline::ConversionError&) {
        box = QString("Data type error in line %1, program stopped: %2")
                  .arg(1)
                  .arg(QString::fromStdString(cmdline::LineForDisplay(text)));
    }
    QMessageBox shown(QMessageBox::Critical, "QVCmd", box);
    shown.show();
    QApplication::processEvents();
    return clock.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("long.cmd");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("QV_SetVel(" + QByteArray(kLineBytes, '1') + "x)");
    }
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtDialogs dialogs;
    DocumentManager documents(area, dialogs, [] { return 1; });
    QApplication::processEvents();

    ResetPeak();
    const long before = StatusMb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    TMDIChild* document = documents.OpenFile(path);
    QApplication::processEvents();
    const qint64 openMs = clock.elapsed();
    const long openMb = StatusMb("VmHWM") - before;

    qint64 boxMs = -1;
    for (int round = 0; round < kBoxRounds; ++round) {
        const qint64 ms = BoxMs(*document);
        boxMs = boxMs < 0 ? ms : std::min(boxMs, ms);
    }
    std::printf("50 MB one-line command file, open into the editor: %lld ms, %ld MB at the peak\n",
                static_cast<long long>(openMs), openMb);
    std::printf("50 MB one-line command file, line to error box: %lld ms (target: within 2000 ms)\n",
                static_cast<long long>(boxMs));
    return 0;
}
