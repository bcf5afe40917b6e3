// G-code runs of the XY table: the hand-over from F9, the saved-document check, a long program
// with the window alive and Pause, resume and Stop acting from inside it, the endings and their
// boxes, the zero run, and what closing the window or the program does to a run.
#include "TableFixture.h"

#include "shell/Documents.h"
#include "shell/UnitChild.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qv720;

// Base of the run tests. A click on BT_Run or F9 returns only once the run is over, since the run
// waits inside the click. Whatever must happen during a run is therefore scheduled with At before
// the click, and what follows the click checks the finished state.
class TableRunTest : public TableTest {
protected:
    // A G-code file of the program's directory, opened as the active document.
    QString OpenProgram(const std::string& text, const char* name = "program.nc") {
        // Written first and opened afterwards, so the document has a path and no unsaved change,
        // which a run requires.
        WriteProgramFile(name, text);
        const QString path = ProgramDirFile(name);
        Main().Documents().OpenFile(path);
        return path;
    }
    void F9() { Item("RunCurrentFile1")->trigger(); }
    QString Finished() const { return Text("G code file running finished", "G代码文件执行完毕"); }
    QString LimitText() const {
        return Text("Limit switch triggered while running G code file", "G代码文件执行时行程开关触发");
    }
    QString MustBeSaved() const {
        return Text("To run the G code file, the current document must be saved", "必须首先保存当前文档，才可以执行");
    }
    // One end point for each line command the card received, in sending order, so its size also
    // tells how many moves of a program were sent.
    std::vector<std::array<double, 3>> Lines() {
        std::vector<std::array<double, 3>> ends;
        for (const sim::Transaction& t : Sent(kCmdLineXY + 1)) ends.push_back(LineEnd(t));
        return ends;
    }
    // The state after any finished or stopped run. A paused run also shows BT_Run enabled and
    // unchecked, so the Paused flag is needed to tell the two apart; Bt_XInc shows that the manual
    // buttons are free again.
    void ExpectRunIsOver() {
        EXPECT_TRUE(Find("BT_Run")->isEnabled());
        EXPECT_FALSE(Find("BT_Run")->isChecked());
        EXPECT_FALSE(Table().Flags().Paused);
        EXPECT_TRUE(Find("Bt_XInc")->isEnabled());
    }
    // A program of `lines` short moves back and forth along X, and its end line.
    static std::string ShortMoves(int lines) {
        // Only the first move names G01 and the feed; the later ones rely on both staying in
        // force.
        std::string program = "G01 X0.02 F6000\n";
        // Odd i goes back to 0 and even i out to 0.02. With lines = 2000 the loop runs to i =
        // 1998, which makes 1999 moves with the first one, the last ending at X0.02. An even count
        // thus always ends away from the start.
        for (int i = 1; i < lines - 1; ++i) program += i % 2 ? "X0\n" : "X0.02\n";
        return program + "M30\n";
    }
};

TEST_P(TableRunTest, F9InGCodeModeOpensTheWindowSetsTheCardUpAndRunsTheSavedDocument) {
    // The fixture's window is closed first, so that F9 has to open it and set up the card again.
    Table().close();
    wb().CompilerSelect = qvcmd::GCode;
    OpenProgram("G01 X10 F600\nM30\n");
    // Cleared after the document is opened, so the counts below belong to F9 alone.
    Card().ClearLogs();
    dialogs.Clear();
    F9();
    EXPECT_TRUE(Table().isVisible());
    EXPECT_EQ(Count(kCmdMapAxis), 2u) << "the window's set-up";
    ASSERT_EQ(Lines().size(), 1u) << "one coordinated line";
    ExpectSent(Lines()[0], {10, 0, 0});
    ExpectSent(Float(Sent(kCmdLineXY + 1)[0], 1), 10.0);
    // 600 mm/min in mm per servo cycle of the card.
    double cycle = 0;
    ASSERT_EQ(QV_GetSmplTm(&cycle), 0);
    // 600 mm/min is 10 mm/s, and the cycle is in microseconds: a cycle of 200 would give 10 * 200
    // / 1e6 = 0.002 mm. The last speed sent is the one compared.
    EXPECT_NEAR(Float(Sent(kCmdSynVel).back(), 0), 600.0 / 60 * cycle / 1e6, 1e-9);
    EXPECT_NEAR(Point()[0], 10.0, 1e-6) << "the run waited for the end";
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    ExpectRunIsOver();
}

TEST_P(TableRunTest, ASavedDocumentOfOneLineRunsTooButAChangedOneIsRefusedAndTheWindowCloses) {
    // No M30 here: the end of the text ends the program as well.
    OpenProgram("G01 X2 F600\n");
    Click("BT_Run");
    EXPECT_NEAR(Point()[0], 2.0, 1e-6);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});

    Item("Tb_New")->trigger();
    // Typed text leaves the new document changed and without a file, which is the case the run
    // must refuse.
    QTest::keyClicks(Main().Documents().Active()->RichEdit1(), "G01 X10 F600");
    Card().ClearLogs();
    dialogs.Clear();
    F9();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{MustBeSaved()});
    EXPECT_EQ(Count(kCmdStartList), 0u) << "nothing runs";
    EXPECT_EQ(Count(kCmdStopMotion), 0u) << "nothing moved that the closing would have to stop";
    EXPECT_FALSE(Table().isVisible());
}

// A step, a homing, a single segment and a G-code line each wait for their motion; the main
// window's Run (F9) pressed meanwhile starts nothing.
TEST_P(TableRunTest, TheMainWindowsRunStartsNothingDuringAManualMotion) {
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());  // where the G-code line's MDI.nc goes
    // The only program here that moves Y, so Y staying at 0 proves that F9 did not run it.
    OpenProgram("G01 Y30 F600\nM30\n");
    // Axis 1 gets switches at -30 and 15. The step to 10, the segment to 5 and the line to 0 stay
    // between them, and only the homing reaches one.
    PlaceSwitches(1, -30, 15);
    struct Operation {
        const char* name;
        std::function<void()> prepare;
        const char* button;
    };
    const Operation operations[] = {
        {"step",
         [this] {
             Incremental();
             SetText("CB_IncUnit", "10");
         },
         "Bt_XInc"},
        {"segment", [this] { Find<QLineEdit>("Ed_Xe")->setText("5"); }, "btnRun"},
        {"G-code line",
         [this] {
             ClickButton(*Find<QRadioButton>("RB_NCInput1"));
             Find<QLineEdit>("edtNCCode")->setText("G01 X0 F600");
         },
         "btnRun"},
        {"homing", [] {}, "Bt_XHomeNeg"},  // last: it leaves the table on a switch
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        operation.prepare();
        dialogs.Clear();
        size_t before = 0, after = 0;
        // Starts as true so that the check below fails if the timer never fired.
        bool runHeld = true;
        // A zero timer fires as soon as the clicked operation processes events, which is during
        // its wait for the motion. The log size before and after F9 then shows whether F9 sent
        // anything.
        QTimer::singleShot(0, [&] {
            before = Card().Log().size();
            F9();
            after = Card().Log().size();
            runHeld = Find("BT_Run")->isChecked();
        });
        Click(operation.button);
        EXPECT_NE(before, 0u) << "F9 came during the wait";
        EXPECT_EQ(after, before) << "nothing was sent";
        EXPECT_FALSE(runHeld);
        EXPECT_EQ(Point()[1], 0.0) << "the document's program did not run";
        EXPECT_TRUE(Find("BT_Run")->isEnabled());
        EXPECT_FALSE(Find("BT_Run")->isChecked());
    }
    // The loop above uses only EXPECT checks, which do not return, so the old directory is
    // restored even after a failure.
    QDir::setCurrent(previousDir);
}

TEST_P(TableRunTest, WithoutADocumentRunAsksForTheFileAndCancelLeavesRunUp) {
    // No answer is queued for the file dialog, which counts as a cancel.
    Click("BT_Run");
    const std::vector<DialogRecord> asked = dialogs.Of(DialogRecord::OpenFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filterIndex, qvcmd::GCode);
    ExpectRunIsOver();
    EXPECT_TRUE(Card().Log().empty());

    WriteProgramFile("chosen.nc", "G01 Y3 F600\n");
    // The queued answer is taken by the next file dialog, and the chosen file is opened as the
    // active document before it runs.
    dialogs.fileAnswers.push_back(ProgramDirFile("chosen.nc"));
    Click("BT_Run");
    EXPECT_NEAR(Point()[1], 3.0, 1e-6);
    EXPECT_EQ(Main().Documents().Active()->windowTitle(), ProgramDirFile("chosen.nc"));
}

// Long: in one edition only, its texts are those of the others.
class LongRunTest : public TableRunTest {};

// The three callbacks fire in order inside the first click on BT_Run: pause at 300, resume at 600,
// stop at 900. The second click then has to start from the first line, with nothing left over from
// the stopped run.
TEST_P(LongRunTest, ALongProgramRunsWithTheWindowAliveWhilePauseResumeAndStopActFromInside) {
    OpenProgram(ShortMoves(2000));
    StartTicks();
    std::array<double, 4> atPause{}, afterPause{};
    At(300, [&] {
        Click("BT_Pause");
        EXPECT_TRUE(Table().Flags().Paused);
        EXPECT_TRUE(Find("BT_Run")->isEnabled());
        EXPECT_FALSE(Find("BT_Run")->isChecked());
        // The card gets another 100 ms before the position is noted, so that any slowing down
        // after the pause is not taken for motion during it.
        Run(100);
        atPause = Point();
    });
    // The position is read before BT_Run is clicked, as the resumed motion would change it.
    At(600, [&] {
        afterPause = Point();
        Click("BT_Run");  // resumes
        EXPECT_FALSE(Table().Flags().Paused);
        EXPECT_FALSE(Find("BT_Run")->isEnabled());
        EXPECT_TRUE(Find("BT_Run")->isChecked());
    });
    At(900, [&] { Click("Bt_Stop"); });
    Click("BT_Run");
    EXPECT_EQ(atPause, afterPause) << "the table stood still while paused";
    EXPECT_GT(ticks, 20) << "the status display ticked during the run";
    EXPECT_EQ(Count(kCmdAddList) > 0, true);
    EXPECT_TRUE(dialogs.records.empty()) << "a stopped run shows no finish box";
    ExpectRunIsOver();
    const size_t linesOfTheStoppedRun = Lines().size();
    // Fewer than 1000 of the program's 1999 moves went out, so the stop came well before the end.
    EXPECT_LT(linesOfTheStoppedRun, 1000u);

    // Afresh: the whole program from its first line, to its end.
    Card().ClearLogs();
    ticks = 0;
    Click("BT_Run");
    EXPECT_EQ(Count(kCmdStartList), 1u);
    // 2000 program lines less the M30.
    EXPECT_EQ(Lines().size(), 1999u);
    EXPECT_NEAR(Point()[0], 0.02, 1e-6);
    EXPECT_GT(ticks, 100);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    ExpectRunIsOver();
}

// The window may show a pause only if the card took the stop, since otherwise the table would
// still move under a window that says Paused.
TEST_P(TableRunTest, APauseTheCardRefusesIsNotShownAsPaused) {
    OpenProgram(ShortMoves(400));
    // Each stop is tried four times and followed by a status read: five failed requests.
    At(100, [this] {
        // One click tries the stop up to three times at five failed requests each, so 15 faults
        // use up all three and the pause fails with the error box.
        Card().InjectFault(sim::Fault::FailRequest, 15);
        Click("BT_Pause");
        EXPECT_FALSE(Table().Flags().Paused);
        EXPECT_FALSE(Find("BT_Run")->isEnabled()) << "still the run's";
        // Ten faults cover two stops of five requests, which leaves the third to succeed.
        Card().InjectFault(sim::Fault::FailRequest, 10);
        Click("BT_Pause");  // the third stop goes through
        EXPECT_TRUE(Table().Flags().Paused);
        Click("Bt_Stop");
    });
    Click("BT_Run");
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    // The single box is that of the failed pause: neither the pause that worked nor the Stop adds
    // one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Command Error!");
    EXPECT_EQ(boxes[0].caption, "Error");
}

TEST_P(TableRunTest, F9OrRunDuringARunStartsNoSecondProgram) {
    OpenProgram(ShortMoves(200));
    // Both ways to start a program are tried while the first one is running. Neither may send a
    // second list start or change how BT_Run looks.
    At(50, [this] {
        F9();
        Click("BT_Run");
        EXPECT_FALSE(Find("BT_Run")->isEnabled());
        EXPECT_TRUE(Find("BT_Run")->isChecked());
    });
    Click("BT_Run");
    EXPECT_EQ(Count(kCmdStartList), 1u);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
}

TEST_P(TableRunTest, APrecompileRefusalShowsTheLibrarysErrorAndItsLine) {
    OpenProgram("G00 X1\n\nG77 X2\n");
    Click("BT_Run");
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("预编译错误"));
    EXPECT_EQ(boxes[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("错误：unknown word G77\r\nat line 3"));
    // The precompile covers the whole text before anything is sent, so even the valid first line
    // does not reach the card.
    EXPECT_TRUE(Lines().empty());
    ExpectRunIsOver();
}

TEST_P(TableRunTest, AFeedErrorShowsItsBoxAndFreesTheProgram) {
    OpenProgram(ShortMoves(400));
    // Far more faults than the run can use up, so the card stays silent from here until the count
    // is set back.
    At(50, [this] { Card().InjectFault(sim::Fault::FailRequest, 1000000); });
    Click("BT_Run");
    // Drops the remaining faults, so that later requests reach the card again.
    Card().InjectFault(sim::Fault::FailRequest, 0);
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("编译错误"));
    // Only the start of the text is compared, because the line number depends on how far the feed
    // had come.
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("错误：the card does not answer\r\nat line ")));
    ExpectRunIsOver();
}

TEST_P(TableRunTest, ATrippedLimitEndsTheRunWithItsOwnText) {
    // Axis 1 has its upper switch at 5, short of the program's target of 20.
    PlaceSwitches(1, -100, 5);
    OpenProgram("G01 X20 F600\nM30\n");
    StartTicks();
    Click("BT_Run");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{LimitText()});
    // Leaves up to 1 mm beyond the switch at 5 for the card to come to rest.
    EXPECT_LT(Point()[0], 6.0) << "the card stopped at the switch";
    EXPECT_TRUE(Find("BT_Run")->isEnabled());
}

TEST_P(TableRunTest, ASimulationRunChecksTheProgramMovesNothingAndEndsWithTheFinishBox) {
    ClickButton(*Find<QRadioButton>("RB_RunSimulate"));
    // One statement of each kind that would send something: a line, an arc and a delay. The arc
    // from X10 to X20 with R5 is a half circle, its chord of 10 being the diameter.
    OpenProgram("G01 X10 F600\nG02 X20 Y0 R5\nG04 P100\nM30\n");
    Click("BT_Run");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Count(kCmdArcXY), 0u);
    EXPECT_EQ(Count(kCmdStartList), 0u);
    EXPECT_EQ(Count(kCmdBufDelay), 0u);
    EXPECT_EQ(Point()[0], 0.0);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
    ExpectRunIsOver();

    // Its errors are those of a load run.
    dialogs.Clear();
    OpenProgram("\nG02 X10 Y1 I5 J0 F100\n", "off.nc");
    Click("BT_Run");
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("编译错误"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("错误：arc end point is not on its circle\r\nat line 2"));
    EXPECT_EQ(Count(kCmdArcXY), 0u);
    ExpectRunIsOver();
}

TEST_P(TableRunTest, TheZeroRunWritesZeroNcSendsNoSegmentAndTheNextRunStillShowsItsBox) {
    Click("BT_ZeroCrd");
    // G92 gives the present position new coordinates without a motion, so no line is expected on
    // the card.
    EXPECT_EQ(FileText(ProgramDirFile("Zero.nc")), "N100 G92 X0 Y0 Z0\r\nN9999 M30\r\n");
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(dialogs.records.empty());
    // A zero run shows no finish box. Its flag has to be cleared at the end, or the next ordinary
    // run would end silently too.
    EXPECT_FALSE(Table().Flags().ZeroRun);
    OpenProgram("G01 X1 F600\n");
    Click("BT_Run");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Finished()});
}

TEST_P(TableRunTest, AZeroNcThatCannotBeWrittenIsReportedAndNothingRuns) {
    // A directory under that name makes the write fail whatever rights the test runs with.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Zero.nc"));
    Click("BT_ZeroCrd");
    ASSERT_EQ(dialogs.BoxTexts().size(), 1);
    EXPECT_TRUE(dialogs.BoxTexts()[0].contains("Zero.nc"));
    EXPECT_EQ(Count(kCmdStartList), 0u);
    EXPECT_FALSE(Table().Flags().ZeroRun);
}

// Zero.nc is written beside itself and renamed over: a FIFO in its place is refused at once
// (it would hold the window until a reader came), and a link is followed to the file it names,
// which gets the two lines whole while the link stays a link.
TEST_P(TableRunTest, AZeroNcFifoIsRefusedAtOnceAndALinkedZeroNcIsWrittenThroughTheLink) {
    // Three states of the same path follow: a FIFO, then nothing, then a link. The FIFO has to be
    // removed before the link can be created.
    const QString zero = ProgramDirFile("Zero.nc");
    ASSERT_EQ(::mkfifo(QFile::encodeName(zero).constData(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    Click("BT_ZeroCrd");
    ::alarm(0);
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{
                  Text("%1 cannot be written: %2", "无法写入%1：%2").arg(zero, QStringLiteral("not a regular file"))});
    EXPECT_FALSE(QFileInfo(zero).isFile());
    EXPECT_EQ(Count(kCmdStartList), 0u);

    ASSERT_TRUE(QFile::remove(zero));
    const QString target = ProgramDirFile("zero-target.nc");
    // Longer than the two new lines, so any old text left behind would show in the comparison
    // below.
    WriteProgramFile("zero-target.nc", "old text that is longer than the new one, all of it\r\n");
    // The link holds a relative name, which is resolved from the link's own directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("zero-target.nc"), zero));
    dialogs.Clear();
    Click("BT_ZeroCrd");
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_EQ(FileText(target), "N100 G92 X0 Y0 Z0\r\nN9999 M30\r\n");
}

TEST_P(TableRunTest, ClosingTheWindowDuringARunStopsTheCardAndClosesWithoutTheEndOfTheRun) {
    OpenProgram(ShortMoves(400));
    // The close request comes from inside the run's wait. It stops the run but cannot hide the
    // window yet, as the run's code still has to return through it.
    At(100, [this] {
        Table().close();
        EXPECT_TRUE(Table().isVisible()) << "not before the run's loop has ended";
    });
    Click("BT_Run");
    EXPECT_FALSE(Table().isVisible());
    const std::vector<uint16_t> codes = Codes();
    const auto stop = std::find(codes.begin(), codes.end(), kCmdStopMotion);
    EXPECT_LT(stop, std::find(stop, codes.end(), kCmdReset)) << "stopped before the closing resets the card";
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(TableRunTest, ClosingTheMainWindowDuringARunEndsItQuietly) {
    OpenProgram(ShortMoves(400));
    // Closing the main window also ends the wait, so the click below returns, with AppClosing set
    // and no box.
    At(100, [this] { Main().close(); });
    Click("BT_Run");
    EXPECT_TRUE(wb().AppClosing);
    EXPECT_TRUE(dialogs.records.empty());
}

class ThreeAxisRunTest : public TableRunTest {
protected:
    // Gives the table its third axis, which the Z moves below need.
    std::string TableIni() const override { return "[XYZorXY]\nTableAxes=3\n"; }
};

TEST_P(ThreeAxisRunTest, AZLimitEndsTheRunWithTheLimitText) {
    PlaceSwitches(3, -100, 5);
    OpenProgram("G01 Z20 F600\nM30\n");
    StartTicks();
    // A fallback only: a stopped run shows no box, so the check for the limit text fails instead
    // of the test hanging.
    At(20000, [this] { Click("Bt_Stop"); });  // were the run to feed for ever
    Click("BT_Run");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{LimitText()});
    EXPECT_LT(Point()[2], 6.0) << "the card stopped at the switch";
    ExpectRunIsOver();
}

QVCMD_BOTH_EDITIONS(TableRunTest);
QVCMD_BOTH_EDITIONS(ThreeAxisRunTest);
// Googletest instantiates parameterised suites by class, so the derived fixture needs a line of
// its own although it adds nothing.
INSTANTIATE_TEST_SUITE_P(Edition, LongRunTest, ::testing::Values(qvcmd::Edition::English), EditionName);

}  // namespace
