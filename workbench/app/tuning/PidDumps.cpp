/*
 * Writes captured samples to text files: the plot capture's whole list in one file, or the two
 * values a sample of an arc test that it starts itself. Button1Click sets the card up and starts
 * Timer1, whose ticks read the card into twoAxis_; Button2Click ends the reading and writes both
 * files. The plot's list is freed once it is written, while twoAxis_ keeps its samples until the
 * next start clears them.
 */
#include "PidDumps.h"

#include "CaptureFiles.h"
#include "PidCapture.h"
#include "common/WorkbenchDialogs.h"

#include "QVDll.h"
#include "w32/files.h"

#include <QDir>
#include <QPushButton>

using qvcmd::MessageIcon;

namespace {

constexpr uint32_t kResetPauseMs = 500;
constexpr double kArcSpeed = 25.37;
constexpr double kArcEnd = 7654321.0;

}  // namespace

PidDumps::PidDumps(WorkbenchDialogs& dialogs, PidCapture& capture, Window window)
    : dialogs_(dialogs), capture_(capture), win_(std::move(window)) {
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(kReadMs);
    connect(&Timer1, &QTimer::timeout, this, &PidDumps::Timer1Timer);
    // The dump is offered while no capture runs; a capture the plot draws and the two-axis
    // test would read each other's samples, so the plot's ends the test's reading.
    connect(&capture_, &PidCapture::DrawingChanged, this, [this](bool drawing) {
        win_.dump->setEnabled(!drawing);
        if (drawing) Timer1.stop();
    });
}

void PidDumps::FlatButton1Click() {
    CaptureList& list = capture_.List();
    if (!list.Started()) return;
    const QString path = QDir::current().filePath(QString::fromLatin1(kDumpFileName));
    QString reason;
    if (!WriteDumpFile(path, list, reason)) {
        dialogs_.Show(MessageIcon::Error, tr("The file %1 cannot be written, the samples are kept: %2")
                                              .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    list.Free();
    dialogs_.Show(MessageIcon::Warning, tr("All DMA buffer are saved to file"));
}

void PidDumps::Button1Click() {
    // Both end before the reset and the new spy items change the card under them.
    win_.stopTests();
    capture_.StopDrawing();
    const auto items = TwoAxisCapture::Items();
    QV_SetSpyItem(TwoAxisCapture::kMode, items.data());
    QV_Reset();
    w32::Sleep(kResetPauseMs);
    for (int16_t n : {1, 2}) {
        QV_Axis(n);
        QV_StepDir();
        QV_AxisOn();
        QV_ClrSts();
    }
    // Axis 1 follows X and axis 2 follows Y, each with factor 1, so the arc's coordinates are
    // pulses.
    double x[5] = {1, 0, 0, 0, 0};
    double y[5] = {0, 1, 0, 0, 0};
    QV_MapAxis(1, x);
    QV_MapAxis(2, y);
    QV_SetSynVel(kArcSpeed);
    QV_SetSynAcc(kArcSpeed);
    QV_ArcXYP(kArcEnd, kArcEnd, kArcEnd, 1);
    QV_SetSpyOn(1);
    twoAxis_.Clear();
    Timer1.start();
}

void PidDumps::Timer1Timer() {
    // Once full, a tick neither reads the card nor changes the caption, though the timer runs on.
    if (twoAxis_.Full()) return;
    std::array<int16_t, QV_SPY_READ_WORDS> words;
    const int samples = twoAxis_.Store(words.data(), QV_ReadData(words.data()));
    win_.button1->setText(QString::number(samples));
}

void PidDumps::Button2Click() {
    Timer1.stop();
    if (twoAxis_.Count() == 0) {
        dialogs_.Show(MessageIcon::None, QStringLiteral("no data catched, no data saved"));
        return;
    }
    // If the second file fails, the first stays written; a later click writes both again.
    for (int which = 0; which < 2; ++which) {
        const QString path = QDir::current().filePath(QString::fromLatin1(kValueFileNames[which]));
        QString reason;
        if (!WriteValueFile(path, twoAxis_.Values(which), reason)) {
            dialogs_.Show(MessageIcon::Error, tr("The file %1 cannot be written, the samples are kept: %2")
                                                  .arg(QDir::toNativeSeparators(path), reason));
            return;
        }
    }
    dialogs_.Show(MessageIcon::None, QStringLiteral("data dumped to file and saved"));
}
