// The status tick and the jog buttons.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "DemoState.h"
#include "StatusDisplay.h"

#include "cmdline/command_spec.h"
#include "plat/clock.h"
#include "sim/machine.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

QString Real(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }

sim::Firmware& Card() { return sim::Machine::Instance().FindPci(0)->firmware(); }

class StatusTest : public DemoTest {
protected:
    QLabel& Label(const QString& name) { return *Main().findChild<QLabel*>(name); }
    bool Red(const QString& name) { return Label(name).styleSheet().contains("red"); }
};

TEST_F(StatusTest, TheTickReadsTheShownPageAndThePositionsOnceTheCardIsOpen) {
    const std::pair<int, QStringList> beforeOpen[] = {
        {0, {"QV_GetSts(1,*)", "QV_GetSts(2,*)", "QV_GetSts(3,*)"}}, {1, {"QV_GetCrdSts(*)"}}, {2, {}}};
    for (const auto& [page, calls] : beforeOpen) {
        Main().PageControl1->setCurrentIndex(page);
        ForgetCalls();
        StatusTick();
        EXPECT_EQ(Calls(), calls) << "page " << page;
        EXPECT_EQ(Main().Lb_Pos[0]->text(), "0");
    }
    OpenCard();
    for (const auto& [page, calls] : beforeOpen) {
        Main().PageControl1->setCurrentIndex(page);
        ForgetCalls();
        StatusTick();
        EXPECT_EQ(Calls(), QStringList(calls) << "QV_GetPrfPnt(*)") << "page " << page;
    }
}

TEST_F(StatusTest, TheTickShowsTheBitsAndThePositions) {
    OpenCard();
    Api().QV_AxisOn(2);
    Card().axes.axis[0].profilePosition = -1234;
    Card().axes.axis[2].profilePosition = 99;
    Main().PageControl1->setCurrentIndex(0);
    StatusTick();
    EXPECT_TRUE(Red("Lb_LoopClosedAxis2"));
    EXPECT_FALSE(Red("Lb_LoopClosedAxis1"));
    EXPECT_FALSE(Red("Lb_LoopClosedAxis3"));
    EXPECT_EQ(Main().Lb_Pos[0]->text(), "-1234");
    EXPECT_EQ(Main().Lb_Pos[2]->text(), "99");
    EXPECT_FALSE(Main().GetStsTimer->isActive()) << "the fixture stops it";
    Main().Status().GetStsTimerTimer();
    EXPECT_TRUE(Main().GetStsTimer->isActive()) << "the tick starts the refresh again";
    Main().GetStsTimer->stop();
}

class JogTest : public BothLanguages {
protected:
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
        for (int axis = 1; axis <= 3; ++axis) Api().QV_AxisOn(axis);
        Api().QV_SetSynVel(10);
        Api().QV_SetSynAcc(1);
        ForgetCalls();
    }
    QPushButton& Button(const char* name) { return *Main().findChild<QPushButton*>(name); }
    void Press(const char* name) { QTest::mousePress(&Button(name), Qt::LeftButton); }
    void Release(const char* name) { QTest::mouseRelease(&Button(name), Qt::LeftButton); }
    static QStringList Checks() { return {"QV_GetSts(1,*)", "QV_GetSts(2,*)", "QV_GetSts(3,*)", "QV_GetPrfPnt(*)"}; }
};

TEST_P(JogTest, HoldingYMinusMovesOnlyAxis2TowardsNegativePositions) {
    Card().axes.axis[1].profilePosition = 500;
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
    Main().Status().Timer2Timer();
    EXPECT_EQ(Calls(), QStringList(Checks()) << QString("QV_LnXYZ(0,%1,0)").arg(Real(y - 100000000.0)));
    EXPECT_EQ(State().JogBase[1], y);
    EXPECT_TRUE(Main().Timer2->isActive());

    ForgetCalls();
    plat::ManualClock::TakeSleeps();
    Release("Button39");
    EXPECT_FALSE(Main().Timer2->isActive());
    EXPECT_EQ(Calls(), QStringList{"QV_StpMtn()"});
    EXPECT_EQ(plat::ManualClock::TakeSleeps().front(), 5u);
    EXPECT_TRUE(Lines(*Main().CmdMemo) == QStringList{"QV_Open(65535,0)"}) << "a jog logs nothing";
}

struct Refusal {
    std::function<void()> machine;
    const char* button;
    const char* english;
    const char* chinese;
};

TEST_P(JogTest, AnAxisNotReadyRefusesTheJog) {
    const Refusal cases[] = {
        {[] { Api().QV_AxisOff(3); }, "Button35", "Axis has closed!", "运动控制动器轴没有被驱动使能"},
        {[] { Card().axes.limitSwitches = 1u << 0; }, "Button37", "Limit has breaken!", "运动控制动器轴限位被触发"},
        {[] { Card().axes.limitSwitches = 1u << 5; }, "Button40", "Limit has breaken!", "运动控制动器轴限位被触发"},
        {[] {
             Api().QV_AlarmOn(2);
             Card().axes.alarmInputs = 1u << 1;
         },
         "Button36", "Driver alarm! ", "运动控制动器存在伺服报警"},
    };
    for (const Refusal& c : cases) {
        c.machine();
        plat::ManualClock::AdvanceMillis(1);
        ForgetCalls();
        dialogs.Clear();
        Press(c.button);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.english;
        EXPECT_EQ(dialogs.boxes[0].text, Text(c.english, c.chinese));
        EXPECT_EQ(dialogs.boxes[0].caption, Text("qvdemo", "板卡错误信息"));
        EXPECT_EQ(Calls().filter("QV_LnXYZ").size(), 0) << c.english;
        EXPECT_FALSE(Main().Timer2->isActive());
        Release(c.button);
        TearDown();  // a fresh card for the next case
        SetUp();
    }
}

QVDEMO_BOTH_LANGUAGES(JogTest);

} // namespace
