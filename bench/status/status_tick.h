#pragma once
// What the two status-tick measurements share.
#include <QApplication>
#include <QTimer>

#include <cstddef>
#include <cstdio>

// The goal for a tick that changes nothing on the screen.
inline constexpr double kTickGoalSeconds = 50e-6;
// Floor and tick take turns this often within a round.
inline constexpr std::size_t kTickSlices = 16;

// The platform's notes (no runtime directory, no size hints offscreen) are no figures.
inline void QuietQt() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// Qt's event loop, run for a while so that what a window does once it is shown is done.
inline void Settle(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}
