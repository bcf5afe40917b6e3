// The jog buttons, pressed and let go through the widgets: a three-axis line runs while a
// button is held, and the motion stops whenever the hold ends, as the card's own log shows.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "DemoState.h"
#include "Jog.h"

#include "cmdline/command_spec.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "sim/machine.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Formats a value as the command grammar does, so that expected call texts with computed positions
// match the recorded ones.
QString Real(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }

sim::Card& Card() { return *sim::Machine::Instance().FindPci(0); }

// The jog's commands as the card received them, in order: "line" for a three-axis line,
// "stop" for a smooth stop.
QStringList CardMotion() {
    // Reads the card's log and not the recorded calls, because a call can be made and still never
    // reach the card. Requests other than the two motion commands are left out, so the list can be
    // compared as a whole.
    QStringList motion;
    for (const sim::Transaction& t : Card().Log()) {
        if (t.failed) continue;  // the card never saw it
        if (t.code == qv720::kCmdLineXY + 1) motion << "line";
        if (t.code == qv720::kCmdStopMotion) motion << "stop";
    }
    return motion;
}

// The driver requests after the card's n-th status read fail, `count` of them.
void FailAfterStatusReads(int n, int count) {
    // The hook outlives this function, and its copies must share one count, hence the counter on
    // the heap. The comparison with n lets the fault go in once, not after every later read.
    auto reads = std::make_shared<int>(0);
    Card().SetTransactionHook([=](const sim::Transaction& t) {
        if (t.code == qv720::kReadStatus && ++*reads == n) Card().InjectFault(sim::Fault::FailRequest, count);
    });
}

// Each test starts with three driven axes and empty logs. A test may call TearDown and SetUp
// itself to get a fresh card for its next case.
class JogTest : public BothLanguages {
protected:
    // The lines need driven axes and a set velocity and acceleration. The logs are emptied last,
    // so that these preparations do not show up in the checks.
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
        for (int axis = 1; axis <= 3; ++axis) Api().QV_AxisOn(axis);
        Api().QV_SetSynVel(10);
        Api().QV_SetSynAcc(1);
        ForgetCalls();
        Card().ClearLogs();
    }
    // Both callbacks are cleared before the base class tears down: the box callback may hold
    // references to a test's local variables, and the hook would inject faults into later work.
    void TearDown() override {
        Card().SetTransactionHook({});
        dialogs.onBox = {};
        BothLanguages::TearDown();
    }
    QPushButton& Button(const char* name) { return *Main().findChild<QPushButton*>(name); }
    void Press(const char* name) { QTest::mousePress(&Button(name), Qt::LeftButton); }
    void Release(const char* name) { QTest::mouseRelease(&Button(name), Qt::LeftButton); }
    // What the jog asks before each line: the status of the three axes, then their positions, from
    // which the target is computed.
    static QStringList Checks() { return {"QV_GetSts(1,*)", "QV_GetSts(2,*)", "QV_GetSts(3,*)", "QV_GetPrfPnt(*)"}; }
    QString StopFailed() const {
        return Text(
            "The stop failed: the axis may still be moving. The stop is sent again as soon as the card "
            "answers.",
            "停止运动命令失败，轴可能仍在运动。运动控制器应答后将再次发送停止命令。");
    }
    // No axis moves any more once the stop has run its course.
    static void ExpectStandingStill() {
        // The first second lets the smooth stop run out. Two positions taken two seconds apart
        // must then agree. The reads are recorded calls, so this belongs after a test's checks of
        // the calls.
        std::array<int32_t, 3> before{}, after{};
        plat::ManualClock::AdvanceMillis(1000);
        Api().QV_GetPrfPnt(before.data());
        plat::ManualClock::AdvanceMillis(2000);
        Api().QV_GetPrfPnt(after.data());
        EXPECT_EQ(before, after);
    }
};

TEST_P(JogTest, HoldingYMinusMovesOnlyAxis2TowardsNegativePositions) {
    // Starting away from zero shows that the target is relative: 500 - 100000000 = -99999500. The
    // other two axes are sent their own position, 0.
    Card().firmware().axes.axis[1].profilePosition = 500;
    Press("Button39");
    EXPECT_EQ(Calls(), QStringList(Checks()) << "QV_LnXYZ(0,-99999500,0)");
    EXPECT_TRUE(Main().Timer2->isActive());

    plat::ManualClock::AdvanceMillis(100);
    std::array<int32_t, 3> now{};
    Api().QV_GetPrfPnt(now.data());  // the card catches up with the clock
    const int32_t y = now[1];
    ASSERT_LT(y, 500) << "the line runs";
    ASSERT_EQ(now[0], 0);
    ForgetCalls();
    // A tick repeats the checks and sends a new line from the position reached, so the target
    // stays 100000000 ahead for as long as the button is held.
    Main().Jog().Timer2Timer();
    EXPECT_EQ(Calls(), QStringList(Checks()) << QString("QV_LnXYZ(0,%1,0)").arg(Real(y - 100000000.0)));
    EXPECT_EQ(State().JogBase[1], y);
    EXPECT_TRUE(Main().Timer2->isActive());

    ForgetCalls();
    plat::ManualClock::TakeSleeps();
    Release("Button39");
    // The timer has to be off after the release, or its next tick would start a new line behind
    // the stop.
    EXPECT_FALSE(Main().Timer2->isActive());
    EXPECT_EQ(Calls(), QStringList{"QV_StpMtn()"});
    // The first wait of the release is 5 ms.
    EXPECT_EQ(plat::ManualClock::TakeSleeps().front(), 5u);
    EXPECT_EQ(CardMotion(), (QStringList{"line", "line", "stop"}));
    EXPECT_TRUE(Lines(*Main().CmdMemo) == QStringList{"QV_Open(65535,0)"}) << "a jog logs nothing";
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectStandingStill();
}

// A state of the card that forbids a jog, the button pressed in it, and the text of the box that
// refuses.
struct Refusal {
    std::function<void()> machine;
    const char* button;
    const char* english;
    const char* chinese;
};

TEST_P(JogTest, AnAxisNotReadyRefusesTheJog) {
    const Refusal cases[] = {
        {[] { Api().QV_AxisOff(3); }, "Button35", "Axis has closed!", "运动控制动器轴没有被驱动使能"},
        {[] { Card().firmware().axes.limitSwitches = 1u << 0; }, "Button37", "Limit has breaken!",
         "运动控制动器轴限位被触发"},
        {[] { Card().firmware().axes.limitSwitches = 1u << 5; }, "Button40", "Limit has breaken!",
         "运动控制动器轴限位被触发"},
        {[] {
             Api().QV_AlarmOn(2);
             Card().firmware().axes.alarmInputs = 1u << 1;
         },
         "Button36", "Driver alarm! ", "运动控制动器存在伺服报警"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.english);
        c.machine();
        plat::ManualClock::AdvanceMillis(1);
        ForgetCalls();
        dialogs.Clear();
        // The box shows while the press is still being handled, so the button must be let go by
        // the code itself, as the check below demands.
        Press(c.button);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, Text(c.english, c.chinese));
        EXPECT_EQ(dialogs.boxes[0].caption, Text("qvdemo", "板卡错误信息"));
        EXPECT_EQ(Calls().filter("QV_LnXYZ").size(), 0);
        EXPECT_FALSE(Main().Timer2->isActive());
        EXPECT_FALSE(Button(c.button).isDown()) << "the box swallows the release";
        // The user's release still comes after the box. It must not add a second stop to the one
        // sent by the refused press.
        Release(c.button);
        EXPECT_EQ(CardMotion(), QStringList{"stop"}) << "the press ends with one stop";
        TearDown();  // a fresh card for the next case
        SetUp();
    }
}

// A box shown while a button is held would swallow its release: the motion is stopped before
// the box shows, and the jog does not go on after it, whenever the release comes.
TEST_P(JogTest, ABoxDuringTheHoldStopsTheMotionBeforeItShows) {
    struct Interruption {
        const char* what;
        std::function<void()> machine;
        const char* english;
        const char* chinese;
    };
    // The numbers choose which request fails. A tick reads three statuses and then the positions.
    // Faults after the second status read hit the third, and four of them use up all its attempts;
    // one fault after the third read is enough to fail the position read. Either way no fault is
    // left, so the stop gets through.
    const Interruption cases[] = {
        {"a limit trips", [] { Card().firmware().axes.limitSwitches = 1u << 0; }, "Limit has breaken!",
         "运动控制动器轴限位被触发"},
        {"the status read fails", [] { FailAfterStatusReads(2, 4); }, "Communciation Error", "运动控制器通讯出错"},
        {"the position read fails", [] { FailAfterStatusReads(3, 1); }, "Communciation Error", "运动控制器通讯出错"},
    };
    for (const Interruption& c : cases)
        for (const bool releaseInBox : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (releaseInBox ? ", released while the box shows" : ", released after"));
            dialogs.Clear();
            Press("Button35");
            ASSERT_EQ(CardMotion(), QStringList{"line"});
            plat::ManualClock::AdvanceMillis(100);
            c.machine();
            QStringList atTheBox;
            // Runs at the moment the box shows, so the copy of the card's motion taken here proves
            // that the stop went out first.
            dialogs.onBox = [&](const Box&) {
                atTheBox = CardMotion();
                if (releaseInBox) Release("Button35");
            };
            Main().Jog().Timer2Timer();
            EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text(c.english, c.chinese)});
            EXPECT_EQ(atTheBox, (QStringList{"line", "stop"})) << "stopped before the box shows";
            EXPECT_FALSE(Main().Timer2->isActive());
            if (!releaseInBox) Release("Button35");
            Main().Jog().Timer2Timer();  // a tick that was already due
            EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"})) << "no line after the box, one stop";
            ExpectStandingStill();
            TearDown();
            SetUp();
        }
}

TEST_P(JogTest, DraggingOffTheHeldButtonEndsTheJog) {
    QPushButton& button = Button("Button36");
    Press("Button36");
    QTest::mouseMove(&button, button.rect().center() + QPoint(2, 0));
    EXPECT_EQ(CardMotion(), QStringList{"line"}) << "moving on the button goes on";
    // Ten pixels past the right edge, with the mouse button still down: leaving the button has to
    // end the jog like a release.
    QTest::mouseMove(&button, QPoint(button.width() + 10, button.height() / 2));
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"}));
    EXPECT_FALSE(Main().Timer2->isActive());
    // Neither coming back, nor a late tick, nor the release itself may start a line or send
    // another stop.
    QTest::mouseMove(&button, button.rect().center());
    Main().Jog().Timer2Timer();
    Release("Button36");
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"})) << "coming back starts nothing";
    ExpectStandingStill();
}

TEST_P(JogTest, TheWindowLosingActivationEndsTheJog) {
    // The main window must be active first, or it would have no activation to lose.
    QApplication::setActiveWindow(&Main());
    Press("Button37");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"}));
    EXPECT_FALSE(Main().Jog().Held());
    // The stop went out with the lost activation, so the release that follows has nothing left to
    // end.
    Release("Button37");
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"}));
}

// A stop that failed leaves the axes running: the box says so, and the stop goes again with
// the first status tick that reads the card, not before, and only once it is taken.
TEST_P(JogTest, AFailedStopIsSaidAndSentAgainOnTheNextTickThatReadsTheCard) {
    Press("Button38");
    Card().InjectFault(sim::Fault::FailRequest, 4);  // every attempt of the stop
    Release("Button38");
    EXPECT_EQ(State().LastResult, -1);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{StopFailed()});
    EXPECT_TRUE(Main().Jog().StopOwed());
    std::array<int32_t, 3> before{}, after{};
    plat::ManualClock::AdvanceMillis(100);
    // Two reads 100 ms apart show a position that still falls, so the axis really runs on and the
    // owed stop matters.
    Api().QV_GetPrfPnt(before.data());
    plat::ManualClock::AdvanceMillis(100);
    Api().QV_GetPrfPnt(after.data());
    EXPECT_LT(after[2], before[2]) << "Z still runs";

    // Far more faults than one tick uses, so the whole tick fails. The rest is taken back after
    // it, and the next tick reads the card again.
    Card().InjectFault(sim::Fault::FailRequest, 1000);  // the card does not answer
    StatusTick();
    Card().InjectFault(sim::Fault::FailRequest, 0);
    EXPECT_EQ(CardMotion(), QStringList{"line"}) << "no stop reached the card";
    StatusTick();
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"}));
    EXPECT_FALSE(Main().Jog().StopOwed());
    // One more tick shows that the debt is settled by the stop that was taken and not repeated
    // with each status read.
    StatusTick();
    EXPECT_EQ(CardMotion(), (QStringList{"line", "stop"})) << "sent once it was taken, no more";
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{StopFailed()}) << "one box";
    ExpectStandingStill();
}

TEST_P(JogTest, ANewJogTakesOverAStopThatFailed) {
    Press("Button35");
    Card().InjectFault(sim::Fault::FailRequest, 4);
    Release("Button35");
    // Without an owed stop the rest of the test would prove nothing.
    ASSERT_TRUE(Main().Jog().StopOwed());
    // The new press has to cancel the owed stop. Otherwise the next status tick would send it and
    // halt the new jog under the user's finger.
    Press("Button36");
    StatusTick();
    EXPECT_EQ(CardMotion(), (QStringList{"line", "line"})) << "the new jog runs on";
    Release("Button36");
    // The release has sent its own stop, so this tick must not add the old one.
    StatusTick();
    EXPECT_EQ(CardMotion(), (QStringList{"line", "line", "stop"}));
    ExpectStandingStill();
}

QVDEMO_BOTH_LANGUAGES(JogTest);

}  // namespace
