// Single segments of the XY table: the fields each motion mode enables and reads, the call it
// makes at the chosen speed, the checks made before anything is sent, refused segments, and
// the G-code line run through MDI.nc.
#include "TableFixture.h"

#include "QVCNCLib.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qv720;

// Base of the segment tests. Mode and Field fill in a segment, GCodeLine switches btnRun over to
// the typed line, and a click on btnRun returns only after the motion has ended. Actions meant for
// the middle of a motion are therefore queued before the click.
class TableSegmentTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // MDI.nc is written into the current directory.
        previousDir_ = QDir::currentPath();
        // Comes after the base set-up and is undone before the base tear-down, so the test
        // directory is current only while the test is using it.
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        QDir::setCurrent(previousDir_);
        TableTest::TearDown();
    }
    void Mode(int index) { Combo("CmbMoveModeSelect")->setCurrentIndex(index); }
    void Field(const char* name, const char* text) { Find<QLineEdit>(name)->setText(QString::fromLatin1(text)); }
    void GCodeLine(const char* text) {
        ClickButton(*Find<QRadioButton>("RB_NCInput1"));
        Find<QLineEdit>("edtNCCode")->setText(QString::fromLatin1(text));
    }
    // The table moved there first, at a speed of its own.
    void MoveTo(double x, double y, double z) {
        // Calls the library directly, past the window, so no box or button state of the window is
        // involved.
        ASSERT_EQ(QV_SetSynVel(0.05), 0);
        const CmdResult moved = QV_LnXYZ(x, y, z);
        ASSERT_TRUE(moved == 0 || moved == 3) << "3: there already";
        Run(2000);
        // The positioning move must not count among the commands a test checks afterwards.
        Card().ClearLogs();
    }
    QString SegmentFinished() const { return Text("Current Segment Finished", "当前段运行完成"); }
    // Lists the enabled fields in a fixed order, so the result can be compared directly with the
    // lists in the mode cases.
    std::vector<std::string> EnabledFields() {
        std::vector<std::string> names;
        for (const char* name : {"Ed_Xe", "Ed_Ye", "Ed_Ze", "Ed_Xc", "Ed_Yc", "Ed_Zc", "Ed_Angle", "Ed_R", "Ed_ArcDir"})
            if (Find<QWidget>(name)->isEnabled()) names.push_back(name);
        return names;
    }

    QString previousDir_;
};

TEST_P(TableSegmentTest, ALineOfTheXYPlaneRunsAtTheCuttingSpeedAndEndsWithTheFinishBox) {
    Field("Ed_Xe", "3");
    Field("Ed_Ye", "4");
    Click("btnRun");
    std::vector<uint16_t> before;
    // Collects what comes before the first line command. Axis selections are left out, so the
    // comparison is about the order of the remaining steps.
    for (uint16_t code : Codes()) {
        if (code == kCmdLineXY + 1) break;
        if (code != kCmdSelectAxis) before.push_back(code);
    }
    EXPECT_EQ(before, (std::vector<uint16_t>{kCmdCrdAutoStop, kReadProfilePoint, kReadCrdStatus, kCmdEndList,
                                             kReadCrdStatus, kCmdSynVel, kReadProfilePoint}))
        << "the automatic stop, the point, the status, the list closed (and its state read), the speed, and the "
           "point the library's line starts from";
    // The speed is in mm per servo cycle: 1000 mm/min is 16.667 mm/s, which with a cycle of 200
    // microseconds would be about 0.00333 mm.
    ExpectSent(Float(Sent(kCmdSynVel)[0], 0), 1000.0 / 60 * CardCycle() / 1e6);
    ASSERT_EQ(Count(kCmdLineXY + 1), 1u);
    ExpectSent(LineEnd(Sent(kCmdLineXY + 1)[0]), {3, 4, 0});
    EXPECT_NEAR(Point()[1], 4.0, 1e-9) << "waited for the end";
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SegmentFinished()});
    for (const char* name : {"btnRun", "BT_Run", "Bt_XInc"}) EXPECT_TRUE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Table().Flags().ManualBusy);

    Card().ClearLogs();
    // The other speed button gives 2000 mm/min, and the second click has to send it: the speed is
    // set for every segment, not once.
    ClickButton(*Find<QRadioButton>("RB_NCSpeed1"));
    Click("btnRun");
    ExpectSent(Float(Sent(kCmdSynVel)[0], 0), 2000.0 / 60 * CardCycle() / 1e6);
}

// One motion mode with what it should enable and send.
struct ModeCase {
    int mode;
    std::vector<std::string> fields;  // enabled, in the window's order
    uint16_t code;                    // what it sends
};

TEST_P(TableSegmentTest, EachModeEnablesItsFieldsAndSendsItsSegment) {
    const ModeCase cases[] = {
        {0, {"Ed_Xe", "Ed_Ye"}, kCmdLineXY + 1},        {3, {"Ed_Xe", "Ed_Ye", "Ed_Ze"}, kCmdLineXY + 1},
        {4, {"Ed_Xc", "Ed_Yc", "Ed_Angle"}, kCmdArcXY}, {7, {"Ed_Ye", "Ed_Ze", "Ed_R", "Ed_ArcDir"}, kCmdArcYZ},
        {8, {"Ed_Xc", "Ed_Zc", "Ed_Angle"}, kCmdArcZX},
    };
    // Every coordinate field is filled, also those a mode disables, so that a mode has to pick out
    // its own.
    for (const char* name : {"Ed_Xe", "Ed_Ye", "Ed_Ze", "Ed_Xc", "Ed_Yc", "Ed_Zc"}) Field(name, "1");
    Field("Ed_Angle", "90");
    // Large enough for the YZ arc from (0, 0) to (1, 1): the chord is about 1.414 and the diameter
    // 4.
    Field("Ed_R", "2");
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        EXPECT_EQ(EnabledFields(), c.fields);
        // Each case starts from the origin, since the case before has moved the table, and with an
        // empty log, so that a count of 1 belongs to this case.
        MoveTo(0, 0, 0);
        dialogs.Clear();
        Click("btnRun");
        EXPECT_EQ(Count(c.code), 1u);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{SegmentFinished()});
    }
}

TEST_P(TableSegmentTest, TheYZLineKeepsXOfThePointAndTheCounterClockwiseArcTurnsTheOtherWay) {
    // Three different start values, so that a kept X of 1 cannot be confused with the Y or Z of
    // the point.
    MoveTo(1, 2, 3);
    Mode(1);
    Field("Ed_Ze", "5");
    Field("Ed_Ye", "10");
    Click("btnRun");
    ASSERT_EQ(Count(kCmdLineXY + 1), 1u);
    // X comes from the present point, Y and Z from the fields.
    ExpectSent(LineEnd(Sent(kCmdLineXY + 1)[0]), {1, 10, 5});

    MoveTo(0, 0, 0);
    Mode(5);
    Field("Ed_Xe", "10");
    Field("Ed_Ye", "0");
    // From the origin to X10 the chord equals the diameter of 10, so the arc is a half circle.
    // Only the direction then decides which side it passes.
    Field("Ed_R", "5");
    Combo("Ed_ArcDir")->setCurrentIndex(1);  // "-1逆时针"
    Click("btnRun");
    ASSERT_EQ(Count(kCmdArcXY), 1u);
    EXPECT_LT(Float(Sent(kCmdArcXY)[0], 7), 0) << "direction -1: negative curvature";
}

TEST_P(TableSegmentTest, AnAngleOutOfRangeGivesTheRangeBoxAndSendsNothing) {
    Mode(4);
    Field("Ed_Xc", "5");
    // Outside the range by 40 degrees. The check comes before the first command, so even the
    // automatic stop is not armed, and the focus returns to the field at fault.
    Field("Ed_Angle", "400");
    Click("btnRun");
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("Please input value between -360 and 360", "请输入-360到360之间的数字")});
    EXPECT_TRUE(Find<QLineEdit>("Ed_Angle")->hasFocus());
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_TRUE(Find("BT_Run")->isEnabled());

    dialogs.Clear();
    // Text that is no number gets a box of its own, not the one for the range.
    Field("Ed_Angle", "ninety");
    Click("btnRun");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input correct number", "请输入正确数字")});
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(TableSegmentTest, ARefusedSegmentIsReportedWithoutTheFinishBox) {
    Mode(5);
    Field("Ed_Xe", "10");
    Field("Ed_Ye", "0");
    // The chord is 10 and the diameter only 8, so no such arc exists and the segment fails after
    // the input checks have passed.
    Field("Ed_R", "4");  // a chord longer than the diameter
    Click("btnRun");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    EXPECT_TRUE(Find("btnRun")->isEnabled());
}

TEST_P(TableSegmentTest, AGCodeLineRunsThroughMdiNcAndShowsTheNextLineNumber) {
    GCodeLine("G01 X10 Y10 F600");
    Click("btnRun");
    // The typed line is completed with an end line, so that MDI.nc is a whole program.
    EXPECT_EQ(FileText(QStringLiteral("MDI.nc")), "G01 X10 Y10 F600\r\nN9999 M30\r\n");
    ASSERT_EQ(Count(kCmdLineXY + 1), 1u);
    ExpectSent(LineEnd(Sent(kCmdLineXY + 1)[0]), {10, 10, 0});
    EXPECT_NEAR(Point()[0], 10.0, 1e-6);
    // After a line that succeeded, the field is prepared for the next one; a failed line stays in
    // it.
    EXPECT_EQ(Find<QLineEdit>("edtNCCode")->text(), "N10 ");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SegmentFinished()});

    // The feed rate stays in force for the next line.
    Card().ClearLogs();
    dialogs.Clear();
    GCodeLine("G01 X0 Y0");
    Click("btnRun");
    EXPECT_EQ(Count(kCmdLineXY + 1), 1u);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SegmentFinished()});
}

TEST_P(TableSegmentTest, ASegmentMovesAtTheCuttingSpeedWhateverSampleTimeTheCardHolds) {
    // 100 mm at 1000 mm/min takes 6 seconds, so the 3 seconds measured below lie well within the
    // motion.
    Field("Ed_Xe", "100");
    double moved = 0;
    QTimer::singleShot(0, [&] {
        // Two seconds to get up to speed, then one second is measured. At a steady speed that is
        // 1000 / 60 = 16.667 mm.
        Run(2000);
        const double x = Point()[0];
        Run(1000);
        moved = Point()[0] - x;
    });
    Click("btnRun");
    EXPECT_NEAR(moved, 1000.0 / 60, 0.05) << "mm in a second at 1000 mm/min";
}

// A segment the card halts at a limit switch did not reach its end.
TEST_P(TableSegmentTest, ASegmentTheCardCutShortGivesTheCommandErrorNotTheFinish) {
    // The upper switch at 5 lies before the segment's end at 20. The wait still ends, but the
    // point reached is not the one asked for, which is why the finish box must not appear.
    PlaceSwitches(1, -100, 5);
    Field("Ed_Xe", "20");
    Click("btnRun");
    EXPECT_LT(Point()[0], 6.0) << "halted at the switch";
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    // Bt_XDec leads back off the upper switch, so it has to be usable after the halt.
    for (const char* name : {"btnRun", "BT_Run", "Bt_XDec"}) EXPECT_TRUE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Find("Bt_StopManual")->isEnabled());
    EXPECT_FALSE(Table().Flags().ManualBusy);
}

// With no status tick to see the limit, the card's own status ends the line's feeding.
TEST_P(TableSegmentTest, AGCodeLineTheCardCutShortEndsWithTheCommandError) {
    PlaceSwitches(2, -100, 5);
    // A fallback against a hang. If it has to act the window is closed, which the visibility check
    // below reports.
    At(20000, [this] { Table().close(); });  // were the line to be fed for ever
    GCodeLine("G01 Y20 F600");
    Click("btnRun");
    EXPECT_TRUE(Table().isVisible()) << "ended by itself";
    EXPECT_LT(Point()[1], 6.0);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    EXPECT_EQ(Find<QLineEdit>("edtNCCode")->text(), "G01 Y20 F600") << "kept for another try";
    EXPECT_EQ(ReadCurrent(0), 0) << "the program was freed";
    for (const char* name : {"btnRun", "BT_Run", "Bt_XDec"}) EXPECT_TRUE(Find(name)->isEnabled()) << name;
}

// A segment or line of 100 minutes: the manual Stop ends it, with no finish box.
TEST_P(TableSegmentTest, TheManualStopEndsASegmentOrAGCodeLine) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"segment", [this] { Field("Ed_Xe", "1000"); }},
        {"G-code line", [this] { GCodeLine("G01 X1000 F10"); }},
    };
    for (const auto& [name, prepare] : cases) {
        SCOPED_TRACE(name);
        MoveTo(0, 0, 0);
        dialogs.Clear();
        prepare();
        // Stays false if the wait never let the timer run or the manual Stop was disabled; the
        // test then fails at the assertion after the click.
        bool stopAtHand = false;
        // Fires inside the wait of btnRun and lets the motion go on for 500 ms before it is
        // stopped.
        QTimer::singleShot(0, [&] {
            Run(500);
            stopAtHand = Find("Bt_StopManual")->isEnabled();
            if (stopAtHand)
                Click("Bt_StopManual");
            else
                Table().close();  // the only other end of the wait
        });
        Click("btnRun");
        ASSERT_TRUE(stopAtHand);
        EXPECT_GE(Count(kCmdStopMotion), 1u);
        // In 500 ms the segment covers at most about 8.3 mm at 1000 mm/min, and the line about
        // 0.08 mm at F10, so both are stopped within 10 mm.
        EXPECT_LT(Point()[0], 10.0);
        EXPECT_TRUE(dialogs.records.empty()) << "no finish box";
        EXPECT_EQ(ReadCurrent(0), 0) << "no program left";
        EXPECT_FALSE(Find("Bt_StopManual")->isEnabled());
        for (const char* button : {"btnRun", "BT_Run", "Bt_XInc"}) EXPECT_TRUE(Find(button)->isEnabled()) << button;
        EXPECT_FALSE(Table().Flags().ManualBusy);
    }
}

TEST_P(TableSegmentTest, AGCodeLineWithoutAFeedRunsAtTheLibrarysDefaultFeed) {
    GCodeLine("G01 X10 Y10");
    Click("btnRun");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SegmentFinished()});
    EXPECT_NEAR(Point()[0], 10.0, 1e-6);
    // Ends the test here if no speed was sent, because back() on an empty list is undefined.
    ASSERT_FALSE(Sent(kCmdSynVel).empty());
    ExpectSent(Float(Sent(kCmdSynVel).back(), 0), QVCNC_DEFAULT_FEED / 60 * CardCycle() / 1e6);
}

class ThreeAxisSegmentTest : public TableSegmentTest {
protected:
    // Switches on the third axis, without which a Z limit could not be tested.
    std::string TableIni() const override { return "[XYZorXY]\nTableAxes=3\n"; }
};

TEST_P(ThreeAxisSegmentTest, AZLimitEndsAGCodeLine) {
    PlaceSwitches(3, -100, 5);
    StartTicks();
    // As above, closing the window is only the way out of an endless feed, and the visibility
    // check tells it from a regular end.
    At(20000, [this] { Table().close(); });  // were the line to be fed for ever
    GCodeLine("G01 Z20 F600");
    Click("btnRun");
    EXPECT_TRUE(Table().isVisible()) << "ended by itself";
    EXPECT_LT(Point()[2], 6.0);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    EXPECT_TRUE(Find("btnRun")->isEnabled());
}

TEST_P(TableSegmentTest, AnEmptyGCodeLineOnlyArmsTheAutomaticStop) {
    GCodeLine("");
    Click("btnRun");
    // The automatic stop is armed before the line is looked at, so it is the one command sent; not
    // even the position is read.
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{kCmdCrdAutoStop}));
    EXPECT_TRUE(dialogs.records.empty()) << "no segment ran";
    EXPECT_TRUE(Find("btnRun")->isEnabled());
}

TEST_P(TableSegmentTest, AGCodeLineThatCannotBeWrittenIsReportedAndNothingRuns) {
    // A directory cannot be opened as the file to write, so the error comes before any program is
    // loaded.
    ASSERT_TRUE(QDir(dir.path()).mkdir("MDI.nc"));
    GCodeLine("G01 X10 F600");
    Click("btnRun");
    // Asserted, as the next line reads the first box.
    ASSERT_EQ(dialogs.BoxTexts().size(), 1);
    EXPECT_TRUE(dialogs.BoxTexts()[0].contains("MDI.nc"));
    EXPECT_EQ(Count(kCmdStartList), 0u);
}

// A FIFO in MDI.nc's place would hold the window until a reader came: it is refused at once
// with the reason, left as it is, and nothing runs.
TEST_P(TableSegmentTest, AnMdiNcThatIsNoRegularFileIsRefusedAtOnceAndNothingRuns) {
    const QString fifo = QStringLiteral("MDI.nc");
    // The relative name falls into the test directory, which SetUp made the current one.
    ASSERT_EQ(::mkfifo("MDI.nc", 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    GCodeLine("G01 X10 F600");
    Click("btnRun");
    ::alarm(0);
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{
                  Text("%1 cannot be written: %2", "无法写入%1：%2").arg(fifo, QStringLiteral("not a regular file"))});
    // The refusal must not replace or delete what is there: the name still exists and is still no
    // regular file.
    EXPECT_TRUE(QFileInfo::exists(fifo));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_EQ(Count(kCmdStartList), 0u);
    EXPECT_TRUE(Find("btnRun")->isEnabled());
}

TEST_P(TableSegmentTest, AGCodeLineTheLibraryRefusesShowsItsError) {
    // A word the library does not know: refused by the precompile; an arc about its own start
    // point: by the feed.
    const std::pair<const char*, const char*> cases[] = {{"G77 X10", "预编译错误"}, {"G02 X10 I0 J0 F100", "编译错误"}};
    // The caption tells the two stages apart. The unknown word fails while the text is checked;
    // the arc with I0 J0 has a radius of 0 and is found only when the line is fed. In both cases
    // the typed text stays for correction.
    for (const auto& [line, caption] : cases) {
        SCOPED_TRACE(line);
        dialogs.Clear();
        GCodeLine(line);
        Click("btnRun");
        const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QString::fromUtf8(caption));
        EXPECT_EQ(Find<QLineEdit>("edtNCCode")->text(), QString::fromLatin1(line));
        EXPECT_TRUE(Find("btnRun")->isEnabled());
    }
}

// The derived suite also needs its own instantiation, as a parameterised suite does not take over
// that of its base class.
QVCMD_BOTH_EDITIONS(TableSegmentTest);
QVCMD_BOTH_EDITIONS(ThreeAxisSegmentTest);

}  // namespace
