// The run of the active document as a command file, in both editions.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "shell/TerminationSignal.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"
#include "xytable/UnitTable.h"

#include "cmdline/display_text.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// A card slower than the pace of the run's progress (a few tens of ms on the platform clock):
// the status bar then shows every line before it runs.
constexpr int64_t kSlowTransactionMs = 40;

class RunTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        dialogs.Clear();
    }
    TMDIChild& Document(const QStringList& lines) {
        Item("Tb_New")->trigger();
        TMDIChild& child = *Main().Documents().Active();
        child.SetLines(lines);
        Card().ClearLogs();
        plat::ManualClock::TakeSleeps();
        return child;
    }
    QString Message() { return Main().StatusBar().Text(MainStatusBar::MessagePanel); }
    // Whether the main window took input while the slow card received its transactions.
    std::vector<bool> EnabledDuringTransactions() {
        std::vector<bool> seen;
        Card().SetTransactionHook([this, &seen](const sim::Transaction&) {
            seen.push_back(Main().isEnabled());
            plat::ManualClock::AdvanceMillis(kSlowTransactionMs);
        });
        Item("Tb_Run")->trigger();
        Card().SetTransactionHook(nullptr);
        return seen;
    }
};

TEST_P(RunTest, RunsEveryLineWithItsProgressAndEndsWithTheFinishBox) {
    Document({"QV_Axis(1)", "QV_ClrSts()", "", "QV_Delay(100)"});
    QSignalSpy gauge(Main().StatusBar().GaugeBar(), &QProgressBar::valueChanged);
    const std::vector<bool> enabled = EnabledDuringTransactions();
    std::vector<int> values;
    for (const QList<QVariant>& call : gauge) values.push_back(call[0].toInt());
    EXPECT_THAT(values, ElementsAre(25, 50, 75, 100, 0));
    EXPECT_THAT(enabled, ::testing::Each(false));
    EXPECT_THAT(Codes(), ElementsAre(qv720::kCmdSelectAxis, qv720::kCmdClearStatus));
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), ElementsAre(100u));
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Program running finished", "程序全部执行完毕")});
    EXPECT_EQ(Message(), QString::fromUtf8("已经停止执行"));
    EXPECT_EQ(Main().StatusBar().Gauge(), 0);
    EXPECT_TRUE(Main().isEnabled());
}

TEST_P(RunTest, ShowsTheLineNumberWhileRunning) {
    Document({"QV_Axis(1)", "QV_Axis(2)"});
    QStringList shown;
    Card().SetTransactionHook([this, &shown](const sim::Transaction&) {
        shown << Message();
        plat::ManualClock::AdvanceMillis(kSlowTransactionMs);
    });
    Item("Tb_Run")->trigger();
    Card().SetTransactionHook(nullptr);
    EXPECT_THAT(shown, ElementsAre(Text("   Now running line1", "   正在执行第1行"),
                                   Text("   Now running line2", "   正在执行第2行")));
}

// Lines of 10 ms: the progress is shown when the gauge changes, at most every 30 ms, and the
// last line's at the end.
TEST_P(RunTest, ShowsTheProgressEveryFewTensOfMilliseconds) {
    Document(QStringList(100, "QV_Delay(10)"));
    QSignalSpy gauge(Main().StatusBar().GaugeBar(), &QProgressBar::valueChanged);
    Item("Tb_Run")->trigger();
    std::vector<int> values;
    for (const QList<QVariant>& call : gauge) values.push_back(call[0].toInt());
    std::vector<int> expected;
    for (int p = 1; p <= 100; p += 3) expected.push_back(p);  // lines 1, 4, ..., 100 of 100
    expected.push_back(0);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(Message(), QString::fromUtf8("已经停止执行"));
}

// However fast the lines, a box shows the status bar as every line's progress left it: the
// failing line's text and gauge; then the usual ending.
TEST_P(RunTest, ABoxShowsTheProgressOfItsLine) {
    QStringList lines(300, "QV_ClrSts()");
    lines[249] = "QV_Axis(7)";
    Document(lines);
    QString shownText;
    int shownGauge = -1;
    dialogs.onBox = [&](const DialogRecord&) {
        shownText = Message();
        shownGauge = Main().StatusBar().Gauge();
    };
    Item("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("Line 250 Command executing error:1=QV_Axis(7)", "第250行命令执行错误:1=QV_Axis(7)")});
    EXPECT_EQ(shownText, Text("   Now running line250", "   正在执行第250行"));
    EXPECT_EQ(shownGauge, 83);
    EXPECT_EQ(Message(), Text("Program stopped", "已经停止执行"));
    EXPECT_EQ(Main().StatusBar().Gauge(), 0);
    EXPECT_TRUE(Main().isEnabled());
}

struct StopCase {
    const char* name;
    QStringList lines;
    const char* english;
    const char* chinese;
    std::vector<uint16_t> codes;  // what reached the card before the stop
};

TEST_P(RunTest, StopsAtTheFirstFailingLineWithItsBox) {
    const StopCase cases[] = {
        {"Conversion",
         {"QV_Axis(1)", "QV_SetVel(abc)", "QV_Axis(2)"},
         "Data type error in line 2, program stopped: QV_SetVel(abc)",
         "第2行数据类型不符，命令终止:QV_SetVel(abc)",
         {qv720::kCmdSelectAxis}},
        {"Command", {"QV_Axis()"}, "Line 1 Command error. No such command", "第1行没有该指令,指令错误", {}},
        {"Result",
         {"QV_Axis(7)", "QV_Axis(2)"},
         "Line 1 Command executing error:1=QV_Axis(7)",
         "第1行命令执行错误:1=QV_Axis(7)",
         {}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        Document(c.lines);
        const std::vector<bool> enabled = EnabledDuringTransactions();
        EXPECT_THAT(enabled, ::testing::Each(false));
        ASSERT_EQ(dialogs.records.size(), 1u);
        EXPECT_EQ(dialogs.records[0].icon, qvcmd::MessageIcon::Error);
        EXPECT_EQ(dialogs.records[0].text, Text(c.english, c.chinese));
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(Message(), Text("Program stopped", "已经停止执行"));
        EXPECT_EQ(Main().StatusBar().Gauge(), 0);
        EXPECT_TRUE(Main().isEnabled());
        EXPECT_EQ(Main().Documents().Active()->Lines(), c.lines);
    }
}

// The document keeps a line of any length whole; the box shows its beginning and a mark.
TEST_P(RunTest, ABoxShowsALongLineCutWithAMark) {
    const QString line = "QV_SetVel(" + QString(100000, QLatin1Char('x')) + ")";
    Document({line});
    Item("Tb_Run")->trigger();
    const QString shown = QString::fromStdString(cmdline::LineForDisplay(line.toStdString()));
    EXPECT_EQ(shown.size(), int(cmdline::kShownLineChars) + 1);
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{
                  Text("Data type error in line 1, program stopped: %1", "第1行数据类型不符，命令终止:%1").arg(shown)});
    EXPECT_EQ(Main().Documents().Active()->Lines(), QStringList{line});
}

// SIGTERM during a run stops it before its next line, without a box; the program then closes
// as its window would, once the event loop runs again.
TEST_P(RunTest, ATerminationSignalStopsTheRunBeforeItsNextLine) {
    int closes = 0;
    TerminationSignal termination([&closes] { ++closes; });
    Document({"QV_Axis(1)", "QV_Axis(2)", "QV_Axis(3)"});
    Card().SetTransactionHook([](const sim::Transaction&) { std::raise(SIGTERM); });
    Item("Tb_Run")->trigger();
    Card().SetTransactionHook(nullptr);
    EXPECT_THAT(Codes(), ElementsAre(qv720::kCmdSelectAxis));
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_EQ(Main().StatusBar().Gauge(), 0);
    QTRY_COMPARE(closes, 1);
}

// SIGTERM during a long host wait ends the wait, on the platform's own clock, and the run
// stops before its next line.
TEST_P(RunTest, ATerminationSignalEndsALongHostWait) {
    int closes = 0;
    TerminationSignal termination([&closes] { ++closes; });
    Document({"QV_Delay(600000)", "QV_Axis(1)"});
    plat::ManualClock::Disable();
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(::getpid(), SIGTERM);
    });
    ::alarm(60);  // a wait that does not end ends the test program instead of the test run
    Item("Tb_Run")->trigger();
    ::alarm(0);
    signaller.join();
    plat::ManualClock::Enable();
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_TRUE(Main().isEnabled());
    QTRY_COMPARE(closes, 1);
}

TEST_P(RunTest, WithoutDocumentAsksForTheFileAndCancelDoesNothing) {
    Card().ClearLogs();
    Item("Tb_Run")->trigger();
    ASSERT_EQ(dialogs.Of(DialogRecord::OpenFile).size(), 1u);
    EXPECT_EQ(dialogs.records.size(), 1u);
    EXPECT_TRUE(Main().Documents().Documents().isEmpty());
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_TRUE(Main().isEnabled());
}

TEST_P(RunTest, WithoutDocumentRunsTheChosenFile) {
    const QString path = dir.filePath("moves.cmd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QV_Axis(3)\r\n");
    file.close();
    dialogs.fileAnswers.push_back(path);
    Card().ClearLogs();
    Item("Tb_Run")->trigger();
    EXPECT_EQ(dialogs.Of(DialogRecord::OpenFile).at(0).filterIndex, 1);
    ASSERT_EQ(Main().Documents().Documents().size(), 1);
    EXPECT_EQ(Main().Documents().Active()->windowTitle(), path);
    ASSERT_EQ(Card().Log().size(), 1u);
    EXPECT_EQ(Card().Log()[0].args[0], 2);  // axis index of axis 3
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Program running finished", "程序全部执行完毕")});
}

TEST_P(RunTest, GCodeHandsTheRunToTheXYTableWindow) {
    TMDIChild& child = Document({"QV_Axis(1)"});
    wb().CompilerSelect = qvcmd::GCode;
    int shown = 0;
    dialogs.onBox = [&](const DialogRecord&) {
        // The window's run has the document: it was opened, its run button held.
        shown += forms().TableForm->isVisible() && forms().TableForm->BT_Run()->isChecked() &&
                 !forms().TableForm->BT_Run()->isEnabled();
    };
    Main().findChild<QAction*>("RunCurrentFile1")->trigger();
    // A document without a file is no G-code program to run.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("To run the G code file, the current document must be saved",
                                                   "必须首先保存当前文档，才可以执行")});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(child.Lines(), QStringList{"QV_Axis(1)"});
    EXPECT_TRUE(Main().isEnabled());
}

QVCMD_BOTH_EDITIONS(RunTest);

}  // namespace
