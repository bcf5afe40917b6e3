// The base panel: its texts, what showing it fills in, the parameter fields and the interrupt
// mode that it sends and records, the card type's layout, the card's open and close, and the
// resets that set the card up again from QVCmd.ini and start the control panels afresh.
#include "WorkbenchFixture.h"

#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "panels/UnitIO.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"
#include "status/FrmSts.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "qv720/protocol.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace qv720;

namespace {

// A window as the user sees it: where each control it shows lies and in which font, which
// captions it shows only in part, and which tab bars need scroll arrows to reach their tabs.
QStringList LayoutOf(QWidget& window) {
    QStringList layout;
    // Searches the whole tree below the window, not just its direct children, so controls inside
    // group boxes and tab pages are included.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did. Controls on pages that are not in
        // front or hidden by the card type are left out.
        if (!w->isVisibleTo(&window)) continue;
        // A position relative to the control's own parent would not reveal a group box that moved
        // as a whole, so it is mapped to the window.
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        QString line = QStringLiteral("%1 %2 (%3,%4 %5x%6) %7")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(at.width())
                           .arg(at.height())
                           .arg(w->font().toString());
        const QFontMetrics metrics = w->fontMetrics();
        bool cut = false;
        // Each kind of control needs its own measure. A label that wraps may be wider than one
        // line and is passed over; a button compares its size hint, which includes the frame
        // around the text; a group box compares its title with its full width.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            cut = metrics.horizontalAdvance(label->text()) > label->contentsRect().width();
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
            cut = button->sizeHint().width() > button->width();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            cut = metrics.horizontalAdvance(group->title()) > group->width();
        if (cut) line += QStringLiteral(" caption cut");
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const QList<QToolButton*> arrows = bar->findChildren<QToolButton*>();
            // QTabBar owns its scroll buttons as child tool buttons and shows them when the tabs
            // do not fit, so a visible one means that some tabs are out of reach without
            // scrolling.
            if (std::any_of(arrows.begin(), arrows.end(), [bar](QToolButton* a) { return a->isVisibleTo(bar); }))
                line += QStringLiteral(" scroll arrows");
        }
        layout << line;
    }
    return layout;
}

// Starts the application on a known QVCmd.ini, opens a document and the base panel, and empties
// the logs. The tests enter values and press buttons as a user would, then compare the card's log,
// the pauses taken on the manual clock, the recorded lines, the dialogs and the card record. The
// values in Ini() differ from those the tests enter, which lets the reset tests tell a value read
// from the file from one left in memory.
class BasePanelTest : public EditionTest {
protected:
    // QVCmd.ini as the test starts with it.
    virtual std::string Ini() const { return "[CARD0]\nLimitSense=5\nEncoderSense=3\nIntrTime=500\n"; }

    void SetUp() override {
        EditionTest::SetUp();
        // Has to be on disk before StartAndStep, because the start-up reads it into the card
        // record.
        WriteIni(Ini());
        StartAndStep();
        Item("Tb_New")->trigger();
        Item("Tb_Base")->trigger();
        // The fields act when they lose the focus, and Qt moves the focus only in the active
        // window.
        QApplication::setActiveWindow(&Panel());
        Card().ClearLogs();
        // TakeSleeps returns the pauses recorded so far and empties the list; here the result is
        // dropped so that the pauses of start-up do not count.
        plat::ManualClock::TakeSleeps();
        dialogs.Clear();
    }
    TBaseForm& Panel() { return *forms().BaseForm; }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Panel(), name);
    }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
    // Types into the field as the user would and leaves it with Tab.
    void Leave(const char* name, const QString& text) {
        // Tab passes the focus to the next control in the panel's order, which may be another
        // parameter field. That one has not been typed in, so it sends nothing when it is left in
        // turn.
        QLineEdit* field = Field(name);
        TypeInto(*field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // The interrupt-mode box.
    QCheckBox* TimeBox() { return Find<QCheckBox>("Cb_IsTimeIntr"); }
    void ClickTimeBox(Qt::MouseButton button = Qt::LeftButton) { ClickButton(*TimeBox(), button); }
    // Each call begins at the first item with Home, so the result does not depend on the type
    // chosen before: type 3 is Home and two presses of Down.
    void ChooseCardType(int type) {
        auto* combo = Find<QComboBox>("CB_CardType");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 1; i < type; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
    // Lists the first argument of each logged request with this code, in the order sent. A request
    // sent twice gives two entries, so comparing with one element also proves that it was sent
    // once.
    std::vector<uint16_t> ArgsOf(uint16_t code) {
        std::vector<uint16_t> args;
        for (const sim::Transaction& t : Card().Log())
            if (t.code == code) args.push_back(t.args[0]);
        return args;
    }
};

TEST_P(BasePanelTest, ShowsItsTextsInTheEdition) {
    EXPECT_EQ(Panel().windowTitle(), Text("Base Parameters Setting", "基本参数设置等"));
    const std::tuple<const char*, const char*, const char*> captions[] = {
        {"Bt_OpenDevice", "Open QV", "打开运控卡"},
        {"Bt_CloseDevice", "Close QV", "关闭运控卡"},
        {"Bt_HardRst", "Hardware Reset", "硬件复位"},
        {"Bt_Reset", "Reset", "总复位"},
        {"Bt_OK", "OK", "OK"},
        {"FlatGroupBox1", "Parameters Setting", "参数设置"},
        {"FlatGroupBox2", "Controller Card", "运控卡"},
        {"Gb_1", "Address and IRQ", "地址和中断"},
        {"Lb_LmtSns", "Limit Sense ：", "行程开关触发电平："},
        {"Lb_EncSns", "Encode Sense：", "编码器方向："},
        {"Lb_Main3", "Interrupt Time：", "定时中断间隔(ST)："},
        {"Lb_Main4", "Sample Time(us)：", "伺服周期(us)："},
        {"Cb_IsTimeIntr", "Event/Time Interrupt", "定时中断/事件中断"},
        {"Label1", "Card No. select：", "运控卡选择："},
        {"Label2", "Card type select：", "运控卡型号选择："},
        {"Lb_Main5", "Base address：", "运控卡通讯基地址："},
        {"Lb_Main6", "IRQ：", "运控卡中断号："},
    };
    for (const auto& [name, english, chinese] : captions) {
        QWidget* w = Find(name);
        // Starts empty for each control. A name that belongs to none of the three classes below
        // keeps it empty and fails against its caption.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
        EXPECT_EQ(text, Text(english, chinese)) << name;
    }
    // The hint is Chinese in both editions, so it is compared without Text().
    EXPECT_EQ(Field("Ed_IntrTm")->toolTip(), QString::fromUtf8("ST:伺服周期"));
    auto* types = Find<QComboBox>("CB_CardType");
    // Stops here on a wrong count, because the item texts below are read by index.
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(types->itemText(0), "QV720-R1");
    EXPECT_EQ(types->itemText(3), "QV720-R4");
    auto* cards = Find<QComboBox>("Cb_CardNoSelect");
    ASSERT_EQ(cards->count(), 16);
    // Cards count from 0, so the last of the 16 is number 15.
    EXPECT_EQ(cards->itemText(15), "Card No: 15");
}

// Limit sense 5, encoder sense 3 and interrupt time 500 come from the test's QVCmd.ini. The sample
// time of 162, the address 768 and the interrupt number 0 are not in that file and are what the
// record holds without it.
TEST_P(BasePanelTest, ShowingFillsTheFieldsFromTheRecordAndFreesTheAddress) {
    EXPECT_EQ(Field("Ed_LmtSns")->text(), "5");
    EXPECT_EQ(Field("Ed_EncSns")->text(), "3");
    EXPECT_EQ(Field("Ed_IntrTm")->text(), "500");
    EXPECT_EQ(Field("Ed_SmplTm")->text(), "162");
    EXPECT_EQ(Field("Ed_Address")->text(), "768");
    EXPECT_EQ(Field("Ed_Irq")->text(), "0");
    EXPECT_FALSE(TimeBox()->isChecked());
    EXPECT_EQ(Find<QComboBox>("CB_CardType")->currentText(), "QV720-R1");
    EXPECT_EQ(Find<QComboBox>("Cb_CardNoSelect")->currentIndex(), 0);
    // The card number cannot be chosen even though the list is filled.
    for (const char* name : {"Label1", "Cb_CardNoSelect"}) EXPECT_FALSE(Find(name)->isEnabled()) << name;
    for (const char* name : {"Ed_Address", "Ed_Irq", "Gb_1", "Lb_Main5", "Lb_Main6", "Ed_SmplTm", "Lb_Main4",
                             "Ed_EncSns", "Lb_EncSns", "Bt_OpenDevice", "Bt_CloseDevice"})
        EXPECT_TRUE(Find(name)->isEnabled()) << name;
    // Showing sends nothing.
    EXPECT_TRUE(Card().Log().empty());
}

// Separates two jobs: LoadBaseForm copies the record into the fields, while the layout follows a
// choice in the card-type list. Type 2 switches the sample time off, and loading a new sample time
// must not switch it on again.
TEST_P(BasePanelTest, LoadingARecordFillsTheFieldsButLeavesTheLayout) {
    ChooseCardType(2);
    // A reference to the live record, so the assignments below change what LoadBaseForm reads
    // without going through the panel or the card.
    qvcmd::CardSettings& card = wb().Card();
    card.SampleTime = 1966.08;
    card.LimitSense = 17;
    card.TimeIntr = 1;
    card.Address = 800;
    Panel().LoadBaseForm(0);
    EXPECT_EQ(Field("Ed_SmplTm")->text(), "1966.08");
    EXPECT_EQ(Field("Ed_LmtSns")->text(), "17");
    EXPECT_EQ(Field("Ed_Address")->text(), "800");
    EXPECT_TRUE(TimeBox()->isChecked());
    EXPECT_FALSE(Field("Ed_SmplTm")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("CB_CardType")->currentText(), "QV720-R2");
}

// A parameter field left with an accepted value: the call, its pause, its line and the record.
struct FieldCase {
    // The field to leave and the text typed into it, followed by everything that one entry should
    // cause.
    const char* field;
    const char* text;
    uint16_t code;
    uint16_t arg;
    // The pauses expected during the call, in order: one of 20 after setting the limit or encoder
    // sense, none for the interrupt time or the sample time.
    std::vector<uint32_t> pauses;
    const char* line;
    // Reads the record entry that belongs to the field. All entries are returned as double, so
    // whole numbers and the fractional sample time fit in one table.
    double (*stored)(const qvcmd::CardSettings&);
    double value;
};

// clang-format off
const FieldCase kFieldCases[] = {
    {"Ed_LmtSns", "255", kCmdLimitSense, 255, {20}, "QV_LmtSns(255)",
     [](const qvcmd::CardSettings& c) { return double(c.LimitSense); }, 255},
    {"Ed_EncSns", "0", kCmdEncoderSense, 0, {20}, "QV_EncSns(0)",
     [](const qvcmd::CardSettings& c) { return double(c.EncoderSense); }, 0},
    {"Ed_IntrTm", "32767", kCmdInterruptPeriod, 32767, {}, "QV_SetIntrTm(32767)",
     [](const qvcmd::CardSettings& c) { return double(c.IntrTime); }, 32767},
    {"Ed_SmplTm", "1966.08", kCmdSampleTime, 0, {}, "QV_SetSmplTm(1966.08)",
     [](const qvcmd::CardSettings& c) { return c.SampleTime; }, 1966.08},
    {"Ed_SmplTm", "48", kCmdSampleTime, 0, {}, "QV_SetSmplTm(48)",
     [](const qvcmd::CardSettings& c) { return c.SampleTime; }, 48},
};
// clang-format on

TEST_P(BasePanelTest, LeavingAFieldSendsRecordsAndKeepsTheValue) {
    // The values sit on the edges of the accepted ranges: 255, 0, 32767, and for the sample time
    // both ends, 1966.08 and 48. An edge taken as excluded would show up here as an entry that
    // sends nothing.
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.line);
        Card().ClearLogs();
        // Discards what the previous round left, so the comparison below sees the pauses of this
        // field alone.
        plat::ManualClock::TakeSleeps();
        Leave(c.field, QString::fromLatin1(c.text));
        const std::vector<sim::Transaction> log = Card().Log();
        // Exactly one request, and the test stops if there is none, since the next lines use the
        // first entry.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, c.code);
        // The two sample-time rows carry 0 as their argument, which is not the number sent. They
        // are checked by their recorded line and their record entry instead.
        if (c.code != kCmdSampleTime) {
            EXPECT_EQ(log[0].args[0], c.arg);
        }
        EXPECT_EQ(plat::ManualClock::TakeSleeps(), c.pauses);
        // The document is not cleared between rounds, so just its last line belongs to this field.
        EXPECT_EQ(Recorded().last(), QString::fromLatin1(c.line));
        EXPECT_EQ(c.stored(wb().Card()), c.value);
    }
    EXPECT_TRUE(dialogs.records.empty());
}

// Values just past each edge: 256, -1, 32768, 1966.09 and 47.99, and one entry that is no number.
// The panel must stop them itself, before the library is called.
TEST_P(BasePanelTest, RefusedEntriesSendNothingAndGiveTheFocusBack) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Ed_LmtSns", "256", "Please input value between 0 and 255", "请输入0到255之间的数字"},
        {"Ed_EncSns", "-1", "Please input value between 0 and 255", "请输入0到255之间的数字"},
        {"Ed_IntrTm", "32768", "Please input value between 0 and 32767", "请输入0到32767之间的数字"},
        {"Ed_SmplTm", "1966.09", "Please input value between 48 and 1966.08", "请输入48到1966.08之间的数字"},
        {"Ed_SmplTm", "47.99", "Please input value between 48 and 1966.08", "请输入48到1966.08之间的数字"},
        {"Ed_LmtSns", "2x", "Please input correct number", "请输入正确数字"},
    };
    for (const auto& [field, text, english, chinese] : cases) {
        SCOPED_TRACE(std::string(field) + " " + text);
        // Remembered because the refused text has to be replaced before the field can be left
        // again.
        const QString accepted = Field(field)->text();
        Card().ClearLogs();
        dialogs.Clear();
        Leave(field, QString::fromLatin1(text));
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text(english, chinese)});
        // Tab had already moved the focus on, so the panel has to bring it back to the field in
        // error.
        EXPECT_TRUE(Field(field)->hasFocus());
        EXPECT_TRUE(Card().Log().empty());
        EXPECT_TRUE(Recorded().isEmpty());
        // Corrected, the field is left for good before the next case.
        Field(field)->setText(accepted);
        QTest::keyClick(Field(field), Qt::Key_Tab);
        Main().Documents().Active()->RichEdit1()->clear();
    }
    // After all the refusals the record still has the values the panel started with.
    EXPECT_EQ(wb().Card().LimitSense, 5);
    EXPECT_EQ(wb().Card().SampleTime, 162.0);
}

// When the first field takes the focus back, the second one loses it while holding a bad text of
// its own. If that loss were checked too, a second box would open and the two fields could hand
// the focus back and forth without end.
TEST_P(BasePanelTest, TwoRefusedFieldsDoNotPullTheFocusFromEachOther) {
    Leave("Ed_LmtSns", "256");
    // Set without the focus, so nothing is checked yet and the dialogs of the first refusal can be
    // cleared before the real step.
    Field("Ed_EncSns")->setText("x");
    dialogs.Clear();
    // Leaves Ed_LmtSns with 256 still in it. The one box is about that field, and the focus
    // returns there.
    Field("Ed_EncSns")->setFocus();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input value between 0 and 255", "请输入0到255之间的数字")});
    EXPECT_TRUE(Field("Ed_LmtSns")->hasFocus());
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(BasePanelTest, TabbingThroughFieldsSendsOnlyWhatWasTypedSinceTheyWereFilled) {
    // Changes the card without the panel: it now samples at 200 while Ed_SmplTm still shows 162.
    // Sending that field merely because the focus passed through it would undo the change.
    ASSERT_EQ(QV_SetSmplTm(200), 0);  // as a command file sets it
    Card().ClearLogs();
    // Starts at the limit sense and presses Tab four times, each time on whatever control has the
    // focus, so several fields are left in a row without typing.
    auto tabThrough = [this] {
        Field("Ed_LmtSns")->setFocus();
        for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    tabThrough();
    EXPECT_TRUE(Card().Log().empty()) << "the card keeps the sample time the command file gave it";
    EXPECT_TRUE(Recorded().isEmpty());

    Leave("Ed_EncSns", "7");
    EXPECT_THAT(Codes(), ElementsAre(kCmdEncoderSense));
    EXPECT_EQ(wb().Card().EncoderSense, 7);
    Card().ClearLogs();
    // Once accepted, the 7 is what the field counts as filled with. Without that step, each later
    // pass through the field would send it again.
    tabThrough();
    EXPECT_TRUE(Card().Log().empty()) << "a value the card took is not sent again";
    EXPECT_EQ(Recorded(), QStringList{"QV_EncSns(7)"});
}

TEST_P(BasePanelTest, ARefusedParameterShowsTheErrorBoxAndKeepsTheRecord) {
    // The library tries a failed request again: the card stays unreachable for the whole call.
    Card().InjectFault(sim::Fault::FailRequest, 1000);
    Leave("Ed_LmtSns", "9");
    // Lifted straight after the entry, so the fault covers this one call.
    Card().InjectFault(sim::Fault::FailRequest, 0);
    ASSERT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box)[0].icon, qvcmd::MessageIcon::Error);
    // The new value goes into the record after the card has taken it, so a refusal leaves the 5 in
    // place and writes no line.
    EXPECT_EQ(wb().Card().LimitSense, 5);
    EXPECT_TRUE(Recorded().isEmpty());
}

// The first press turns the timer interrupts on, the second goes back to event interrupts, and box
// and record change together each time.
TEST_P(BasePanelTest, TheInterruptModeSwitchesOnALeftPressWhenBoxAndRecordAgree) {
    ClickTimeBox();
    EXPECT_THAT(Codes(), ElementsAre(kCmdTimerInterrupts));
    EXPECT_EQ(wb().Card().TimeIntr, 1);
    EXPECT_TRUE(TimeBox()->isChecked());
    ClickTimeBox();
    EXPECT_EQ(wb().Card().TimeIntr, 0);
    EXPECT_FALSE(TimeBox()->isChecked());
    EXPECT_EQ(Recorded(), (QStringList{"QV_TmrIntr()", "QV_EvntIntr()"}));
    // Neither another button nor the keyboard switches, or toggles the box away from the card.
    Card().ClearLogs();
    ClickTimeBox(Qt::RightButton);
    TimeBox()->setFocus();
    // Space would normally toggle a check box that has the focus. The panel has to suppress that,
    // because the box would then show a mode that was not sent to the card.
    QTest::keyClick(TimeBox(), Qt::Key_Space);
    EXPECT_FALSE(TimeBox()->isChecked());
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_EQ(wb().Card().TimeIntr, 0);
}

// The box shows what the record holds, not what was clicked. It stays unchecked after the refusal,
// and since box and record still agree, the next press is a full new attempt.
TEST_P(BasePanelTest, ARefusedSwitchLeavesTheBoxOnWhatTheCardDoesAndCanBeTriedAgain) {
    Card().InjectFault(sim::Fault::FailRequest, 1000);
    ClickTimeBox();
    Card().InjectFault(sim::Fault::FailRequest, 0);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(wb().Card().TimeIntr, 0);
    EXPECT_FALSE(TimeBox()->isChecked());
    // Makes the codes below those of the second attempt alone.
    Card().ClearLogs();
    ClickTimeBox();
    EXPECT_THAT(Codes(), ElementsAre(kCmdTimerInterrupts));
    EXPECT_EQ(wb().Card().TimeIntr, 1);
    EXPECT_TRUE(TimeBox()->isChecked());
}

TEST_P(BasePanelTest, EachPressOfADoubleClickSwitches) {
    // Each tick of this timer reads from the card, and Codes() keeps reads. A tick during the
    // double click would put extra entries between the two commands expected below.
    Main().StatusFrm1()->Timer1.stop();  // the click goes through the event loop
    DoubleClickButton(*TimeBox());
    EXPECT_THAT(Codes(), ElementsAre(kCmdTimerInterrupts, kCmdEventInterrupts));
    EXPECT_EQ(wb().Card().TimeIntr, 0);
    EXPECT_FALSE(TimeBox()->isChecked());
    EXPECT_EQ(Recorded(), (QStringList{"QV_TmrIntr()", "QV_EvntIntr()"}));
}

// The encoder sense is offered for types 1 and 3, the sample time for type 1 alone. The English
// loop captions differ in one capital letter, so the comparison has to be exact.
TEST_P(BasePanelTest, TheCardTypeChangesTheLayoutInMemoryOnly) {
    struct TypeCase {
        int type;
        bool encoder;
        bool sampleTime;
        const char* loopEnglish;
        const char* loopChinese;
    };
    const TypeCase cases[] = {
        {4, false, false, "Loop Closed", "控制允许"},
        {1, true, true, "Loop closed", "闭环控制"},
        {3, true, false, "Loop Closed", "控制允许"},
        {2, false, false, "Loop Closed", "控制允许"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        ChooseCardType(c.type);
        EXPECT_EQ(wb().Card().CardType, c.type);
        EXPECT_EQ(Field("Ed_EncSns")->isEnabled(), c.encoder);
        EXPECT_EQ(Find("Lb_EncSns")->isEnabled(), c.encoder);
        EXPECT_EQ(Field("Ed_SmplTm")->isEnabled(), c.sampleTime);
        EXPECT_EQ(Find("Lb_Main4")->isEnabled(), c.sampleTime);
        // The caption is on the status display and not on this panel, so the choice is seen to
        // reach other windows as well.
        EXPECT_EQ(Main().StatusFrm1()->Lb_LoopClosed()->text(), Text(c.loopEnglish, c.loopChinese));
    }
    EXPECT_TRUE(Card().Log().empty());
    // The file is compared byte for byte with what the test wrote: the chosen type lives in the
    // record and is not saved.
    QFile ini(QString::fromStdString(IniPath()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll().toStdString(), Ini());
}

// Follows the buttons and address fields through a close, a failed open, a successful open and a
// new showing of the panel.
TEST_P(BasePanelTest, CloseAndOpenSwapTheButtonsAndTheAddressFields) {
    const char* addressFields[] = {"Ed_Address", "Ed_Irq", "Gb_1", "Lb_Main5", "Lb_Main6"};
    Click("Bt_CloseDevice");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("QV device is now closed, to do other operations QV device must "
                                                   "be opened again!",
                                                   "QV设备已经关闭，必须先打开QV设备才可以正确执行其他操作！")});
    EXPECT_TRUE(Find("Bt_OpenDevice")->isEnabled());
    EXPECT_FALSE(Find("Bt_CloseDevice")->isEnabled());
    // A reset of the closed card does nothing visible.
    dialogs.Clear();
    // A reset that went through would replace the I/O panel, so finding the same pointer
    // afterwards shows that none took place.
    TIoForm* io = forms().IoForm;
    Click("Bt_Reset");
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_EQ(forms().IoForm, io);

    Field("Ed_Address")->setText("512");
    Click("Bt_OpenDevice");
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("QV device open failed!", "QV设备打开失败，请确认驱动程序和设备都已正确安装！")});
    // An address that did not open is not stored, and the fields stay enabled so that it can be
    // corrected.
    EXPECT_EQ(wb().Card().Address, 768);
    for (const char* name : addressFields) EXPECT_TRUE(Find(name)->isEnabled()) << name;

    dialogs.Clear();
    // Set to 0 so that the 768 found afterwards must have been stored by the successful open and
    // cannot be left over from the start.
    wb().Card().Address = 0;
    Field("Ed_Address")->setText("768");
    Click("Bt_OpenDevice");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{});
    EXPECT_EQ(wb().Card().Address, 768);
    // While the card is open its address can no longer be edited, and the two buttons have changed
    // places.
    for (const char* name : addressFields) EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Find("Bt_OpenDevice")->isEnabled());
    EXPECT_TRUE(Find("Bt_CloseDevice")->isEnabled());
    // Showing again frees the address fields and leaves the buttons.
    Panel().close();
    Item("Tb_Base")->trigger();
    for (const char* name : addressFields) EXPECT_TRUE(Find(name)->isEnabled()) << name;
    EXPECT_FALSE(Find("Bt_OpenDevice")->isEnabled());
    // Opening and closing the card leave no line in the document, unlike the parameter calls.
    EXPECT_TRUE(Recorded().isEmpty());
}

// Here the card is still open when another address is tried. The attempt gives that card up, so
// after the failure the panel must open the recorded address again.
TEST_P(BasePanelTest, AnAddressThatDoesNotOpenGivesTheWorkingCardBack) {
    const QString openFailed = Text("QV device open failed!", "QV设备打开失败，请确认驱动程序和设备都已正确安装！");
    Field("Ed_Address")->setText("512");
    Click("Bt_OpenDevice");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{openFailed});
    EXPECT_EQ(wb().Card().Address, 768);
    // Both buttons are as they were before the attempt: a working card can be closed, or another
    // address tried.
    EXPECT_TRUE(Find("Bt_OpenDevice")->isEnabled());
    EXPECT_TRUE(Find("Bt_CloseDevice")->isEnabled());
    EXPECT_TRUE(Field("Ed_Address")->isEnabled());
    Card().ClearLogs();
    // A call that succeeds and shows up in the log proves the old connection works again; the
    // panel's appearance alone would not.
    EXPECT_EQ(QV_Update(), 0);
    EXPECT_FALSE(Card().Log().empty());

    // When the working card does not open again either, the panel says the card is closed.
    dialogs.Clear();
    // With 512 in the record too, the way back fails just as the new address does. The panel then
    // adds a second box and offers the open button alone.
    wb().Card().Address = 512;
    Click("Bt_OpenDevice");
    EXPECT_EQ(dialogs.BoxTexts(),
              (QStringList{openFailed, Text("QV device is now closed, to do other operations QV device must be opened "
                                            "again!",
                                            "QV设备已经关闭，必须先打开QV设备才可以正确执行其他操作！")}));
    EXPECT_TRUE(Find("Bt_OpenDevice")->isEnabled());
    EXPECT_FALSE(Find("Bt_CloseDevice")->isEnabled());
    EXPECT_NE(QV_Update(), 0);
}

// Closing by OK also unchecks the toolbar item, so the next trigger opens the panel instead of
// acting on a window already gone.
TEST_P(BasePanelTest, OkClosesThePanelAndReleasesItsToolbarItem) {
    Click("Bt_OK");
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(Item("Tb_Base")->isChecked());
}

// The resets: the card set up again from QVCmd.ini, the control panels started afresh.
struct ResetCase {
    const char* button;
    // Differs by button: Reset sends its own command first, while the hardware reset adds no
    // request to the log and is recorded as a line instead.
    std::vector<uint16_t> before;  // what the button sends before the set-up
    QStringList recorded;
};

TEST_P(BasePanelTest, ResetsSetTheCardUpFromTheFileAndStartThePanelsAfresh) {
    const ResetCase cases[] = {
        {"Bt_Reset", {kCmdReset}, {}},
        {"Bt_HardRst", {}, {"QV_HardRst()"}},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.button);
        Item("Tb_Io")->trigger();
        // Gives the I/O panel something to lose: output bit 0 goes from 1 to 0, so the shadow
        // changes from 0xFFFF to 0xFFFE.
        ClickButton(*FindControl<QRadioButton>(*forms().IoForm, "Rb_Bit00"));
        ASSERT_EQ(forms().IoForm->IoOutputShadow(), 0xFFFE);
        QApplication::setActiveWindow(&Panel());
        // Puts 9 in the record and the card, so a 5 after the reset can have come only from the
        // file.
        Leave("Ed_LmtSns", "9");
        // Takes the focus out of the parameter fields before the logs are cleared, so the press of
        // the reset button does not leave a field on its way.
        Find("Bt_OK")->setFocus();
        Main().Documents().Active()->RichEdit1()->clear();
        Card().ClearLogs();
        plat::ManualClock::TakeSleeps();
        // A QPointer turns null when its object is destroyed, so it can be asked later without
        // touching the deleted panel.
        const QPointer<TIoForm> oldIo = forms().IoForm;

        Click(c.button);
        std::vector<uint16_t> codes = c.before;
        // The order of the set-up is part of the check: the card's parameters and an update first,
        // then select, interrupt mask and clear status for each of the four axes, then a final
        // select and the multi-axis update. That makes 4 + 12 + 2 = 18 requests, or 19 with the
        // command Reset sends first.
        codes.insert(codes.end(), {kCmdInterruptPeriod, kCmdLimitSense, kCmdEncoderSense, kCmdUpdate});
        for (int axis = 0; axis < 4; ++axis)
            codes.insert(codes.end(), {kCmdSelectAxis, kCmdInterruptMask, kCmdClearStatus});
        codes.insert(codes.end(), {kCmdSelectAxis, kCmdMultiUpdate});
        EXPECT_THAT(Codes(), ElementsAreArray(codes));
        // One request with the file's 5, and not the 9 entered above.
        EXPECT_THAT(ArgsOf(kCmdLimitSense), ElementsAre(5));
        EXPECT_THAT(ArgsOf(kCmdInterruptPeriod), ElementsAre(500));
        const std::vector<uint32_t> sleeps = plat::ManualClock::TakeSleeps();
        // The reset may pause before the set-up begins, so the last six pauses alone are compared.
        // This guards the step back from the end of the list.
        ASSERT_GE(sleeps.size(), 6u);
        EXPECT_THAT(std::vector<uint32_t>(sleeps.end() - 6, sleeps.end()), ElementsAre(20, 20, 2, 2, 2, 2));
        EXPECT_EQ(wb().Card().LimitSense, 5);
        EXPECT_EQ(Recorded(), c.recorded);
        EXPECT_TRUE(dialogs.records.empty());

        EXPECT_TRUE(oldIo.isNull()) << "the reset destroys the panel and makes a new one";
        // Fetched again, because the pointer from before the reset belongs to a deleted panel.
        TIoForm* io = forms().IoForm;
        EXPECT_FALSE(io->isVisible());
        EXPECT_FALSE(forms().AxisForm->isVisible());
        EXPECT_FALSE(forms().CordForm->isVisible());
        // The new panel starts with all output bits at 1, so the bit cleared earlier is forgotten.
        EXPECT_EQ(io->IoOutputShadow(), 0xFFFF);
        EXPECT_FALSE(wb().IoPanelShown);
        // The destroyed panel never said it closed.
        EXPECT_TRUE(Item("Tb_Io")->isChecked());
        // The new panel releases the item when it closes.
        Item("Tb_Io")->trigger();
        Item("Tb_Io")->trigger();
        ASSERT_TRUE(io->isVisible());
        io->close();
        // Leaves the item unchecked, which lets the first trigger of the next round open the panel
        // again.
        EXPECT_FALSE(Item("Tb_Io")->isChecked());
        dialogs.Clear();
    }
}

// A panel built after a reset goes through other steps than one built at start-up. Comparing
// positions, sizes, fonts and cut captions catches a scaling or layout step that ran at start-up
// but not at the rebuild, or ran twice.
TEST_P(BasePanelTest, PanelsStartedAfreshLookAsTheFirstOnesDid) {
    // Each entry fetches its panel when called. A stored pointer would refer to a deleted panel
    // after the first reset.
    const std::pair<const char*, std::function<QWidget*()>> panels[] = {
        {"Tb_Axis", [this] { return forms().AxisForm; }},
        {"Tb_Crd", [this] { return forms().CordForm; }},
        {"Tb_Io", [this] { return forms().IoForm; }},
    };
    auto shownLayouts = [&] {
        std::vector<QStringList> layouts;
        for (const auto& [item, panel] : panels) {
            Item(item)->trigger();
            // Lets pending layout work finish, so the sizes read next are the final ones.
            Settle();
            EXPECT_TRUE(panel()->isVisible()) << item;
            layouts.push_back(LayoutOf(*panel()));
            // Closing releases the toolbar item, so the next call can open the panel with one
            // trigger again.
            panel()->close();
        }
        return layouts;
    };
    // Taken before any reset, so this is the look of the panels made at start-up.
    const std::vector<QStringList> first = shownLayouts();
    const std::pair<const char*, std::function<void()>> resets[] = {
        {"Reset", [this] { Click("Bt_Reset"); }},
        {"Hardware Reset", [this] { Click("Bt_HardRst"); }},
        // Its close presses Reset.
        {"the XY table window closed",
         [this] {
             Item("Tb_StageControl")->trigger();
             Item("Tb_StageControl")->trigger();
         }},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> before = forms().AxisForm;
        reset();
        Settle();
        // Without a real rebuild the comparison below would set the old panels against themselves
        // and pass for no reason.
        ASSERT_TRUE(before.isNull()) << "the panels are made anew";
        EXPECT_EQ(shownLayouts(), first);
    }
    dialogs.Clear();
}

QVCMD_BOTH_EDITIONS(BasePanelTest);

}  // namespace
