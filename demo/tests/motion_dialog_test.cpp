// The motion-value dialog: which rows a button uses, what a field stores when it is left, and
// the checks that refuse a value.
#include "DemoFixture.h"

#include "DataDlg1.h"
#include "DemoMain.h"
#include "NumberEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

namespace {

// Exercises one dialog that serves many motion buttons, where the button decides which rows are
// shown, what they mean and which values are refused. Values typed into a field go to the shared
// State().values when the field is left, and later dialogs read them from there. Tests therefore
// often open the dialog from two different buttons in turn.
class MotionDialogTest : public DemoTest {
protected:
    static TDataDlgfrm& Dialog(QDialog& dialog) { return static_cast<TDataDlgfrm&>(dialog); }
};

TEST_F(MotionDialogTest, ANegativeVelocityIsRefusedForTheVelocityButtonOnly) {
    Then([this](QDialog& dialog) {
        Type(*Dialog(dialog).EdSynVel, "-1");
        Ok(dialog);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{"error input."});
        EXPECT_TRUE(dialog.isVisible());
        Cancel(dialog);
    });
    Click("SetSynVel");
    // The same field and the same -1 as above, now accepted, because the move button does not
    // apply the velocity button's check.
    Then([](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        Type(*d.EdSynVel, "-1");
        Leave(*d.EdSynVel);
        Type(*d.EdSynAcc, "0.5");
        Ok(dialog);
    });
    Click("MvXY");
    EXPECT_EQ(Calls(), QStringList{"QV_MvXY(0,0,-1,0.5)"});
    EXPECT_EQ(State().values.SynVel, -1) << "the move's velocity is remembered after the OK";
}

TEST_F(MotionDialogTest, TheOverrideRateMustBePositiveAndIsStoredWhenLeftAlthoughCancelled) {
    Then([this](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        EXPECT_FALSE(d.EdStartX->isVisible() || d.EdStartY->isVisible() || d.EdSynVel->isVisible());
        // The override button uses only this row, which starts with the stored rate of 1.
        EXPECT_EQ(d.EdStartZ->text(), "1");
        // Zero is the boundary case: the rate must be above it. The refusal keeps the dialog open
        // for the second try.
        Type(*d.EdStartZ, "0");
        Ok(dialog);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{"error input."});
        Type(*d.EdStartZ, "0.5");
        Ok(dialog);
    });
    Click("btnOverride");
    EXPECT_EQ(Calls(), QStringList{"QV_Override(0.5)"});
    EXPECT_EQ(State().values.OverrideRate, 0.5);
}

TEST_F(MotionDialogTest, LeavingAFieldStoresItsValueAlsoWhenTheDialogIsCancelled) {
    Then([](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        // Leaving the field is what stores 12.5; the Cancel that follows does not take it back.
        Type(*d.EdStartX, "12.5");
        Leave(*d.EdStartX);
        Cancel(dialog);
    });
    Click("LnXYZ");
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(State().values.EndX, 12.5);
    Then([](QDialog& dialog) {
        // A row's name does not tell its value: end X sits in EdStartX for the line and in
        // EdStartZ for this arc, and both use values.EndX.
        EXPECT_EQ(Dialog(dialog).EdStartZ->text(), "12.5") << "the Z-X arc's end X row shows it";
        Cancel(dialog);
    });
    Click("ArcZX2");
}

TEST_F(MotionDialogTest, AnEmptyFieldIsRefusedAndKeepsTheFocus) {
    Then([this](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        Type(*d.EdStartY, "");
        // The refusal comes from leaving the field, before any button is pressed.
        Leave(*d.EdStartY);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{"error input."});
        EXPECT_EQ(QApplication::focusWidget(), d.EdStartY);
        Cancel(dialog);
    });
    Click("MvXYZ");
}

TEST_F(MotionDialogTest, TheDirectionListSetsTheArcDirectionWhenChosen) {
    Then([](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        d.CBDir->setCurrentIndex(1);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is raised by hand.
        emit d.CBDir->activated(1);
        Ok(dialog);
    });
    Click("ArcYZ2");
    EXPECT_EQ(Calls(), QStringList{"QV_ArcYZP(0,0,0,1)"});
    Then([](QDialog& dialog) {
        TDataDlgfrm& d = Dialog(dialog);
        EXPECT_EQ(d.CBDir->currentIndex(), 1);
        EXPECT_FALSE(d.CBDir->isEnabled()) << "arcs about a centre show the list disabled";
        // The velocity row is relabelled, as this arc takes an angle there.
        EXPECT_EQ(d.findChild<QLabel*>("LbSynVel")->text(), "Angle");
        Cancel(dialog);
    });
    Click("ArcYZ1");
}

}  // namespace
