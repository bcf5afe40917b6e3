// The PID tuning assistant's window: opening and closing with their card sequences, the filter
// parameters, the axis choice, the jog by mouse and by the arrow keys, and a capture plotted
// while the axis jogs.
#include "PidFixture.h"

#include "shell/UnitMain.h"
#include "status/FrmSts.h"
#include "tuning/CaptureSignals.h"
#include "tuning/PidCapture.h"
#include "tuning/PidJog.h"
#include "tuning/PlotBox.h"
#include "tuning/UnitPID.h"

#include "QVDll.h"
#include "sim/card.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/protocol.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;
using namespace qv720;

namespace {

// Keeps the window tests in a suite apart from the capture tests, which share the same fixture.
class PidWindowTest : public PidFixture {};

TEST_P(PidWindowTest, OpensOnAServoCardWithItsSequenceAndWritesTheStartFilter) {
    // A gain the assistant does not use is put on the axis first, so the 20 found later must have
    // been written by the opening.
    Axis(1).filter.kp = 99 << 16;
    Open();
    // The assistant opens as a modal dialog, which is recorded here like any other.
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal).size(), 1u);
    EXPECT_EQ(Form().windowTitle(), QString::fromUtf8("PID 调节"));
    EXPECT_TRUE(Form().windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(Main().StatusFrm1()->Timer1.isActive()) << "the status display stops while the assistant is open";
    const uint16_t axisSetUp[] = {kCmdSelectAxis, kCmdDriveReset, kCmdInterruptMask, kCmdClearStatus};
    // The expected order is built in three parts: the reset with the input senses, the four set-up
    // commands for each of the four axes, then the limits and the whole filter with the update and
    // the switching on. The filter values need the update to take effect, so kCmdAxisOn must come
    // after it.
    std::vector<uint16_t> expected{kCmdReset, kCmdEncoderSense, kCmdLimitSense};
    for (int n = 0; n < 4; ++n) expected.insert(expected.end(), std::begin(axisSetUp), std::end(axisSetUp));
    expected.insert(expected.end(), {kCmdAutoStop, kCmdLimits, kCmdSelectAxis, kReadStatus, kCmdSelectAxis, kCmdKp,
                                     kCmdKi, kCmdKd, kCmdKaff, kCmdKvff, kCmdMotorBias, kCmdIntegralLimit,
                                     kCmdMotorLimit, kCmdPositionErrorLimit, kCmdUpdate, kCmdAxisOn});
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(Sent(kCmdSelectAxis)[0].args[0], 1) << "axes 2, 3, 4 and then 1";
    EXPECT_EQ(Sent(kCmdInterruptMask)[0].args[0], 0);
    const sim::ServoFilter& f = Axis(1).filter;
    // Gains are held as 16.16 fixed point, so 20 is 20 x 65536. The limits and the bias below are
    // plain integers.
    EXPECT_EQ(f.kp, 20 << 16);
    EXPECT_EQ(f.ki, 10 << 16);
    EXPECT_EQ(f.kd, 20 << 16);
    EXPECT_EQ(f.kaff, 0);
    EXPECT_EQ(f.kvff, 0);
    EXPECT_EQ(f.integralLimit, 32767);
    EXPECT_EQ(f.positionErrorLimit, 32767);
    EXPECT_EQ(f.motorLimit, 32767);
    EXPECT_EQ(f.motorBias, 0);
    EXPECT_TRUE(Form().PidParamsWritten);
    EXPECT_TRUE(Button("Bt_XInc")->isEnabled());
    EXPECT_TRUE(Button("Bt_XDec")->isEnabled());
    // Stop is enabled while a test runs, and none does after opening.
    EXPECT_FALSE(Button("Bt_TestMtnStop")->isEnabled());
    EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
}

TEST_P(PidWindowTest, AStepperCardGetsTheCardTypeMessageAndNothingIsSent) {
    wb().Card().CardType = 2;
    Open();
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("The current card type is not QV720-R1, PID tuning is only applicable "
                               "on QV720-R1 card",
                               "当前卡型不是QV720-R1,只有QV720-R1控制卡才可以进行PID调节")});
    // The check comes before the dialog is opened, so a refused card leaves no modal record and
    // its state is not touched.
    EXPECT_TRUE(dialogs.Of(DialogRecord::Modal).empty());
    EXPECT_TRUE(Codes().empty());
}

TEST_P(PidWindowTest, ClosingResetsAndClosesTheCardAndRunsTheMainShowSequenceAgain) {
    Open();
    Forget();
    // Discards the waits of the opening, so that the 500 ms found below belong to closing.
    plat::ManualClock::TakeSleeps();
    Form().close();
    EXPECT_FALSE(Form().isVisible());
    std::vector<uint16_t> codes = Codes();
    // Just the start of the sequence is fixed here. The minimum prevents zeros being added if
    // fewer codes were sent.
    codes.resize(std::min<size_t>(codes.size(), 4));
    EXPECT_THAT(codes, ElementsAre(kCmdReset, kCmdReset, kCmdReset, kCmdSampleTime))
        << "reset, close (which resets), open again, reset and the workbench's settings";
    EXPECT_THAT(plat::ManualClock::TakeSleeps(), ::testing::Contains(500u));
    EXPECT_TRUE(Main().StatusFrm1()->Timer1.isActive()) << "the status display reads again";
    EXPECT_TRUE(Main().StartTimer.isActive()) << "and the start-up step follows";
    EXPECT_TRUE(Button("btnRun")->isEnabled());
    EXPECT_FALSE(Button("Bt_TestMtnStop")->isEnabled());
    EXPECT_TRUE(Find("PC_TestMotionSelect")->isEnabled());
    Forget();
    // The keys go to the main window, where a key handler left active by the closed assistant
    // would still catch them.
    QApplication::setActiveWindow(&Main());
    Key(QEvent::KeyPress, Qt::Key_Right);
    Key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_TRUE(Codes().empty()) << "the arrow keys no longer jog";
}

TEST_P(PidWindowTest, EveryParameterMustLieWithin0And32768) {
    Open();
    const char* fields[] = {"Ed_Kp",   "Ed_Ki",   "Ed_Kd",     "Ed_Kaff", "Ed_Kvff",
                            "Ed_ILmt", "Ed_ELmt", "Ed_OutLmt", "Ed_Bias"};
    for (const char* name : fields) {
        SCOPED_TRACE(name);
        Forget();
        // The old text is put back at the end of the pass, so the next field is the single wrong
        // one and the focus check shows that the right field was found.
        const QString before = Field(name)->text();
        Field(name)->setText("-1");
        Button("Bt_WritePID")->click();
        EXPECT_EQ(dialogs.BoxTexts(),
                  QStringList{Text("Please input value between 0 and 32768", "请输入0到32768之间的数字")});
        EXPECT_TRUE(Field(name)->hasFocus());
        EXPECT_FALSE(Form().PidParamsWritten);
        // The fields are checked before the first command, so a bad last field can't leave the
        // card with half of a new filter.
        EXPECT_TRUE(Codes().empty());
        Field(name)->setText(before);
    }
    Forget();
    // Text that is no number gets a message of its own instead of the range message.
    Field("Ed_Ki")->setText("x");
    Button("Bt_WritePID")->click();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Please input correct number", "请输入正确数字")});
    EXPECT_TRUE(Codes().empty());
}

TEST_P(PidWindowTest, LimitsTake32768AndTheBiasIsHeldAt32767) {
    Open();
    // 32768 is the inclusive top of the range the window accepts.
    for (const char* name : {"Ed_ILmt", "Ed_ELmt", "Ed_OutLmt", "Ed_Bias"}) Field(name)->setText("32768");
    Forget();
    Button("Bt_WritePID")->click();
    EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
    EXPECT_TRUE(Form().PidParamsWritten);
    const sim::ServoFilter& f = Axis(1).filter;
    EXPECT_EQ(f.integralLimit, 32768);
    EXPECT_EQ(f.positionErrorLimit, 32768);
    EXPECT_EQ(f.motorLimit, 32768);
    // The bias is a signed 16-bit value, in which 32768 doesn't fit, while the limits above are
    // unsigned and take it as it is.
    EXPECT_EQ(f.motorBias, 32767) << "not wrapped to -32768";
}

TEST_P(PidWindowTest, AGainTheCardRefusesIsReportedAndTheAxisIsNotSwitchedOn) {
    Open();
    // 16384 lies within the window's range of 0 to 32768, so it passes the field check and the
    // refusal comes from the call.
    Field("Ed_Kd")->setText("16384");
    Forget();
    Button("Bt_WritePID")->click();
    EXPECT_EQ(dialogs.BoxTexts(),
              QStringList{Text("Command executing error 7=QV_SetKd(16384)", "命令执行错误 7=QV_SetKd(16384)")});
    EXPECT_FALSE(Form().PidParamsWritten);
    // kCmdKd itself is absent: the call turns the value down before anything goes out. With no
    // update following, the gains already sent are not put into effect.
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdKp, kCmdKi)) << "nothing after the refused gain";
}

TEST_P(PidWindowTest, AFailedAxisOnLeavesTheParametersUnwritten) {
    Open();
    Forget();
    // The failures are armed at kCmdUpdate, the last command before the axis is switched on. The
    // filter therefore goes through and the switching on is the step that fails.
    Card().SetTransactionHook([this](const sim::Transaction& t) {
        if (t.code == kCmdUpdate) Card().InjectFault(sim::Fault::FailRequest, 100);
    });
    Button("Bt_WritePID")->click();
    Card().SetTransactionHook({});
    // Clears the failures still left of the 100, so later card use, such as closing the window, is
    // not hit by them.
    Card().InjectFault(sim::Fault::FailRequest, 0);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Axis on failed", "电机开启失败")});
    EXPECT_FALSE(Form().PidParamsWritten);
}

TEST_P(PidWindowTest, ReadShowsWhatTheCardHolds) {
    Open();
    sim::ServoFilter& f = Axis(1).filter;
    // 0x18000 / 65536 = 1.5. Reading shows fractions.
    f.kp = 0x18000;  // 1.5
    f.kvff = 7 << 16;
    f.motorBias = -5;
    // 65535 must come back as an unsigned number and not as -1, while the bias above keeps its
    // sign. Reading shows what is there, even above the 32768 accepted for writing.
    f.integralLimit = 65535;
    f.motorLimit = 1000;
    f.positionErrorLimit = 40000;
    Forget();
    Button("Bt_ReadPID")->click();
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kReadKp, kReadKi, kReadKd, kReadKaff, kReadKvff,
                                     kReadIntegralLimit, kReadMotorBias, kReadMotorLimit, kReadPositionErrorLimit));
    EXPECT_EQ(Field("Ed_Kp")->text(), "1.5");
    EXPECT_EQ(Field("Ed_Ki")->text(), "10");
    EXPECT_EQ(Field("Ed_Kvff")->text(), "7");
    EXPECT_EQ(Field("Ed_Bias")->text(), "-5");
    EXPECT_EQ(Field("Ed_ILmt")->text(), "65535");
    EXPECT_EQ(Field("Ed_OutLmt")->text(), "1000");
    EXPECT_EQ(Field("Ed_ELmt")->text(), "40000");
    EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
}

TEST_P(PidWindowTest, TheAxisChoiceSendsNothingAndTheNextCommandsAddressIt) {
    Open();
    auto* axes = Find<QComboBox>("Cb_CurrentAxis");
    EXPECT_FALSE(axes->isEditable());
    EXPECT_EQ(axes->itemText(2), QString::fromUtf8("3轴"));
    Forget();
    axes->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, the signal of a user's choice.
    emit axes->activated(2);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(wb().Card().CurrentAxis, 3);
    Button("Bt_WritePID")->click();
    // The card structure counts axes from 1 and the command from 0, so axis 3 is sent as 2.
    EXPECT_EQ(Sent(kCmdSelectAxis).at(0).args[0], 2);
    EXPECT_EQ(Axis(3).filter.kp, 20 << 16);
}

TEST_P(PidWindowTest, HoldingAJogButtonMovesTheAxisUntilItIsReleased) {
    Open();
    Forget();
    QPushButton* inc = Button("Bt_XInc");
    QTest::mousePress(inc, Qt::LeftButton, {}, inc->rect().center());
    // A jog first sets the axis up again and rewrites the whole filter from the fields. The
    // profile comes last: mode, acceleration, velocity and a target, put into motion by the final
    // update.
    const std::vector<uint16_t> start{kCmdSelectAxis,  kCmdAxisOff,
                                      kCmdDriveReset,  kCmdAxisOn,
                                      kCmdClearStatus, kCmdLimits,
                                      kCmdSelectAxis,  kCmdKp,
                                      kCmdKi,          kCmdKd,
                                      kCmdKaff,        kCmdKvff,
                                      kCmdMotorBias,   kCmdIntegralLimit,
                                      kCmdMotorLimit,  kCmdPositionErrorLimit,
                                      kCmdUpdate,      kCmdAxisOn,
                                      kCmdProfileMode, kCmdAcceleration,
                                      kCmdVelocity,    kCmdTargetPosition,
                                      kCmdUpdate};
    EXPECT_EQ(Codes(), start);
    // The target is far beyond the reach of a jog, so the release decides where the axis stops.
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), 99999999);
    // 20 x 100 x 162 / 1e6 = 0.324 pulses per servo cycle, sent as 21233 after scaling and
    // truncation.
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(0)), int32_t(20.0 * 100 * 162 / 1e6 * 65536)) << "ManualVel in pulses";
    // The servo cycle enters twice for an acceleration. The result is small: 34 after truncation.
    EXPECT_EQ(Long(Sent(kCmdAcceleration).at(0)), int32_t(200.0 * 100 * 162 / 1e6 * 162 / 1e6 * 65536));
    EXPECT_FALSE(TestControlsEnabled());
    EXPECT_EQ(Form().Jog().held(), PidJog::Held::Mouse);
    // A double click delivers a further press while the button counts as held, and this must not
    // start a second jog.
    QTest::mouseDClick(inc, Qt::LeftButton, {}, inc->rect().center());
    EXPECT_EQ(Sent(kCmdProfileMode).size(), 1u) << "one jog at a time";
    plat::ManualClock::AdvanceMillis(500);
    Forget();
    QTest::mouseRelease(inc, Qt::LeftButton, {}, inc->rect().center());
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdSmoothStop, kCmdUpdate, kCmdClearStatus, kReadStatus));
    EXPECT_TRUE(TestControlsEnabled());
    EXPECT_EQ(Form().Jog().held(), PidJog::Held::None);
    // 500 ms at 20 mm/s, less the ramp of 0.1 s, are about 900 pulses of profile. The bound of 500
    // leaves room for the servo's lag.
    EXPECT_GT(Axis(1).actualPosition, 500) << "the servo followed the jog";
}

TEST_P(PidWindowTest, AHeldArrowKeyStartsOneJogAndItsReleaseEndsIt) {
    Open();
    // The focus starts on a push button, since arrows in text fields and lists belong to those
    // controls.
    Form().findChild<QPushButton*>("Bt_WritePID")->setFocus();
    Forget();
    Key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(Sent(kCmdProfileMode).size(), 1u);
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), 99999999);
    EXPECT_TRUE(Button("Bt_XInc")->hasFocus());
    // While a key is held, Qt delivers repeats as pairs of release and press marked as
    // auto-repeat. A release of that kind must not stop the axis.
    for (int i = 0; i < 5; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Right, true);
        Key(QEvent::KeyPress, Qt::Key_Right, true);
    }
    // With the right arrow down, the left one must neither start its own jog nor, on release, end
    // the one that runs.
    Key(QEvent::KeyPress, Qt::Key_Left);
    Key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(Sent(kCmdProfileMode).size(), 1u) << "repeats and the other arrow do nothing";
    EXPECT_TRUE(Sent(kCmdSmoothStop).empty());
    EXPECT_TRUE(Button("Bt_XInc")->hasFocus()) << "the arrows belong to the jog, not to the focus";
    LetGo(Qt::Key_Right);
    EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u);
    Forget();
    Key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), -99999999) << "the left arrow jogs the other way";
    LetGo(Qt::Key_Left);
    EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u);
}

TEST_P(PidWindowTest, TheArrowKeysJogAsSoonAsTheWindowOpens) {
    struct Case {
        const char* name;
        // Bit 0 is the positive limit switch of axis 1.
        uint8_t limitSwitches;  // tripped while the opening resets the card
        Qt::Key key;
        int32_t target;
    };
    // With the positive limit tripped, the increase button is disabled and can't take the focus,
    // yet the left arrow still has to work without a click.
    for (const Case& c :
         {Case{"free", 0x00, Qt::Key_Right, 99999999}, Case{"positive limit tripped", 0x01, Qt::Key_Left, -99999999}}) {
        SCOPED_TRACE(c.name);
        Start();
        // The opening's reset releases the inputs, so a switch set beforehand would be lost. The
        // hook sets it again at each kCmdReset and is removed once the window is open.
        Card().SetTransactionHook([this, &c](const sim::Transaction& t) {
            if (t.code == kCmdReset) Card().firmware().axes.limitSwitches = c.limitSwitches;
        });
        Open();
        Card().SetTransactionHook({});
        Forget();
        Key(QEvent::KeyPress, c.key);
        ASSERT_EQ(Sent(kCmdTargetPosition).size(), 1u) << "no click needed first";
        EXPECT_EQ(Long(Sent(kCmdTargetPosition)[0]), c.target);
        LetGo(c.key);
        EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u);
    }
}

TEST_P(PidWindowTest, ArrowsInATextFieldOrAListMoveNothing) {
    Open();
    for (const char* name : {"Ed_Kp", "Cb_CurrentAxis", "Ed_DisplayRange"}) {
        SCOPED_TRACE(name);
        // These controls use the arrows themselves to move the cursor or change the choice, so the
        // jog has to leave the keys to them.
        Find(name)->setFocus();
        Forget();
        Key(QEvent::KeyPress, Qt::Key_Right);
        LetGo(Qt::Key_Right);
        EXPECT_TRUE(Codes().empty());
    }
    Button("Bt_WritePID")->setFocus();
    // The focus inside the assistant is back on a button, which would allow a jog. The inactive
    // window is the sole reason left for ignoring the key.
    QApplication::setActiveWindow(&Main());
    Forget();
    Key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(Codes().empty()) << "nor while another window is active";
}

TEST_P(PidWindowTest, ALostReleaseEndsTheJog) {
    Open();
    Button("Bt_WritePID")->setFocus();
    Key(QEvent::KeyPress, Qt::Key_Right);
    ASSERT_EQ(Form().Jog().held(), PidJog::Held::IncKey);
    Forget();
    // If the window loses activation while a key is down, the release goes elsewhere. Deactivation
    // therefore has to end the jog, or the axis would run on towards its distant target.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Form(), &deactivate);
    EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u);
    EXPECT_TRUE(TestControlsEnabled());
    Forget();
    // The key comes up after the jog has ended, and no second stop may follow.
    Key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_TRUE(Codes().empty()) << "the late release ends nothing more";
}

TEST_P(PidWindowTest, ATrippedLimitDisablesItsJogButtonAndArrow) {
    // The positive limit switch of axis 1 closes as the opening's reset releases every input.
    Card().SetTransactionHook([this](const sim::Transaction& t) {
        if (t.code == kCmdReset) Card().firmware().axes.limitSwitches = 0x01;
    });
    Open();
    Card().SetTransactionHook({});
    // The negative direction stays available, so the axis can be moved off the switch.
    EXPECT_FALSE(Button("Bt_XInc")->isEnabled());
    EXPECT_TRUE(Button("Bt_XDec")->isEnabled());
    Button("Bt_WritePID")->setFocus();
    Forget();
    Key(QEvent::KeyPress, Qt::Key_Right);
    LetGo(Qt::Key_Right);
    EXPECT_TRUE(Codes().empty());
    Key(QEvent::KeyPress, Qt::Key_Left);
    LetGo(Qt::Key_Left);
    // Ending a jog sets the buttons from the limit state again and does not simply enable both.
    EXPECT_FALSE(Button("Bt_XInc")->isEnabled()) << "after every jog end";
    EXPECT_TRUE(Button("Bt_XDec")->isEnabled());
}

TEST_P(PidWindowTest, ARefusedJogStartGivesTheControlsBack) {
    Open();
    // The field takes whole numbers, so 20.5 fails although the value lies within the range.
    Field("Ed_Kp")->setText("20.5");
    Forget();
    QPushButton* dec = Button("Bt_XDec");
    QTest::mousePress(dec, Qt::LeftButton, {}, dec->rect().center());
    // Two messages in this order: the field check reports the bad number, then the jog reports
    // that the filter could not be written.
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{Text("Please input correct number", "请输入正确数字"),
                                               Text("Error in writing PID parameters", "写入PID参数错误")}));
    EXPECT_EQ(dialogs.records.back().icon, qvcmd::MessageIcon::Error);
    EXPECT_TRUE(Sent(kCmdProfileMode).empty());
    EXPECT_TRUE(TestControlsEnabled());
    EXPECT_EQ(Form().Jog().held(), PidJog::Held::None);
    // No mouse release is sent in this test, so the refused start itself has to let the button up.
    EXPECT_FALSE(dec->isDown());
}

TEST_P(PidWindowTest, EscapeAndEnterNeitherCloseNorPress) {
    Open();
    Forget();
    // A QDialog closes on Escape and presses its default button on Enter. Either would be harmful
    // here, where one ends the session and the other could write to the card.
    QTest::keyClick(&Form(), Qt::Key_Escape);
    EXPECT_TRUE(Form().isVisible());
    TypeInto(*Field("Ed_Kp"), "30");
    QTest::keyClick(Field("Ed_Kp"), Qt::Key_Return);
    QTest::keyClick(Field("Ed_Kp"), Qt::Key_Enter);
    EXPECT_TRUE(Form().isVisible());
    EXPECT_TRUE(Codes().empty());
    // The 30 stays in the field; the axis keeps its old gain until the write button is pressed.
    EXPECT_EQ(Axis(1).filter.kp, 20 << 16);
}

// A capture of the actual and the profile position of axis 1 while it jogs.
class PidCaptureTest : public PidFixture {
protected:
    // A capture mask has one bit for each signal. 0x3F, used further down, selects all six.
    static constexpr uint16_t kPositions = SignalBit(Signal::ActualPos) | SignalBit(Signal::ProfilePos);
    // Starts a capture on axis 1 without a test motion. The last argument is the display range,
    // which the zoom buttons later multiply.
    void StartCapture(uint16_t mask) {
        PlotScale scale;
        scale.PosMax = 3000;
        Form().Capture().Start(1, mask, scale, 0.7);
    }
};

TEST_P(PidCaptureTest, ACaptureDuringAJogPlotsBothPositionsAndReadsBackAColumnAfterAWrap) {
    Open();
    Forget();
    StartCapture(kPositions);
    ASSERT_EQ(Sent(kCmdSpyItems).size(), 1u);
    // Two signals of size 2 make 4.
    EXPECT_THAT(Sent(kCmdSpyItems)[0].Args(), ElementsAre(0x500, 4, kSpyActualPosition, 2, kSpyProfilePosition, 2, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Long(Sent(kCmdSpyOn).at(0)), 1);
    EXPECT_TRUE(Form().Capture().DrawingTimer.isActive());
    QPushButton* inc = Button("Bt_XInc");
    QTest::mousePress(inc, Qt::LeftButton, {}, inc->rect().center());
    const int width = Plot().Width();
    ASSERT_GT(width, 50);
    while (Plot().WrapCount() == 0) Tick();
    // The sweep must pass column 5 once more after the wrap, so that this column holds a newer
    // sample than the right edge.
    Tick(3);
    QTest::mouseRelease(inc, Qt::LeftButton, {}, inc->rect().center());
    Click(5);
    EXPECT_TRUE(Plot().LastReadoutTexts().isEmpty()) << "nothing while the plot sweeps";
    // Clicks give a readout just when drawing has stopped, so the click on column 5 is repeated
    // afterwards.
    Form().Capture().StopDrawing();
    EXPECT_TRUE(Shows(0xFFFF0000)) << "the actual position in red";
    EXPECT_TRUE(Shows(0xFF0000FF)) << "the profile position in blue";

    const CaptureList& list = Form().Capture().List();
    const auto sample = Plot().SampleAt(5);
    ASSERT_TRUE(sample);
    // Each column remembers the sample drawn there last, so after the wrap the left part refers to
    // later samples than the right.
    EXPECT_GT(*sample, *Plot().SampleAt(width - 1)) << "column 5 was swept again after the wrap";
    Click(5);
    // The readout has six entries in a fixed order. Signals outside the mask keep their label and
    // show no value.
    EXPECT_EQ(Plot().LastReadoutTexts(),
              (QStringList{QString("Actl Pos: %1").arg(list.Raw(*sample, Signal::ActualPos)),
                           QString("Prof Pos: %1").arg(list.Raw(*sample, Signal::ProfilePos)),
                           "Actl Vel: ", "Prof Vel: ", "Actl Err: ", "Prof Acc: "}));
    EXPECT_GT(list.Raw(*sample, Signal::ProfilePos), 0) << "the axis jogs the positive way";
    EXPECT_NEAR(list.Raw(*sample, Signal::ActualPos), list.Raw(*sample, Signal::ProfilePos), 50)
        << "the servo follows its profile";
    EXPECT_EQ(Plot().Image().pixel(5, 1), 0xFFFFFF00u) << "the readout's cursor line";
}

TEST_P(PidCaptureTest, TooManySamplesInOneTickAreDroppedAndShown) {
    Open();
    // Six signals make the most data for each sample.
    StartCapture(0x3F);
    QLabel* strong = Find<QLabel>("Img_CPUStrong");
    QLabel* weak = Find<QLabel>("Img_CPUWeak");
    Tick();
    EXPECT_TRUE(strong->isVisibleTo(&Form()));
    EXPECT_FALSE(weak->isVisibleTo(&Form()));
    Tick(1, 20);  // about 120 samples
    EXPECT_FALSE(strong->isVisibleTo(&Form()));
    EXPECT_TRUE(weak->isVisibleTo(&Form()));
    EXPECT_EQ(Find<QLabel>("Lb_Cpu")->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The count is taken after the overfull tick, so the growth below proves that the capture goes
    // on after dropping samples.
    const int64_t stored = Form().Capture().List().SampleCount();
    Tick();
    EXPECT_TRUE(strong->isVisibleTo(&Form()));
    EXPECT_GT(Form().Capture().List().SampleCount(), stored);
}

TEST_P(PidCaptureTest, TheWindowSaysHowManySamplesWereLost) {
    Open();
    QLabel* lost = Find<QLabel>("Lb_LostSamples");
    StartCapture(0x3F);
    Tick();
    EXPECT_TRUE(lost->text().isEmpty()) << "nothing lost yet";
    Tick(1, 20);  // the host came late: about 123 samples in one read, more than a tick takes
    Tick();
    const CaptureList& list = Form().Capture().List();
    const QString shown = lost->text();
    bool parsed = false;
    int count = 0;
    // Takes the last run of digits in the text, which works for both languages because the words
    // around it are skipped.
    for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts))
        count = word.toInt(&parsed);
    ASSERT_TRUE(parsed) << shown.toStdString();
    EXPECT_EQ(shown, Text("%1 samples lost", "丢失%1个采样").arg(count));
    EXPECT_NEAR(count, 20000 / 162, 1) << "the samples of the late read";
    // Two ordinary ticks of 8 ms and the late one of 20 ms make 36 ms, or about 222 samples. The
    // tolerance allows for the servo cycles cut at the ends.
    EXPECT_NEAR(double(count + list.SampleCount()), 36000 / 162.0, 2) << "together with those kept: every sample taken";
    Tick(1, 30);
    EXPECT_NE(lost->text(), shown) << "the count goes on for the capture";
    StartCapture(0x3F);
    EXPECT_TRUE(lost->text().isEmpty()) << "a new capture starts afresh";
}

TEST_P(PidCaptureTest, ViewButtonsChangeOnlyWhatIsDrawnAfterwards) {
    Open();
    StartCapture(kPositions);
    PidCapture& capture = Form().Capture();
    capture.Bt_YZoomIncClick();
    // One zoom step multiplies by 1.28: 0.7 becomes 0.896.
    EXPECT_DOUBLE_EQ(capture.DisplayRange(), 0.7 * 1.28);
    EXPECT_EQ(Field("Ed_DisplayRange")->text(), "0.7") << "the field keeps its text";
    capture.Bt_ShowUpClick();
    EXPECT_EQ(capture.VerticalOffset(), -50);
    TypeInto(*Field("Ed_DisplayRange"), "1.5");
    // Leaving the field is what triggers its range check. With 1.5 refused, the focus goes back to
    // the field and key jogging stays off.
    Button("Bt_WritePID")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(dialogs.BoxTexts().last(),
              Text("Please input value between 0.0001 and 0.99", "请输入0.0001到0.99之间的数字"));
    EXPECT_TRUE(Field("Ed_DisplayRange")->hasFocus());
    EXPECT_FALSE(Form().Jog().KeyJogEnabled);
    TypeInto(*Field("Ed_DisplayRange"), "0.5");
    Button("Bt_WritePID")->setFocus(Qt::MouseFocusReason);
    // A valid entry replaces the zoomed range instead of being combined with it.
    EXPECT_DOUBLE_EQ(capture.DisplayRange(), 0.5);
    EXPECT_TRUE(Form().Jog().KeyJogEnabled);
    EXPECT_FALSE(Find<QComboBox>("Cb_DisplaySpeed")->isEditable());
    EXPECT_EQ(Find<QComboBox>("Cb_DisplaySpeed")->currentIndex(), 3);
    EXPECT_EQ(Find<QComboBox>("Cb_DisplaySpeed")->count(), 17);
}

// Both suites need their own line here to run in the two editions.
QVCMD_BOTH_EDITIONS(PidCaptureTest);
QVCMD_BOTH_EDITIONS(PidWindowTest);

}  // namespace
