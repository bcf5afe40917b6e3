// The XY table window under input in the form the window system delivers it: an arrow key held
// through X11's repeats (unflagged release and press pairs a few milliseconds apart) jogs once
// and as far as a held button; the wheel over its lists and the settings generator's chooses
// nothing; and a quit or a termination signal during a G-code run leaves the main window's
// shutdown the program's last word to the card.
#include "TableFixture.h"

#include "shell/Documents.h"
#include "shell/TerminationSignal.h"

#include <QAction>

#include <csignal>

namespace {

using namespace qv720;

class TableInputTest : public TableTest {};

TEST_P(TableInputTest, AnArrowKeyHeldThroughX11RepeatsJogsOnceAndAsFarAsAHeldButton) {
    constexpr int kRepeatMs = 33, kRepeats = 90;
    const std::array<double, 4> start = Point();
    x11::Key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < kRepeats; ++i) {
        Run(kRepeatMs);
        x11::RepeatHeldKey(Qt::Key_Right, 1);
    }
    Run(kRepeatMs);
    x11::LetGo(Qt::Key_Right, Table());
    EXPECT_EQ(Count(kCmdLineXY + 1), 1u) << "one jog start for the hold";
    EXPECT_EQ(Count(kCmdStopMotion), 1u) << "one stop";
    Run(1000);
    const double byKey = Point()[0] - start[0];

    // The same hold on the Y+ button, with the mouse.
    Press("Bt_YInc");
    Run(kRepeatMs * (kRepeats + 1));
    Release("Bt_YInc");
    Run(1000);
    const double byMouse = Point()[1] - start[1];
    EXPECT_GT(byMouse, 100.0);
    EXPECT_NEAR(byKey, byMouse, 1e-6 * byMouse);
}

TEST_P(TableInputTest, TheWheelChoosesNothingInTheWindowNorInTheSettingsGenerator) {
    Combo("CmbMoveModeSelect")->setCurrentIndex(5);  // an arc by its radius: the direction is open
    ExpectWheelChoosesNothing(Table(), {"CB_IncUnit", "Cb_Vel", "CmbMoveModeSelect", "Ed_ArcDir"});
    bool shown = false;
    dialogs.onModal = [&](QDialog& generator) {
        generator.show();
        shown = true;
        ExpectWheelChoosesNothing(generator, {"CB_CardType"});
        generator.close();
    };
    Click("Bt_CardParaSetting");
    EXPECT_TRUE(shown);
}

// A G-code run under way when the program is told to end, the ways it is told.
class TableEndingTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Long enough to be under way whenever the program is told to end.
        WriteProgramFile("long.nc", "G01 X100 F600\nM30\n");
        Main().Documents().OpenFile(ProgramDirFile("long.nc"));
        Card().ClearLogs();
    }
    std::vector<uint16_t> RunToTheEnd() {
        return CodesAfterTheShutdown([this] { Click("BT_Run"); });
    }
};

TEST_P(TableEndingTest, AQuitDuringARunLeavesTheShutdownTheLastWordToTheCard) {
    At(500, [] { QCoreApplication::quit(); });
    EXPECT_TRUE(RunToTheEnd().empty());
    ExpectTheCardClosedByTheShutdown();
    EXPECT_FALSE(Table().isVisible());
}

TEST_P(TableEndingTest, ATerminationSignalDuringARunLeavesTheShutdownTheLastWordToTheCard) {
    TerminationSignal termination([this] { Main().close(); });
    At(500, [] { std::raise(SIGTERM); });
    EXPECT_TRUE(RunToTheEnd().empty());
    ExpectTheCardClosedByTheShutdown();
}

QVCMD_BOTH_EDITIONS(TableInputTest);
QVCMD_BOTH_EDITIONS(TableEndingTest);

}  // namespace
