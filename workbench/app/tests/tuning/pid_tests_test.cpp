// The PID assistant's test motions on a servo card: the continuous tests of each page with
// the commands they send and the reversals that follow, the checks that refuse a start before
// anything is sent, the warning dialog, the single tests and their stop, Stop itself, the
// dump of a capture and the two-axis test with its value files.
#include "PidTestsFixture.h"

#include "panels/PanelKit.h"
#include "tuning/CaptureList.h"
#include "tuning/CaptureSignals.h"
#include "tuning/PidDumps.h"
#include "tuning/PidTestMotions.h"
#include "tuning/UnitPIDWarning.h"
#include "widgets/BlinkingLabel.h"

#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "qv720/protocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using ::testing::ElementsAre;
using namespace qv720;

namespace {

// Run configures the axis and switches the capture on but sends no velocity. The motion comes from
// the motion timer: Step stands for one timeout, which sends the velocity with the next sign and
// sets the wait until the next reversal. The expected numbers rest on 50 mm/s, 2000 mm/s² and a
// half cycle of 0.25 s, at 100 pulses per mm and a servo cycle of 162 us.
TEST_P(PidTestsTest, TheTrapezoidTestReversesEveryHalfCycleUntilStop) {
    Run();
    EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
    EXPECT_TRUE(dialogs.Of(DialogRecord::Modal).empty()) << "2 x 50 / 0.25 = 400 <= 2000: no warning";
    EXPECT_THAT(Codes(),
                ElementsAre(kCmdSelectAxis, kCmdAxisOff, kCmdDriveReset, kCmdAxisOn, kCmdLimits, kCmdSelectAxis,
                            kCmdZeroPos, kCmdProfileMode, kCmdAcceleration, kCmdSpyItems, kCmdSpyOn));
    // Accelerations go out in pulses per servo cycle squared, scaled by 65536: 2000 x 100 x 162² /
    // 1e12 = 0.0052488 before the scaling.
    EXPECT_EQ(Long(Sent(kCmdAcceleration)[0]), Fix16(PerPeriod2(2000)));
    // The second argument is the sum of the item sizes, 2 + 2 + 2 + 2 = 8. Pairs of item and size
    // follow, and zeros fill the rest of the command.
    EXPECT_THAT(Sent(kCmdSpyItems)[0].Args(),
                ElementsAre(0x500, 8, kSpyActualPosition, 2, kSpyActualVelocity, 2, kSpyProfilePosition, 2,
                            kSpyProfileVelocity, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))
        << "the four signals checked at start";
    // A half cycle at full speed covers 50 x 0.25 = 12.5 mm, which is 1250 pulses. No warning was
    // needed, so the scale is not widened.
    EXPECT_EQ(Tests().Scale().PosMax, 1250) << "12.5 mm, tested and kept";
    EXPECT_DOUBLE_EQ(Tests().Scale().VelMax, PerPeriod(50));
    EXPECT_TRUE(ShowsRunning());
    // The first step waits 50 ms. kCmdSpyOn has gone out by then, so the trace begins with the
    // axis at rest.
    EXPECT_EQ(Tests().MtnTimer.interval(), 50);

    Forget();
    Step();
    // A velocity takes effect with kCmdUpdate, so the update has to close the sequence of a step.
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdVelocity, kReadStatus, kCmdUpdate));
    EXPECT_EQ(Long(Sent(kCmdVelocity)[0]), Fix16(PerPeriod(50)));
    EXPECT_EQ(Tests().MtnTimer.interval(), 250) << "then every half cycle";
    // The ramp to 50 mm/s at 2000 mm/s² takes 25 ms, so 200 ms later the axis is well on its
    // plateau. A card call comes between advancing the clock and reading the simulated axis, here
    // and in the later tests.
    plat::ManualClock::AdvanceMillis(200);
    QV_Axis(1);
    EXPECT_EQ(Axis(1).profileVelocity, Fix16(PerPeriod(50)) / 65536.0) << "the velocity reached";
    Forget();
    Step();
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(0)), -Fix16(PerPeriod(50)));
    Step();
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(1)), Fix16(PerPeriod(50)));

    Forget();
    Stop();
    // Stop loads its own deceleration before the smooth stop, since the smooth stop brakes with
    // the acceleration that is set. A continuous trapezoid test brakes with a third of its
    // acceleration: from 50 mm/s at 667 mm/s² that takes 75 ms.
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdAcceleration, kCmdSmoothStop, kCmdUpdate));
    EXPECT_EQ(Long(Sent(kCmdAcceleration)[0]), Fix16(PerPeriod2(2000) / 3));
    EXPECT_TRUE(Idle());
    // Three steps have run by now, positive, negative and positive. The direction must still be
    // true after Stop, whatever the number of steps, so that the next test begins the positive
    // way.
    EXPECT_TRUE(Tests().TestDirection);
    // Two seconds cover the 75 ms of braking and several half cycles, so a motion timer left
    // running would show up as a velocity.
    plat::ManualClock::AdvanceMillis(2000);
    QV_Axis(1);
    EXPECT_EQ(Axis(1).profileVelocity, 0) << "after Stop nothing more moves";
}

// One row of the refusal table: the change that spoils a valid set-up, the button that starts the
// test and the message expected in either edition.
struct Refusal {
    const char* name;
    // Index of the tab to select before set runs: 0 trapezoid, 1 triangle, 2 S-curve, 3 sine, 4
    // displacement step.
    int page;
    // Runs after the window is opened afresh. It must look its fields up by name at that moment,
    // because a pointer taken earlier would belong to the window before.
    std::function<void()> set;
    const char* english;
    const char* chinese;
    // Stands last with a default, so a row names a button just when it checks a single test
    // instead of the continuous one.
    const char* start = "btnRun";
};

// Adds nothing to its base. The class gives the table test a suite of its own, with its own
// instantiation at the end.
class PidRefusalTest : public PidTestsTest {};

TEST_P(PidRefusalTest, EachRefusalGivesItsTextAndSendsNothing) {
    // Several rows sit close to their limit. The triangle reaches 200 mm/s² x 0.25 s = 50 mm/s
    // against a limit of 49. A jerk of 6e8 converts to 6e8 x 100 x 162³ / 1e18 = 0.2551, just
    // above 0.25, and the next row works back from 0.26. A displacement of 0.001 mm is 0.1 pulse,
    // which reaches the card as 0.
    const Refusal refusals[] = {
        {"no signal", 0,
         [this] {
             for (const char* box : {"Cb_APos", "Cb_AVel", "Cb_PPos", "Cb_PVel"})
                 Find<QCheckBox>(box)->setChecked(false);
         },
         "Need to select signal first", "请首先选择要监视的信号"},
        {"negative velocity", 0, [this] { Field("Ed_Vel1")->setText("-1"); }, "Please input value between 0 and 100",
         "请输入0到100之间的数字"},
        {"cycle below its minimum", 0, [this] { Field("Ed_CycleTime1")->setText("0.01"); },
         "Please input value between 0.02 and 5", "请输入0.02到5之间的数字"},
        {"zero velocity", 0, [this] { Field("Ed_Vel1")->setText("0"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入"},
        {"travel limit too short", 0, [this] { Machine().TravelLimit[0] = 14.0; },
         "According to the current motion parameters, S will exceed the limit", "根据当前运动参数，行程超限"},
        {"display range", 0, [this] { Field("Ed_DisplayRange")->setText("2"); },
         "Please input value between 0.0001 and 0.99", "请输入0.0001到0.99之间的数字"},
        {"triangle too fast", 1, [this] { Machine().VelocityLimit[0] = 49.0; },
         "With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, change the "
         "Acc/CycleTime",
         "在你所设置的周期里，轴运行速度将超过该轴速度极限，必须重新设置加速度或周期"},
        {"jerk the card refuses", 2, [this] { Field("Ed_Jerk")->setText("6e8"); },
         "After unit converiton, Jerk can not be more than 0.25pulse/servo cycle/servo cycle",
         "经单位换算后，加加速度不可以超过0.25pulse/servo cycle/servo cycle"},
        {"jerk just above what the card takes", 2,
         [this] { Field("Ed_Jerk")->setText(QString::number(0.26 * 1e18 / (100 * 162.0 * 162 * 162), 'g', 17)); },
         "After unit converiton, Jerk can not be more than 0.25pulse/servo cycle/servo cycle",
         "经单位换算后，加加速度不可以超过0.25pulse/servo cycle/servo cycle"},
        {"negative jerk", 2, [this] { Field("Ed_Jerk")->setText("-200000"); },
         "After unit converiton, Jerk can not be more than 0.25pulse/servo cycle/servo cycle",
         "经单位换算后，加加速度不可以超过0.25pulse/servo cycle/servo cycle"},
        {"negative maximum acceleration, refused before the warning", 2, [this] { Field("Ed_MAcc")->setText("-2000"); },
         "After unit converiton, MAcc can not be more than 0.5pulse/servo cycle",
         "经单位换算后，加速度不可以超过0.5pulse/servo cycle"},
        {"maximum acceleration too high", 2, [this] { Field("Ed_MAcc")->setText("2e8"); },
         "After unit converiton, MAcc can not be more than 0.5pulse/servo cycle",
         "经单位换算后，加速度不可以超过0.5pulse/servo cycle"},
        {"sine travel", 3, [this] { Machine().TravelLimit[0] = 120.0; },
         "According to the current motion parameters, S will exceed the limit", "根据当前运动参数，行程超限"},
        // Values the card would receive as 0 count as 0.
        {"velocity too small to reach the card", 0, [this] { Field("Ed_Vel1")->setText("1e-300"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入"},
        {"acceleration too small to reach the card", 1, [this] { Field("Ed_Acc2")->setText("1e-9"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入"},
        {"jerk too small to reach the card", 2, [this] { Field("Ed_Jerk")->setText("1e-300"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入"},
        {"sine velocity too small to reach the card", 3, [this] { Field("Ed_Vel4")->setText("1e-300"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入"},
        {"velocity step too small to reach the card", 0, [this] { Field("Ed_Acc1")->setText("1e-300"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入",
         "Bt_SingleTest1"},
        {"displacement below one pulse", 4, [this] { Field("Ed_Pos5")->setText("0.001"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入",
         "Bt_Singletest4"},
        // The displacement step has no range for its velocity and acceleration, but no sign.
        {"negative step velocity", 4, [this] { Field("Ed_Vel5")->setText("-50"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入",
         "Bt_Singletest4"},
        {"negative step acceleration", 4, [this] { Field("Ed_Acc5")->setText("-2000"); },
         "Motion parameter contains 0 value, please input correct value", "测试运动的参数中有0值，请重新输入",
         "Bt_Singletest4"},
    };
    // Start gives each row untouched fields and limits, so a row fails on its own change and not
    // on one left by the row before.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Start();  // afresh: the window, the card and the records
        Open();
        // Drops the opening's own card commands, which would otherwise make the check for an empty
        // list fail.
        Forget();
        Page(r.page);
        r.set();
        Button(r.start)->click();
        // Comparing the whole list also proves that one refusal ends the start: a second message
        // from a later check would fail here.
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text(r.english, r.chinese)});
        EXPECT_TRUE(Codes().empty());
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(Form().Capture().List().Started()) << "the capture stays as it was";
    }
}

// A continuous trapezoid test asks when the axis can't reverse its velocity within a half cycle,
// that is when 2 x velocity / half cycle exceeds the acceleration. FlatButton2 goes back to the
// parameters and FlatButton1 continues. Answer has to be set before Run, because the dialog opens
// and closes inside the start.
TEST_P(PidTestsTest, TheWarningDialogAsksBeforeADriftingTestAndOnlyContinueGoesOn) {
    Field("Ed_Acc1")->setText("300");  // 2 x 50 / 0.25 = 400 > 300
    TPIDWarningForm& warning = *forms().PIDWarningForm;
    Answer("FlatButton2");
    Run();
    ASSERT_EQ(dialogs.Of(DialogRecord::Modal).size(), 1u);
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal)[0].text, "PIDWarningForm");
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal)[0].caption, QString::fromUtf8("提示"));
    EXPECT_TRUE(warning.findChild<QLabel*>("Warn1")->isVisibleTo(&warning)) << "the trapezoid's picture";
    EXPECT_FALSE(warning.findChild<QLabel*>("Warn2")->isVisibleTo(&warning));
    EXPECT_TRUE(Codes().empty()) << "change the parameters";
    Answer("FlatButton1");
    Run();
    EXPECT_FALSE(Sent(kCmdProfileMode).empty()) << "continue";
    EXPECT_EQ(Tests().Scale().PosMax, 3750) << "12.5 mm tested, three times kept";
    Stop();
    Forget();
    // Closing without a button is tried after a continue on purpose: the form is the same object
    // each time, so an answer kept from the last showing would start the motion.
    Answer(nullptr);
    Run();
    EXPECT_TRUE(Codes().empty()) << "the close box changes the parameters, even after a continue";
    // Escape needs a real key event on a shown dialog, so this handler takes the place of the one
    // that presses a button.
    dialogs.onModal = [](QDialog& dialog) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    Run();
    EXPECT_FALSE(warning.isVisible());
    EXPECT_TRUE(Codes().empty()) << "and so does Escape";

    Page(2);
    // The S-curve page applies the same rule to its maximum acceleration, with a half cycle of 1
    // s.
    Field("Ed_MAcc")->setText("90");  // 2 x 50 / 1 = 100 > 90
    Answer("FlatButton2");
    dialogs.Clear();
    Run();
    ASSERT_EQ(dialogs.Of(DialogRecord::Modal).size(), 1u);
    EXPECT_TRUE(warning.findChild<QLabel*>("Warn2")->isVisibleTo(&warning)) << "the S-curve's picture";
    EXPECT_FALSE(warning.findChild<QLabel*>("Warn1")->isVisibleTo(&warning));
    EXPECT_TRUE(Codes().empty());
    // Equality is the boundary: a needed 100 against a set 100 passes. The count stays at 1
    // because the record of the earlier warning has not been cleared.
    Field("Ed_MAcc")->setText("100");
    Run();
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal).size(), 1u) << "2 x 50 / 1 = 100: no warning";
    EXPECT_FALSE(Codes().empty());
    Stop();
}

TEST_P(PidTestsTest, TheWarningsQuestionBlinksWhileFirstShownThenStaysShown) {
    TPIDWarningForm& warning = *forms().PIDWarningForm;
    BlinkingLabel* question = warning.Question();
    EXPECT_EQ(question->text(), QString::fromUtf8("是否确定让轴总体上向一个方向运动？"));
    warning.show();
    EXPECT_TRUE(question->blinking());
    EXPECT_EQ(question->blinkPeriod(), 200) << "hidden at first, shown 1 s, hidden 0.2 s";
    EXPECT_EQ(warning.Timer1.interval(), TPIDWarningForm::kBlinkMs);
    // The timer's handler is called directly, which ends the blinking without waiting for the
    // interval.
    warning.Timer1Timer();
    EXPECT_FALSE(question->blinking());
    // Blinking can end in a hidden phase, so the handler must leave the text visible.
    EXPECT_TRUE(question->textShown());
    warning.close();
    warning.show();
    EXPECT_FALSE(question->blinking()) << "it does not start again";
    warning.close();
}

// The S-curve runs first, then the triangle in the same window, which also shows that a stop
// leaves the assistant ready for a test of another page.
TEST_P(PidTestsTest, TheSCurveAndTriangleSendTheirProfilesInCardUnits) {
    Page(2);
    Run();
    EXPECT_THAT(Codes(), ::testing::IsSupersetOf({kCmdProfileMode, kCmdMaxAcceleration, kCmdJerk, kCmdVelocity}));
    EXPECT_EQ(Sent(kCmdProfileMode).at(0).args[0], uint16_t(ProfileMode::S));
    EXPECT_EQ(Long(Sent(kCmdMaxAcceleration)[0]), Fix16(PerPeriod2(2000)));
    // Jerk is sent as a fraction scaled by 2^32, unlike the 2^16 of velocity and acceleration.
    // Here 200000 x 100 x 162³ / 1e18 is about 0.000085, so the card gets 365203. The scaled value
    // is compared as unsigned.
    EXPECT_EQ(uint32_t(Long(Sent(kCmdJerk)[0])),
              uint32_t(std::trunc(200000.0 * 100 * (162.0 * 162 * 162) / 1e18 * 4294967296.0)));
    EXPECT_EQ(Long(Sent(kCmdVelocity)[0]), Fix16(PerPeriod(50)));
    Forget();
    Step();
    // The target is a place the axis can't reach in a half cycle: 50 mm/s for 1 s is 5000 pulses.
    // The timer ends each stroke by sending the opposite target.
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), 99999999);
    EXPECT_EQ(Tests().MtnTimer.interval(), 1000);
    Step();
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(1)), -99999999);
    Forget();
    Stop();
    EXPECT_EQ(Long(Sent(kCmdAcceleration).at(0)), Fix16(PerPeriod2(2000) / 5))
        << "the S-curve stops at a fifth of its own maximum acceleration";
    EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u);

    Page(1);
    Forget();
    Run();
    EXPECT_EQ(Sent(kCmdProfileMode).at(0).args[0], uint16_t(ProfileMode::V));
    EXPECT_EQ(Long(Sent(kCmdAcceleration)[0]), Fix16(PerPeriod2(200)));
    Forget();
    Step();
    // The triangle has no plateau, so its velocity is set far out of reach (the peak is 0.81
    // pulses per servo cycle) and the axis keeps accelerating until the next step turns it round.
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(0)), Fix16(9999.0));
    // From rest, a quarter cycle at 200 mm/s² gives 50 mm/s. The later half cycles swing between
    // +50 and -50 mm/s; a full half cycle at the start would shift the whole motion to one side.
    EXPECT_EQ(Tests().MtnTimer.interval(), 250) << "a quarter cycle first";
    Step();
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(1)), -Fix16(9999.0));
    EXPECT_EQ(Tests().MtnTimer.interval(), 500) << "then every half cycle";
    Stop();
    EXPECT_TRUE(Idle());
}

TEST_P(PidTestsTest, CoordinatedTestsMoveTheTestAxisAlongX) {
    auto* axes = Find<QComboBox>("Cb_CurrentAxis");
    axes->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which is the signal a user's choice
    // sends, so the test emits it itself.
    emit axes->activated(1);
    // Axis 2 gets 200 pulses per mm, so a conversion made with the 100 of axis 1 would give half
    // the expected values.
    Machine().K[1] = 200;
    Button("Bt_WritePID")->click();  // the filter of the axis to be tested
    Find<QCheckBox>("Cb_CrdMtn")->setChecked(true);
    // A coordinated test takes its length from a distance and not from a cycle time, so the two
    // fields swap their enabled state.
    EXPECT_TRUE(Field("Ed_S1")->isEnabled());
    EXPECT_FALSE(Field("Ed_CycleTime1")->isEnabled());
    Run();
    ASSERT_EQ(Sent(kCmdMapAxis).size(), 1u);
    const sim::Transaction map = Sent(kCmdMapAxis)[0];
    // Axis arguments are zero-based in the command: 1 stands for axis 2.
    EXPECT_EQ(map.args[0], 1) << "axis 2";
    QV_Axis(2);
    EXPECT_EQ(Sent(kCmdLineXY).size(), 400u);
    EXPECT_EQ(Sent(kCmdStartMotion).size(), 1u);
    EXPECT_EQ(Tests().Scale().PosMin, -4000);
    EXPECT_EQ(Tests().Scale().PosMax, 4000);
    double farthest = 0, fastest = 0, hardest = 0;
    // The loop watches 600 ms in steps of 10 ms. The 20 mm take 400 ms at 50 mm/s plus the ramps,
    // so the far end falls within it.
    for (int i = 0; i < 60; ++i) {
        plat::ManualClock::AdvanceMillis(10);
        QV_Axis(2);
        farthest = std::max(farthest, Axis(2).profilePosition);
        fastest = std::max(fastest, Axis(2).profileVelocity);
        hardest = std::max(hardest, Axis(2).profileAcceleration);
    }
    EXPECT_NEAR(farthest, 4000, 10) << "20 mm along X, at 200 pulses per mm";
    // 200 x 50 x 162 / 1e6 = 1.62 pulses per servo cycle.
    EXPECT_NEAR(fastest, 200 * 50 * 162 / 1e6, 0.01) << "at the test's velocity";
    EXPECT_GT(hardest, 0) << "the profile acceleration follows the coordinated motion";
    Forget();
    Stop();
    // A coordinated motion is stopped through the coordinate system, with no smooth stop of the
    // single axis.
    EXPECT_THAT(Codes(), ElementsAre(kCmdSynAcc, kCmdStopMotion, kReadCrdStatus, kCmdUpdate));
    EXPECT_TRUE(Idle());
    plat::ManualClock::AdvanceMillis(500);  // the stop ends

    Page(3);
    Forget();
    Run();
    EXPECT_EQ(Sent(kCmdArcXY).size(), 200u);
    // The expected travel along X is (1 - cos 2) x 240 / pi, about 108.19 mm, or 21637 pulses at
    // 200 per mm.
    const double travel = (1 - std::cos(2.0)) * 60 * 4 / 3.14159265353846;
    EXPECT_EQ(Tests().Scale().PosMax, int32_t(travel * 200));
    double highest = 0;
    // Two seconds in steps of 50 ms need not hit the highest point exactly, so the checks below
    // take a band: above half the travel and at most 1 % beyond it.
    for (int i = 0; i < 40; ++i) {
        plat::ManualClock::AdvanceMillis(50);
        QV_Axis(2);
        highest = std::max(highest, Axis(2).profilePosition);
    }
    EXPECT_GT(highest, travel * 200 * 0.5) << "the circle carries the axis along X and back";
    EXPECT_LT(highest, travel * 200 * 1.01);
    Forget();
    Stop();
    // In contrast to the stop of the line test, no kCmdSynAcc comes first.
    EXPECT_THAT(Codes(), ElementsAre(kCmdStopMotion, kReadCrdStatus, kCmdUpdate));
}

TEST_P(PidTestsTest, SingleTestsStartAfter50MsAndStopOnTime) {
    Button("Bt_SingleTest1")->click();
    EXPECT_TRUE(ShowsRunning());
    EXPECT_FALSE(Button("Bt_Singletest4")->isEnabled());
    // The stop timer starts with the press, so it includes the start delay: 50 + 375 = 425 ms.
    EXPECT_EQ(Tests().StopTimer.interval(), 425);
    // 0.375 s x 50 mm/s = 18.75 mm. The ramp loses 50² / (2 x 2000) = 0.625 mm, which leaves
    // 18.125 mm, cut to 1812 pulses. The same number is the target sent to the card.
    EXPECT_EQ(Tests().Scale().PosMax, 1812) << "6.25 mm tested; 375 ms at 50 mm/s, less the start, kept";
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), 1812);
    EXPECT_EQ(Axis(1).profileVelocity, 0) << "nothing moves before the start step";
    Forget();
    Step();
    // The profile is already loaded, so the start step needs just the update, and its timer stays
    // off because a single test has no reversal.
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdUpdate));
    EXPECT_FALSE(Tests().MtnTimer.isActive());
    plat::ManualClock::AdvanceMillis(375);
    Forget();
    Tests().StopTimerTimer();
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdAcceleration, kCmdSmoothStop, kCmdUpdate));
    // A single test brakes with five times its acceleration, where the continuous trapezoid test
    // takes a third.
    EXPECT_EQ(Long(Sent(kCmdAcceleration)[0]), Fix16(5 * PerPeriod2(2000)));
    EXPECT_TRUE(Idle());

    Page(4);
    Forget();
    Button("Bt_Singletest4")->click();
    EXPECT_EQ(Tests().StopTimer.interval(), 500);
    EXPECT_EQ(Sent(kCmdProfileMode).at(0).args[0], uint16_t(ProfileMode::T));
    // 20 mm at 100 pulses per mm.
    EXPECT_EQ(Long(Sent(kCmdTargetPosition).at(0)), 2000);
    Step();
    Forget();
    Stop();
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdAcceleration, kCmdSmoothStop, kCmdUpdate))
        << "the stop on the displacement step's page stops it too";
    EXPECT_TRUE(Idle());
}

TEST_P(PidTestsTest, TheVelocityStepsPositionScaleHoldsTheTravelItCommands) {
    struct Case {
        const char* name;
        const char* acceleration;
    };
    // The velocity reached within the run, and not.
    for (const Case& c : {Case{"reaches its velocity", "2000"}, Case{"still accelerating at the stop", "100"}}) {
        SCOPED_TRACE(c.name);
        Field("Ed_Acc1")->setText(c.acceleration);
        Forget();
        Button("Bt_SingleTest1")->click();
        ASSERT_TRUE(Tests().Running());
        // The motion timer still holds the start delay here, so the difference is the time the
        // axis moves, 425 - 50 = 375 ms in the first case. It must be read before Step.
        const int run = Tests().StopTimer.interval() - Tests().MtnTimer.interval();
        Step();
        const int ticks = run / PidCapture::kTickDelayMs;
        Tick(ticks);
        // The run is rarely a whole number of ticks. Adding the remainder places the stop exactly
        // at the end of the run.
        plat::ManualClock::AdvanceMillis(run - ticks * PidCapture::kTickDelayMs);
        Tests().StopTimerTimer();
        const CaptureList& list = Form().Capture().List();
        int32_t farthest = 0;
        for (int64_t i = 0; i < list.SampleCount(); ++i) farthest = std::max(farthest, list.Raw(i, Signal::ProfilePos));
        EXPECT_LE(farthest, Tests().Scale().PosMax) << "the trace stays below the top of its scale";
        EXPECT_GT(farthest, 0.9 * Tests().Scale().PosMax) << "and fills it";
        // Both cases use the same card, so the first motion must have come to rest before the
        // second begins.
        plat::ManualClock::AdvanceMillis(2000);
    }
}

TEST_P(PidTestsTest, AReversalStepComesNoSoonerThanAServoCycleOrAMillisecond) {
    // With the usual minimum so short a cycle would be refused; lowering it to 0 lets the value
    // through to the timer.
    Machine().PIDTuningTestCycleTimeMin = 0;
    Page(1);
    Field("Ed_CycleTime2")->setText("0.0001");
    for (double sampleTime : {162.0, 1976.0}) {
        SCOPED_TRACE(sampleTime);
        wb().Card().SampleTime = sampleTime;
        Run();
        ASSERT_TRUE(Tests().Running());
        // A cycle of 0.1 ms gives steps of 0.025 and 0.05 ms, which as whole milliseconds would be
        // 0. The floor is one servo cycle rounded up: 1976 us gives 2 ms, 162 us gives 1 ms.
        const int floor = sampleTime > 1000 ? 2 : 1;
        // Three steps take in both the quarter cycle at the start and the half cycles after it.
        for (int i = 0; i < 3; ++i) {
            Step();
            EXPECT_GE(Tests().MtnTimer.interval(), floor);
        }
        Stop();
    }
}

TEST_P(PidTestsTest, StopBeforeTheStartStepStartsNothingAndStopsTheMotionThatRuns) {
    // The box is checked although the single test moves one axis. Stop must go by the motion that
    // was started, not by the state of the box.
    Find<QCheckBox>("Cb_CrdMtn")->setChecked(true);
    Button("Bt_SingleTest1")->click();
    Forget();
    Stop();
    EXPECT_THAT(Codes(), ElementsAre(kCmdSelectAxis, kCmdAcceleration, kCmdSmoothStop, kCmdUpdate))
        << "an axis stop for the single test, not the coordinate system's";
    // A start step still pending would send the update after the stop and set the loaded profile
    // moving.
    EXPECT_FALSE(Tests().MtnTimer.isActive());
    plat::ManualClock::AdvanceMillis(500);
    QV_Axis(1);
    EXPECT_EQ(Axis(1).profilePosition, 0) << "the motion never starts";
}

TEST_P(PidTestsTest, ConstantAccelerationIsCheckedOverItsWholeRun) {
    Page(1);
    Machine().VelocityLimit[0] = 100;  // 200 mm/s² for 0.65 s reaches 130 mm/s
    Button("Bt_SingleTest2")->click();
    ASSERT_EQ(dialogs.records.size(), 1u);
    EXPECT_EQ(dialogs.records[0].buttons, qvcmd::MessageButtons::Yes);
    EXPECT_TRUE(Codes().empty());
    // The limit itself is allowed: 200 x 0.65 = 130 mm/s passes at 130.
    Machine().VelocityLimit[0] = 130;
    Forget();
    Button("Bt_SingleTest2")->click();
    EXPECT_TRUE(dialogs.records.empty());
    // 650 ms of run after the 50 ms start delay.
    EXPECT_EQ(Tests().StopTimer.interval(), 700);
    EXPECT_EQ(Long(Sent(kCmdVelocity).at(0)), Fix16(9999.0));
    // 0.5 x 200 x 0.65² = 42.25 mm.
    EXPECT_EQ(Tests().Scale().PosMax, int32_t(Pulses(0.5 * 200 * 0.65 * 0.65)));
    Tests().StopTimerTimer();
}

TEST_P(PidTestsTest, ACommandTheCardRefusesEndsTheStartAndTheLastCaptureStays) {
    Run();
    Step();
    Tick(3);
    Stop();
    const CaptureList& list = Form().Capture().List();
    const int64_t samples = list.SampleCount();
    ASSERT_GT(samples, 0);
    Page(4);
    // Chooses a signal the first capture lacks. If the refused start had already set up a new
    // capture, the list would now have it.
    Find<QCheckBox>("Cb_AErr")->setChecked(true);
    Field("Ed_Acc5")->setText("1e11");  // no range check on this page: the card takes no such acceleration
    Forget();
    Button("Bt_Singletest4")->click();
    EXPECT_EQ(dialogs.BoxTexts().size(), 1);
    // Compares just the end of the text, which names the call and its value: 1e11 mm/s² becomes
    // 262440 pulses per servo cycle squared.
    EXPECT_TRUE(dialogs.BoxTexts().value(0).endsWith(
        QStringLiteral("=QV_SetAcc(%1)").arg(PanelKit::FormatReal(PerPeriod2(1e11)))));
    EXPECT_TRUE(Sent(kCmdUpdate).empty()) << "nothing starts";
    EXPECT_TRUE(Sent(kCmdSpyItems).empty());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(list.SampleCount(), samples) << "the last capture stays, with its signals";
    EXPECT_FALSE(list.Has(Signal::ActualErr));
}

TEST_P(PidTestsTest, ClosingDuringATestStopsItAndTheNextOpeningIsIdle) {
    Run();
    Step();
    Forget();
    Form().close();
    std::vector<uint16_t> codes = Codes();
    // Looks at the first five codes: the four of the stop, then the reset that closing brings. The
    // stop has to come first. The minimum keeps a shorter list from being padded with zeros.
    codes.resize(std::min<size_t>(codes.size(), 5));
    EXPECT_THAT(codes, ElementsAre(kCmdSelectAxis, kCmdAcceleration, kCmdSmoothStop, kCmdUpdate, kCmdReset));
    Open();
    EXPECT_TRUE(Idle());
}

// The files are written under relative names, so these tests make the temporary directory the
// current one for their duration.
class PidFilesTest : public PidTestsTest {
protected:
    void SetUp() override {
        PidTestsTest::SetUp();
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        // The current directory belongs to the whole process and must be put back for the tests
        // that follow.
        QDir::setCurrent(previous);
        PidTestsTest::TearDown();
    }
    // A file that can't be opened reads as empty, so a missing file fails the comparisons instead
    // of stopping the test.
    QByteArray Contents(const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString previous;
};

TEST_P(PidFilesTest, TheDumpWritesEverySampleOnceAndOnlyAfterTheCapture) {
    Run();
    Step();
    Tick(40);
    EXPECT_FALSE(Button("FlatButton1")->isEnabled()) << "no dump while the capture runs";
    Stop();
    ASSERT_TRUE(Button("FlatButton1")->isEnabled());
    const int64_t samples = Form().Capture().List().SampleCount();
    ASSERT_GT(samples, 200);
    Button("FlatButton1")->click();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("All DMA buffer are saved to file", "DMA缓存完全写入文件")});
    const QList<QByteArray> lines = Contents("DumpData.txt").split('\n');
    // The header and one line for each sample, plus the empty piece that split leaves after the
    // last line end.
    ASSERT_EQ(lines.size(), samples + 2);
    EXPECT_EQ(lines[0], "     Actual Pos     Actual Vel     Profile Pos     Profile Vel \r");
    // 0.81 x 65536 is cut to 53084, and 53084 / 65536 prints as 0.8100 at four places.
    const QByteArray plateau = QByteArray::number(Fix16(PerPeriod(50)) / 65536.0, 'f', 4);
    EXPECT_EQ(plateau, "0.8100");
    // Index 0 is the header, so this is the last sample. No second step has run, so the velocity
    // is still the positive one.
    EXPECT_TRUE(lines[samples].endsWith("     " + plateau + " \r")) << "the profile velocity at its commanded value";
    // Writing empties the capture, which is why the second press below has nothing to write and
    // leaves the file alone.
    EXPECT_FALSE(Form().Capture().List().Started());
    const QByteArray written = Contents("DumpData.txt");
    dialogs.Clear();
    Button("FlatButton1")->click();
    EXPECT_TRUE(dialogs.records.empty()) << "a second press finds nothing to write";
    EXPECT_EQ(Contents("DumpData.txt"), written);
}

TEST_P(PidFilesTest, ADumpThatCannotBeWrittenSaysSoAndKeepsTheSamples) {
    // A directory under the file's name makes opening it fail, without relying on access rights.
    ASSERT_TRUE(QDir(dir.path()).mkdir("DumpData.txt"));
    Run();
    Step();
    Tick(5);
    Stop();
    const int64_t samples = Form().Capture().List().SampleCount();
    Button("FlatButton1")->click();
    ASSERT_EQ(dialogs.records.size(), 1u);
    EXPECT_EQ(dialogs.records[0].icon, qvcmd::MessageIcon::Error);
    EXPECT_TRUE(dialogs.records[0].text.contains("DumpData.txt"));
    EXPECT_EQ(Form().Capture().List().SampleCount(), samples);
}

TEST_P(PidFilesTest, TheTwoAxisTestWritesTwoValueFilesOfEqualLength) {
    Button("Button2")->click();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"no data catched, no data saved"});
    Forget();
    Button("Button1")->click();
    ASSERT_EQ(Sent(kCmdSpyItems).size(), 1u);
    // Two items of size 3 make the 6. Adding 0x100 to an item code picks the same signal on the
    // second axis.
    EXPECT_THAT(Sent(kCmdSpyItems)[0].Args(),
                ElementsAre(0x20BF, 6, kSpyProfilePosition, 3, kSpyProfilePosition + 0x100, 3, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Sent(kCmdPulseForm).size(), 2u) << "step and direction on axes 1 and 2";
    EXPECT_EQ(Sent(kCmdMapAxis).size(), 2u);
    EXPECT_EQ(Sent(kCmdArcXY).size(), 1u);
    EXPECT_TRUE(Form().Dumps().Timer1.isActive());
    PidDumps& dumps = Form().Dumps();
    // Five reads of 20 ms bring about 617 samples, comfortably above the 300 asked for.
    for (int i = 0; i < 5; ++i) {
        plat::ManualClock::AdvanceMillis(PidDumps::kReadMs);
        dumps.Timer1Timer();
    }
    const size_t count = dumps.TwoAxis().Count();
    ASSERT_GT(count, 300u);
    EXPECT_NEAR(Button("Button1")->text().toInt(), 123, 1) << "the samples of the last read: 20 ms at 162 us";
    const auto& x = dumps.TwoAxis().Values(0);
    const auto& y = dumps.TwoAxis().Values(1);
    EXPECT_GT(x.back(), x.front()) << "the positions change after the reset";
    EXPECT_NE(y.back(), y.front());
    dialogs.Clear();
    Button("Button2")->click();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"data dumped to file and saved"});
    const QByteArray first = Contents("value1.txt"), second = Contents("value2.txt");
    // One line for each value in both files, so the values of the two axes can be paired by line
    // number.
    EXPECT_EQ(first.count("\r\n"), qsizetype(count));
    EXPECT_EQ(second.count("\r\n"), qsizetype(count));
    EXPECT_EQ(first.count('\n'), first.count("\r\n")) << "Windows line ends only";
    // Saving also ends the reading that Button1 began.
    EXPECT_FALSE(dumps.Timer1.isActive());
}

TEST_P(PidFilesTest, ATestCaptureEndsTheTwoAxisReading) {
    Button("Button1")->click();
    ASSERT_TRUE(Form().Dumps().Timer1.isActive());
    Run();
    EXPECT_FALSE(Form().Dumps().Timer1.isActive()) << "the two readers would take each other's samples";
}

// A TEST_P suite runs just where it is instantiated, and instantiating the base class does not
// cover the derived ones, so each class needs its line.
QVCMD_BOTH_EDITIONS(PidTestsTest);
QVCMD_BOTH_EDITIONS(PidRefusalTest);
QVCMD_BOTH_EDITIONS(PidFilesTest);

}  // namespace
