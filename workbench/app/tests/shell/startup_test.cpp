// Start-up and shutdown of the main window: the card it opens, the set-up it sends, the
// warnings it gives, the start-up step, and what the close writes and sends.
#include "WorkbenchFixture.h"

#include "common/MainStatusBar.h"
#include "panels/UnitIO.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"
#include "shell/UnitOption.h"
#include "status/FrmSts.h"
#include "xytable/UnitTable.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "qv720/protocol.h"
#include "sim/machine.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace qv720;

namespace {

using Codes = std::vector<uint16_t>;

// The codes of the set-up of a card of the given type, after the reset.
Codes SetupCodes(int cardType) {
    Codes codes{kCmdReset};
    if (cardType == 1) codes.push_back(kCmdSampleTime);
    codes.push_back(kCmdLimitSense);
    if (cardType == 1 || cardType == 3) codes.push_back(kCmdEncoderSense);
    for (int axis = 0; axis < 4; ++axis)
        codes.insert(codes.end(), {kCmdSelectAxis, kCmdInterruptMask, kCmdClearStatus});
    codes.insert(codes.end(), {kCmdSelectAxis, kCmdMultiUpdate});
    for (int axis = 0; axis < 4; ++axis) codes.insert(codes.end(), {kCmdSelectAxis, kReadStatus});
    return codes;
}

class StartupTest : public WorkbenchTest {};

TEST_F(StartupTest, WithoutSettingsFileTheIsaCardAt768IsOpenedAndSetUpInOrder) {
    Start();
    EXPECT_THAT(Codes(), ElementsAreArray(SetupCodes(1)));
    const std::vector<sim::Transaction> log = Card().Log();
    // The axes selected: 1..4 for the set-up, 1 for the update, then 2, 3, 4, 1 for the status.
    std::vector<uint16_t> axes;
    for (const sim::Transaction& t : log)
        if (t.code == kCmdSelectAxis) axes.push_back(t.args[0]);
    EXPECT_THAT(axes, ElementsAre(0, 1, 2, 3, 0, 1, 2, 3, 0));
    const auto multiUpdate = std::find_if(log.begin(), log.end(), [](auto& t) { return t.code == kCmdMultiUpdate; });
    EXPECT_EQ(multiUpdate->args[0], 15);
    const std::vector<uint32_t> sleeps = plat::ManualClock::TakeSleeps();
    ASSERT_GE(sleeps.size(), 6u);
    EXPECT_THAT(std::vector<uint32_t>(sleeps.end() - 6, sleeps.end()), ElementsAre(20, 20, 2, 2, 2, 2));
    EXPECT_TRUE(dialogs.records.empty());
    EXPECT_TRUE(Main().StartTimer.isActive());
    EXPECT_EQ(Main().StartTimer.interval(), 200);
}

TEST_F(StartupTest, TheWindowTakesItsSizeForTheStartupFontsBeforeItIsOnScreen) {
    // A window manager maximises the window as it maps it; a resize from the program after that
    // (a layout catching up with the fonts the show sequence sets) it takes for the user's, and
    // un-maximises the window.
    Start();
    const QSize minimum = Main().minimumSize();
    const QSize size = Main().size();
    Settle();
    EXPECT_EQ(Main().minimumSize(), minimum);
    EXPECT_EQ(Main().size(), size);
}

class CardTypeSetupTest : public WorkbenchTest, public ::testing::WithParamInterface<int> {};

TEST_P(CardTypeSetupTest, SendsSampleTimeOnlyToServoAndEncoderSenseOnlyWithEncoder) {
    WriteIni("[CARD0]\nCardType=" + std::to_string(GetParam()) +
             "\nLimitSense=5\nEncoderSense=3\nAxis2IntrMask=0x15\nSampleTime=200\n");
    Start();
    EXPECT_THAT(Codes(), ElementsAreArray(SetupCodes(GetParam())));
    for (const sim::Transaction& t : Card().Log()) {
        if (t.code == kCmdLimitSense) {
            EXPECT_EQ(t.args[0], 5);
        }
        if (t.code == kCmdEncoderSense) {
            EXPECT_EQ(t.args[0], 3);
        }
    }
    // The mask of axis 2 goes with the second selection.
    std::vector<uint16_t> masks;
    for (const sim::Transaction& t : Card().Log())
        if (t.code == kCmdInterruptMask) masks.push_back(t.args[0]);
    EXPECT_THAT(masks, ElementsAre(0, 0x15, 0, 0));
    const std::vector<uint32_t> sleeps = plat::ManualClock::TakeSleeps();
    EXPECT_THAT(std::vector<uint32_t>(sleeps.end() - 6, sleeps.end()), ElementsAre(20, 20, 2, 2, 2, 2));
}

INSTANTIATE_TEST_SUITE_P(CardTypes, CardTypeSetupTest, ::testing::Values(1, 2, 3, 4));

// Status bits the card shows once the set-up has cleared them: set when the update of all
// axes has gone through, before the status check reads them.
struct AlarmCase {
    const char* name;
    const char* ini;
    std::array<uint16_t, 4> status;  // per axis 1..4
    bool failReads;                  // every status read fails in the driver
    bool servoWarning;
    bool limitWarning;
};

class StartupWarningTest : public EditionTest {
protected:
    void ArmStatus(const AlarmCase& c) {
        sim::Card& card = Card();
        card.SetTransactionHook([&card, c](const sim::Transaction& t) {
            if (t.code != kCmdMultiUpdate) return;
            {
                std::lock_guard lock(card.mutex());
                for (size_t i = 0; i < 4; ++i) card.firmware().axes.axis[i].status |= c.status[i];
            }
            if (c.failReads) card.InjectFault(sim::Fault::FailRequest, 1000);
        });
    }
};

constexpr uint16_t kServoAlarm = 1u << 1;
constexpr uint16_t kPositiveLimit = 1u << 5;
constexpr uint16_t kNegativeLimit = 1u << 6;

const AlarmCase kAlarmCases[] = {
    {"Clear", "", {0, 0, 0, 0}, false, false, false},
    {"AlarmOnAxisNotInUse", "[User Machine Parameters]\nAxisInUse3=0\n", {0, 0, kServoAlarm, 0}, false, false, false},
    {"LimitAndAlarm", "", {kPositiveLimit, kServoAlarm, 0, 0}, false, true, true},
    {"NegativeLimitOnly", "", {0, 0, 0, kNegativeLimit}, false, false, true},
    {"FailedReadsNeverWarn", "", {kServoAlarm, kPositiveLimit, 0, 0}, true, false, false},
};

TEST_P(StartupWarningTest, WarnsOfServoAlarmThenOfTrippedLimitOnAxesInUse) {
    for (const AlarmCase& c : kAlarmCases) {
        SCOPED_TRACE(c.name);
        app.reset();
        dialogs.Clear();
        sim::Machine::Instance().Reconfigure(Setting());
        WriteIni(c.ini);
        ArmStatus(c);
        Start();
        QStringList expected;
        if (c.servoWarning)
            expected
                << Text("Currently there is(are) axis(axes) in servo alarm, clear it(them), or axis(axes) will not run",
                        "当前有轴伺服报警，必须消除，轴才可以运动");
        if (c.limitWarning)
            expected
                << Text("Currently there is(are) axis limit(s) triggered, clear it(them) or axis(axes) will not run",
                        "当前有轴限位开关触发，必须消除，轴才可以运动");
        EXPECT_EQ(dialogs.BoxTexts(), expected);
        for (const DialogRecord& r : dialogs.records) EXPECT_EQ(r.icon, qvcmd::MessageIcon::Warning);
        // The warnings stop nothing.
        EXPECT_TRUE(Main().StartTimer.isActive());
    }
}

QVCMD_BOTH_EDITIONS(StartupWarningTest);

class OpenFailureTest : public EditionTest {
protected:
    std::string Setting() const override { return "pci:0"; }  // no ISA card at 768
};

TEST_P(OpenFailureTest, ShowsTheBoxOnceAndEndsWithoutTouchingTheCardOrTheSettings) {
    WriteIni("[START OPTION]\nDlgStart=3\n");
    Start();
    QSignalSpy done(&Main(), &TMainForm::ShutdownDone);
    Settle();
    ASSERT_EQ(dialogs.records.size(), 1u);
    EXPECT_EQ(dialogs.records[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_EQ(dialogs.records[0].text, Text("QV Device open failed(ISA)", "QV设备打开失败(ISA)"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(Main().StartTimer.isActive());
    EXPECT_FALSE(wb().CardOpenedAtStart);
    EXPECT_TRUE(sim::Machine::Instance().FindPci(0)->Log().empty());
    QFile ini(QString::fromStdString(IniPath()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("[START OPTION]\nDlgStart=3\n"));
}

QVCMD_BOTH_EDITIONS(OpenFailureTest);

// Both settings files are read while the windows are created, before the card is opened; the
// XY table window reads XYTable.ini into the record it shares with the settings generator.
class SettingsFilesTest : public EditionTest {};

TEST_P(SettingsFilesTest, BothFilesAreReadAndCheckedBeforeTheCardIsOpened) {
    WriteIni("[CARD2]\nCardType=9\n");
    WriteProgramFile("XYTable.ini", "[Initial]\nCard Type=7\nAddress=0x310\n[XYZorXY]\nTableAxes=3\n");
    app = std::make_unique<WorkbenchApp>(Edition(), dialogs, dir.path().toStdString());
    app->CreateForms();
    EXPECT_EQ(
        dialogs.BoxTexts(),
        (QStringList{
            Text("The cardtype setting in QVCmd.ini is invalid, now the cardtype is set to default value QV720-R1",
                 "QVCmd.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡"),
            Text("The cardtype setting in XYTable.ini is invalid, now the cardtype is set to default value QV720-R1",
                 "XYTable.ini中卡型设置值非法，当前卡型已经设置为默认值QV720-R1卡")}));
    for (const DialogRecord& r : dialogs.records) EXPECT_EQ(r.icon, qvcmd::MessageIcon::Warning);
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_EQ(app->table.CardType, 1);
    EXPECT_EQ(app->table.Address, 0x310);
    EXPECT_EQ(app->table.TableAxes, 3);
}

QVCMD_BOTH_EDITIONS(SettingsFilesTest);

struct StepCase {
    const char* name;
    const char* ini;
    const char* visibleWindow;  // object name, or null for none
    int activePanel;
    int checkedStartChoice;
    int documents;
};

const StepCase kStepCases[] = {
    {"NoPanel", "", nullptr, 0, 0, 0},
    {"IoPanelAndNewDocument", "DlgStart=3\nNewDocument=1\n", "IoForm", 3, 3, 1},
    {"TableWindow", "DlgStart=4\n", "TableForm", 4, 4, 0},
    {"UnknownChoiceOpensNothing", "DlgStart=7\n", nullptr, 7, 0, 0},
};

class StartupStepTest : public EditionTest {};

TEST_P(StartupStepTest, OpensTheChosenPanelAndDocumentAndStartsTheStatusDisplay) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        app.reset();
        sim::Machine::Instance().Reconfigure(Setting());
        WriteIni(std::string("[START OPTION]\n") + c.ini);
        StartAndStep();
        for (QWidget* window : std::initializer_list<QWidget*>{forms().IoForm, forms().TableForm})
            EXPECT_EQ(window->isVisible(), c.visibleWindow && window->objectName() == c.visibleWindow)
                << window->objectName().toStdString();
        EXPECT_EQ(wb().ActivePanel, c.activePanel);
        EXPECT_EQ(forms().OptionForm->CheckedStartChoice(), c.checkedStartChoice);
        EXPECT_EQ(forms().OptionForm->NewDocumentChecked(), c.documents > 0);
        ASSERT_EQ(Main().Documents().Documents().size(), c.documents);
        if (c.documents) {
            EXPECT_EQ(Main().Documents().Active()->windowTitle(), QStringLiteral("NONAME  1"));
        }
        EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::IntrCounterPanel), Text("Intr counter:0", "中断计数器:0"));
        EXPECT_EQ(Main().StatusBar().Text(MainStatusBar::IntrStatusPanel), Text("Intr status:0", "中断状态:0"));
        EXPECT_TRUE(Main().StatusFrm1()->Timer1.isActive());
        EXPECT_FALSE(Main().StartTimer.isActive());
    }
}

QVCMD_BOTH_EDITIONS(StartupStepTest);

class ShutdownTest : public WorkbenchTest {};

TEST_F(ShutdownTest, WritesTheStartOptionsThenResetsAndClosesTheCard) {
    WriteIni("; kept\n[CARD0]\nLimitSense=0\n[START OPTION]\nDlgStart=1\nNewDocument=1\nCompiler select=1\n");
    StartAndStep();
    // The user asks for the I/O panel and G code at the next start, without a new document.
    forms().OptionForm->show();
    forms().OptionForm->findChild<QRadioButton*>("Rb_StartOption3")->click();
    forms().OptionForm->findChild<QRadioButton*>("Rb_Compiler2")->click();
    forms().OptionForm->findChild<QCheckBox*>("Cb_DocNew")->click();
    Main().Documents().Active()->SetModified(false);
    Card().ClearLogs();
    QSignalSpy done(&Main(), &TMainForm::ShutdownDone);
    ASSERT_TRUE(Main().close());
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(wb().AppClosing);
    QFile ini(QString::fromStdString(IniPath()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(),
              QByteArray(
                  "; kept\n[CARD0]\nLimitSense=0\n[START OPTION]\nDlgStart=3\nNewDocument=0\nCompiler select=2\n"));
    // The reset, and whatever the library sends as it closes the card: nothing but resets.
    EXPECT_THAT(Codes(), ::testing::AllOf(::testing::Not(::testing::IsEmpty()), ::testing::Each(kCmdReset)));
    uint16_t status = 0;
    EXPECT_NE(QV_GetSts(&status), 0) << "the card is closed";
}

// The start options cannot be written (here a directory stands in QVCmd.ini's place): the box
// says why, and the card is reset and closed all the same.
TEST_F(ShutdownTest, AStartOptionsWriteThatFailsSaysWhyAndTheCardIsStillClosed) {
    StartAndStep();
    const QString ini = QString::fromStdString(IniPath());
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkdir(ini));
    Card().ClearLogs();
    ASSERT_TRUE(Main().close());
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to write to %1: Is a directory").arg(ini));
    EXPECT_THAT(Codes(), ::testing::Contains(kCmdReset));
    uint16_t status = 0;
    EXPECT_NE(QV_GetSts(&status), 0) << "the card is closed";
}

}  // namespace
