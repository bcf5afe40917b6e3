// The coordinate panel: one segment per mode with its arguments in the library's order, the
// axis map, the buffered list's layouts, the automatic stop that follows the card record, its
// texts in both editions and its shown state.
#include "WorkbenchFixture.h"

#include "common/PanelForm.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/coord_commands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using namespace qv720;

namespace {

// Fixture that opens the coordinate panel over a stepped workbench with a fresh document, then
// drives it through real clicks and keystrokes. A test usually checks three sides of one action:
// the codes in the card's log, the lines recorded in the active document, and the dialogs raised.
// Controls are looked up by object name at the moment of use, so a helper still works after the
// panel has been destroyed and rebuilt.
class CordPanelTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Item("Tb_New")->trigger();
        Item("Tb_Crd")->trigger();
        // Focus needs an active window: without it the Tab key in Leave() and the hasFocus() check
        // on a refused field would not work reliably.
        QApplication::setActiveWindow(&Panel());
        // Opening the panel may cause traffic of its own. Clearing here, last of all, lets a test
        // expect an empty log without clearing it first.
        Card().ClearLogs();
        dialogs.Clear();
    }
    TCordForm& Panel() { return *forms().CordForm; }
    template <typename Widget = QWidget>
    Widget* Find(const QString& name) {
        // The lookup matches type as well as name, so a control that exists under another widget
        // class also counts as missing. Throwing fails the test with the name in the message,
        // where a null pointer would crash it.
        auto* widget = Panel().findChild<Widget*>(name);
        if (!widget) throw std::runtime_error("no control " + name.toStdString());
        return widget;
    }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(QString::fromLatin1(name)); }
    void Type(const char* name, const QString& text) { TypeInto(*Field(name), text); }
    // Types into the field and leaves it with Tab.
    void Leave(const char* name, const QString& text) {
        Type(name, text);
        // Leaving the field is what makes the panel act on it: the mixed velocity and acceleration
        // are sent at this point, while Type() alone does not leave the field.
        QTest::keyClick(Field(name), Qt::Key_Tab);
    }
    void Click(const char* name) { ClickButton(*Find<QAbstractButton>(QString::fromLatin1(name))); }
    // Mode 5 gives "Rb_InterpMode5". The temporary byte array behind constData() lives until the
    // end of the full expression, so the pointer stays valid throughout Click().
    void ChooseMode(int mode) { Click(QStringLiteral("Rb_InterpMode%1").arg(mode).toLatin1().constData()); }
    // The commands the card received, without the reads the library makes on its own.
    std::vector<uint16_t> Commands() {
        std::vector<uint16_t> codes = Codes();
        // Codes from kReadInputs upwards count as reads and are dropped, which lets tests compare
        // the remaining sequence exactly with ElementsAre.
        std::erase_if(codes, [](uint16_t code) { return code >= kReadInputs; });
        return codes;
    }
    // True if the code appears anywhere in the log, whatever its order or number, so clear the log
    // just before the action under test.
    bool Sent(uint16_t code) {
        const std::vector<uint16_t> codes = Codes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
    // Switch the fault off again right after the refused click, or later requests in the same test
    // would be hit as well.
    void Fail(bool on) { Card().InjectFault(sim::Fault::FailRequest, on ? 1000 : 0); }
};

TEST_P(CordPanelTest, ShowsItsTextsInTheEditionAndStartsLaidOutForALine) {
    EXPECT_EQ(Panel().windowTitle(), Text("Coordination Control", "基于坐标系的控制"));
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"Bt_MapAxis", "Crd Projection", "坐标映射生效"},
        {"Rb_Axis3", "Axis 3", "3轴"},
        {"Lb_Cord3", "*AxisZ＋", "*Z轴＋"},
        {"Rb_CrdAutoStopOff", "Non-Auto Stop", "不自动停止"},
        {"Rb_InterpMode5", "ARC ZX(Center/Angle)", "ZX圆弧(圆心角度)"},
        {"Lb_Ae", "a End：", "a终点："},
        {"Lb_ArcDir", "Direction：", "顺时针/逆时针："},
        {"Lb_MixedAcc", "Mixed Acc：", "合成加速度："},
        {"RB_MvXYZA", "XYZA Start Point", "设定XYZA起始点"},
        {"Bt_ImdInterpStrt", "Start Interp", "开始插补"},
        {"Bt_StrtMtn", "Start Motion", "执行缓冲区命令"},
        {"Lb_StrtA", "A：", "A："},
    };
    for (const auto& [name, english, chinese] : texts) {
        QWidget* w = Find(QString::fromLatin1(name));
        // QLabel and QAbstractButton share no text() in their base class, hence the two casts. Any
        // other widget gives an empty string and fails, since no expected text is empty.
        const QString shown = qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                              : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                  : QString();
        EXPECT_EQ(shown, Text(english, chinese)) << name;
    }
    EXPECT_EQ(Find<QGroupBox>("GB_InterpState")->title(), Text("Immediate Interpolation", "立即插补状态"));
    EXPECT_EQ(Find<QGroupBox>("Gb_CrdAutoStopMode")->title(), Text("When Crd Error", "坐标系运动异常时"));
    EXPECT_TRUE(Find<QRadioButton>("Rb_Axis1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("Rb_CrdAutoStopOn")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("Rb_InterpMode0")->isChecked());
    EXPECT_EQ(Field("Ed_MapX")->text(), "1");
    EXPECT_EQ(Field("Ed_Angle")->text(), "0.000");
    // The labels start laid out for a line in XY, the edits all open.
    for (const char* name : {"Lb_Ze", "Lb_Xc", "Lb_Angle", "Lb_R", "Lb_ArcDir", "Lb_StrtX", "Lb_StrtA"})
        EXPECT_FALSE(Find(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name : {"Lb_Xe", "Lb_Ye", "Ed_Ze", "Ed_Angle", "Ed_ArcDir", "Ed_StrtA", "Bt_EndList"})
        EXPECT_TRUE(Find(QString::fromLatin1(name))->isEnabled()) << name;
}

// One row of the mode table: what is typed, and what must come out of it on the card and in the
// document.
struct ModeCase {
    int mode;
    std::vector<std::pair<const char*, const char*>> fields;
    int direction;  // item of the direction choice
    // Not unique to a mode: 5 and 8 both expect kCmdArcZX, so it takes the recorded line to tell
    // the angle form from the radius form.
    uint16_t code;
    QString recorded;
};

TEST_P(CordPanelTest, EachModeSendsItsSegmentWithTheArgumentsInTheLibrarysOrder) {
    // The ZX arcs are the rows to watch, because the library takes Z before X: mode 5 with Xc 7
    // and Zc 8 records QV_ArcZX(8,7,-360). Item 0 of the direction choice becomes 1 and item 1
    // becomes -1, as in the last argument of modes 6 and 8.
    const ModeCase cases[] = {
        {0, {{"Ed_Xe", "10"}, {"Ed_Ye", "20"}}, 0, kCmdLineXY, "QV_LnXY(10,20)"},
        {2, {{"Ed_Xe", "1"}, {"Ed_Ye", "2"}, {"Ed_Ze", "3"}, {"Ed_Ae", "4"}}, 0, kCmdLineXYZA, "QV_LnXYZA(1,2,3,4)"},
        {4, {{"Ed_Yc", "5"}, {"Ed_Zc", "6"}, {"Ed_Angle", "360"}}, 0, kCmdArcYZ, "QV_ArcYZ(5,6,360)"},
        {5, {{"Ed_Xc", "7"}, {"Ed_Zc", "8"}, {"Ed_Angle", "-360"}}, 0, kCmdArcZX, "QV_ArcZX(8,7,-360)"},
        {6, {{"Ed_Xe", "10"}, {"Ed_Ye", "20"}, {"Ed_R", "15"}}, 1, kCmdArcXY, "QV_ArcXYP(10,20,15,-1)"},
        {8, {{"Ed_Xe", "10"}, {"Ed_Ze", "20"}, {"Ed_R", "15"}}, 0, kCmdArcZX, "QV_ArcZXP(20,10,15,1)"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ChooseMode(c.mode);
        for (const auto& [field, text] : c.fields) Type(field, QString::fromLatin1(text));
        // Set for each row, including modes that do not read it, so that no row depends on the
        // choice left by the one before.
        Find<QComboBox>("Ed_ArcDir")->setCurrentIndex(c.direction);
        Card().ClearLogs();
        Click("Bt_ImdInterpStrt");
        EXPECT_TRUE(Sent(c.code));
        // The document keeps growing over the loop, so the newest line is the one that belongs to
        // this mode.
        EXPECT_EQ(Recorded().last(), c.recorded);
        EXPECT_TRUE(dialogs.records.empty()) << dialogs.BoxTexts().join("|").toStdString();
        dialogs.Clear();
    }
}

TEST_P(CordPanelTest, AModeOpensExactlyTheInputsItReads) {
    const std::pair<int, std::vector<const char*>> cases[] = {
        {1, {"Ed_Xe", "Ed_Ye", "Ed_Ze"}},
        {4, {"Ed_Yc", "Ed_Zc", "Ed_Angle"}},
        {7, {"Ed_Ye", "Ed_Ze", "Ed_R", "Ed_ArcDir"}},
    };
    // The full set of inputs a mode can open or close. Each is checked for every case, so an input
    // left open from the previous mode fails as surely as one left closed.
    const char* all[] = {"Ed_Xe", "Ed_Ye", "Ed_Ze",    "Ed_Ae", "Ed_Xc",
                         "Ed_Yc", "Ed_Zc", "Ed_Angle", "Ed_R",  "Ed_ArcDir"};
    for (const auto& [mode, open] : cases) {
        ChooseMode(mode);
        for (const char* name : all) {
            // Wrapping one side in QByteArray compares the characters. Two plain const char
            // pointers would compare by address.
            const bool expected = std::find_if(open.begin(), open.end(),
                                               [&](const char* n) { return QByteArray(n) == name; }) != open.end();
            // An input and its label share the rest of their name, so "Ed_Angle" leads to
            // "Lb_Angle" and both must switch together.
            QString label = QString::fromLatin1(name).replace("Ed_", "Lb_");
            EXPECT_EQ(Find(QString::fromLatin1(name))->isEnabled(), expected) << mode << name;
            EXPECT_EQ(Find(label)->isEnabled(), expected) << mode << name;
        }
        // The mixed velocity belongs to no single mode and stays open in all three cases.
        EXPECT_TRUE(Field("Ed_MixedVel")->isEnabled());
    }
}

TEST_P(CordPanelTest, ARefusedFieldStopsTheSegmentBeforeAnythingIsSent) {
    // The angle limits are inclusive: 360 and -360 are accepted in the mode test above, while
    // 360.5 and -361 are refused here. The last row fails earlier, as text that is not a number.
    const std::tuple<int, const char*, const char*, const char*, const char*> cases[] = {
        {3, "Ed_Angle", "360.5", "Please input value between -360 and 360", "请输入-360到360之间的数字"},
        {5, "Ed_Angle", "-361", "Please input value between -360 and 360", "请输入-360到360之间的数字"},
        {6, "Ed_Ye", "2x", "Please input correct number", "请输入正确数字"},
    };
    for (const auto& [mode, field, text, english, chinese] : cases) {
        SCOPED_TRACE(field);
        ChooseMode(mode);
        Type(field, QString::fromLatin1(text));
        Card().ClearLogs();
        dialogs.Clear();
        Click("Bt_ImdInterpStrt");
        // The raw log is checked, not Commands(), so even a read sent before the fields were
        // validated would fail.
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text(english, chinese)});
        EXPECT_TRUE(Recorded().isEmpty());
        // Puts a valid number back, so a later case is refused for its own field and not for this
        // one.
        Type(field, "0");
    }
}

TEST_P(CordPanelTest, TheAxisMapIsRecordedAsTheLibraryWroteItBack) {
    Click("Rb_Axis2");
    // Choosing axis 2 fills in its unit vector, 0 for X and 1 for Y.
    EXPECT_EQ(Field("Ed_MapX")->text(), "0");
    EXPECT_EQ(Field("Ed_MapY")->text(), "1");
    Type("Ed_MapC", "2.6");
    Click("Bt_MapAxis");
    EXPECT_THAT(Codes(), Contains(kCmdMapAxis));
    // The typed offset 2.6 is recorded as 3: the line shows the value after the library's call,
    // not the text in the field. The arguments are the axis, the four factors for X, Y, Z and A,
    // then the offset.
    EXPECT_EQ(Recorded(), QStringList{"QV_MapAxis(2,0,1,0,0,3)"});
    // A new axis starts from its unit vector and no offset.
    Click("Rb_Axis4");
    EXPECT_EQ(Field("Ed_MapA")->text(), "1");
    EXPECT_EQ(Field("Ed_MapC")->text(), "0");
}

// Follows one list through its states in order: start point pending, list open, list closed, list
// reopened by an append. Each step relies on the state left by the one before, so the blocks
// cannot be reordered.
TEST_P(CordPanelTest, TheBufferedListWalksThroughItsLayouts) {
    // A mode other than the initial one, so the later check can tell a layout narrowed to the
    // chosen mode from the one the panel started with.
    Click("Rb_InterpMode1");
    Click("Bt_StrtList");
    EXPECT_TRUE(Panel().ListStartPending());
    EXPECT_EQ(Recorded(), QStringList{"QV_StrtList()"});
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Interp Cfm", "确认插补命令"));
    EXPECT_EQ(Find<QGroupBox>("GB_InterpState")->title(), Text("Buffered interpolation", "缓冲插补状态"));
    // While the start point is pending, programming is closed, including a second start of the
    // list. Lb_StrtZ is off because the start point is still in XY.
    for (const char* name : {"Gb_InterpMode", "Bt_MapAxis", "Bt_ImdInterpStrt", "Gb_CrdAutoStopMode", "Ed_Xe",
                             "Lb_ArcDir", "Ed_MapA", "Lb_Cord1", "Rb_Axis4", "Bt_StrtList", "Lb_StrtZ"})
        EXPECT_FALSE(Find(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name :
         {"Ed_MapC", "Bt_MvXYZA", "RB_MvXYZ", "Lb_StrtX", "Ed_StrtY", "Ed_MixedVel", "Bt_StpMtn", "Bt_EStpMtn"})
        EXPECT_TRUE(Find(QString::fromLatin1(name))->isEnabled()) << name;

    // The velocity goes with the move to the start point, not on its own.
    Card().ClearLogs();
    Leave("Ed_MixedVel", "4");
    EXPECT_TRUE(Codes().empty());
    Click("RB_MvXYZ");
    EXPECT_TRUE(Find("Lb_StrtZ")->isEnabled());
    EXPECT_FALSE(Find("Ed_StrtA")->isEnabled());
    Type("Ed_MixedAcc", "0.5");
    Type("Ed_StrtX", "1");
    Click("Bt_MvXYZA");
    EXPECT_FALSE(Panel().ListStartPending());
    // X is the typed 1, Y and Z keep their 0, and the velocity 4 and acceleration 0.5 travel as
    // the last two arguments.
    EXPECT_EQ(Recorded().last(), "QV_MvXYZ(1,0,0,4,0.5)");
    // Back to programming, narrowed to the line in XYZ.
    for (const char* name : {"Gb_InterpMode", "Bt_StrtList", "Ed_Ze", "Lb_Cord4", "Bt_EndList", "Bt_MvXYZA"})
        EXPECT_TRUE(Find(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(Find("Ed_Angle")->isEnabled());
    Card().ClearLogs();
    // The same keystrokes that sent nothing while the start point was pending now send and record
    // the velocity at once.
    Leave("Ed_MixedVel", "4");
    EXPECT_THAT(Codes(), Contains(kCmdSynVel));
    EXPECT_EQ(Recorded().last(), "QV_SetSynVel(4)");

    Type("Ed_Xe", "10");
    Click("Bt_ImdInterpStrt");
    EXPECT_EQ(Recorded().last(), "QV_LnXYZ(10,0,0)");
    Click("Bt_EndList");
    EXPECT_EQ(Recorded().last(), "QV_EndList()");
    // The comparison is case-sensitive: once a list has been closed the English caption reads
    // "Start interp", whereas a new panel shows "Start Interp". The group title differs in the
    // same way.
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Start interp", "开始插补"));
    EXPECT_EQ(Find<QGroupBox>("GB_InterpState")->title(), Text("Immediate interpolation", "立即插补状态"));
    // With the list closed there is nothing to end and no start point to move to, but the buffered
    // motion can be started.
    EXPECT_FALSE(Find("Bt_EndList")->isEnabled());
    EXPECT_FALSE(Find("Bt_MvXYZA")->isEnabled());
    EXPECT_TRUE(Find("Bt_StrtMtn")->isEnabled());

    // Appending reopens the list without asking for a start point, so the panel goes straight to
    // the programming captions.
    Click("Bt_AddList");
    EXPECT_EQ(Recorded().last(), "QV_AddList()");
    EXPECT_TRUE(Find("Bt_MvXYZA")->isEnabled());
    EXPECT_TRUE(Find("Bt_EndList")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Interp Cfm", "确认插补命令"));
    EXPECT_TRUE(dialogs.records.empty()) << dialogs.BoxTexts().join("|").toStdString();
}

// Covers a refusal at three points: starting the list, moving to its start point and appending to
// it. Each must raise one box and change neither the layout nor the record.
TEST_P(CordPanelTest, ARefusedListCommandLeavesThePanelAsItWas) {
    Fail(true);
    Click("Bt_StrtList");
    Fail(false);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_FALSE(Panel().ListStartPending());
    EXPECT_TRUE(Find("Bt_MapAxis")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Start Interp", "开始插补"));
    EXPECT_TRUE(Recorded().isEmpty());

    // No velocity: the library refuses the move, and the start point is still to be chosen.
    Click("Bt_StrtList");
    dialogs.Clear();
    Click("Bt_MvXYZA");
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_TRUE(Panel().ListStartPending());
    EXPECT_FALSE(Find("Bt_MapAxis")->isEnabled());
    EXPECT_TRUE(Find("Bt_MvXYZA")->isEnabled());
    Leave("Ed_MixedVel", "4");  // sends nothing while the start point is pending
    Type("Ed_MixedAcc", "1");
    Click("Bt_MvXYZA");
    EXPECT_FALSE(Panel().ListStartPending());
    EXPECT_TRUE(Find("Bt_MapAxis")->isEnabled());
    // The whole record is compared, which shows that the refused start and the refused move left
    // no line behind.
    EXPECT_EQ(Recorded(), (QStringList{"QV_StrtList()", "QV_MvXY(0,0,4,1)"}));

    // A refused append leaves the list closed as it was.
    Click("Bt_EndList");
    dialogs.Clear();
    Fail(true);
    Click("Bt_AddList");
    Fail(false);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_FALSE(Find("Bt_MvXYZA")->isEnabled());
    EXPECT_FALSE(Find("Bt_EndList")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Start interp", "开始插补"));
}

// Coordinated motion runs on while the start point of a list is chosen and the move to it is
// refused: either stop of the panel ends it, in every layout.
TEST_P(CordPanelTest, TheStopsStayAtHandWhileTheStartPointOfAListIsChosen) {
    struct Stop {
        const char* button;
        uint16_t code;
    };
    for (const Stop& stop : {Stop{"Bt_StpMtn", kCmdStopMotion}, Stop{"Bt_EStpMtn", kCmdEmergencyStop}}) {
        SCOPED_TRACE(stop.button);
        // Unit vectors put axis 1 on X and axis 2 on Y, giving the line below a coordinate system
        // to run in.
        double x[5] = {1, 0, 0, 0, 0}, y[5] = {0, 1, 0, 0, 0};
        ASSERT_EQ(QV_MapAxis(1, x), 0);
        ASSERT_EQ(QV_MapAxis(2, y), 0);
        ASSERT_EQ(QV_SetSynVel(10), 0);
        ASSERT_EQ(QV_SetSynAcc(1), 0);
        // The target is very far away, so that a standstill measured later comes from the stop and
        // not from arrival.
        ASSERT_EQ(QV_LnXY(1e6, 0), 0);
        // Simulated time passes before the list is started so that the line is already under way,
        // which the check for a position above 0 confirms.
        plat::ManualClock::AdvanceMillis(200);
        Click("Bt_StrtList");
        Click("Bt_MvXYZA");  // no velocity: refused, the start point still to be chosen
        ASSERT_TRUE(Panel().ListStartPending());
        Card().ClearLogs();
        Click(stop.button);
        EXPECT_TRUE(Sent(stop.code));
        // Leaves time to slow down before the first reading. Two equal readings a further second
        // apart then mean standstill.
        plat::ManualClock::AdvanceMillis(1000);
        double before[4] = {}, after[4] = {};
        ASSERT_EQ(QV_GetPrfPnt(before), 0);
        plat::ManualClock::AdvanceMillis(1000);
        ASSERT_EQ(QV_GetPrfPnt(after), 0);
        EXPECT_EQ(before[0], after[0]) << "the motion has stopped";
        EXPECT_GT(before[0], 0.0);
        // Rebuilds the workbench by hand so the second stop does not inherit the pending list or
        // the motion of the first. The framework's own TearDown then closes the last one.
        TearDown();
        SetUp();
    }
}

TEST_P(CordPanelTest, MoveToStartReadsOnlyTheCoordinatesOfItsStartPoint) {
    // A field the start point leaves out is disabled: its text cannot stop the move.
    Type("Ed_MixedVel", "4");
    Type("Ed_MixedAcc", "1");
    Type("Ed_StrtX", "5");
    // The bad texts go in before the list is started, because Z and A are disabled while an XY
    // start point is pending.
    Type("Ed_StrtZ", "x");
    Type("Ed_StrtA", "y");
    Click("Bt_StrtList");
    ASSERT_FALSE(Field("Ed_StrtZ")->isEnabled());
    dialogs.Clear();
    Click("Bt_MvXYZA");
    EXPECT_TRUE(dialogs.records.empty()) << dialogs.BoxTexts().join("|").toStdString();
    EXPECT_EQ(Recorded().last(), "QV_MvXY(5,0,4,1)");

    // The coordinates it moves are read, and a bad one stops it.
    Click("Bt_StrtList");
    // Widening the start point to XYZ brings the "x" in Z into play. The "y" in A is still left
    // out, so the single box expected below comes from Z.
    Click("RB_MvXYZ");
    Card().ClearLogs();
    Click("Bt_MvXYZA");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input correct number", "请输入正确数字")});
    EXPECT_TRUE(Field("Ed_StrtZ")->hasFocus());
    EXPECT_TRUE(Panel().ListStartPending());
}

// The card record, not the radio last clicked, is the reference: the radios must agree with it
// after a refusal as well as after a success.
TEST_P(CordPanelTest, TheAutomaticStopFollowsWhatTheCardLastAccepted) {
    ASSERT_EQ(wb().Card().CrdAutoStop, 1);
    Click("Rb_CrdAutoStopOn");  // already chosen
    EXPECT_TRUE(Codes().empty());

    // Refused: the radios go back to what the card does, and the next choice tries again.
    Fail(true);
    Click("Rb_CrdAutoStopOff");
    Fail(false);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_TRUE(Find<QRadioButton>("Rb_CrdAutoStopOn")->isChecked());
    EXPECT_EQ(wb().Card().CrdAutoStop, 1);
    Card().ClearLogs();
    // This click counts as a change because the refusal put the radios back to On. Had they stayed
    // at Off, it would be a choice already made, like the first click of this test.
    Click("Rb_CrdAutoStopOff");
    EXPECT_THAT(Codes(), Contains(kCmdCrdAutoStop));
    EXPECT_EQ(wb().Card().CrdAutoStop, 0);
    Click("Rb_CrdAutoStopOn");
    EXPECT_EQ(wb().Card().CrdAutoStop, 1);
    EXPECT_EQ(Recorded(), (QStringList{"QV_CrdAuStpOff()", "QV_CrdAuStpOn()"}));
}

TEST_P(CordPanelTest, LeavingTheMixedFieldsSendsOnlyWhatWasTypedSinceTheyWereFilled) {
    // Goes straight to the library, past the panel, so the field does not hold the 7 now in force.
    // Sending the field's text on a mere visit would overwrite it.
    ASSERT_EQ(QV_SetSynVel(7), 0);  // as a command file sets it
    Card().ClearLogs();
    // Visits both fields without typing, entering each by setFocus() so the result does not depend
    // on the tab order.
    auto tabThrough = [this] {
        Field("Ed_MixedVel")->setFocus();
        QTest::keyClick(Field("Ed_MixedVel"), Qt::Key_Tab);
        Field("Ed_MixedAcc")->setFocus();
        QTest::keyClick(Field("Ed_MixedAcc"), Qt::Key_Tab);
    };
    tabThrough();
    EXPECT_TRUE(Card().Log().empty()) << "the card keeps the velocity the command file gave it";

    Leave("Ed_MixedAcc", "0.5");
    // Exactly one command: typing an acceleration must not bring the untouched velocity along.
    EXPECT_THAT(Commands(), ElementsAre(kCmdSynAcc));
    Card().ClearLogs();
    tabThrough();
    EXPECT_TRUE(Card().Log().empty()) << "a value the card took is not sent again";
    EXPECT_EQ(Recorded(), QStringList{"QV_SetSynAcc(0.5)"});
}

TEST_P(CordPanelTest, TheStopButtonsSendAndRecord) {
    Click("Bt_StpMtn");
    Click("Bt_EStpMtn");
    Click("Bt_StrtMtn");
    // ElementsAre fixes the order and the number of commands, so a button that sent twice or sent
    // another's code would fail.
    EXPECT_THAT(Commands(), ElementsAre(kCmdStopMotion, kCmdEmergencyStop, kCmdStartMotion));
    EXPECT_EQ(Recorded(), (QStringList{"QV_StpMtn()", "QV_EStpMtn()", "QV_StrtMtn()"}));
}

TEST_P(CordPanelTest, ShownStateFollowsThePanelAndAResetStartsItAfresh) {
    EXPECT_EQ(wb().ActivePanel, qvcmd::CoordPanel);
    EXPECT_EQ(Panel().size(), QSize(kPanelWidth, kPanelHeight));
    Panel().close();
    EXPECT_EQ(wb().ActivePanel, qvcmd::NoPanel);
    EXPECT_FALSE(Item("Tb_Crd")->isChecked());
    // Closing the panel is purely a matter of display; the card hears nothing of it.
    EXPECT_TRUE(Codes().empty());

    Item("Tb_Crd")->trigger();
    // Moves two things away from their defaults, the automatic stop and the pending start point,
    // so the checks after the reset have something to detect.
    Click("Rb_CrdAutoStopOff");
    Click("Bt_StrtList");
    ASSERT_EQ(wb().Card().CrdAutoStop, 0);
    // QPointer turns null when its object is destroyed, which makes the rebuild visible. Panel()
    // reads the form pointer afresh on each call, so the checks below look at the new panel.
    const QPointer<TCordForm> old = forms().CordForm;
    Item("Tb_Base")->trigger();
    ClickButton(*FindControl<QPushButton>(*forms().BaseForm, "Bt_Reset"));
    EXPECT_TRUE(old.isNull()) << "the reset destroys the panel and makes a new one";
    EXPECT_FALSE(Panel().ListStartPending());
    EXPECT_TRUE(Find<QRadioButton>("Rb_CrdAutoStopOn")->isChecked());
    EXPECT_EQ(wb().Card().CrdAutoStop, 1);
    EXPECT_EQ(Find<QPushButton>("Bt_ImdInterpStrt")->text(), Text("Start Interp", "开始插补"));
}

// TEST_P bodies run only through an instantiation; this one supplies the editions that Text()
// chooses between.
QVCMD_BOTH_EDITIONS(CordPanelTest);

}  // namespace
