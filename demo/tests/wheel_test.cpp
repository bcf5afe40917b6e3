// The mouse wheel over the choices of the demo's dialogs, as the window system delivers it: it
// changes none of them, so the card gets what was chosen with a click or a key: the bus and
// address of the open, the axis of an axis button, the direction of an arc.
#include "DemoFixture.h"

#include "X11Input.h"

#include <QComboBox>
#include <QDialog>

namespace {

class DialogWheelTest : public DemoTest {
protected:
    // Notches of the wheel over the dialog's choice, which keeps what it shows.
    static void ExpectWheelChoosesNothing(QDialog& dialog, const char* choice) {
        SCOPED_TRACE(choice);
        auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(choice));
        ASSERT_TRUE(combo && combo->isVisible() && combo->isEnabled()) << "the wheel could reach it";
        const QString before = combo->currentText();
        for (int notches : {1, -1, 2}) x11::WheelOver(*combo, notches);
        EXPECT_EQ(combo->currentText(), before);
    }
};

TEST_F(DialogWheelTest, TheWheelChoosesNeitherBusNorAxisNorDirection) {
    Then([](QDialog& dialog) {
        ExpectWheelChoosesNothing(dialog, "CBusTypeSel");
        Ok(dialog);
    });
    Click("btnOpen");
    ASSERT_EQ(Calls().value(0), "QV_Open(65535,0)") << "the PCI card, as chosen";
    ForgetCalls();

    Then([](QDialog& dialog) {
        ExpectWheelChoosesNothing(dialog, "CbAxisSel");
        Ok(dialog);
    });
    Click("btnClrSts");
    EXPECT_EQ(Calls(), QStringList{"QV_ClrSts(1)"});

    ForgetCalls();
    Then([](QDialog& dialog) {
        ExpectWheelChoosesNothing(dialog, "CBDir");
        Cancel(dialog);
    });
    Click("ArcXY2");
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(State().values.ArcDirection, -1) << "still clockwise";
}

}  // namespace
