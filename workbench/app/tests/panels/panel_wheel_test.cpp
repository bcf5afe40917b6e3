// The mouse wheel over the panels' choices, as the window system delivers it: whatever has the
// focus (a document being typed into, say), it changes no choice and sends nothing to the card;
// only a click or a key chooses. Panels that a reset creates anew take no wheel either.
#include "WorkbenchFixture.h"

#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

class PanelWheelTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Item("Tb_New")->trigger();
        for (const char* item : {"Tb_Axis", "Tb_Crd", "Tb_Base"})
            if (!Item(item)->isChecked()) Item(item)->trigger();
        // The user types in the document meanwhile.
        Main().Documents().Active()->RichEdit1()->setFocus();
        // The coordinate panel's direction is open to a choice in the modes of an arc by its radius.
        ClickButton(*FindControl<QRadioButton>(*forms().CordForm, "Rb_InterpMode6"));
        dialogs.Clear();
    }
    void ExpectPanelsChooseNothing() {
        ExpectWheelChoosesNothing(*forms().AxisForm, {"Cb_AxisSelect", "Cb_CtrlMode", "Pc_ModeSelect"});
        ExpectWheelChoosesNothing(*forms().CordForm, {"Ed_ArcDir"});
        ExpectWheelChoosesNothing(*forms().BaseForm, {"CB_CardType"});
        EXPECT_TRUE(Main().Documents().Active()->Lines().isEmpty()) << "nothing recorded";
        EXPECT_TRUE(dialogs.records.empty());
    }
};

TEST_P(PanelWheelTest, TheWheelChoosesNothingOnThePanels) { ExpectPanelsChooseNothing(); }

TEST_P(PanelWheelTest, PanelsCreatedAnewByAResetTakeNoWheelEither) {
    ClickButton(*FindControl<QAbstractButton>(*forms().BaseForm, "Bt_Reset"));
    for (const char* item : {"Tb_Axis", "Tb_Crd"}) {
        if (Item(item)->isChecked()) Item(item)->trigger();  // the destroyed panel's check mark
        Item(item)->trigger();
    }
    ClickButton(*FindControl<QRadioButton>(*forms().CordForm, "Rb_InterpMode6"));
    ExpectPanelsChooseNothing();
}

QVCMD_BOTH_EDITIONS(PanelWheelTest);

}  // namespace
