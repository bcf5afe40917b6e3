// The file area, the command log's files and the run of the file area.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "DemoState.h"

#include "cmdline/display_text.h"
#include "plat/clock.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs command files as a user does: a file is written, loaded through the open button and started
// with the run button. The boxes, the calls and the recorded sleeps then tell what the run did.
class RunTest : public BothLanguages {
protected:
    // The open logs its own line, so the command log is emptied afterwards. Whatever stands in it
    // later would come from the run.
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
        Main().CmdMemo->clear();
    }
    // Opens the file's text through the open button, then runs it.
    void Run(const QString& file) {
        const QString name = dir.filePath("run.cmd");
        QFile written(name);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(file.toUtf8());
        written.close();
        // The file area is page 1, and the open button is enabled only there.
        Main().PGMemo->setCurrentIndex(1);
        dialogs.openFiles = {name};
        Click("btnOpenFile");
        // Drops the boxes and the sleeps recorded while loading, so that a test finds only those
        // of the run. The calls are not dropped here: a test that runs several files has to forget
        // them itself.
        dialogs.Clear();
        plat::ManualClock::TakeSleeps();
        Click("btnRunCmd");
    }
    QString Finished() const { return Text("Program running finished", "程序全部执行完毕"); }

    QTemporaryDir dir;
};

TEST_P(RunTest, AnEmptyFileAreaShowsOnlyTheFinishedMessage) {
    Run("");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_P(RunTest, EveryLineRunsWithAPauseAfterIt) {
    // Four lines, of which the empty one and the comment make no call but still pause, hence four
    // pauses of 100 ms below.
    Run("QV_StpMtn()\n\n; a comment\nQV_SetSynVel(2.5)");
    EXPECT_EQ(Calls(), (QStringList{"QV_StpMtn()", "QV_SetSynVel(2.5)"}));
    const std::vector<uint32_t> sleeps = plat::ManualClock::TakeSleeps();
    // Counts just the pauses of 100 ms, so waits of other lengths made by the calls themselves do
    // not disturb the check.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 100u), 4);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    EXPECT_TRUE(Lines(*Main().CmdMemo).isEmpty()) << "a run logs nothing";
}

// A file whose run must stop: the text of the box in both languages, the line left selected in the
// file area, and the calls made until then. A failing call counts as made, while a line refused
// before its call does not.
struct Stop {
    const char* file;
    const char* english;
    const char* chinese;
    const char* selected;
    int callsMade;
};

TEST_P(RunTest, AFailingLineStopsTheRunWithItsBoxAndStaysSelected) {
    // The first two files show that a wrong argument count and an unknown name get the same
    // message. The third fails in the conversion, before any call. In the last one the card
    // refuses the third call with 1, so three calls are made and the line after it is not run. Its
    // comment holds "%1" to prove that the line's own text is not taken for a placeholder when the
    // message is put together.
    const Stop cases[] = {
        {"QV_StpMtn()\nQV_LnXY(1000)\nQV_EStpMtn()", "Line 2 Command error. No such command",
         "第2行没有该指令,指令错误", "QV_LnXY(1000)", 1},
        {"QV_StpMtn()\nQV_Delay(100)", "Line 2 Command error. No such command", "第2行没有该指令,指令错误",
         "QV_Delay(100)", 1},
        {"QV_LnXY(1000,abc)\nQV_StpMtn()", "Data type error in line 1, program stopped: QV_LnXY(1000,abc)",
         "第1行数据类型不符，命令终止:QV_LnXY(1000,abc)", "QV_LnXY(1000,abc)", 0},
        {"QV_StpMtn()\nQV_EStpMtn()\nQV_ClrSts(4) ; %1 no such axis\nQV_StpMtn()",
         "Line 3 Command executing error:1=QV_ClrSts(4) ; %1 no such axis",
         "第3行命令执行错误:1=QV_ClrSts(4) ; %1 no such axis", "QV_ClrSts(4) ; %1 no such axis", 3},
    };
    for (const Stop& c : cases) {
        // The calls are counted for each file, so those of the previous case must go first.
        ForgetCalls();
        Run(QString::fromUtf8(c.file));
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.file;
        EXPECT_EQ(dialogs.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text, Text(c.english, c.chinese));
        EXPECT_EQ(Main().FileMemo->textCursor().selectedText(), c.selected);
        EXPECT_EQ(Calls().size(), c.callsMade) << c.file;
    }
}

// The run takes a line of any length; the box that stops the run shows its beginning and a mark
// that it was cut, so that it opens at once.
TEST_P(RunTest, TheBoxShowsAVeryLongLineCut) {
    // In the first case the digits stand in a comment, so the command itself runs and the card
    // refuses it with 1. In the second they are an argument, and the conversion fails.
    const QString tail(64 * 1024, '9');
    const struct {
        QString line;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"QV_ClrSts(4) ;" + tail, "Line 1 Command executing error:1=%1", "第1行命令执行错误:1=%1"},
        {"QV_LnXY(1," + tail + ")", "Data type error in line 1, program stopped: %1", "第1行数据类型不符，命令终止:%1"},
    };
    for (const auto& c : cases) {
        Run(c.line);
        // The expected text comes from the same function that cuts the line for the box. The two
        // checks below therefore pin its form separately: a true beginning of the line, followed
        // by the mark, which chopped(1) takes off as a single character.
        const QString shown = QString::fromStdString(cmdline::LineForDisplay(c.line.toStdString()));
        EXPECT_TRUE(c.line.startsWith(shown.chopped(1)));
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(cmdline::kCutMark.data(), qsizetype(cmdline::kCutMark.size()))));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, Text(c.english, c.chinese).arg(shown));
    }
}

// A line too long for the file area to lay out at once (that would take seconds and gigabytes
// for megabytes) is shown by its beginning and a mark, a block of its own; the run takes the
// whole line, which is a command only whole.
TEST_P(RunTest, ALineTooLongToShowIsShownCutAndRunsWhole) {
    // About a million spaces (1 << 20) stand before the closing parenthesis. A run that took the
    // cut text would lose the parenthesis and be refused, so the call QV_LnXY(1,2) proves that the
    // whole line was used.
    const QString longLine = "QV_LnXY(1,2" + QString(1 << 20, ' ') + ")";
    // The lines end partly in LF and partly in CR LF. Both count as one line end, and the last one
    // adds no empty block, so the area holds three blocks.
    Run("QV_StpMtn()\n" + longLine + "\r\nQV_EStpMtn()\r\n");
    EXPECT_EQ(Calls(), (QStringList{"QV_StpMtn()", "QV_LnXY(1,2)", "QV_EStpMtn()"}));
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    const QTextDocument& area = *Main().FileMemo->document();
    // An assertion, because the checks below look blocks up by number.
    ASSERT_EQ(area.blockCount(), 3);
    const QString shown = area.findBlockByNumber(1).text();
    EXPECT_LT(shown.size(), 1 << 16);
    EXPECT_TRUE(shown.startsWith("QV_LnXY(1,2    "));
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("\u2026")));
    EXPECT_EQ(area.findBlockByNumber(2).text(), "QV_EStpMtn()");
}

QVDEMO_BOTH_LANGUAGES(RunTest);

// These tests leave the card closed, since loading, saving and clearing need no calls. The folder
// is removed along with the fixture.
class FilesTest : public BothLanguages {
protected:
    QTemporaryDir dir;
};

TEST_P(FilesTest, OpeningLoadsTheFileAndNamesItInTheCaption) {
    const QString name = dir.filePath("run.cmd");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QV_StpMtn()\r\nQV_LnXY(1,2)\r\n");
    file.close();
    Main().PGMemo->setCurrentIndex(1);
    // Old text in the area shows that loading replaces the content instead of adding to it.
    Main().FileMemo->setPlainText("old");
    dialogs.openFiles = {name};
    Click("btnOpenFile");
    EXPECT_EQ(Lines(*Main().FileMemo), (QStringList{"QV_StpMtn()", "QV_LnXY(1,2)"}));
    EXPECT_EQ(Main().windowTitle(), State().DemoTitle + "---" + name);
    EXPECT_EQ(State().CurrentFileName, name);
}

TEST_P(FilesTest, OpeningANameThatDoesNotExistFailsButKeepsTheName) {
    // The file is never created. The name is still taken over as the current one, so a failed open
    // changes the state too.
    const QString name = dir.filePath("missing.cmd");
    Main().PGMemo->setCurrentIndex(1);
    dialogs.openFiles = {name};
    Click("btnOpenFile");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Open file fail.", "打开文件失败,文件不存在.")});
    EXPECT_EQ(State().CurrentFileName, name);
}

// A folder, a pipe without a writer (whose open alone would hold the window for good) or a
// device in place of a file is refused at once with the platform's message.
TEST_P(FilesTest, WhatIsNotARegularFileIsRefused) {
    const QString fifo = dir.filePath("fifo.cmd");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList names = {fifo, dir.path(), "/dev/zero"};
    Main().PGMemo->setCurrentIndex(1);
    for (const QString& name : names) {
        // The old text proves that a refused file empties the area, rather than leaving the
        // previous file under the new name.
        Main().FileMemo->setPlainText("old");
        dialogs.Clear();
        dialogs.openFiles = {name};
        ::alarm(20);  // a hang ends the test program instead of the test run
        Click("btnOpenFile");
        ::alarm(0);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text, QString("Cannot open file \"%1\". It is not a regular file.").arg(name));
        EXPECT_TRUE(Main().FileMemo->toPlainText().isEmpty());
        EXPECT_EQ(State().CurrentFileName, name);
    }
}

TEST_P(FilesTest, ThePageSwitchChangesTheFileButtonsAndTheCaption) {
    // Set directly, without opening a file: the caption is built from this name whenever page 1
    // comes up, and page 0, the command log, shows the plain title again.
    State().CurrentFileName = "a.cmd";
    Main().PGMemo->setCurrentIndex(1);
    EXPECT_TRUE(Main().btnOpenFile->isEnabled());
    EXPECT_FALSE(Main().btnSaveFile->isEnabled());
    EXPECT_FALSE(Main().btnEditFile->isEnabled());
    EXPECT_EQ(Main().windowTitle(), State().DemoTitle + "---a.cmd");
    Main().PGMemo->setCurrentIndex(0);
    EXPECT_FALSE(Main().btnOpenFile->isEnabled());
    EXPECT_TRUE(Main().btnSaveFile->isEnabled());
    EXPECT_EQ(Main().windowTitle(), State().DemoTitle);
}

TEST_P(FilesTest, ClearingTheLogAsksFirst) {
    Main().CmdMemo->setPlainText("QV_StpMtn()");
    // No answer is queued for this first click, which counts as cancelling, so the log must
    // survive it.
    Click("btnEditFile");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, Text("Are you confirm to clear all command?", "是否清空命令区中的所有指令?"));
    EXPECT_EQ(Main().CmdMemo->toPlainText(), "QV_StpMtn()") << "cancelled";
    dialogs.answers = {BoxAnswer::Ok};
    Click("btnEditFile");
    EXPECT_TRUE(Main().CmdMemo->toPlainText().isEmpty());
}

TEST_P(FilesTest, TheStatusLogIsSavedToTheCurrentDirectoryOnlyWhenItHoldsText) {
    const QString previous = QDir::currentPath();
    // The log is saved under a relative name, so the test moves into its temporary folder first.
    // It has to move back before that folder is removed.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Click("btnSaveCmd");
    EXPECT_FALSE(QFile::exists("ErrorCmdFile.txt"));
    Main().CmdStsMemo->setPlainText("1=QV_ClrSts(4)\n-1=QV_StpMtn()");
    Click("btnSaveCmd");
    QFile saved("ErrorCmdFile.txt");
    // An expectation and not an assertion, so that the test goes on to restore the current
    // directory even if the file is missing.
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
    // The memo's last line has no line end, yet the file gets CR LF after it as well.
    EXPECT_EQ(saved.readAll(), "1=QV_ClrSts(4)\r\n-1=QV_StpMtn()\r\n");
    QDir::setCurrent(previous);
    Click("btnClearCmd");
    EXPECT_TRUE(Main().CmdStsMemo->toPlainText().isEmpty());
}

QVDEMO_BOTH_LANGUAGES(FilesTest);

}  // namespace
