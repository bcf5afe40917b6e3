// The axis panel: the axis choice and the records it shows, the value fields and their checks,
// the profile pages, break-point modes and switches that send only what differs from the
// record, the command buttons, and the card-type layout the base panel applies.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "common/PanelForm.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitInputDlg.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "QVDll.h"
#include "qv720/axis_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace qv720;

namespace {

// Starts every test from the same state: a document to record in, the axis panel open and active,
// and empty logs. The tests work the panel through its real widgets and then compare up to four
// traces of one action: the codes the card received, the lines written to the document, the
// message in the status bar and the axis record in memory. Forget separates the steps of a longer
// test, so that a check sees what came after it.
class AxisPanelTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        // Recorded and Forget dereference the active document, so one has to be open before any
        // test body runs.
        Item("Tb_New")->trigger();
        // Triggered only when the panel is hidden, so a panel that start-up already opened stays
        // open.
        if (!Panel().isVisible()) Item("Tb_Axis")->trigger();
        // Qt delivers focus changes only within the active window. The fields send their values
        // when they lose the focus, so without this step leaving a field would do nothing and
        // hasFocus would stay false.
        QApplication::setActiveWindow(&Panel());
        // Cleared last, so that the traffic and dialogs of start-up and of opening the panel do
        // not count in the tests.
        Card().ClearLogs();
        dialogs.Clear();
    }
    TAxisForm& Panel() { return *forms().AxisForm; }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Panel(), name);
    }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
    // Types into the field as the user would and leaves it for the axis selector, which is no
    // field and sends nothing when it gets the focus.
    void Leave(const char* name, const QString& text) {
        TypeInto(*Field(name), text);
        LeaveForSelector();
    }
    void LeaveForSelector() { Find("Cb_AxisSelect")->setFocus(Qt::MouseFocusReason); }
    void Click(const char* name, Qt::MouseButton button = Qt::LeftButton) {
        ClickButton(*Find<QAbstractButton>(name), button);
    }
    // The item picked from the opened list (the offscreen platform opens no list).
    void ChooseAxis(int axis) {
        // setCurrentIndex alone does not emit activated, the signal Qt keeps for a choice by the
        // user, so it is emitted by hand. Axes count from 1 and items from 0: axis 3 is item 2.
        auto* combo = Find<QComboBox>("Cb_AxisSelect");
        combo->setCurrentIndex(axis - 1);
        emit combo->activated(axis - 1);
    }
    // Clicks the middle of the tab, so the change arrives as the user's and not as a call of
    // setCurrentIndex. Pages count from 0 while the record's ProfileTab counts from 1: page 3 is
    // stored as 4.
    void ChoosePage(int page) {
        auto* pages = Find<QTabWidget>("Pc_ModeSelect");
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    }
    // One key press moves the list by one item, so this reaches a neighbour of the current item
    // and no further: from item 0, asking for item 1 presses Down once.
    void ChooseControlMode(int item) {
        auto* mode = Find<QComboBox>("Cb_CtrlMode");
        mode->setFocus();
        QTest::keyClick(mode, item > mode->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    }
    // Works the list on the base panel, whose choice also lays out the axis panel. Home goes to
    // type 1 and each Down moves one on, so type 4 is reached through 2 and 3. The axis panel is
    // made active again at the end, because the focus steps that follow need it.
    void ChooseCardType(int type) {
        auto* combo = forms().BaseForm->findChild<QComboBox*>("CB_CardType");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 1; i < type; ++i) QTest::keyClick(combo, Qt::Key_Down);
        QApplication::setActiveWindow(&Panel());
    }
    // The commands the card received, without the reads the library makes on its own.
    std::vector<uint16_t> Commands() {
        // Drops all codes from kReadAccelerationLimit upwards. A test that must show that nothing
        // at all was sent looks at Codes() or the card's log instead, which keep the reads.
        std::vector<uint16_t> codes = Codes();
        std::erase_if(codes, [](uint16_t code) { return code >= kReadAccelerationLimit; });
        return codes;
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
    QString Status() { return Main().StatusBar().Text(MainStatusBar::MessagePanel); }
    // The count of 1000 outlasts the library's repeated tries of one request, so the whole call
    // fails. Passing false sets the count to 0 and has to come before the next command that should
    // succeed.
    void Fail(bool on) { Card().InjectFault(sim::Fault::FailRequest, on ? 1000 : 0); }
    // Returns a reference into the records of card 0, so each use reads the present value. The
    // axis counts from 1.
    qvcmd::AxisSettings& Axis(int axis) { return wb().axes[0][size_t(axis - 1)]; }
    // Clears the document too, so Recorded() then holds just the lines of the next step.
    void Forget() {
        Card().ClearLogs();
        dialogs.Clear();
        Main().Documents().Active()->RichEdit1()->clear();
    }
};

// Checks the panel before anything is entered: captions in the language of the edition, and the
// values a record starts with.
TEST_P(AxisPanelTest, ShowsItsTextsInTheEditionAndAFreshRecord) {
    EXPECT_EQ(Panel().windowTitle(), Text("Axis Control", "基于轴的控制"));
    EXPECT_EQ(Panel().size(), QSize(kPanelWidth, kPanelHeight));
    EXPECT_EQ(wb().ActivePanel, qvcmd::AxisPanel);
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"Lb_ILmt", "Intergration Limit：", "误差积分饱和值："},
        {"Lb_PulseTime", "Pulse Width：", "脉冲宽度："},
        {"Lb_JerkS", "Jerk：", "加加速度："},
        {"Label19", "Master Axis：", "主动轴号："},
        {"Gb_BrkMode3", "Home Brk Mode", "原点信号断点有效"},
        {"Cb_AxisOn", "Servo On/Off", "伺服打开/伺服关闭"},
        {"Cb_LimitOn", "Limits On/Off", "当前轴的限位开关有效"},
        {"Bt_SynPos", " Pos Syn", "位置同步"},
        {"Bt_EncPos", "Encode  Pos", "辅编位置"},
        {"Sb_IndexCapt", "Index Capt", "Index捕获"},
        {"Sb_PulseMode", "P模式", "P模式"},
        {"btGearApply", "OK", "确定"},
    };
    for (const auto& [name, english, chinese] : texts) {
        QWidget* w = Find(name);
        // Takes the text from a label or from a button of any kind. A widget of another class
        // gives an empty string, which fails against the expected caption.
        const QString shown = qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                              : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                  : QString();
        EXPECT_EQ(shown, Text(english, chinese)) << name;
    }
    EXPECT_EQ(Find<QComboBox>("Cb_AxisSelect")->currentText(), Text("Axis 1", "轴1"));
    EXPECT_EQ(Find<QTabWidget>("Pc_ModeSelect")->tabText(2), Text("Vel contouring", "速度跟踪"));
    EXPECT_EQ(Find<QComboBox>("Cb_CtrlMode")->itemText(1), Text("1 Step Motor", "1 步进电机"));

    EXPECT_EQ(Field("Ed_Kp")->text(), "0");
    EXPECT_EQ(Field("Ed_Ilmt")->text(), "32767");
    EXPECT_EQ(Field("Ed_PosErr")->text(), "32767");
    EXPECT_EQ(Field("Ed_SetAccLmt")->text(), "16384");
    EXPECT_EQ(Field("Ed_PulseTime")->text(), "4096");
    EXPECT_FALSE(Field("Ed_PulseTime")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("Cb_LoopClosed")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("Cb_AutoStopOn")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("Cb_LimitOn")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("Cb_AxisOn")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("Gb_BrkMode0")->isChecked());
    EXPECT_EQ(Find<QTabWidget>("Pc_ModeSelect")->currentIndex(), 0);
    EXPECT_FALSE(Find("Bt_AInput")->isEnabled());
    // Uses the unfiltered codes: looking at the panel has caused no read either.
    EXPECT_TRUE(Codes().empty());
}

// The fields follow the record of the chosen axis. Kp is set to 20 on axis 1, reads 0 on axis 3
// and 20 again on return, so the value comes back from the record and is not carried across.
TEST_P(AxisPanelTest, ChoosingAnAxisSelectsItAndShowsItsRecord) {
    Leave("Ed_Kp", "20");
    ChooseAxis(1);  // already shown
    EXPECT_THAT(Commands(), ElementsAre(kCmdKp));
    Forget();

    ChooseAxis(3);
    // One select command and nothing else: refilling all the fields from the new record sends none
    // of their values.
    EXPECT_THAT(Commands(), ElementsAre(kCmdSelectAxis));
    EXPECT_EQ(Recorded(), QStringList{"QV_Axis(3)"});
    EXPECT_EQ(wb().Card().CurrentAxis, 3);
    EXPECT_EQ(Field("Ed_Kp")->text(), "0");
    ChooseAxis(1);
    EXPECT_EQ(Field("Ed_Kp")->text(), "20");

    Forget();
    Fail(true);
    ChooseAxis(2);
    Fail(false);
    // A refused selection shows one box, and the list, the current axis and the fields all stay
    // with axis 1, so the panel does not show one axis while the commands go to another.
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(Find<QComboBox>("Cb_AxisSelect")->currentIndex(), 0);
    EXPECT_EQ(wb().Card().CurrentAxis, 1);
    EXPECT_EQ(Field("Ed_Kp")->text(), "20");
}

// One field after another is left with a valid value. Each must give exactly one command, one
// recorded line and no dialog, and the record must then hold the value.
TEST_P(AxisPanelTest, AFieldSendsItsValueAndStoresWhatTheCardAccepted) {
    struct Case {
        const char* field;
        const char* text;
        const char* line;
        uint16_t code;
    };
    const Case cases[] = {
        {"Ed_Kp", "20", "QV_SetKp(20)", kCmdKp},
        {"Ed_MtrBias", "-32767", "QV_SetMtrBias(-32767)", kCmdMotorBias},
        {"Ed_AccMaxS", "0.5", "QV_SetMAcc(0.5)", kCmdMaxAcceleration},
        {"Ed_VelV", "-2.5", "QV_SetVel(-2.5)", kCmdVelocity},
        {"Ed_TgtPosS", "1200", "QV_SetPos(1200)", kCmdTargetPosition},
        {"Ed_IntrMask", "5", "QV_SetIntrMsk(5)", kCmdInterruptMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Without this the codes and lines of the earlier fields would add up and the one-element
        // comparisons would fail from the second round on.
        Forget();
        Leave(c.field, QString::fromLatin1(c.text));
        EXPECT_THAT(Commands(), ElementsAre(c.code));
        EXPECT_EQ(Recorded(), QStringList{QString::fromLatin1(c.line)});
        EXPECT_TRUE(dialogs.records.empty());
    }
    EXPECT_EQ(Status(), "0=QV_SetIntrMsk(5)");
    EXPECT_EQ(Axis(1).Kp, 20.0);
    EXPECT_EQ(Axis(1).MtrBias, -32767);
    EXPECT_EQ(Axis(1).AccMaxS, 0.5);
    EXPECT_EQ(Axis(1).VelV, -2.5);
    // The target position of the S field has a record entry of its own; TgtPosT keeps its 0.
    EXPECT_EQ(Axis(1).TgtPosS, 1200);
    EXPECT_EQ(Axis(1).TgtPosT, 0);
    EXPECT_EQ(Axis(1).IntrMask, 5);

    // Refused by the library: shown and boxed, the record keeps its value.
    Forget();
    // 32768 is inside the range the panel itself accepts, 0 to 32768, so the entry reaches the
    // library, which answers 7. This covers the second barrier behind the panel's own check: the
    // status bar shows the code, a box appears, and neither record nor document changes.
    Leave("Ed_Kp", "32768");
    EXPECT_EQ(Status(), "7=QV_SetKp(32768)");
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(Axis(1).Kp, 20.0);
    EXPECT_TRUE(Recorded().isEmpty());
}

// Entries the panel turns down by itself. Most lie one step outside a bound, such as 32769 against
// 32768 or 0.51 against 0.5; the last is not a number at all and gets a different message.
TEST_P(AxisPanelTest, RefusedEntriesSendNothingAndGiveTheFocusBack) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Ed_Kp", "32769", "Please input value between 0 and 32768", "请输入0到32768之间的数字"},
        {"Ed_MtrBias", "-32768", "Please input value between -32767 and 32767", "请输入-32767到32767之间的数字"},
        {"Ed_AccMaxS", "0.51", "Please input value between 0 and 0.5", "请输入0到0.5之间的数字"},
        {"Ed_TgtPosS", "-2147483648", "Please input value between -2147483647 and 2147483647",
         "请输入-2147483647到2147483647之间的数字"},
        {"Ed_VelS", "-1", "Please input value between 0 and 16384", "请输入0到16384之间的数字"},
        {"Ed_AccV", "16385", "Please input value between 0 and 16384", "请输入0到16384之间的数字"},
        {"Ed_Ilmt", "12ab", "Please input correct number", "请输入正确数字"},
    };
    for (const auto& [field, text, english, chinese] : cases) {
        SCOPED_TRACE(std::string(field) + " " + text);
        // Kept so that the field can be put right at the end of the round.
        const QString accepted = Field(field)->text();
        Forget();
        Leave(field, QString::fromLatin1(text));
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text(english, chinese)});
        // LeaveForSelector had moved the focus to the axis list, so the field can have it here
        // only because the panel gave it back.
        EXPECT_TRUE(Field(field)->hasFocus());
        EXPECT_TRUE(Card().Log().empty());
        EXPECT_TRUE(Recorded().isEmpty());
        // With the refused text still in it, the field would be checked again when left and would
        // open another box. The old text equals what the field was filled with, so leaving it now
        // sends nothing.
        Field(field)->setText(accepted);
        LeaveForSelector();
    }
}

// What a field shows is what the panel last sent, which a command file may have changed since:
// only a value typed since the field was filled goes to the card, once.
TEST_P(AxisPanelTest, TabbingThroughFieldsSendsOnlyWhatWasTypedSinceTheyWereFilled) {
    // Called directly, this changes the card behind the panel's back: the axis is at 5000 while
    // the field still shows its older value.
    ASSERT_EQ(QV_SetAtlPos(5000), 0);  // as a command file sets it
    // Leaves two fields in a row: the first Tab leaves Ed_SetActlPos, the second leaves whichever
    // widget received the focus.
    auto tabThrough = [this] {
        Field("Ed_SetActlPos")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Field("Ed_SetActlPos"), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    Forget();
    tabThrough();
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_TRUE(Recorded().isEmpty());
    // Had the untouched field been sent, its old value would have replaced the 5000.
    EXPECT_EQ(Card().firmware().axes.axis[0].actualPosition, 5000) << "the axis keeps its position";

    TypeInto(*Field("Ed_SetActlPos"), "100");
    tabThrough();
    EXPECT_EQ(Recorded(), QStringList{"QV_SetAtlPos(100)"}) << "typed: sent once";
    EXPECT_EQ(Axis(1).ActlPos, 100);

    // The panel fills its fields again from the records.
    ChooseAxis(2);
    ChooseAxis(1);
    Forget();
    // The field now shows 100 again, filled from the record and not typed, so passing through
    // sends nothing.
    tabThrough();
    EXPECT_TRUE(Card().Log().empty());
}

// Clicking a tab is itself the command for the profile, while showing an axis turns the page
// without one.
TEST_P(AxisPanelTest, ProfilePagesSendOnlyAChangeOfProfile) {
    ChoosePage(1);
    ChoosePage(0);
    EXPECT_EQ(Recorded(), (QStringList{"QV_PrflS()", "QV_PrflT()"}));
    ChoosePage(1);
    ChooseAxis(2);
    ChooseAxis(1);
    EXPECT_EQ(Find<QTabWidget>("Pc_ModeSelect")->currentIndex(), 1);
    // Skips the three profile lines of the page clicks above. What remains are the two axis
    // selections: turning to the stored page of each axis recorded no profile call.
    EXPECT_EQ(Recorded().mid(3), (QStringList{"QV_Axis(2)", "QV_Axis(1)"}));

    // The gear page waits for its button, which sends on every click.
    Forget();
    ChoosePage(3);
    Leave("Ed_MasterAxis", "5");
    QTest::mouseClick(Find<QPushButton>("btGearApply"), Qt::LeftButton);
    // Exactly one box although the field was left and the button pressed, so the range of 1 to 4
    // is checked by the button and not on leaving the field.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input value between 1 and 4", "请输入1到4之间的数字")});
    EXPECT_TRUE(Field("Ed_MasterAxis")->hasFocus());
    EXPECT_TRUE(Card().Log().empty());
    Field("Ed_MasterAxis")->setText("2");
    QTest::mouseClick(Find<QPushButton>("btGearApply"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("btGearApply"), Qt::LeftButton);
    // Two clicks with the same master axis give two lines; unlike the tabs and radio buttons, this
    // button does not compare with the record.
    EXPECT_EQ(Recorded(), (QStringList{"QV_PrflG(2)", "QV_PrflG(2)"}));
    EXPECT_EQ(Axis(1).ProfileTab, 4);
    EXPECT_EQ(Axis(1).MasterAxis, 2);
}

// The second click on the same mode sends nothing, since the record already holds 3. A refused
// mode must not be stored, or the retry would be taken for no change and dropped as well.
TEST_P(AxisPanelTest, BreakModesSendOnlyAChangeAndARefusalIsOfferedAgain) {
    Click("Gb_BrkMode3");
    Click("Gb_BrkMode3");
    EXPECT_THAT(Commands(), ElementsAre(kCmdBreakMode));
    EXPECT_EQ(Recorded(), QStringList{"QV_ExtBrk()"});
    EXPECT_EQ(Axis(1).BrkMode, 3);
    ChooseAxis(2);
    ChooseAxis(1);
    EXPECT_TRUE(Find<QRadioButton>("Gb_BrkMode3")->isChecked());

    // Refused: the buttons go back to what the card holds, and the same choice tries again.
    Forget();
    Fail(true);
    Click("Gb_BrkMode4");
    Fail(false);
    EXPECT_TRUE(Find<QRadioButton>("Gb_BrkMode3")->isChecked());
    EXPECT_EQ(Axis(1).BrkMode, 3);
    Click("Gb_BrkMode4");
    EXPECT_EQ(Recorded(), QStringList{"QV_MtnBrk()"});
    EXPECT_EQ(Axis(1).BrkMode, 4);
}

// Qt moves a tab, list or button to the new choice before the card has answered. After a refusal
// the panel has to move it back, or the control would show something the card is not doing and a
// second try would count as no change.
TEST_P(AxisPanelTest, ARefusedChoiceReturnsItsControlToWhatTheCardHolds) {
    // A profile page.
    Fail(true);
    ChoosePage(1);
    Fail(false);
    EXPECT_EQ(Find<QTabWidget>("Pc_ModeSelect")->currentIndex(), 0);
    EXPECT_EQ(Axis(1).ProfileTab, 1);
    // The motor type.
    Fail(true);
    ChooseControlMode(1);
    Fail(false);
    EXPECT_EQ(Find<QComboBox>("Cb_CtrlMode")->currentIndex(), 0);
    // One box for the refused page and one for the refused motor type.
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 2u);
    EXPECT_TRUE(Recorded().isEmpty());
    ChoosePage(1);
    ChooseControlMode(1);
    EXPECT_EQ(Recorded(), (QStringList{"QV_PrflS()", "QV_CtrlMode(1)"}));

    // The pulse form of a step/direction card.
    ChooseCardType(2);
    // Closed and shown again under the new card type before the pulse buttons are used. Closing
    // releases the toolbar item, so one trigger opens the panel.
    Panel().close();
    Item("Tb_Axis")->trigger();
    QApplication::setActiveWindow(&Panel());
    Forget();
    Fail(true);
    QTest::mouseClick(Find<QToolButton>("Sb_DirMode"), Qt::LeftButton);
    Fail(false);
    EXPECT_TRUE(Find<QToolButton>("Sb_PulseMode")->isChecked());
    EXPECT_FALSE(Find<QToolButton>("Sb_DirMode")->isChecked());
    QTest::mouseClick(Find<QToolButton>("Sb_DirMode"), Qt::LeftButton);
    EXPECT_TRUE(Find<QToolButton>("Sb_DirMode")->isChecked());
    EXPECT_EQ(Recorded(), QStringList{"QV_StepDir()"});
}

// A fresh record has the limits on and the loop closed, so the first press of either box switches
// it off. The right button neither toggles a box nor sends.
TEST_P(AxisPanelTest, SwitchBoxesSendOnALeftPressThatAgreesWithTheRecord) {
    Click("Cb_LimitOn", Qt::RightButton);
    EXPECT_TRUE(Card().Log().empty());
    Click("Cb_LimitOn");
    EXPECT_FALSE(Find<QCheckBox>("Cb_LimitOn")->isChecked());
    EXPECT_EQ(Axis(1).LimitOn, 0);
    Click("Cb_LoopClosed");
    Click("Cb_LoopClosed");
    EXPECT_EQ(Recorded(), (QStringList{"QV_LmtsOff()", "QV_OpenLp()", "QV_CloseLp()"}));
    EXPECT_EQ(Axis(1).LoopClosed, 1);

    // Refused: the box stays on what the card does, and the next press tries again.
    Forget();
    Fail(true);
    Click("Cb_AxisOn");
    Fail(false);
    EXPECT_EQ(Axis(1).AxisOn, 0);
    EXPECT_FALSE(Find<QCheckBox>("Cb_AxisOn")->isChecked());
    Click("Cb_AxisOn");
    EXPECT_EQ(Recorded(), QStringList{"QV_AxisOn()"});
    EXPECT_EQ(Axis(1).AxisOn, 1);
    EXPECT_TRUE(Find<QCheckBox>("Cb_AxisOn")->isChecked());
}

// Qt delivers the second press of a double click as a double-click event, not as a press. Both
// have to switch, so the axis goes on and then off again.
TEST_P(AxisPanelTest, EachPressOfADoubleClickSwitchesAndTheBoxFollowsTheCard) {
    DoubleClickButton(*Find<QCheckBox>("Cb_AxisOn"));
    EXPECT_EQ(Recorded(), (QStringList{"QV_AxisOn()", "QV_AxisOff()"}));
    EXPECT_EQ(Axis(1).AxisOn, 0);
    EXPECT_FALSE(Find<QCheckBox>("Cb_AxisOn")->isChecked());
    // Looks at the simulated card itself, so box, record and axis are known to agree.
    EXPECT_EQ(Card().firmware().axes.axis[0].status & kStsAxisOn, 0);
}

TEST_P(AxisPanelTest, CommandButtonsSendRecordAndReport) {
    QTest::mouseClick(Find<QPushButton>("Bt_SynPos"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Bt_PosCapt"), Qt::LeftButton);
    EXPECT_EQ(Status(), "0=QV_GetCapt():0");
    QTest::mouseClick(Find<QToolButton>("Sb_HomeCapt"), Qt::LeftButton);
    // Three clicks leave four lines, QV_GetCapt standing in the list twice.
    EXPECT_EQ(Recorded(), (QStringList{"QV_SynchPos()", "QV_GetCapt()", "QV_GetCapt()", "QV_CaptHome()"}));
    EXPECT_TRUE(dialogs.records.empty());

    QTest::mouseClick(Find<QPushButton>("Bt_SetIntrAxis"), Qt::LeftButton);
    // A negative result is handled like any other refusal: the code goes to the status bar and one
    // box opens.
    EXPECT_EQ(Status(), "-7=QV_AxisI()");
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);

    // The motor-command dialog, modal above this stay-on-top panel.
    QTest::mouseClick(Find<QPushButton>("Bt_SVOut"), Qt::LeftButton);
    const std::vector<DialogRecord> modal = dialogs.Of(DialogRecord::Modal);
    // Stops the test here if no dialog was opened, since the next lines index the first entry.
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].text, "InputDlgForm");
    // Owned by the panel and staying on top itself, the dialog cannot end up hidden behind the
    // panel it blocks.
    EXPECT_EQ(modal[0].owner, &Panel());
    EXPECT_TRUE(modal[0].stayOnTop);
    EXPECT_EQ(forms().InputDlgForm->InputPurpose, TInputDlgForm::kMotorCommandPurpose);
}

// Goes from the servo layout to type 4, then 3, then back to 1, so each control is seen switched
// both ways.
TEST_P(AxisPanelTest, TheCardTypeDecidesWhatThePanelOffers) {
    ChooseCardType(4);
    // Choosing a card type changes what the panels offer and sends nothing to the card.
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_TRUE(Field("Ed_PulseTime")->isEnabled());
    EXPECT_FALSE(Field("Ed_Kp")->isEnabled());
    EXPECT_FALSE(Find("Lb_PosErr")->isEnabled());
    EXPECT_FALSE(Find("Sb_IndexCapt")->isEnabled());
    EXPECT_FALSE(Find("Bt_SVOut")->isEnabled());
    EXPECT_FALSE(Find("Cb_CtrlMode")->isVisible());
    EXPECT_EQ(Find<QCheckBox>("Cb_AxisOn")->text(), Text("Axis On/Off", "轴打开/轴关闭"));
    Panel().close();
    Item("Tb_Axis")->trigger();
    QApplication::setActiveWindow(&Panel());
    ASSERT_TRUE(Find("Sb_PulseMode")->isVisible());
    EXPECT_TRUE(Find<QToolButton>("Sb_PulseMode")->isChecked());

    // The pulse form sends only a change; the pulse width stays whatever the axis.
    QTest::mouseClick(Find<QToolButton>("Sb_PulseMode"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("Sb_DirMode"), Qt::LeftButton);
    Leave("Ed_PulseTime", "300");
    ChooseAxis(2);
    EXPECT_EQ(Field("Ed_PulseTime")->text(), "300");
    // The pulse form belongs to the axis: axis 2 still has P mode although axis 1 was just
    // switched. The pulse width of 300 is shown for both.
    EXPECT_TRUE(Find<QToolButton>("Sb_PulseMode")->isChecked());
    EXPECT_EQ(Recorded(), (QStringList{"QV_StepDir()", "QV_SetTime(300)", "QV_Axis(2)"}));
    EXPECT_EQ(Axis(1).PulseMode, 0);

    ChooseCardType(3);
    EXPECT_FALSE(Field("Ed_PulseTime")->isEnabled());
    EXPECT_TRUE(Find("Sb_IndexCapt")->isEnabled());
    ChooseCardType(1);
    EXPECT_TRUE(Field("Ed_Kp")->isEnabled());
    EXPECT_TRUE(Find("Cb_CtrlMode")->isVisible());
    EXPECT_FALSE(Find("Sb_PulseMode")->isVisible());
    EXPECT_EQ(Find<QCheckBox>("Cb_AxisOn")->text(), Text("Servo On/Off", "伺服打开/伺服关闭"));

    Forget();
    // Axis 2 has been current since the selection above, so the motor type is stored in its
    // record.
    ChooseControlMode(1);
    EXPECT_EQ(Recorded(), QStringList{"QV_CtrlMode(1)"});
    EXPECT_EQ(Axis(2).CtrlMode, 1);
}

// The axis is changed past the panel, as a command file could do. The panel goes on showing axis 1
// and stores the new Kp there, while the library's current axis is 2; the record of axis 2 stays
// at 0.
TEST_P(AxisPanelTest, AnAxisSelectedElsewhereTakesTheCommandsWhileTheRecordShownKeepsTheValue) {
    ASSERT_EQ(QV_Axis(2), 0);
    Card().ClearLogs();
    Leave("Ed_Kp", "30");
    EXPECT_EQ(Axis(1).Kp, 30.0);
    EXPECT_EQ(Axis(2).Kp, 0.0);
    EXPECT_EQ(Find<QComboBox>("Cb_AxisSelect")->currentIndex(), 0);
}

// Runs each test above once per edition, which is what Text() chooses its language by.
QVCMD_BOTH_EDITIONS(AxisPanelTest);

}  // namespace
