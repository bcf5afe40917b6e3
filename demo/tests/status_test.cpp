// The status tick.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "DemoState.h"
#include "StatusDisplay.h"

#include "sim/machine.h"

#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace {

// Reaches the simulated card directly, so a test can set values that the tick must then fetch
// through the library. The machine setting has to include pci:0, as the fixture's default does.
sim::Firmware& Card() { return sim::Machine::Instance().FindPci(0)->firmware(); }

class StatusTest : public DemoTest {
protected:
    QLabel& Label(const QString& name) { return *Main().findChild<QLabel*>(name); }
    bool Red(const QString& name) { return Label(name).styleSheet().contains("red"); }
};

TEST_F(StatusTest, TheTickReadsTheShownPageAndThePositionsOnceTheCardIsOpen) {
    // Expected calls by tab page. The second loop uses the same table, since opening the card adds
    // just the position read at the end: page 2 goes from no calls to QV_GetPrfPnt(*) alone.
    const std::pair<int, QStringList> beforeOpen[] = {{0, {"QV_GetSts(1,*)", "QV_GetSts(2,*)", "QV_GetSts(3,*)"}},
                                                      {1, {"QV_GetCrdSts(*)"}},
                                                      {2, {}}};
    for (const auto& [page, calls] : beforeOpen) {
        Main().PageControl1->setCurrentIndex(page);
        // Cleared after the page switch, so that calls the switch itself may make are not counted
        // as the tick's.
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
    // Called directly, because StatusTick would stop the timer again before the check.
    Main().Status().GetStsTimerTimer();
    EXPECT_TRUE(Main().GetStsTimer->isActive()) << "the tick starts the refresh again";
    Main().GetStsTimer->stop();
}

}  // namespace
