// The work of the workbench's run between the line of a 50 MB one-line command file and its
// error box on screen: the line taken from the document's text, interpreted (a conversion
// error), cut for display, and the box laid out and shown (on the offscreen platform unless
// another is chosen). The editor's own load of such a line is not part of it. Best of a few
// rounds; the target is 2 seconds.
#include "cmdline/command_line.h"
#include "cmdline/display_text.h"
#include "qvcmd/interpreter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    constexpr int kLineBytes = 50'000'000;
    constexpr int kRounds = 3;
    const QString line = "QV_SetVel(" + QString(kLineBytes, QLatin1Char('1')) + "x)";
    qint64 best = -1;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const std::string text = line.toStdString();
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
        const qint64 ms = clock.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("50 MB one-line command file, line to error box: %lld ms (target: within 2000 ms)\n",
                static_cast<long long>(best));
    return 0;
}
