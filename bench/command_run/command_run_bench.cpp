// A 50 MB one-line command file in the workbench (on the offscreen platform unless another is
// chosen):
// - the open: the file read into a new document of the editor and the editor shown, with the
//   memory the process takes for it (its resident size at its peak during the open over that
//   before it);
// - the run's error box: the line taken from the document, interpreted (a conversion error),
//   cut for display, and the box laid out and shown; best of a few rounds;
// - SIGTERM sent 100 ms into another open of such a file: the time from the signal to its answer
//   on the event loop (where the program closes its main window).
// The targets: an open in well under 10 seconds in a few times the file's size, the box within
// 2 seconds, and SIGTERM answered within a second or two. The demo's open and box of such a
// file follow, from bench_command_run_demo.
#include "cmdline/command_line.h"
#include "cmdline/display_text.h"
#include "qvcmd/interpreter.h"
#include "shell/Documents.h"
#include "shell/QtDialogs.h"
#include "shell/TerminationSignal.h"
#include "shell/UnitChild.h"

#include "resident_size.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLineBytes = 50'000'000;
constexpr int kBoxRounds = 3;
constexpr auto kSignalAfter = std::chrono::milliseconds(100);

void WriteLongLineFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
    file.write("QV_SetVel(" + QByteArray(kLineBytes, '1') + "x)");
}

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

using Clock = std::chrono::steady_clock;

// The time from a SIGTERM sent kSignalAfter into the open of path to its answer, in ms, and
// whether the open was still at work when the signal came; -1 if unanswered after 60 s.
std::pair<qint64, bool> SigtermDuringOpen(DocumentManager& documents, const QString& path) {
    std::atomic<Clock::rep> sent{0};
    Clock::time_point answered{};
    TerminationSignal termination([&answered] { answered = Clock::now(); });
    std::thread signaller([&sent] {
        std::this_thread::sleep_for(kSignalAfter);
        sent = Clock::now().time_since_epoch().count();
        ::kill(::getpid(), SIGTERM);
    });
    documents.OpenFile(path);
    const Clock::time_point opened = Clock::now();
    signaller.join();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (answered == Clock::time_point{} && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const Clock::time_point signalled{Clock::duration(sent.load())};
    if (answered == Clock::time_point{}) return {-1, opened > signalled};
    return {std::chrono::duration_cast<std::chrono::milliseconds>(answered - signalled).count(), opened > signalled};
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("long.cmd");
    WriteLongLineFile(path);
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    QtDialogs dialogs;
    DocumentManager documents(area, dialogs, [] { return 1; });
    QApplication::processEvents();

    bench::ResetPeak();
    const long before = bench::StatusMb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    TMDIChild* document = documents.OpenFile(path);
    QApplication::processEvents();
    const qint64 openMs = clock.elapsed();
    const long openMb = bench::StatusMb("VmHWM") - before;

    qint64 boxMs = -1;
    for (int round = 0; round < kBoxRounds; ++round) {
        const qint64 ms = BoxMs(*document);
        boxMs = boxMs < 0 ? ms : std::min(boxMs, ms);
    }
    const QString other = dir.filePath("long2.cmd");
    WriteLongLineFile(other);
    const auto [answerMs, duringOpen] = SigtermDuringOpen(documents, other);

    std::printf("50 MB one-line command file, open into the editor: %lld ms, %ld MB at the peak\n",
                static_cast<long long>(openMs), openMb);
    std::printf("50 MB one-line command file, line to error box: %lld ms (target: within 2000 ms)\n",
                static_cast<long long>(boxMs));
    std::printf("50 MB one-line command file, SIGTERM %lld ms into the open (%s): answered after %lld ms\n",
                static_cast<long long>(kSignalAfter.count()), duringOpen ? "still opening" : "open done",
                static_cast<long long>(answerMs));
    std::fflush(stdout);
    return QProcess::execute(QCoreApplication::applicationDirPath() + "/bench_command_run_demo", {}) == 0 ? 0 : 1;
}
