// The keys every panel shares: Enter in a field presses no button, Enter on a focused button
// presses that one, and Escape closes nothing (a panel closes through its close box, which runs
// its close handlers).
#include "WorkbenchFixture.h"

#include "common/PanelForm.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "panels/UnitIO.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"
#include "status/FrmSts.h"
#include "xytable/UnitIni.h"

#include "qv720/coord_commands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::Contains;

namespace {

// Presses Enter and Escape in five panels and checks that they stay open and that only a focused
// button reacts. Panels pairs each panel with its toolbar item, and ShowPanel brings one up and
// makes it the active window, without which setFocus would not give a field the keyboard focus.
// The effect of a key is read from the card log, the message boxes and the recorded lines, so the
// tests clear what they check just before pressing it.
class PanelKeysTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        // With this timer stopped, no tick can run between ClearLogs and the check that the card
        // log is empty.
        Main().StatusFrm1()->Timer1.stop();
        Item("Tb_New")->trigger();
    }
    struct Shown {
        const char* item;  // the toolbar item that shows it; nullptr: shown directly
        PanelForm* panel;
    };
    // The order counts: EnterOnAFocusedButtonPressesThatButton takes the coordinate panel by its
    // index, 1.
    std::vector<Shown> Panels() {
        return {{"Tb_Axis", forms().AxisForm},
                {"Tb_Crd", forms().CordForm},
                {"Tb_Io", forms().IoForm},
                {"Tb_Base", forms().BaseForm},
                {nullptr, forms().IniForm}};
    }
    void ShowPanel(const Shown& shown) {
        // The item toggles its panel, so triggering it for a panel that is already visible would
        // hide it.
        if (shown.item && !shown.panel->isVisible()) Item(shown.item)->trigger();
        if (!shown.item) shown.panel->show();
        QApplication::setActiveWindow(shown.panel);
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
};

TEST_P(PanelKeysTest, EnterInAFieldPressesNoButton) {
    for (const Shown& shown : Panels()) {
        SCOPED_TRACE(shown.panel->objectName().toStdString());
        ShowPanel(shown);
        for (QLineEdit* field : shown.panel->findChildren<QLineEdit*>()) {
            if (!field->isEnabled() || !field->isVisibleTo(shown.panel)) continue;
            SCOPED_TRACE(field->objectName().toStdString());
            field->setFocus();  // leaving the field before may send it
            // Clearing comes after the change of focus, so that whatever the previous field sent
            // on being left is not blamed on this key.
            Card().ClearLogs();
            dialogs.Clear();
            // Qt has separate codes for the main Enter key and the one on the keypad, so both are
            // tried.
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter);
            EXPECT_TRUE(Card().Log().empty());
            EXPECT_TRUE(dialogs.records.empty());
            EXPECT_TRUE(shown.panel->isVisible());
        }
    }
}

TEST_P(PanelKeysTest, EscapeClosesNoPanel) {
    for (const Shown& shown : Panels()) {
        SCOPED_TRACE(shown.panel->objectName().toStdString());
        ShowPanel(shown);
        const int active = wb().ActivePanel;
        // Only the first field found gets the key, and a panel without fields is simply passed
        // over; the panel itself gets Escape afterwards.
        for (QLineEdit* field : shown.panel->findChildren<QLineEdit*>()) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        }
        QTest::keyClick(shown.panel, Qt::Key_Escape);
        EXPECT_TRUE(shown.panel->isVisible());
        EXPECT_EQ(wb().ActivePanel, active);
        if (shown.item) {
            EXPECT_TRUE(Item(shown.item)->isChecked());
        }
    }
    // The generator copied nothing into the card records, as it does when it closes.
    forms().IniForm->findChild<QLineEdit*>("Ed_Kp1")->setText("7");
    // Reads the 7 from the edit into the form, so that a value is waiting which closing would
    // copy. Kp still being 0.0 afterwards shows that Escape did not run the close handling.
    forms().IniForm->ReadIniFormEdits();
    QTest::keyClick(forms().IniForm, Qt::Key_Escape);
    EXPECT_EQ(wb().axes[0][0].Kp, 0.0);
}

TEST_P(PanelKeysTest, EnterOnAFocusedButtonPressesThatButton) {
    ShowPanel(Panels()[1]);
    auto* stop = FindControl<QPushButton>(*forms().CordForm, "Bt_StpMtn");
    stop->setFocus();
    Card().ClearLogs();
    QTest::keyClick(stop, Qt::Key_Return);
    // Contains allows other codes beside the stop command; the recorded lines are compared
    // exactly.
    EXPECT_THAT(Codes(), Contains(qv720::kCmdStopMotion));
    EXPECT_EQ(Recorded(), QStringList{"QV_StpMtn()"});
}

QVCMD_BOTH_EDITIONS(PanelKeysTest);

}  // namespace
