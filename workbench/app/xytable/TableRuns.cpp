// G-code runs of the XY table: the file of the active document (or the two lines of the zero
// run) precompiled by the G-code library and fed to the card call by call, with the windows
// processing their events between calls, so that Pause, Run (which resumes), Stop, the status
// tick and the limit supervision act from inside the run. A run has one running state: it
// ends once (finished, stopped, on a limit, on an error, or because the window or the program
// closes), and every ending leaves Run up and usable.
#include "UnitTable.h"

#include "TableTexts.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"

#include "QVCNCLib.h"
#include "QVDll.h"
#include "plat/replace_file.h"
#include "w32/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <string_view>
#include <utility>

using qvcmd::MessageIcon;

namespace {

constexpr uint8_t kLoadRun = 1, kSimulationRun = 2, kDryRun = 3;
constexpr int kPauseAttempts = 3;
constexpr uint32_t kStopPauseMs = 100;
constexpr char kZeroFile[] = "Zero.nc";
constexpr char kZeroLine[] = "N100 G92 X0 Y0 Z0";
constexpr char kEndLine[] = "N9999 M30";

// The library's texts and the boxes around them are the same in both editions.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

uint8_t TTableForm::RunMode() const {
    if (RB_RunSimulate->isChecked()) return kSimulationRun;
    if (RB_RunHighSpeed->isChecked()) return kDryRun;
    return kLoadRun;
}

void TTableForm::ReleaseRunButton() {
    BT_Run_->setChecked(false);
    BT_Run_->setEnabled(true);
}

bool TTableForm::TableLimitTripped() const {
    // The supervision sets the Z flags only on a table of three axes.
    return flags_.XPosLimit || flags_.YPosLimit || flags_.XNegLimit || flags_.YNegLimit || flags_.ZPosLimit ||
           flags_.ZNegLimit;
}

void TTableForm::ShowLimitEnding() {
    app_.dialogs.Show(MessageIcon::None, tr("Limit switch triggered while running G code file"));
}

void TTableForm::ShowLibraryError(const QString& caption) {
    QVCNCErrorInfo info{nullptr, 0};
    GetErrorInfo(&info);
    // The library's text lasts only until its next call.
    const QString message = info.message ? QString::fromLocal8Bit(info.message) : QString();
    app_.dialogs.ShowCaptioned(MessageIcon::Error, caption,
                               Utf8("错误：") + message + QStringLiteral("\r\nat line ") + QString::number(info.line));
}

bool TTableForm::WriteProgram(const QString& path, const QString& line) {
    const QByteArray text =
        (line + QStringLiteral("\r\n") + QLatin1String(kEndLine) + QStringLiteral("\r\n")).toLocal8Bit();
    // Written whole or not at all (a FIFO in its place is refused, not waited on); a file that
    // could not be written is never run.
    const int error =
        plat::ReplaceFile(QFile::encodeName(path).constData(), std::string_view(text.data(), size_t(text.size())));
    if (error == 0) return true;
    app_.dialogs.Show(MessageIcon::Error,
                      tr("%1 cannot be written: %2").arg(path, QString::fromStdString(plat::FileErrorText(error))));
    return false;
}

TTableForm::RunEnd TTableForm::RunGCodeFile(const QString& path, uint8_t mode) {
    TableWait::Scope busy(wait_);
    flags_.FileFed = false;
    runStopped_ = false;
    if (PreCompile(QFile::encodeName(path).constData(), mode) == 0) {
        ShowLibraryError(Utf8("预编译错误"));
        ReleaseRunButton();
        return RunEnd::Refused;
    }
    flags_.ProgramStarted = true;
    runActive_ = true;
    const RunEnd end = FeedProgram();
    runActive_ = false;
    flags_.ProgramStarted = false;
    flags_.Paused = false;
    ReleaseRunButton();
    if (end == RunEnd::Abandoned) FreeNodes();
    if (end == RunEnd::Finished && !flags_.ZeroRun)
        app_.dialogs.Show(MessageIcon::None, tr("G code file running finished"));
    return end;
}

TTableForm::RunEnd TTableForm::FeedProgram() {
    bool onLimit = false;
    for (;;) {
        if (!wait_.Pass()) return RunEnd::Abandoned;
        // A Stop frees the program; its run ends here, with no box.
        if (runStopped_) return RunEnd::Stopped;
        const int16_t fed = ReadCurrent(0);
        if (wait_.Abandoned()) return RunEnd::Abandoned;
        if (fed == QVCNC_FEED_ERROR) {
            ShowLibraryError(Utf8("编译错误"));
            FreeNodes();
            return RunEnd::Failed;
        }
        if (fed == QVCNC_FED) break;
        if (TableLimitTripped()) {
            onLimit = true;
            ShowLimitEnding();
            break;
        }
    }
    flags_.FileFed = true;
    // All motion done; a pause holds the run until it is resumed or stopped.
    const WaitEnd waited = wait_.UntilCrdStatus(
        [this](uint16_t status) { return runStopped_ || ((status & CrdMtnDone) && !flags_.Paused); });
    if (waited == WaitEnd::Abandoned) return RunEnd::Abandoned;
    if (waited == WaitEnd::CardLost) return RunEnd::CardLost;
    if (runStopped_) return RunEnd::Stopped;
    return onLimit ? RunEnd::Limit : RunEnd::Finished;
}

void TTableForm::RunFromMainWindow() {
    show();
    if (!RunActive() && TableMoving()) return;
    BT_Run_->setChecked(true);
    BT_Run_->setEnabled(false);
    BT_RunClick();
}

void TTableForm::BT_RunClick() {
    if (RunActive()) {
        // One program at a time: Run resumes a pause and otherwise leaves the run as it is.
        if (flags_.Paused) {
            Resume();
        } else {
            BT_Run_->setChecked(runByButton_);
            BT_Run_->setEnabled(!runByButton_);
        }
        return;
    }
    // No program starts inside another motion of the table.
    if (TableMoving()) {
        BT_Run_->setChecked(false);
        return;
    }
    StartRun();
}

void TTableForm::Resume() {
    flags_.Paused = false;
    if (!flags_.FileFed) {
        const CmdResult reopened = QV_AddList();
        if (reopened != 0)
            app_.dialogs.ShowCaptioned(MessageIcon::None, QStringLiteral("Engrave"),
                                       QStringLiteral("QV_AddList returns") + QString::number(reopened));
    }
    QV_StrtMtn();
    BT_Run_->setEnabled(false);
    BT_Run_->setChecked(true);
}

void TTableForm::StartRun() {
    // Not on a card that did not open for the table.
    if (!wb_.TableWindowOpen) {
        BT_Run_->setChecked(false);
        return;
    }
    TableWait::Scope busy(wait_);
    const std::optional<RunDocument> document = host_.documentForRun();
    if (!document) {
        ReleaseRunButton();
        return;
    }
    if (!document->saved) {
        app_.dialogs.Show(MessageIcon::None, tr("To run the G code file, the current document must be saved"));
        ReleaseRunButton();
        // Once this handler has ended: nothing moves that a close would have to stop.
        wait_.RequestEnd([this] { close(); });
        return;
    }
    BT_Run_->setEnabled(false);
    BT_Run_->setChecked(true);
    SetTableControlsEnabled(false);
    runByButton_ = true;
    RunGCodeFile(document->path, RunMode());
    runByButton_ = false;
    ReleaseRunButton();
    if (wb_.AppClosing) QCoreApplication::quit();
    FreeNodes();
    SetTableControlsEnabled(true);
    flags_.ZeroRun = false;
}

void TTableForm::BT_PauseClick() {
    if (!runActive_ || !flags_.ProgramStarted) return;
    bool stopped = false;
    for (int attempt = 0; attempt < kPauseAttempts && !stopped; ++attempt) stopped = QV_StpMtn() == 0;
    if (!stopped) {
        // The card goes on: nothing shows a pause.
        app_.dialogs.ShowCaptioned(MessageIcon::None, QStringLiteral("Error"), QStringLiteral("Command Error!"));
        return;
    }
    ReleaseRunButton();
    flags_.Paused = true;
}

void TTableForm::Bt_StopClick() {
    if (!runActive_ || !flags_.ProgramStarted) return;
    if (QV_StpMtn() != 0) {
        ShowCmdExecError();
        return;
    }
    FreeNodes();
    runStopped_ = true;
    QCoreApplication::processEvents();
    w32::Sleep(kStopPauseMs);
    ReleaseRunButton();
    BT_Run_->setFocus();
    flags_.Paused = false;
    SetTableControlsEnabled(true);
    flags_.ProgramStarted = false;
}

void TTableForm::BT_ZeroCrdClick() {
    if (RunActive() || TableMoving() || !wb_.TableWindowOpen) return;
    TableWait::Scope busy(wait_);
    const QString path = QString::fromStdString(qvcmd::ProgramFilePath(app_.programDir, kZeroFile));
    if (!WriteProgram(path, QLatin1String(kZeroLine))) return;
    flags_.ZeroRun = true;
    RunGCodeFile(path, kLoadRun);
    // The next run of the Run button ends with its own finish box.
    flags_.ZeroRun = false;
    if (wb_.AppClosing) QCoreApplication::quit();
}
