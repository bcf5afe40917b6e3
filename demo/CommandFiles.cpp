/*
 * Moves text between files and the memos of the main window, and runs the file area as a program.
 * The constructor ties the buttons to the methods; opening fills the file area, and RunFileMemo
 * then feeds it to the interpreter one line at a time until a line fails or the end is reached.
 * The current file name and the changed mark of the command log live in the shared DemoState, and
 * the window caption follows that name while the file page is in front.
 */
#include "CommandFiles.h"

#include "DemoDialogs.h"
#include "DemoMain.h"
#include "DemoState.h"
#include "FileArea.h"
#include "Language.h"

#include "cmdline/command_line.h"
#include "cmdline/display_text.h"
#include "plat/regular_file.h"
#include "w32/files.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextBlock>

#include <cerrno>
#include <unistd.h>

namespace {

const char kOpenFilters[] =
    "QV Command Files (*.cmd) |*.cmd|G Code Files(*.nc,*.cnc)|*.nc;*.cnc|Text Files(*.txt)|*.txt|Ini Files(*.ini)|*.ini|All Filse(*.*)|*.*";
// The order counts: SaveCommandLog takes the number of the chosen filter, from 1, as the place in
// SaveExtensions. A filter added or moved here needs the same change there and in the range check.
const char kSaveFilters[] =
    "QV Command Files (*.cmd) |*.cmd|G Code Files(*.nc)|*.nc|Text Files(*.txt)|*.txt|Ini Files(*.ini)|*.ini";
// Where the status log is saved, in the current directory.
const char kStatusLogFile[] = "ErrorCmdFile.txt";
// The pause follows a line that returned a result, failed or not; a line that throws skips it.
constexpr uint32_t kLinePauseMs = 100;
constexpr int kFilePage = 1;

constexpr Text kOpenFailed = {"Open file fail.", "打开文件失败,文件不存在."};
constexpr Text kClearQuestion = {"Are you confirm to clear all command?", "是否清空命令区中的所有指令?"};
constexpr Text kRunFinished = {"Program running finished", "程序全部执行完毕"};
// %1 the line number, %2 the line, %3 the result.
constexpr Text kDataTypeError = {"Data type error in line %1, program stopped: %2", "第%1行数据类型不符，命令终止:%2"};
constexpr Text kCommandError = {"Line %1 Command error. No such command", "第%1行没有该指令,指令错误"};
// The result stands before the line, "7=F(3)", the same form that the status log uses for a failed
// call.
constexpr Text kExecutionError = {"Line %1 Command executing error:%3=%2", "第%1行命令执行错误:%3=%2"};

QString Caption(const QString& title, const QString& fileName) {
    return fileName.isEmpty() ? title : title + QStringLiteral("---") + fileName;
}

// The line as the run's boxes show it: the run takes a line of any length, but a box laid out
// with megabytes of text would hold the window for seconds.
QString Shown(const QString& line) { return QString::fromStdString(cmdline::LineForDisplay(line.toStdString())); }

// The platform's message for a file that cannot be opened.
QString OpenFailure(const QString& name, const QString& reason) {
    // Both texts go in with one arg() call, so a "%2" within a file name stays as it is; two
    // chained calls would replace it.
    return QStringLiteral("Cannot open file \"%1\". %2").arg(name, reason);
}

// Why a named file cannot be opened: a folder, a pipe or a device in its place is no file to
// run (a pipe without a writer would hold the open for good).
QString OpenError(int error) {
    return error == EISDIR || error == EINVAL ? QStringLiteral("It is not a regular file.") : qt_error_string(error);
}

// The text as lines ending in CR LF; empty when it fails, else the platform's message.
QString WriteTextLines(const QString& name, const QString& text) {
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an earlier file of that name as it was.
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes;
        // Splitting an empty text yields one empty line, so without this test an empty log would
        // become a file with a single line break. "a\nb" is written as "a\r\nb\r\n".
        if (!text.isEmpty())
            for (const QString& line : text.split(QLatin1Char('\n'))) bytes += line.toUtf8() + "\r\n";
        file.write(bytes);
        // commit() also fails if an earlier write did, so the result of write() needs no test of
        // its own. An empty string is the sign of success that the callers look for.
        if (file.commit()) return {};
    }
    return QStringLiteral("Cannot create file \"%1\". %2").arg(name, file.errorString());
}

}  // namespace

// The lambdas hold this object, but the form is their context: the connections end with the form
// and not with this object, which must therefore outlive the form's last signal.
CommandFiles::CommandFiles(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs)
    : form_(form), state_(state), dialogs_(dialogs), interpreter_(api, state) {
    QObject::connect(form_.PGMemo, &QTabWidget::currentChanged, &form_, [this](int page) { PGMemoChange(page); });
    QObject::connect(form_.btnOpenFile, &QPushButton::clicked, &form_, [this] { btnOpenFileClick(); });
    QObject::connect(form_.btnSaveFile, &QPushButton::clicked, &form_, [this] { SaveCommandLog(); });
    QObject::connect(form_.btnEditFile, &QPushButton::clicked, &form_, [this] { btnEditFileClick(); });
    QObject::connect(form_.btnSaveCmd, &QPushButton::clicked, &form_, [this] { btnSaveCmdClick(); });
    QObject::connect(form_.btnClearCmd, &QPushButton::clicked, form_.CmdStsMemo, &QPlainTextEdit::clear);
    // This button is looked up by its object name, so it must exist under that name before the
    // constructor runs.
    QObject::connect(form_.findChild<QPushButton*>(QStringLiteral("btnRunCmd")), &QPushButton::clicked, &form_,
                     [this] { RunFileMemo(); });
}

void CommandFiles::ShowFileInCaption(const QString& name) { form_.setWindowTitle(Caption(state_.DemoTitle, name)); }

void CommandFiles::PGMemoChange(int page) {
    const bool filePage = page == kFilePage;
    form_.btnOpenFile->setEnabled(filePage);
    form_.btnEditFile->setEnabled(!filePage);
    form_.btnSaveFile->setEnabled(!filePage);
    ShowFileInCaption(filePage ? state_.CurrentFileName : QString());
}

void CommandFiles::btnOpenFileClick() {
    const std::optional<QString> name = dialogs_.AskOpenFile(QString::fromLatin1(kOpenFilters));
    if (!name) return;
    state_.CurrentFileName = *name;
    if (!QFile::exists(*name)) {
        dialogs_.ShowBox(
            {BoxIcon::Information, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), InLanguage(kOpenFailed)});
        return;
    }
    // The area is emptied before the open, so after a failure below no lines of the previous file
    // are left to run under the new name.
    form_.FileMemo->clear();
    ShowFileInCaption(*name);
    const int fd = plat::OpenRegularFile(QFile::encodeName(*name).constData());
    if (fd < 0) {
        dialogs_.ShowPlatformError(OpenFailure(*name, OpenError(errno)));
        return;
    }
    QFile file;
    // Once this succeeds, the QFile owns the descriptor and closes it when it goes out of scope.
    // If it fails, the descriptor is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        dialogs_.ShowPlatformError(OpenFailure(*name, file.errorString()));
        return;
    }
    QString text = QString::fromUtf8(file.readAll());
    // "a\r\nb\r\n" becomes "a\nb", two lines. With the last break kept, the run would meet a
    // third, empty one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A final line break ends the last line; it starts no further one.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    LoadFileArea(*form_.FileMemo, text);
}

bool CommandFiles::SaveCommandLog() {
    const std::optional<ChosenFile> chosen = dialogs_.AskSaveFile(QString::fromLatin1(kSaveFilters));
    if (!chosen) return false;
    // Filter numbers start at 1 and the extensions at 0: filter 3 takes SaveExtensions[2]. A
    // number outside 1 to 4 falls back to the first filter, which keeps the index within the list.
    const int index = chosen->filterIndex >= 1 && chosen->filterIndex <= 4 ? chosen->filterIndex : 1;
    const QString name = chosen->name + state_.SaveExtensions[size_t(index - 1)];
    const QString error = WriteTextLines(name, form_.CmdMemo->toPlainText());
    if (!error.isEmpty()) {
        // The log stays marked as changed: the close must still ask, or its lines are lost.
        dialogs_.ShowPlatformError(error);
        return false;
    }
    state_.CmdMemoChanged = false;
    state_.CurrentFileName = name;
    ShowFileInCaption(name);
    return true;
}

void CommandFiles::btnEditFileClick() {
    const BoxAnswer answer = dialogs_.ShowBox(
        {BoxIcon::Warning, BoxButtons::OkCancel, QString::fromLatin1(kApplicationTitle), InLanguage(kClearQuestion)});
    if (answer == BoxAnswer::Ok) form_.CmdMemo->clear();
}

void CommandFiles::btnSaveCmdClick() {
    const QString text = form_.CmdStsMemo->toPlainText();
    // An empty status log writes nothing, so the file of an earlier save keeps its content.
    if (text.isEmpty()) return;
    const QString error = WriteTextLines(QString::fromLatin1(kStatusLogFile), text);
    if (!error.isEmpty()) dialogs_.ShowPlatformError(error);
}

void CommandFiles::SelectLine(int index) {
    const QTextBlock block = form_.FileMemo->document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    // The length of a block counts its line separator, hence the minus one: "abc" has length 4 and
    // three characters are selected. On an empty line the selection is empty.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    form_.FileMemo->setTextCursor(cursor);
}

void CommandFiles::RunFileMemo() {
    QTextDocument& document = *form_.FileMemo->document();
    // An empty document still has one block, so blockCount() alone would run one empty line.
    const int lines = document.isEmpty() ? 0 : document.blockCount();
    for (int i = 0; i < lines; ++i) {
        const int number = i + 1;
        SelectLine(i);
        const QString line = FileAreaLine(document.findBlockByNumber(i));
        QString stop;
        // The handlers are tried from top to bottom, so the general std::exception has to stay
        // last. The first two set a text that names the line; the last ends the run at once with
        // the message of the exception.
        try {
            const CmdResult result = interpreter_.ExecCommandLine(line.toStdString());
            w32::Sleep(kLinePauseMs);
            if (result != 0)
                stop = InLanguage(kExecutionError).arg(QString::number(number), Shown(line), QString::number(result));
        } catch (const cmdline::ConversionError&) {
            stop = InLanguage(kDataTypeError).arg(QString::number(number), Shown(line));
        } catch (const cmdline::CommandError&) {
            stop = InLanguage(kCommandError).arg(QString::number(number));
        } catch (const std::exception& error) {
            dialogs_.ShowPlatformError(QString::fromStdString(error.what()));
            return;
        }
        // An empty text means that the line returned 0 and the run goes on. Otherwise the failed
        // line stays selected while the box is shown.
        if (!stop.isEmpty()) {
            dialogs_.ShowBox({BoxIcon::Error, BoxButtons::Ok, QString::fromLatin1(kApplicationTitle), stop});
            return;
        }
    }
    // Reached when each line returned 0, and also for an empty file area.
    dialogs_.ShowPlain(InLanguage(kRunFinished));
}
