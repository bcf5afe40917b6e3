// Manual motion of the XY table: continuous jogs by the mouse and the arrow keys, what ends
// them, a limit tripped during a jog, incremental steps and their checks, homing and the manual
// Stop, and the waits that end when the window or the program closes or the card is lost.
#include "TableFixture.h"

#include "plat/sim_setting.h"

#include <QAction>
#include <QTimer>

#include <gmock/gmock.h>

namespace {

using namespace qv720;

// Works the XY table window by mouse, keys and buttons and judges the result by the card's log,
// the position read back with Point, and the window's flags and enabled buttons. Time passes
// through Run or the window's own waits, and a limit switch reaches the window only when the test
// calls Tick. A step or a homing returns from its click after its wait has ended, so whatever
// should happen or be observed in between is arranged beforehand with DuringTheWait or
// EnabledDuringTheWait. The derived fixtures change the ini file or the simulated machine.
class TableManualTest : public TableTest {
protected:
    // The lines sent, as their end points.
    std::vector<std::array<double, 3>> Lines() {
        // Jogs and steps both appear here, in the order sent: a jog is one long line that a stop
        // cuts short.
        std::vector<std::array<double, 3>> ends;
        for (const sim::Transaction& t : Sent(kCmdLineXY + 1)) ends.push_back(LineEnd(t));
        return ends;
    }
    // Takes the latest speed sent. At least one must be in the log, since back() on an empty
    // vector is undefined.
    double SynVel() { return Float(Sent(kCmdSynVel).back(), 0); }
    // Runs `what` at the first pass of the next wait of the window.
    static void DuringTheWait(std::function<void()> what) { QTimer::singleShot(0, std::move(what)); }
    QString BadNumber() const { return Text("Please input correct number", "请输入正确数字"); }
    // Whether each of these controls was enabled when the card was first asked for its status.
    void EnabledDuringTheWait(std::initializer_list<const char*> names, uint16_t read) {
        // Shared between the hook and the fixture, because the hook goes on running after this
        // function has returned.
        auto states = std::make_shared<std::vector<bool>>();
        std::vector<QPushButton*> buttons;
        // The order of the names is the order of the recorded states, so the expected list is read
        // position by position.
        for (const char* name : names) buttons.push_back(Find(name));
        Card().SetTransactionHook([states, buttons, read](const sim::Transaction& t) {
            // Once the first matching read has filled the list, later ones are ignored; the states
            // belong to the start of the wait and not to its end.
            if (t.code != read || !states->empty()) return;
            for (QPushButton* b : buttons) states->push_back(b->isEnabled());
        });
        statesDuringWait_ = states;
    }
    // Stays empty if the awaited read does not occur, and the comparison with the expected list
    // then fails.
    std::shared_ptr<std::vector<bool>> statesDuringWait_;
};

TEST_P(TableManualTest, HoldingXPlusJogsTowardTheFarEndUntilTheReleaseWhereverTheMouseWent) {
    Press("Bt_XInc");
    // The automatic stop is on while moving toward a switch; a step back off a closed one is sent
    // with it off.
    EXPECT_EQ(AutoStops(), (std::vector<int>{1}));
    ExpectSent(SynVel(), 50 * CardCycle() / 1e6);  // 50 mm/s in mm per servo cycle of the card
    ExpectSent(Float(Sent(kCmdSynAcc).back(), 0), 0.00001);
    ASSERT_EQ(Lines().size(), 1u);
    // The end point is a far target that the jog is not meant to reach; the release ends the
    // motion.
    ExpectSent(Lines()[0], {999.999, 0, 0});
    EXPECT_TRUE(Table().Flags().Jogging);
    Run(1000);
    const double moving = Point()[0];
    EXPECT_GT(moving, 10.0);

    // Dragged off the button: the jog goes on.
    QTest::mouseMove(Find("Bt_YDec"));
    Run(100);
    EXPECT_EQ(Count(kCmdStopMotion), 0u);
    EXPECT_GT(Point()[0], moving);

    // Empties the sleeps so far, so that the 50 below is the release's alone.
    plat::ManualClock::TakeSleeps();
    Release("Bt_YDec");
    EXPECT_EQ(Count(kCmdStopMotion), 1u);
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), std::vector<uint32_t>{50});
    EXPECT_FALSE(Table().Flags().Jogging);
    // Leaves time for the table to come to rest; an equal position a second later then shows that
    // it stands still.
    Run(2000);
    const double stopped = Point()[0];
    Run(1000);
    EXPECT_EQ(Point()[0], stopped);
    EXPECT_EQ(Lines().size(), 1u) << "the release of a jog makes no step";
}

TEST_P(TableManualTest, AnArrowKeyJogsOnceWhileHeldAndItsReleaseStops) {
    KeyDown(Qt::Key_Right);
    EXPECT_TRUE(Table().Flags().RightKeyHeld);
    EXPECT_TRUE(Find("Bt_XInc")->hasFocus());
    // Sends an unflagged press and then one flagged as a repeat, so neither form may start a
    // second jog.
    KeyDown(Qt::Key_Right, true);  // repeats of the held key
    KeyDown(Qt::Key_Left);         // another arrow while one is held
    ASSERT_EQ(Lines().size(), 1u);
    ExpectSent(Lines()[0][0], 999.999);
    // Left was ignored when pressed, so letting it go must not stop the jog that Right still
    // holds.
    KeyUp(Qt::Key_Left);
    EXPECT_EQ(Count(kCmdStopMotion), 0u);
    KeyUp(Qt::Key_Right);
    EXPECT_EQ(Count(kCmdStopMotion), 1u);
    EXPECT_FALSE(Table().Flags().RightKeyHeld);

    Card().ClearLogs();
    KeyDown(Qt::Key_Down);
    KeyUp(Qt::Key_Down);
    ASSERT_EQ(Lines().size(), 1u);
    // Down runs Y toward the negative far end; entry 1 of an end point is Y.
    ExpectSent(Lines()[0][1], -999.999);
}

TEST_P(TableManualTest, ArrowKeysLeaveFieldsAndListsAlone) {
    // In both fields the arrow key has to stay with the field and send nothing to the card.
    for (const char* name : {"edtNCCode", "Ed_Xe"}) {
        Find<QLineEdit>(name)->setFocus();
        KeyDown(Qt::Key_Up);
        KeyUp(Qt::Key_Up);
    }
    Combo("Cb_Vel")->setFocus();
    KeyDown(Qt::Key_Down);
    KeyUp(Qt::Key_Down);
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_EQ(Combo("Cb_Vel")->currentText(), "100") << "the list took its key";
}

TEST_P(TableManualTest, AJogEndsWhenTheWindowLosesTheKeyboardWithTheKeyHeld) {
    KeyDown(Qt::Key_Up);
    ASSERT_EQ(Lines().size(), 1u);
    // Another window takes the keyboard, so the key's release may not arrive here; the loss of
    // activation has to stop the jog by itself.
    QApplication::setActiveWindow(&Main());
    EXPECT_EQ(Count(kCmdStopMotion), 1u);
    EXPECT_FALSE(Table().Flags().UpKeyHeld);
    EXPECT_FALSE(Table().Flags().Jogging);
    EXPECT_FALSE(Table().Flags().KeyHookActive);
    // The late release finds no key held, so the count of stops stays at one.
    KeyUp(Qt::Key_Up);
    EXPECT_EQ(Count(kCmdStopMotion), 1u);
}

TEST_P(TableManualTest, ALimitTrippedDuringAJogStopsItAndHoldsThatDirectionUntilItClears) {
    // Places are in mm from where the table stands: at 50 pulses per mm the positive switch lies
    // 500 pulses ahead.
    PlaceSwitches(1, -20, 10);
    Press("Bt_XInc");
    // Bounded at 200 rounds of 30 ms, six seconds, while 10 mm at 50 mm/s take a fraction of one.
    // The button turning disabled is the sign that a tick has seen the limit.
    for (int tick = 0; tick < 200 && Find("Bt_XInc")->isEnabled(); ++tick) {
        Run(30);
        Tick();
    }
    EXPECT_TRUE(Table().Flags().XPosLimit);
    EXPECT_FALSE(Find("Bt_XInc")->isEnabled());
    EXPECT_GE(Count(kCmdStopMotion), 1u) << "the tick stops the jog";
    Run(1000);
    EXPECT_NEAR(Point()[0], 10.0, 0.5) << "the table stopped at the switch";
    // The button is disabled by now; ending the hold must not enable it while the switch is still
    // closed.
    Release("Bt_XInc");
    Run(30);
    Tick();
    EXPECT_FALSE(Find("Bt_XInc")->isEnabled()) << "still on the switch";

    // A step back off the switch (with the automatic stop off, and 0.01 further).
    Incremental();
    Card().ClearLogs();
    // Read before the step, since the target is worked out from it: from 10.00 a step of 5 plus
    // the extra 0.01 ends at 4.99.
    const double onTheSwitch = Point()[0];
    Click("Bt_XDec");
    EXPECT_EQ(AutoStops(), (std::vector<int>{0}));
    ASSERT_EQ(Lines().size(), 1u);
    ExpectSent(Lines()[0][0], onTheSwitch - 5.01);
    Run(30);
    Tick();  // the card still holds the limit it saw last
    Run(30);
    Tick();
    EXPECT_FALSE(Table().Flags().XPosLimit);
    EXPECT_TRUE(Find("Bt_XInc")->isEnabled()) << "back once the limit has cleared";
}

TEST_P(TableManualTest, AStepOfFiveMillimetresOnYPlusSendsOneSegmentAndWaitsForItsEnd) {
    Incremental();
    const double y = Point()[1];
    Card().ClearLogs();
    // Has to be set before the release, which does not return until the step's wait is over.
    EnabledDuringTheWait({"Bt_XInc", "BT_Run", "Bt_StopManual", "Bt_YHomePos"}, kReadCrdStatus);
    Press("Bt_YInc");
    EXPECT_TRUE(Card().Log().empty()) << "a press makes no step";
    Release("Bt_YInc");
    ASSERT_EQ(Lines().size(), 1u);
    // The line's end is an absolute position, so the 5 mm are added to where Y stood; X and Z stay
    // at 0.
    EXPECT_EQ(Lines()[0], (std::array<double, 3>{0, y + 5, 0}));
    EXPECT_EQ(Float(Sent(kCmdLineXY + 1)[0], 1), 5.0) << "length";
    ExpectSent(SynVel(), 50 * CardCycle() / 1e6);
    EXPECT_EQ(AutoStops(), (std::vector<int>{1}));
    EXPECT_EQ(Point()[1], y + 5) << "the wait lasted until the segment's end";
    // In the order of the names, only Bt_StopManual is enabled while the step runs; afterwards it
    // is the other way round.
    EXPECT_EQ(*statesDuringWait_, (std::vector<bool>{false, false, true, false}));
    for (const char* name : {"Bt_XInc", "Bt_XDec", "Bt_YInc", "Bt_YDec", "BT_Run", "Bt_XHomePos", "btnRun"})
        EXPECT_TRUE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Find("Bt_StopManual")->isEnabled());
    EXPECT_FALSE(Table().Flags().ManualBusy);
}

// One bad text for one list; the test gives the other list a good value, so the box can be put
// down to this entry.
struct BadEntry {
    const char* combo;
    const char* text;
};

TEST_P(TableManualTest, AStepOrFeedThatIsNoPositiveNumberGivesABoxAndLeavesTheWindowAsItWas) {
    Incremental();
    for (const BadEntry& e : {BadEntry{"CB_IncUnit", "abc"}, BadEntry{"CB_IncUnit", "0"}, BadEntry{"CB_IncUnit", "-2"},
                              BadEntry{"Cb_Vel", "fast"}}) {
        SCOPED_TRACE(e.text);
        // Both lists are reset to good values first, or the bad entry of the previous round would
        // still be there.
        SetText("CB_IncUnit", "5");
        SetText("Cb_Vel", "50");
        SetText(e.combo, e.text);
        dialogs.Clear();
        Click("Bt_XInc");
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{BadNumber()});
        EXPECT_TRUE(Card().Log().empty());
        EXPECT_TRUE(Combo(e.combo)->lineEdit()->hasFocus());
        for (const char* name : {"Bt_XInc", "BT_Run", "CB_IncUnit"}) EXPECT_TRUE(Find<QWidget>(name)->isEnabled());
    }
    // A continuous jog checks its feed before it starts.
    ClickButton(*Find<QRadioButton>("Rb_IncMode2"));
    SetText("Cb_Vel", "0");
    dialogs.Clear();
    Press("Bt_XInc");
    // The refused press started no jog, so its release has nothing to stop and brings no second
    // box.
    Release("Bt_XInc");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{BadNumber()});
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_FALSE(Table().Flags().Jogging);
}

TEST_P(TableManualTest, ARefusedSegmentIsReportedAndNotWaitedFor) {
    Incremental();
    SetText("CB_IncUnit", "1e-13");  // shorter than the library sends
    Click("Bt_XInc");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    // No motion was started, so there is no end to wait for and the status is not asked even once.
    EXPECT_EQ(Count(kReadCrdStatus), 0u);
    EXPECT_TRUE(Find("Bt_XInc")->isEnabled());
    EXPECT_FALSE(Table().Flags().ManualBusy);
}

TEST_P(TableManualTest, HomingTravelsToTheSwitchWhileTheWindowStaysAlive) {
    PlaceSwitches(1, -30, 15);
    bool processedDuring = false;
    // Turns true only if the event loop ran during the homing and the window counted itself busy
    // then, so one flag covers both.
    DuringTheWait([&] { processedDuring = Table().Flags().ManualBusy; });
    // A homing polls kReadStatus where a step polls kReadCrdStatus; with the wrong code the hook
    // would record nothing.
    EnabledDuringTheWait({"Bt_StopManual", "BT_Run", "Bt_XInc", "Bt_YHomeNeg"}, kReadStatus);
    Click("Bt_XHomePos");
    EXPECT_TRUE(processedDuring) << "the window's events were processed during the homing";
    EXPECT_EQ(*statesDuringWait_, (std::vector<bool>{true, false, false, false}));
    EXPECT_NEAR(Point()[0], 15.0, 0.5);
    EXPECT_TRUE(Find("BT_Run")->isEnabled());
    EXPECT_FALSE(Find("Bt_StopManual")->isEnabled());
    // Stays set after a homing that found its switch; the manual Stop is what clears it, as the
    // next test shows.
    EXPECT_TRUE(Table().Flags().HomingStarted);
    EXPECT_FALSE(Table().Flags().ManualBusy);
    Run(30);
    // The homing alone does not disable the buttons toward the switch; the status tick does.
    Tick();
    EXPECT_FALSE(Find("Bt_XInc")->isEnabled()) << "on the positive switch";
    EXPECT_FALSE(Find("Bt_XHomePos")->isEnabled());
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(TableManualTest, TheManualStopEndsAHomingAndStartsTheLibraryAfresh) {
    PlaceSwitches(2, -40, 40);
    // Clicks Stop from inside the homing's wait, half a second of card time after the start, while
    // the click on the homing button has not returned yet.
    DuringTheWait([this] {
        Run(500);
        Click("Bt_StopManual");
    });
    Click("Bt_YHomeNeg");
    std::vector<uint16_t> stops;
    for (uint16_t code : Codes())
        if (code == kCmdStopMotion || code == kCmdSmoothStop || code == kCmdUpdate) stops.push_back(code);
    ASSERT_GE(stops.size(), 3u);
    // Only the first three are compared: stop, smooth stop and update must come in this order, and
    // more of them may follow.
    EXPECT_EQ((std::vector<uint16_t>(stops.begin(), stops.begin() + 3)),
              (std::vector<uint16_t>{kCmdStopMotion, kCmdSmoothStop, kCmdUpdate}));
    EXPECT_GT(Point()[1], -30.0) << "stopped long before the switch";
    EXPECT_FALSE(Table().Flags().HomingStarted);
    EXPECT_FALSE(Table().Flags().ManualBusy);
    for (const char* name : {"Bt_YHomeNeg", "Bt_XInc", "BT_Run"}) EXPECT_TRUE(Find(name)->isEnabled()) << name;
}

TEST_P(TableManualTest, AHomingThatFindsNoSwitchSaysSoAndGivesTheButtonsBack) {
    // No switch on Y: the whole travel passes at the first look at the windows.
    DuringTheWait([] { Run(210000); });
    Click("Bt_YHomeNeg");
    // The end of travel, not a switch, ended the motion. The box is what tells this outcome from a
    // homing that found its place.
    EXPECT_NEAR(Point()[1], -2000.0, 1e-6) << "the whole travel";
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Homing found no limit switch: the axis ran its whole travel",
                                                   "回零未找到行程开关：轴已走完全部行程")});
    for (const char* name : {"Bt_YHomeNeg", "Bt_XHomePos", "Bt_XInc", "BT_Run"})
        EXPECT_TRUE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Find("Bt_StopManual")->isEnabled());
    EXPECT_FALSE(Table().Flags().ManualBusy);
}

// The card runs at the sample time the workbench sent it, not at XYTable.ini's servo cycle:
// the table moves at the speed its field shows all the same.
TEST_P(TableManualTest, AJogMovesAtTheSpeedItsFieldShows) {
    // A precondition: the ini default is 200, and were the card at 200 too, the test could not
    // tell which one the window uses.
    ASSERT_NEAR(CardCycle(), 162.0, 0.1) << "the workbench's sample time";
    Press("Bt_XInc");
    // The first second takes the table past its acceleration, so the next one is measured at
    // steady speed.
    Run(1000);
    const double x = Point()[0];
    Run(1000);
    // With the ini's 200 us the window would send 0.01 mm per cycle, which at 162 us comes to
    // about 61.7 mm in a second.
    EXPECT_NEAR(Point()[0] - x, 50.0, 0.05) << "mm in a second";
    Release("Bt_XInc");
}

// A send of the settings generator that fails half-way leaves the window open and the card at
// the sample time the generator sent: the jogs go by that one from then on.
TEST_P(TableManualTest, AfterTheSettingsGeneratorAJogGoesByTheCardsNewSampleTime) {
    ASSERT_NEAR(CardCycle(), 162.0, 0.1) << "the workbench's sample time";
    dialogs.onModal = [this](QDialog& generator) {
        // The sample time goes through; the card refuses what follows it, every attempt.
        Card().SetTransactionHook([this](const sim::Transaction& t) {
            if (t.code == kCmdSampleTime) Card().InjectFault(sim::Fault::FailRequest, 4);
        });
        generator.findChild<QLineEdit*>("Ed_SmplTm")->setText("200");
        ClickButton(*generator.findChild<QPushButton*>("Bt_SetPara"));
        // Hook and faults are removed before the generator closes, so that later traffic gets
        // through again.
        Card().SetTransactionHook(nullptr);
        Card().InjectFault(sim::Fault::FailRequest, 0);
        EXPECT_EQ(dialogs.BoxTexts().size(), 1) << "the command error";
        generator.close();
    };
    Click("Bt_CardParaSetting");
    // A send that succeeds closes both windows; this one failed, so the table window is still
    // there to jog with.
    ASSERT_TRUE(wb().TableWindowOpen);
    const double cycle = CardCycle();
    ASSERT_NEAR(cycle, 200.0, 0.1) << "the generator's sample time";
    Card().ClearLogs();
    Press("Bt_XInc");
    // At 200 us, 50 mm/s are 0.01 mm per cycle; the old 162 us would give 0.0081.
    ExpectSent(SynVel(), 50 * cycle / 1e6);
    Release("Bt_XInc");
}

// 250 differs from the 162 the workbench sends and from the default of 200, so the speed sent
// shows where the cycle came from.
class TableOwnCycleTest : public TableManualTest {
protected:
    std::string TableIni() const override { return "[Default Parameters]\nServo Cycle=250\n"; }
};

TEST_P(TableOwnCycleTest, WhenTheCardDoesNotTellItsSampleTimeXYTableIniIsTaken) {
    // The sample time is read while the window opens, so it has to be closed and opened again with
    // the fault prepared.
    Table().close();
    Card().ClearLogs();
    // The request after the window's second status clears (four in the set-up, four after it)
    // and the selection of axis 1 fails: the read of the sample time.
    int clears = 0;
    Card().SetTransactionHook([this, &clears](const sim::Transaction& t) {
        if (t.code == kCmdClearStatus) ++clears;
        // The increment inside the condition lifts the count from 8 to 9, so the fault is injected
        // once and later selections of an axis pass.
        if (t.code == kCmdSelectAxis && clears == 8 && ++clears) Card().InjectFault(sim::Fault::FailRequest, 1);
    });
    Item("Tb_StageControl")->trigger();
    Card().SetTransactionHook(nullptr);
    ASSERT_TRUE(wb().TableWindowOpen);
    const std::vector<sim::Transaction> reads = Sent(kReadSampleTime);
    // Exactly one read and that one failed, which confirms that the fault struck the intended
    // request.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(reads[0].failed);
    EXPECT_EQ(Count(kCmdMapAxis), 2u) << "the set-up went on";
    Card().ClearLogs();
    Press("Bt_XInc");
    // At the file's 250 us this is 0.0125 mm per cycle.
    ExpectSent(SynVel(), 50 * 250 / 1e6);
    Release("Bt_XInc");
}

// Without QV720_SIM the machine carries the table's switches: homing finds them.
class DefaultMachineTableTest : public TableManualTest {
protected:
    // Takes the machine's default setting, so these tests place no switches themselves.
    std::string Setting() const override { return std::string(plat::SimSetting::kDefault); }
};

TEST_P(DefaultMachineTableTest, HomingFromTheOriginFindsItsSwitchWithinFifteenSeconds) {
    const int64_t start = plat::NowMicros();
    // The whole 15 seconds pass in one go during the wait; if the switch had not been reached by
    // then, the homing would go on waiting and the clock would run further.
    DuringTheWait([] { Run(15000); });
    Click("Bt_XHomePos");
    // In microseconds: the 15 s jump and 0.1 s for everything else.
    EXPECT_LE(plat::NowMicros() - start, 15100000);
    EXPECT_TRUE(dialogs.records.empty()) << "found";
    EXPECT_GT(Point()[0], 100.0) << "a table of a few hundred mm";
    Run(30);
    Tick();
    EXPECT_TRUE(Table().Flags().XPosLimit);
    EXPECT_FALSE(Find("Bt_XInc")->isEnabled());
}

TEST_P(DefaultMachineTableTest, AJogTowardASwitchIsStoppedThereByTheSupervision) {
    Press("Bt_YDec");
    // At most 500 rounds of 30 ms, 15 seconds or about 750 mm at 50 mm/s, so a missing switch
    // fails the test instead of hanging it.
    for (int tick = 0; tick < 500 && !Table().Flags().YNegLimit; ++tick) {
        Run(30);
        Tick();
    }
    EXPECT_TRUE(Table().Flags().YNegLimit);
    EXPECT_GE(Count(kCmdStopMotion), 1u);
    Release("Bt_YDec");
    EXPECT_LT(Point()[1], -100.0);
    EXPECT_FALSE(Find("Bt_YDec")->isEnabled());
}

TEST_P(TableManualTest, ClosingDuringAStepStopsTheMotionEndsTheWaitThenCloses) {
    Incremental();
    // 20 mm at 50 mm/s take at least 0.4 s, so the close 200 ms into the wait comes in the middle
    // of the step.
    SetText("CB_IncUnit", "20");
    DuringTheWait([this] {
        Run(200);
        Table().close();
        EXPECT_TRUE(Table().isVisible()) << "not before the step's wait has ended";
    });
    Click("Bt_XInc");
    // The close asked for during the wait is carried out by the time the click returns, without a
    // second request.
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(wb().TableWindowOpen);
    const std::vector<uint16_t> codes = Codes();
    // If no stop was sent, this is the end of the list and the comparison below fails.
    const auto stop = std::find(codes.begin(), codes.end(), kCmdStopMotion);
    const auto reset = std::find(codes.begin(), codes.end(), kCmdReset);
    EXPECT_LT(stop, reset) << "stopped before the window's closing resets the card";
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(TableManualTest, ClosingDuringAJogStopsItFirst) {
    Press("Bt_YDec");
    Run(100);
    Table().close();
    const std::vector<uint16_t> codes = Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_LT(std::find(codes.begin(), codes.end(), kCmdStopMotion), std::find(codes.begin(), codes.end(), kCmdReset));
    EXPECT_FALSE(Table().Flags().Jogging);
    Card().ClearLogs();
    // The mouse lets go after the window has closed; a second stop here would reach a card that
    // has already been reset.
    Release("Bt_YDec");
    EXPECT_TRUE(Card().Log().empty()) << "the jog had ended";
}

TEST_P(TableManualTest, AWaitEndsWithOneBoxWhenTheCardCannotBeRead) {
    Incremental();
    SetText("CB_IncUnit", "20");
    // Far more failures than one read's attempts use up, so the wait cannot get past them by
    // trying again.
    DuringTheWait([this] { Card().InjectFault(sim::Fault::FailRequest, 1000); });
    Click("Bt_XInc");
    // Takes back the failures left over, so that the card answers again.
    Card().InjectFault(sim::Fault::FailRequest, 0);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{CommandError()});
    EXPECT_TRUE(Find("Bt_XInc")->isEnabled());
}

TEST_P(TableManualTest, AWaitEndsWhenTheProgramCloses) {
    Incremental();
    SetText("CB_IncUnit", "20");
    // Closes the main window and not the table; the step's wait must notice that the program is
    // ending and give up without a box.
    DuringTheWait([this] { Main().close(); });
    Click("Bt_XInc");
    EXPECT_TRUE(wb().AppClosing);
    EXPECT_TRUE(dialogs.records.empty());
}

// Each fixture needs its own line: TEST_P cases belong to the class they name, so the derived
// fixtures do not run the tests of TableManualTest again.
QVCMD_BOTH_EDITIONS(TableManualTest);
QVCMD_BOTH_EDITIONS(TableOwnCycleTest);
QVCMD_BOTH_EDITIONS(DefaultMachineTableTest);

}  // namespace
