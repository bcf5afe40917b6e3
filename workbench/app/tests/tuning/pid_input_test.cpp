// The PID tuning assistant under input in the form the window system delivers it: an arrow key
// held through X11's repeats (unflagged release and press pairs) jogs once, without switching
// the axis off and on and rewriting its filter again and again; the wheel over its lists and
// pages chooses nothing; and a quit or a termination signal while it is open leaves the main
// window's shutdown the program's last word to the card, which stays closed.
#include "PidFixture.h"

#include "shell/TerminationSignal.h"
#include "shell/UnitMain.h"
#include "status/FrmSts.h"
#include "tuning/PidJog.h"

#include "QVDll.h"
#include "qv720/axis_commands.h"
#include "qv720/protocol.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <csignal>

using namespace qv720;

namespace {

class PidInputTest : public PidFixture {};

TEST_P(PidInputTest, AnArrowKeyHeldThroughX11RepeatsJogsOnce) {
    Open();
    Button("Bt_WritePID")->setFocus();
    Forget();
    x11::Key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 25; ++i) {
        plat::ManualClock::AdvanceMillis(33);
        x11::RepeatHeldKey(Qt::Key_Right, 1);
    }
    EXPECT_EQ(Form().Jog().held(), PidJog::Held::IncKey);
    x11::LetGo(Qt::Key_Right, Form());
    EXPECT_EQ(Sent(kCmdAxisOff).size(), 1u) << "the axis switched off and on once";
    EXPECT_EQ(Sent(kCmdKp).size(), 1u) << "the filter written once";
    EXPECT_EQ(Sent(kCmdProfileMode).size(), 1u) << "one jog start";
    EXPECT_EQ(Sent(kCmdSmoothStop).size(), 1u) << "one stop";
    EXPECT_EQ(Form().Jog().held(), PidJog::Held::None);
    EXPECT_GT(Axis(1).actualPosition, 500) << "the axis jogged all the while";
}

TEST_P(PidInputTest, TheWheelChoosesNothing) {
    Open();
    ExpectWheelChoosesNothing(Form(), {"Cb_CurrentAxis", "PC_TestMotionSelect", "Cb_DisplaySpeed"});
}

// The program told to end while the assistant is open, shown modally as the program shows it.
class PidEndingTest : public PidFixture {
protected:
    // From the assistant's opening to the program's end: the codes the card received after the
    // shutdown had sent its own.
    std::vector<uint16_t> RunToTheEnd(std::function<void()> whileOpen) {
        dialogs.onModal = [whileOpen](QDialog& window) {
            QTimer::singleShot(0, whileOpen);
            window.exec();
            // The dialog service gives the window back once its loop has ended.
            window.hide();
        };
        const std::vector<uint16_t> after = CodesAfterTheShutdown([this] { Item("Tb_PID")->trigger(); });
        EXPECT_FALSE(Form().isVisible());
        return after;
    }
    void ExpectTheCardClosed() {
        ExpectTheCardClosedByTheShutdown();
        EXPECT_FALSE(Main().StatusFrm1()->Timer1.isActive()) << "the status display reads no more";
        EXPECT_FALSE(Main().StartTimer.isActive()) << "no start-up step follows";
    }
};

TEST_P(PidEndingTest, AQuitWithTheAssistantOpenSendsTheCardOnlyTheShutdown) {
    size_t atQuit = 0;
    const std::vector<uint16_t> after = RunToTheEnd([&] {
        atQuit = Codes().size();
        QCoreApplication::quit();
    });
    EXPECT_TRUE(after.empty());
    const std::vector<uint16_t> codes = Codes();
    EXPECT_EQ(std::vector<uint16_t>(codes.begin() + long(atQuit), codes.end()),
              (std::vector<uint16_t>{kCmdReset, kCmdReset}))
        << "from the quit on: the shutdown's reset and its close's";
    ExpectTheCardClosed();
}

TEST_P(PidEndingTest, ATerminationSignalWithTheAssistantOpenSendsTheCardOnlyTheShutdown) {
    TerminationSignal termination([this] { Main().close(); });
    EXPECT_TRUE(RunToTheEnd([] { std::raise(SIGTERM); }).empty());
    ExpectTheCardClosed();
}

QVCMD_BOTH_EDITIONS(PidInputTest);
QVCMD_BOTH_EDITIONS(PidEndingTest);

}  // namespace
