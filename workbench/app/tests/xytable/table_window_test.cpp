// The XY table window as a whole: the card set-up when it opens (and when the card is not
// there), what its closing gives back to the workbench, Escape and Enter, the settings
// generator's button, and the limit supervision of every status tick.
#include "TableFixture.h"

#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "shell/UnitOption.h"

#include <QAction>
#include <QTabWidget>

#include <gmock/gmock.h>

namespace {

using namespace qv720;
using ::testing::ElementsAreArray;

// Shared by the fixtures below, which override TableIni to open the same window on a different
// table; the tests judge it by the command codes in the simulated card's log and by the state of
// its widgets.
class TableWindowTest : public TableTest {
protected:
    // The window opened by the start option once more, with the card's log of that alone.
    void RestartWithTheLogOfTheTableSetUp() {
        // The running application is taken down before the simulated machine is reconfigured, so
        // that the next Start meets a machine in its initial setting.
        app.reset();
        sim::Machine::Instance().Reconfigure(Setting());
        Start();
        // Start leaves commands and sleeps of its own. Both are dropped here, so index 0 of the
        // log is the first command the table window causes.
        Card().ClearLogs();
        plat::ManualClock::TakeSleeps();
        Main().StartTimerTimer();
        // With Timer1 stopped no status tick comes by itself to lengthen the log; a test that
        // wants one calls Tick.
        Main().StatusFrm1()->Timer1.stop();
    }
    // Stops at the end of a short log, so a set-up that broke off shows as a mismatch of lengths
    // and not as a read past the end.
    std::vector<uint16_t> CodesOf(const std::vector<sim::Transaction>& log, size_t from, size_t count) {
        std::vector<uint16_t> codes;
        for (size_t i = from; i < from + count && i < log.size(); ++i) codes.push_back(log[i].code);
        return codes;
    }
    // The axis 1..4 each transaction of the code went to.
    std::vector<int> AxesOf(uint16_t code) {
        std::vector<int> axes;
        // The card keeps its selected axis until the next select, so each command belongs to the
        // latest select before it. The argument counts from 0: a select with 0 followed by the
        // code gives 1. A result of 0 means the code came before any select.
        int selected = 0;
        for (const sim::Transaction& t : Card().Log()) {
            if (t.code == kCmdSelectAxis) selected = t.args[0] + 1;
            if (t.code == code) axes.push_back(selected);
        }
        return axes;
    }
};

constexpr uint16_t S = kCmdSelectAxis, IM = kCmdInterruptMask, DR = kCmdDriveReset, CS = kCmdClearStatus;

// The Part's sequence: the close (which resets), the reset after the open, the senses, the
// update, the four axes, the multi-update; then the second status clear.
std::vector<uint16_t> PartSetUp(bool encoder) {
    // Gives 32 codes with the encoder sense and 31 without. The limit sense is at index 2 either
    // way; everything after it moves up by one when the encoder sense is left out.
    std::vector<uint16_t> codes{kCmdReset, kCmdReset, kCmdLimitSense};
    if (encoder) codes.push_back(kCmdEncoderSense);
    codes.push_back(kCmdUpdate);
    for (int axis = 0; axis < 4; ++axis) codes.insert(codes.end(), {S, IM, DR, CS});
    codes.insert(codes.end(), {S, kCmdMultiUpdate});
    for (int axis = 0; axis < 4; ++axis) codes.insert(codes.end(), {S, CS});
    // The sequence ends on a select without a status clear, so the comparison also fixes that one
    // more select follows the second round of clears.
    codes.push_back(S);
    return codes;
}

TEST_P(TableWindowTest, TheStartOptionOpensItAtTheTableAddressAndSetsTheCardUpInOrder) {
    RestartWithTheLogOfTheTableSetUp();
    ASSERT_TRUE(Table().isVisible());
    const std::vector<sim::Transaction> log = Card().Log();
    const std::vector<uint16_t> part = PartSetUp(true);
    // Only the front of the log is compared in full, since the reset of the window's own axes
    // follows it. Indexes into the sequence with the encoder sense: 2 is the limit sense, 5 the
    // first select, 6 its interrupt mask, 21 the last select before the multi-update and 22 the
    // multi-update, whose argument 15 has the bits of four axes set.
    EXPECT_THAT(CodesOf(log, 0, part.size()), ElementsAreArray(part));
    EXPECT_EQ(log[2].args[0], 0) << "limit sense of XYTable.ini";
    EXPECT_EQ(log[6].args[0], 0) << "interrupt mask 0";
    EXPECT_EQ(log[22].args[0], 15) << "all four axes updated";
    EXPECT_EQ(Count(kCmdSampleTime), 0u);
    // The sleeps are compared as a whole list, so a wait that is added, dropped or moved fails
    // here even when the commands stay the same.
    EXPECT_THAT(plat::ManualClock::TakeSleeps(),
                ElementsAreArray(std::vector<uint32_t>{200, 300, 20, 20, 2, 2, 2, 2, 1, 1, 1, 1, 20, 20}));

    // What the reset took from the table: its axes configured (the servo filter, the card being
    // a servo card), their drives and limit switches on, both mapped, and the acceleration of
    // single segments.
    EXPECT_EQ(AxesOf(kCmdKp), (std::vector<int>{1, 2}));
    // Two entries, 1 and 2, also prove that axes 3 and 4 were not switched on, although the set-up
    // above clears all four.
    EXPECT_EQ(AxesOf(kCmdAxisOn), (std::vector<int>{1, 2}));
    EXPECT_EQ(AxesOf(kCmdLimits), (std::vector<int>{1, 2}));
    ASSERT_EQ(Count(kCmdMapAxis), 2u);
    // The maps are sent in axis order, so the second one is Y; its axis argument counts from 0 and
    // is therefore 1.
    EXPECT_EQ(Sent(kCmdMapAxis)[1].args[0], 1) << "axis index of Y";
    EXPECT_EQ(Float(Sent(kCmdMapAxis)[1], 4), 50.0) << "pulses per mm of Y";
    EXPECT_EQ(log.back().code, kCmdSynAcc);
    EXPECT_NEAR(Float(log.back(), 0), 0.00001, 1e-12);

    EXPECT_TRUE(wb().TableWindowOpen);
    EXPECT_EQ(wb().ActivePanel, qvcmd::TableWindow);
    EXPECT_EQ(wb().CompilerSelect, qvcmd::GCode);
    EXPECT_TRUE(forms().OptionForm->findChild<QRadioButton*>("Rb_Compiler2")->isChecked());
    EXPECT_EQ(Main().StatusFrm1()->PageControl()->currentWidget(), Main().StatusFrm1()->TabSheet_CrdSts());
    for (QWidget* panel : std::initializer_list<QWidget*>{forms().AxisForm, forms().BaseForm, forms().OptionForm})
        EXPECT_FALSE(panel->isEnabled()) << panel->objectName().toStdString();
    EXPECT_EQ(Table().size(), QSize(TTableForm::kWidth, TTableForm::kHeight));
    EXPECT_TRUE(dialogs.records.empty());
}

class StepperTableTest : public TableWindowTest {
protected:
    // A card type and a limit sense that differ from the table of the base fixture, so both must
    // come from this text to pass.
    std::string TableIni() const override { return "[Initial]\nCard Type=2\nLimit Sense=5\n"; }
};

TEST_P(StepperTableTest, TheCardTypeOfTheTableDecidesTheSensesAndTheAxisSettings) {
    RestartWithTheLogOfTheTableSetUp();
    // Without the encoder sense 31 codes are expected. The limit sense comes before the gap, so it
    // is still found at index 2, now with the 5 of the ini text.
    const std::vector<uint16_t> part = PartSetUp(false);
    EXPECT_THAT(CodesOf(Card().Log(), 0, part.size()), ElementsAreArray(part));
    EXPECT_EQ(Card().Log()[2].args[0], 5);
    EXPECT_EQ(Count(kCmdKp), 0u) << "no servo filter on a step/direction card";
    EXPECT_EQ(AxesOf(kCmdAccLimit), (std::vector<int>{1, 2}));
    EXPECT_EQ(AxesOf(kCmdAxisOn), (std::vector<int>{1, 2}));
}

class ThreeAxisTableTest : public TableWindowTest {
protected:
    // The number of table axes is the one setting changed; it alone has to bring Z into the
    // buttons, the mapping and the limit supervision.
    std::string TableIni() const override { return "[XYZorXY]\nTableAxes=3\n"; }
};

TEST_P(ThreeAxisTableTest, ZIsEnabledMappedAndSupervised) {
    RestartWithTheLogOfTheTableSetUp();
    for (const char* name : {"Bt_ZInc", "Bt_ZDec", "Bt_ZHomePos", "Bt_ZHomeNeg"}) EXPECT_TRUE(Find(name)->isEnabled());
    EXPECT_EQ(AxesOf(kCmdAxisOn), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Count(kCmdMapAxis), 3u);
    // The switches lie in pairs, positive then negative, from bit 0 for X: Z is the third pair,
    // bits 4 and 5.
    SetSwitches(1u << 5);  // Z negative
    Run(1);
    // Cleared after the switch has taken effect, so an automatic stop found below could only come
    // from the tick that follows.
    Card().ClearLogs();
    Tick();
    EXPECT_TRUE(Table().Flags().ZNegLimit);
    EXPECT_FALSE(Find("Bt_ZDec")->isEnabled());
    EXPECT_FALSE(Find("Bt_ZHomeNeg")->isEnabled());
    EXPECT_TRUE(AutoStops().empty());
}

class UnreachableTableTest : public TableWindowTest {
protected:
    // An address at which the simulated machine has no card, so the window's open fails.
    std::string TableIni() const override { return "[Initial]\nAddress=800\n"; }
};

TEST_P(UnreachableTableTest, NoCardAtTheTableAddressGivesOneBoxAndLeavesTheTableAlone) {
    RestartWithTheLogOfTheTableSetUp();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{OpenFailed()});
    // One reset, where a successful opening logs two: the second belongs to the card that was not
    // found.
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{kCmdReset})) << "only the close of the workbench's card";
    for (const char* name : {"BT_Run", "BT_ZeroCrd", "Bt_XInc", "Bt_YHomeNeg", "btnRun", "BT_Pause"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_TRUE(Find("Bt_CardParaSetting")->isEnabled()) << "the generator can send to another address";
    EXPECT_FALSE(wb().TableWindowOpen);
    EXPECT_EQ(wb().CompilerSelect, qvcmd::CommandLanguage);
    // The window is visible but TableWindowOpen is false, and the tick goes by the latter: nothing
    // is re-armed.
    Tick();
    EXPECT_TRUE(AutoStops().empty());

    Card().ClearLogs();
    Table().close();
    EXPECT_FALSE(Table().isVisible());
    EXPECT_EQ(Codes().front(), kCmdReset) << "the workbench's own card opened and reset";
    EXPECT_EQ(QV_Update(), 0) << "the workbench goes on with its card";
    // Still the one text from the opening, so closing the window added no second box.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{OpenFailed()});
}

TEST_P(TableWindowTest, ClosingGivesTheWorkbenchItsCardAndPanelsBack) {
    // The window was opened with this checkable item, so one more trigger unchecks it and closes
    // the window through the same path a user takes.
    Item("Tb_StageControl")->trigger();  // unchecked by the press: closes the window
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Item("Tb_StageControl")->isChecked());
    const std::vector<uint16_t> codes = Codes();
    // Three codes are read by index below, so a shorter log has to end the test here.
    ASSERT_GE(codes.size(), 3u);
    // The card closed and opened again at QVCmd.ini's address, then the base panel's reset and
    // its set-up, which begins with the interrupt time.
    EXPECT_EQ((std::vector<uint16_t>{codes[0], codes[1], codes[2]}),
              (std::vector<uint16_t>{kCmdReset, kCmdReset, kCmdInterruptPeriod}));
    EXPECT_FALSE(wb().TableWindowOpen);
    EXPECT_EQ(wb().ActivePanel, qvcmd::NoPanel);
    EXPECT_EQ(wb().CompilerSelect, qvcmd::CommandLanguage);
    EXPECT_EQ(Main().StatusFrm1()->PageControl()->currentWidget(), Main().StatusFrm1()->TabSheet_AxisSts());
    for (QWidget* panel : std::initializer_list<QWidget*>{forms().AxisForm, forms().BaseForm, forms().OptionForm})
        EXPECT_TRUE(panel->isEnabled()) << panel->objectName().toStdString();
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(TableWindowTest, EscapeKeepsItOpenAndEnterPressesNothing) {
    QTest::keyClick(&Table(), Qt::Key_Escape);
    EXPECT_TRUE(Table().isVisible());
    // Enter in a line edit of a Qt dialog presses the default button, or an autoDefault one in its
    // place. Both properties must be off on each button, or Enter while typing could set the table
    // moving.
    for (QPushButton* b : Table().findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
    auto* line = Find<QLineEdit>("edtNCCode");
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_TRUE(Table().isVisible());
    // The empty log shows that neither key, in the window or in the line edit, led to a card
    // command.
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(TableWindowTest, TheCardParameterButtonOpensTheSettingsGeneratorModally) {
    // A modal window holds up the caller until it closes; closing it from the hook lets Click
    // return.
    dialogs.onModal = [](QDialog& window) { window.close(); };
    Click("Bt_CardParaSetting");
    const std::vector<DialogRecord> modal = dialogs.Of(DialogRecord::Modal);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].caption, Text("QV720 Card Parameter Setting", "控制卡参数设置"));
    EXPECT_EQ(modal[0].text, "IniForm");
}

TEST_P(TableWindowTest, EveryTickReArmsTheAutomaticStopOnceWhileTheWindowIsOpenOnly) {
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_EQ(AutoStops(), (std::vector<int>{1, 1, 1}));
    Table().close();
    // Closing sends commands of its own, so the log is emptied before the two ticks that must
    // leave no automatic stop.
    Card().ClearLogs();
    Tick();
    Tick();
    EXPECT_TRUE(AutoStops().empty()) << "the coordinate panel's choice holds";
}

TEST_P(TableWindowTest, ATrippedLimitTakesItsButtonsAndTheReArmUntilItClears) {
    SetSwitches(1u << 0);  // X positive
    Run(1);
    Tick();
    EXPECT_TRUE(Table().Flags().XPosLimit);
    EXPECT_FALSE(Find("Bt_XInc")->isEnabled());
    EXPECT_FALSE(Find("Bt_XHomePos")->isEnabled());
    EXPECT_TRUE(Find("Bt_XDec")->isEnabled());
    EXPECT_TRUE(AutoStops().empty());
    // The tick resets the latched status it has seen, and its argument names the positive limit
    // alone, so other status bits stay as they are.
    const std::vector<sim::Transaction> resets = Sent(kCmdResetStatus);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].args[0], kStsPositiveLimit);

    // The tick before has reset the status, so the flag can only hold here because the card
    // reports the closed switch anew.
    Run(30);
    Tick();  // still closed: seen again
    EXPECT_TRUE(Table().Flags().XPosLimit);
    SetSwitches(0);
    Run(1);
    // Dropping the log leaves the re-arm of the next tick as the one entry to expect, which shows
    // that supervision resumes by itself once the switch opens.
    Card().ClearLogs();
    Tick();
    EXPECT_FALSE(Table().Flags().XPosLimit);
    EXPECT_TRUE(Find("Bt_XInc")->isEnabled());
    EXPECT_TRUE(Find("Bt_XHomePos")->isEnabled());
    EXPECT_EQ(AutoStops(), (std::vector<int>{1}));
}

TEST_P(TableWindowTest, WithTheWindowClosedALimitSetsTheFlagsAndHoldsTheReArmButNoButtonChanges) {
    Table().close();
    // Closing hands the card back to the workbench with a reset, so the test selects Y and turns
    // its limit switches on itself; otherwise the trip might never reach the status.
    ASSERT_EQ(QV_Axis(2), 0);
    ASSERT_EQ(QV_LmtsOn(), 0);
    SetSwitches(1u << 3);  // Y negative
    Run(1);
    Card().ClearLogs();
    Tick();
    EXPECT_TRUE(Table().Flags().YNegLimit);
    EXPECT_TRUE(Find("Bt_YDec")->isEnabled());
    EXPECT_TRUE(AutoStops().empty());
    // With the window closed the tick reads the limit but leaves the card's status latched.
    EXPECT_EQ(Count(kCmdResetStatus), 0u);
}

TEST_P(TableWindowTest, WithTwoTableAxesZLimitsAreIgnored) {
    // The table switches on the limits of axes 1 and 2 only. Z is turned on by hand so that its
    // trip is really there to be ignored.
    ASSERT_EQ(QV_Axis(3), 0);
    ASSERT_EQ(QV_LmtsOn(), 0);
    SetSwitches(1u << 4);  // Z positive
    Run(1);
    Card().ClearLogs();
    Tick();
    EXPECT_FALSE(Table().Flags().ZPosLimit);
    EXPECT_EQ(AutoStops(), (std::vector<int>{1}));
    // Disabled because the table has two axes, not because of the trip.
    EXPECT_FALSE(Find("Bt_ZInc")->isEnabled());
}

// Each fixture is a test suite of its own to GoogleTest, and a TEST_P runs only if its own suite
// is instantiated; a new fixture needs its line here.
QVCMD_BOTH_EDITIONS(TableWindowTest);
QVCMD_BOTH_EDITIONS(StepperTableTest);
QVCMD_BOTH_EDITIONS(ThreeAxisTableTest);
QVCMD_BOTH_EDITIONS(UnreachableTableTest);

}  // namespace
