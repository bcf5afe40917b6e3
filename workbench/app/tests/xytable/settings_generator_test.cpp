// The settings generator of the XY table: what showing it fills in, the card-type layout, the
// field checks, XYTable.ini as it writes it, the copy into the card-0 records when it closes,
// and the send that configures the card from its fields.
#include "WorkbenchFixture.h"

#include "xytable/UnitIni.h"
#include "xytable/UnitTable.h"

#include "QVDll.h"
#include "w32/profile.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>

#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::Not;
using namespace qv720;

namespace {

// Drives the settings generator through its fields and buttons and follows the values to the
// places they can end up: the record app->table, XYTable.ini, the workbench's card records and the
// simulated card. SetUp writes the file, starts the program and calls Open, which shows both
// windows and then empties the logs, so a test sees just its own traffic. What a send did is read
// from sendLog and sendSleeps, which are filled when a message box appears; Card().Log() is the
// live log.
class SettingsGeneratorTest : public EditionTest {
protected:
    // XYTable.ini as the test starts with it; empty: no file.
    virtual std::string TableIni() const { return "[Default Parameters]\nRapid Speed=1500\n"; }

    // The file has to be in place before StartAndStep, so that the program finds it as it starts.
    // It holds one key, Rapid Speed, so the values the generator shows come from the defaults.
    void SetUp() override {
        EditionTest::SetUp();
        if (!TableIni().empty()) WriteProgramFile("XYTable.ini", TableIni());
        StartAndStep();
        Open();
    }
    // Tests call this again after closing the generator: showing the window is what fills its
    // fields from the record. Logs, sleeps and dialogs start empty each time.
    void Open() {
        forms().TableForm->show();
        Generator().show();
        QApplication::setActiveWindow(&Generator());
        Card().ClearLogs();
        plat::ManualClock::TakeSleeps();
        dialogs.Clear();
        // What the send sent, as its closing box appears: the XY table window's closing
        // resets the card and sets it up again afterwards.
        dialogs.onBox = [this](const DialogRecord&) {
            // Each box replaces what the one before it left here, and TakeSleeps empties the
            // clock's list, so sendSleeps holds the sleeps since Open or since the previous box.
            sendLog = Card().Log();
            sendSleeps = plat::ManualClock::TakeSleeps();
        };
    }
    // Empty until a box appears. Sent and CodesOfAxis read this copy, so a check that something
    // was not sent means something just when a box has come up.
    std::vector<sim::Transaction> sendLog;
    std::vector<uint32_t> sendSleeps;
    TIniForm& Generator() { return *forms().IniForm; }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Generator(), name);
    }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
    void Type(const char* name, const QString& text) { TypeInto(*Field(name), text); }
    // Tab takes the focus away and so sets off the field's check at once; after Type alone that
    // check waits until something else takes the focus.
    void Leave(const char* name, const QString& text) {
        Type(name, text);
        QTest::keyClick(Field(name), Qt::Key_Tab);
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Home goes to the first item and each Down one further: type 3 is Home and two Downs.
    // Choosing by keys sends the change through the combo's own handling, as a user's choice would
    // go.
    void ChooseCardType(int type) {
        auto* combo = Find<QComboBox>("CB_CardType");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 1; i < type; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }
    // Gives an empty string when the file cannot be opened, and otherwise the text with its line
    // ends as written, carriage returns included.
    QString TableFile() {
        QFile file(dir.filePath(QStringLiteral("XYTable.ini")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }
    // The command codes sent while the given axis (1..4) was selected.
    std::vector<uint16_t> CodesOfAxis(int axis) {
        std::vector<uint16_t> codes;
        // No axis is selected yet: axes count from 1, so codes sent before the first selection
        // belong to none and are dropped.
        int selected = 0;
        for (const sim::Transaction& t : sendLog) {
            // The card counts axes from 0, so an argument of 2 selects axis 3. The selection is
            // handled before the code is stored, which makes it the first entry of its axis's
            // list; another selection of the same axis adds a further one.
            if (t.code == kCmdSelectAxis) selected = t.args[0] + 1;
            if (selected == axis) codes.push_back(t.code);
        }
        return codes;
    }
    bool Sent(uint16_t code) {
        return std::any_of(sendLog.begin(), sendLog.end(),
                           [code](const sim::Transaction& t) { return t.code == code; });
    }
    QString OpenFailed() const {
        return Text("QV device open failed!", "QV设备打开失败，请确认驱动程序和设备都已正确安装！");
    }
    QString CommandError() const { return Text("QV command executing error!", "QV指令执行错误！"); }
    QString SentOk() const {
        return Text("Parameters are sent OK, the XYTable control dialog needs reopen",
                    "所有参数成功发送，需要重新打开XY平台控制窗口");
    }
};

TEST_P(SettingsGeneratorTest, ShowsTheTableRecordWithTheDefaultsOfMissingKeys) {
    EXPECT_EQ(Generator().windowTitle(), QString::fromUtf8("生成INI文件"));
    EXPECT_EQ(Field("Ed_Kp1")->text(), "20");
    EXPECT_EQ(Field("Ed_Ilmt4")->text(), "32767");
    EXPECT_EQ(Field("Ed_AccLmt3")->text(), "0.08");
    EXPECT_EQ(Field("Ed_SmplTm")->text(), "200");
    EXPECT_EQ(Field("Ed_Kx")->text(), "50");
    EXPECT_EQ(Field("Ed_Address")->text(), "768");
    EXPECT_EQ(Find<QComboBox>("CB_CardType")->currentText(), "QV720-R1");
    EXPECT_EQ(Find<QComboBox>("CB_CardType")->count(), 3);
    EXPECT_TRUE(Find<QGroupBox>("GB_1")->isVisible());
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(SettingsGeneratorTest, WritingKeepsOtherKeysAndTheNextStartReadsItBack) {
    // 162 differs from the default of 200, so the value read back can only have come through the
    // field and the file.
    Type("Ed_SmplTm", "162");
    Type("Ed_MtrBias2", "-5");
    Click("Bt_WriteIni");
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("Parameters have been saved in to XYTable.ini", "参数已经写入XYTable.ini")});
    const QString file = TableFile().remove(QLatin1Char('\r'));
    for (const char* line : {"Rapid Speed=1500", "Servo Cycle=162", "Kp=20", "Integral Limit=32767",
                             "Acceleration Limit=0.08", "Motor Bias=-5", "Card Type=1", "Map_d=50"})
        EXPECT_THAT(file.toStdString(), HasSubstr(line));
    EXPECT_EQ(app->table.ServoCycle, 162);
    // Field names count axes from 1 and the record from 0: Ed_MtrBias2 lands in Axis[1].
    EXPECT_EQ(app->table.Axis[1].MotorBias, -5);
    // Loads the file afresh from the program's directory, independently of the record in memory
    // checked above.
    EXPECT_EQ(qvcmd::LoadTableSettings(dialogs, Edition(), app->programDir).ServoCycle, 162);
    EXPECT_TRUE(Card().Log().empty());
}

// A file that cannot be written is reported with the reason, and nothing claims it was saved.
TEST_P(SettingsGeneratorTest, AFileThatCannotBeWrittenIsReportedWithTheReason) {
    const QString file = dir.filePath(QStringLiteral("XYTable.ini"));
    ASSERT_TRUE(QFile::remove(file));
    // The path exists and its owner may read and write it, so it is the kind of file and not a
    // permission that is refused. A plain write-only open of a FIFO without a reader would block,
    // so the test also hangs if the type is not looked at first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    Click("Bt_WriteIni");
    const std::vector<DialogRecord> boxes = dialogs.Of(DialogRecord::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to write to %1: not a regular file").arg(file));
}

TEST_P(SettingsGeneratorTest, AFieldOutsideItsCheckStopsTheWritingThereAndIsNotTakenIntoTheRecord) {
    Leave("Ed_Address", "12");  // not checked
    EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
    const QString outside = Text("Please input value between 0 and 32767", "请输入0到32767之间的数字");
    // 70000 is above 32767, so leaving the field brings the box and puts the focus back.
    Leave("Ed_Kp2", "70000");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{outside});
    EXPECT_TRUE(Field("Ed_Kp2")->hasFocus());
    dialogs.Clear();
    Click("Bt_WriteIni");
    // When the click leaves the field, while writing, and while the record is read again; no
    // success message.
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{outside, outside, outside}));
    const w32::IniFile ini(app->programDir + "/XYTable.ini");
    // Writing stops at the bad field without taking back what went before: the file keeps the keys
    // written so far and gets none from Kp of axis 2 on.
    EXPECT_TRUE(ini.ValueExists("Axis 1", "Acceleration Limit"));
    EXPECT_FALSE(ini.ValueExists("Axis 2", "Kp"));
    // Still the default of 20: the refused 70000 did not reach the record.
    EXPECT_EQ(app->table.Axis[1].Kp, 20);
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(SettingsGeneratorTest, AFieldThatIsNoNumberStopsTheWritingThereWithTheConversionsMessage) {
    // Ed_Kx is one of the scales, which are written after the card's keys and before the gains.
    // The file therefore ends up with Servo Cycle but with neither Map_a nor a Kp.
    Type("Ed_Kx", "abc");
    Click("Bt_WriteIni");
    const QString conversion = "'abc' is not a valid floating point value";
    // The panels' message when the click leaves the field, then the conversion's while writing and
    // while the record is read again; no success message.
    EXPECT_EQ(dialogs.BoxTexts(),
              (QStringList{Text("Please input correct number", "请输入正确数字"), conversion, conversion}));
    const std::string file = TableFile().toStdString();
    EXPECT_THAT(file, HasSubstr("Servo Cycle=200"));
    EXPECT_THAT(file, Not(HasSubstr("Map_a")));
    EXPECT_THAT(file, Not(HasSubstr("Kp=")));
}

TEST_P(SettingsGeneratorTest, TheFileIsWrittenAndTheRecordFilledEachInItsOwnOrder) {
    // The file: the card's keys, the scales, then axis by axis Kp, Ki, Kd, the integral limit and
    // the feed-forwards.
    Type("Ed_Kvff2", "x");
    Click("Bt_WriteIni");
    const w32::IniFile ini(app->programDir + "/XYTable.ini");
    EXPECT_TRUE(ini.ValueExists("Axis 1", "Acceleration Limit"));
    EXPECT_TRUE(ini.ValueExists("Axis 4", "Map_d"));
    // The bad speed feed-forward of axis 2 marks the spot: the integral limit just before it is in
    // the file, while both feed-forwards and the whole of axis 3 are not.
    EXPECT_TRUE(ini.ValueExists("Axis 2", "Integral Limit"));
    EXPECT_FALSE(ini.ValueExists("Axis 2", "Speed Feedforward"));
    EXPECT_FALSE(ini.ValueExists("Axis 2", "Acceleration Feedforward"));
    EXPECT_FALSE(ini.ValueExists("Axis 3", "Kp"));

    // The record: per axis Kp, Ki, Kd, then the acceleration feed-forward before the speed one.
    Type("Ed_Kvff2", "0");
    // Axis 2 is good again, so the reading gets stuck on axis 1. The valid 5 lies before the bad
    // speed feed-forward in the record's order, and the valid 100 of the integral limit after it.
    Type("Ed_Kaff1", "5");
    Type("Ed_Kvff1", "x");
    Type("Ed_Ilmt1", "100");
    dialogs.Clear();
    // Called directly, without the write button, so the conversion's message comes once and not a
    // second time from the writing.
    EXPECT_FALSE(Generator().ReadIniFormEdits());
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"'x' is not a valid integer value"});
    EXPECT_EQ(app->table.Axis[0].AccelerationFeedforward, 5);
    // The 100 was not reached, so the default stands.
    EXPECT_EQ(app->table.Axis[0].IntegralLimit, 32767);
}

TEST_P(SettingsGeneratorTest, ACardTypeChoiceChangesTheRecordAndTheLayoutAtOnce) {
    // The three types give three layouts: 1 shows GB_1, 2 hides it and disables the encoder sense
    // field, 3 hides it but leaves that field enabled.
    ChooseCardType(2);
    EXPECT_EQ(app->table.CardType, 2);
    EXPECT_FALSE(Find<QGroupBox>("GB_1")->isVisible());
    EXPECT_FALSE(Field("Ed_EncSns")->isEnabled());
    ChooseCardType(3);
    EXPECT_TRUE(Field("Ed_EncSns")->isEnabled());
    EXPECT_FALSE(Find<QGroupBox>("GB_1")->isVisible());
    ChooseCardType(1);
    EXPECT_TRUE(Find<QGroupBox>("GB_1")->isVisible());
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(SettingsGeneratorTest, AnUnofferedCardTypeSelectsNoItemAndIsKept) {
    // Closed first, since the record is changed behind the window's back and the fields take it up
    // only when the window is shown again.
    Generator().close();
    app->table.CardType = 4;
    Open();
    EXPECT_EQ(Find<QComboBox>("CB_CardType")->currentIndex(), -1);
    // With no item selected the index is -1, so a type worked out as index plus one would be
    // written as 0; the 4 has to be carried over from the record.
    Click("Bt_WriteIni");
    EXPECT_THAT(TableFile().toStdString(), HasSubstr("Card Type=4"));
    EXPECT_EQ(app->table.CardType, 4);
    Generator().close();
    EXPECT_EQ(wb().cards[0].CardType, 4);
}

TEST_P(SettingsGeneratorTest, ClosingCopiesIntoTheCardRecordsUntilCancelWasUsed) {
    Type("Ed_Ki3", "7");
    Type("Ed_Irq", "5");
    Click("Bt_WriteIni");
    Generator().close();
    // The first index is the card, the second the axis from 0: Ed_Ki3 goes to axes[0][2].
    EXPECT_EQ(wb().axes[0][2].Ki, 7);
    EXPECT_EQ(wb().cards[0].Irq, 5);
    // The servo cycle of XYTable.ini, here its default of 200, is the card record's SampleTime.
    EXPECT_EQ(wb().cards[0].SampleTime, 200);

    Open();
    EXPECT_EQ(Field("Ed_Ki3")->text(), "7");
    Type("Ed_Ki3", "9");
    // The 9 gets into the file and the record before Cancel is clicked, so what Cancel holds back
    // is the copy into the card records, not the saving.
    Click("Bt_WriteIni");
    Click("Bt_Cancel");
    EXPECT_FALSE(Generator().isVisible());
    Open();
    // An ordinary close after a new showing still copies nothing: the effect of Cancel outlasts
    // the showing it was clicked in, and Ki stays at 7.
    Generator().close();
    EXPECT_EQ(wb().axes[0][2].Ki, 7);
    EXPECT_TRUE(Card().Log().empty());
}

TEST_P(SettingsGeneratorTest, SendingToAServoCardConfiguresEveryAxisAndClosesBothWindows) {
    Type("Ed_AccLmt3", "0.5");
    Click("Bt_SetPara");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SentOk()});
    const std::vector<uint16_t> axis1 = CodesOfAxis(1);
    // Stops the test here if the list is too short for the indexes below.
    ASSERT_GE(axis1.size(), 3u);
    // Entry 0 is the selection of the axis itself, so the configuration starts at entry 1.
    EXPECT_EQ(axis1[1], kCmdInterruptMask);
    EXPECT_EQ(axis1[2], kCmdKp);
    EXPECT_TRUE(Sent(kCmdSampleTime));
    EXPECT_TRUE(Sent(kCmdEncoderSense));
    EXPECT_TRUE(Sent(kCmdMapAxis));
    // The send takes the fields into the record as well; no write to the file was needed for that.
    EXPECT_EQ(app->table.Axis[2].AccelerationLimit, 0.5);
    EXPECT_EQ(sendSleeps.front(), 200u);
    EXPECT_EQ(std::count(sendSleeps.begin(), sendSleeps.end(), 2u), 4);
    EXPECT_FALSE(Generator().isVisible());
    EXPECT_FALSE(forms().TableForm->isVisible());
}

TEST_P(SettingsGeneratorTest, AStepperChoiceSendsNoFilterAndNoEncoderSense) {
    ChooseCardType(2);
    Click("Bt_SetPara");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{SentOk()});
    EXPECT_FALSE(Sent(kCmdKp));
    EXPECT_FALSE(Sent(kCmdIntegralLimit));
    EXPECT_FALSE(Sent(kCmdMotorBias));
    EXPECT_FALSE(Sent(kCmdEncoderSense));
    // Shows that the send did reach the axes, so the missing codes above were left out by choice
    // and not because the send broke off.
    EXPECT_TRUE(Sent(kCmdAccLimit));
}

TEST_P(SettingsGeneratorTest, TheSampleTimeFollowsTheWorkbenchCardType) {
    // Only the workbench's own record becomes type 2; the generator's choice stays at 1. The
    // sample time goes by the first and the gains by the second, so one is left out and the other
    // sent.
    wb().Card().CardType = 2;
    Click("Bt_SetPara");
    EXPECT_FALSE(Sent(kCmdSampleTime));
    // Also proves that a log was captured, without which the check above would pass on an empty
    // one.
    EXPECT_TRUE(Sent(kCmdKp));
}

TEST_P(SettingsGeneratorTest, AValueTheCardWouldRefuseStopsTheSendBeforeTheCardIsTouched) {
    struct Case {
        const char* field;
        const char* text;
        const char* english;
        const char* chinese;
    };
    // The first case picks a value between two limits: 20000 is within 32767 but above the 16383
    // that applies to Ki.
    const Case cases[] = {
        {"Ed_Ki2", "20000", "Please input value between 0 and 16383", "请输入0到16383之间的数字"},
        {"Ed_AccLmt3", "0", "Please input value between 1E-12 and 16384", "请输入1E-12到16384之间的数字"},
        {"Ed_Kd4", "40000", "Please input value between 0 and 32767", "请输入0到32767之间的数字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Put back at the end of each round, so that the next case fails on its own field and not
        // on this one.
        const QString before = Field(c.field)->text();
        Type(c.field, QString::fromLatin1(c.text));
        Click("Bt_SetPara");
        // Only the last box is compared, since leaving the field by the click may bring one of its
        // own before the send's.
        EXPECT_EQ(dialogs.BoxTexts().last(), Text(c.english, c.chinese));
        EXPECT_TRUE(Field(c.field)->hasFocus());
        EXPECT_TRUE(Card().Log().empty());
        EXPECT_TRUE(Generator().isVisible());
        Type(c.field, before);
        dialogs.Clear();
    }
    // The working card is still open and set up as it was.
    EXPECT_EQ(QV_Update(), 0);
    // The refused 20000 did not stay in the record either.
    EXPECT_EQ(app->table.Axis[1].Ki, 0);

    // A gain goes only to a servo card: for a step/direction card it is not the card's to refuse.
    ChooseCardType(2);
    Type("Ed_Ki2", "20000");
    Click("Bt_SetPara");
    EXPECT_EQ(dialogs.BoxTexts().last(), SentOk());
}

TEST_P(SettingsGeneratorTest, AnAddressThatIsNoNumberLeavesTheWorkingCardOpen) {
    Type("Ed_Address", "abc");
    Click("Bt_SetPara");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input correct number", "请输入正确数字")});
    // The focus shows the user which field to correct.
    EXPECT_TRUE(Field("Ed_Address")->hasFocus());
    EXPECT_TRUE(Card().Log().empty());
    // The library accepts a command, so the card it had open was not closed for the sake of a bad
    // address.
    EXPECT_EQ(QV_Update(), 0);
}

TEST_P(SettingsGeneratorTest, AnAddressWithoutACardReportsTheFailedOpen) {
    // A valid number, so it passes the field's check; the simulated card sits at 768, so it is the
    // opening that fails.
    Type("Ed_Address", "800");
    Click("Bt_SetPara");
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{OpenFailed()});
    // The workbench's record keeps the address that works, although the field held another.
    EXPECT_EQ(wb().Card().Address, 768);
}

// Gives the TEST_P cases their parameter, without which they would not run. Text picks the
// expected wording for the edition under test.
QVCMD_BOTH_EDITIONS(SettingsGeneratorTest);

}  // namespace
