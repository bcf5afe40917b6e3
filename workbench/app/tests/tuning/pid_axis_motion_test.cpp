// Which axes the PID assistant's tests move and how far, read from the card: a coordinated
// test moves its own axis only, whatever was tested before; Stop during a single test brakes
// as the test's own end does; Stop is offered only while a test moves the axis; and nothing of
// the assistant reads or moves the card once it is closed.
#include "PidTestsFixture.h"

#include "tuning/CaptureList.h"
#include "tuning/CaptureSignals.h"
#include "tuning/PidDumps.h"

#include "QVDll.h"
#include "qv720/axis_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace qv720;

namespace {

class PidAxisMotionTest : public PidTestsTest {
protected:
    void ChooseAxis(int axis) {
        auto* axes = Find<QComboBox>("Cb_CurrentAxis");
        axes->setCurrentIndex(axis - 1);
        emit axes->activated(axis - 1);
    }
    // Where the card has the axis now.
    double Position(int axis) {
        QV_Axis(int16_t(axis));
        return Axis(axis).profilePosition;
    }
    // The distance the axis still travels from now until it rests.
    double TravelToRest(int axis) {
        const double from = Position(axis);
        plat::ManualClock::AdvanceMillis(10000);
        return std::fabs(Position(axis) - from);
    }
    // The drawing timer's ticks over `ms` milliseconds of a running test.
    void Capture(int ms) {
        for (int t = 0; t < ms; t += PidCapture::kTickDelayMs) Tick();
    }
    // The largest magnitude of a captured signal.
    double Largest(Signal signal) {
        const CaptureList& list = Form().Capture().List();
        double largest = 0;
        for (int64_t i = 0; i < list.SampleCount(); ++i) largest = std::max(largest, std::fabs(list.Value(i, signal)));
        return largest;
    }
};

TEST_P(PidAxisMotionTest, ACoordinatedTestMovesOnlyItsOwnAxisWhateverWasTestedBefore) {
    Find<QCheckBox>("Cb_CrdMtn")->setChecked(true);
    Run();
    plat::ManualClock::AdvanceMillis(300);
    Stop();
    plat::ManualClock::AdvanceMillis(2000);
    const double first = Position(1);
    ASSERT_GT(first, Pulses(5)) << "axis 1 was carried along X";

    struct Case {
        const char* name;
        int axis;
        int page;
    };
    for (const Case& c : {Case{"lines on axis 2", 2, 0}, Case{"circles on axis 3", 3, 3}}) {
        SCOPED_TRACE(c.name);
        ChooseAxis(c.axis);
        Page(c.page);
        std::array<double, 4> before{};
        for (int a = 1; a <= 4; ++a)
            if (a != c.axis) before[size_t(a - 1)] = Position(a);
        Run();
        ASSERT_TRUE(Tests().Running());
        Capture(400);
        for (int a = 1; a <= 4; ++a) {
            if (a == c.axis) continue;
            EXPECT_EQ(Position(a), before[size_t(a - 1)]) << "axis " << a << " stays where it is";
        }
        EXPECT_GT(Position(c.axis), Pulses(1)) << "the test's own axis moves";
        EXPECT_LE(Largest(Signal::ProfileVel), PerPeriod(Machine().VelocityLimit[size_t(c.axis - 1)]))
            << "no jump at the start";
        Stop();
        plat::ManualClock::AdvanceMillis(2000);
    }

    Form().close();
    for (int a = 1; a <= 4; ++a) {
        EXPECT_FALSE(Card().firmware().coord.maps[size_t(a - 1)].set) << "no map is left behind, axis " << a;
        EXPECT_FALSE(Axis(a).coordinated);
    }
}

TEST_P(PidAxisMotionTest, StopDuringASingleTestBrakesAsTheTestsOwnEnd) {
    struct Case {
        const char* name;
        int page;
        const char* button;
    };
    const Case cases[] = {{"velocity step", 0, "Bt_SingleTest1"},
                          {"constant acceleration", 1, "Bt_SingleTest2"},
                          {"S-curve start", 2, "Bt_SingleTest3"},
                          {"displacement step", 4, "Bt_Singletest4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double travel[2] = {};
        for (int byStop = 0; byStop < 2; ++byStop) {
            Start();  // afresh: the same motion from the same place
            Open();
            Page(c.page);
            Button(c.button)->click();
            Step();
            plat::ManualClock::AdvanceMillis(250);
            if (byStop) {
                Forget();
                Stop();
                EXPECT_TRUE(dialogs.BoxTexts().isEmpty());
            } else {
                Tests().StopTimerTimer();
            }
            EXPECT_FALSE(Tests().Running());
            travel[byStop] = TravelToRest(1);
        }
        EXPECT_NEAR(travel[1], travel[0], 1.0) << "Stop brakes as hard as the test's own end";
    }
}

TEST_P(PidAxisMotionTest, StopIsOfferedOnlyWhileATestMovesTheAxis) {
    QPushButton* stop = Button("Bt_TestMtnStop");
    EXPECT_FALSE(stop->isEnabled()) << "idle after opening";
    QPushButton* inc = Button("Bt_XInc");
    QTest::mousePress(inc, Qt::LeftButton, {}, inc->rect().center());
    plat::ManualClock::AdvanceMillis(200);
    QTest::mouseRelease(inc, Qt::LeftButton, {}, inc->rect().center());
    EXPECT_TRUE(TestControlsEnabled());
    EXPECT_FALSE(stop->isEnabled()) << "after a jog";

    Run();
    Step();
    EXPECT_TRUE(stop->isEnabled());
    Stop();
    EXPECT_FALSE(stop->isEnabled());
    Forget();
    Tests().Bt_TestMtnStopClick();  // as a closing or the two-axis test would, with nothing running
    EXPECT_TRUE(Codes().empty()) << "no stale deceleration reaches the card";

    Page(1);
    Field("Ed_Acc2")->setText("12");  // two steps of the card's acceleration: a fifth of it is none
    Run();
    ASSERT_TRUE(Tests().Running());
    Forget();
    Stop();
    ASSERT_EQ(Sent(kCmdAcceleration).size(), 1u);
    EXPECT_GT(Long(Sent(kCmdAcceleration)[0]), 0) << "the stop's deceleration reaches the card";
}

TEST_P(PidAxisMotionTest, ClosingEndsEveryReaderAndTimerOfTheAssistant) {
    Button("Button1")->click();  // the two-axis test's reader
    ASSERT_TRUE(Form().Dumps().Timer1.isActive());
    plat::ManualClock::AdvanceMillis(PidDumps::kReadMs);
    Form().Dumps().Timer1Timer();
    const size_t gathered = Form().Dumps().TwoAxis().Count();
    ASSERT_GT(gathered, 0u);
    Form().close();
    EXPECT_FALSE(Form().Dumps().Timer1.isActive());
    EXPECT_FALSE(Tests().MtnTimer.isActive());
    EXPECT_FALSE(Tests().StopTimer.isActive());
    EXPECT_FALSE(Form().Capture().DrawingTimer.isActive());
    Card().ClearLogs();
    QTest::qWait(3 * PidDumps::kReadMs);
    EXPECT_TRUE(Card().PortLog().empty()) << "nothing reads the card's capture buffers any more";
    EXPECT_EQ(Form().Dumps().TwoAxis().Count(), gathered) << "the samples stay for Button2";
}

QVCMD_BOTH_EDITIONS(PidAxisMotionTest);

}  // namespace
