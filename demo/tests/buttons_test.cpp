// The buttons of the motion pages: what each arranges, calls and logs, and LastResult.
#include "DemoFixture.h"

#include "DataDlg.h"
#include "DataDlg1.h"
#include "DemoMain.h"
#include "NumberEdit.h"
#include "SinAxis.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Starts each test with an open card and an empty command log, so that a test can compare the
// whole log with the lines it expects.
class ButtonTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        OpenCard();
        Main().CmdMemo->clear();
    }
    // The cast is unchecked: use it only for a dialog that the clicked button opens as a
    // TDataDlgfrm.
    TDataDlgfrm& Motion(QDialog& dialog) { return static_cast<TDataDlgfrm&>(dialog); }
};

TEST_F(ButtonTest, ArcByEndPointSendsTheClockwiseDirectionAsMinusOne) {
    // Then sets up what to do with the next dialog, so it has to come before the Click that opens
    // it.
    Then([this](QDialog& dialog) {
        TDataDlgfrm& d = Motion(dialog);
        // The dialog's fields are reused for this command: the X field is hidden, the Y and Z
        // fields take the end point, and the velocity field takes the radius.
        EXPECT_FALSE(d.EdStartX->isVisible());
        EXPECT_TRUE(d.CBDir->isVisible() && d.CBDir->isEnabled());
        EXPECT_FALSE(d.EdSynAcc->isVisible());
        EXPECT_EQ(d.CBDir->currentText(), "Clockwise");
        Type(*d.EdStartY, "10");  // the end point's X
        Leave(*d.EdStartY);
        Type(*d.EdStartZ, "0");
        Leave(*d.EdStartZ);
        Type(*d.EdSynVel, "5");  // the radius, left by OK
        Ok(dialog);
    });
    Click("ArcXY2");
    // The arguments are the end point 10,0, the radius 5 and -1 for the clockwise choice.
    EXPECT_EQ(Calls(), QStringList{"QV_ArcXYP(10,0,5,-1)"});
    EXPECT_EQ(Lines(*Main().CmdMemo), QStringList{"QV_ArcXYP(10,0,5,-1)"});
    EXPECT_EQ(State().LastResult, 0);
}

TEST_F(ButtonTest, LineButtonRunsTheRapidLineAndLogsThePlainName) {
    Then([this](QDialog& dialog) {
        TDataDlgfrm& d = Motion(dialog);
        EXPECT_FALSE(d.EdStartZ->isEnabled());
        Type(*d.EdStartX, "1000");
        Leave(*d.EdStartX);
        // This field is not left explicitly; OK has to run its check while it still has the focus.
        Type(*d.EdStartY, "2000");
        Ok(dialog);
    });
    Click("LnXY");
    // The names differ on purpose: the library gets the G0 call, while the log shows the name
    // without G0.
    EXPECT_EQ(Calls(), QStringList{"QV_LnXYG0(1000,2000)"});
    EXPECT_EQ(Lines(*Main().CmdMemo), QStringList{"QV_LnXY(1000,2000)"});
}

TEST_F(ButtonTest, AFailedCallGoesToTheStatusLogAndIntoLastResult) {
    // Nothing is typed, so the fields' initial zeros are sent.
    Then(Ok);  // a line to where the axes stand: zero length
    Click("LnXYZ");
    EXPECT_EQ(Calls(), QStringList{"QV_LnXYZG0(0,0,0)"});
    EXPECT_EQ(State().LastResult, 3);
    // A failed call leaves the command log empty; its line goes to the status log, led by the
    // result code 3.
    EXPECT_TRUE(Lines(*Main().CmdMemo).isEmpty());
    EXPECT_EQ(Lines(*Main().CmdStsMemo), QStringList{"3=QV_LnXYZ(0,0,0) parameter error"});
}

TEST_F(ButtonTest, ConfirmationsCallOnOkOnly) {
    // Each button is paired with the call it must make, which is also the text of its log line.
    const std::pair<const char*, const char*> confirmed[] = {{"SetDFlag", "QV_SetDccFlag()"},
                                                             {"btnStrtList", "QV_StrtList()"},
                                                             {"btnEndList", "QV_EndList()"},
                                                             {"btnAddList", "QV_AddList()"},
                                                             {"btnStrtMtn", "QV_StrtMtn()"},
                                                             {"Reset", "QV_Reset()"}};
    for (const auto& [button, call] : confirmed) {
        SCOPED_TRACE(button);
        // Cancel comes first, while no call has been recorded, so an empty list proves that
        // cancelling sends nothing.
        Then(Cancel);
        Click(button);
        EXPECT_TRUE(Calls().isEmpty());
        Then([](QDialog& dialog) {
            auto& frm = static_cast<TDataFrm&>(dialog);
            EXPECT_FALSE(frm.Address->isVisible());
            EXPECT_TRUE(frm.findChild<QLabel*>("LClose1")->isVisible());
            Ok(dialog);
        });
        Click(button);
        EXPECT_EQ(Calls(), QStringList{call});
        const QStringList log = Lines(*Main().CmdMemo);
        // The log grows through the rounds, so only its last line is compared. value() gives an
        // empty string for an empty log, where at() would fail an assertion.
        EXPECT_EQ(log.value(log.size() - 1), call);
        // Without this the next round's check after Cancel would still find this round's call.
        ForgetCalls();
    }
}

TEST_F(ButtonTest, OneValueDialogsShowAndRememberTheirValue) {
    Then([](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        EXPECT_EQ(frm.windowTitle(), "set start frequency");
        EXPECT_EQ(frm.Address->text(), "0");
        Type(*frm.Address, "2.5");
        Ok(dialog);
    });
    Click("SetStrtVel");
    // The second opening must show the 2.5 confirmed in the first. It is cancelled, so only one
    // call is expected below.
    Then([](QDialog& dialog) {
        EXPECT_EQ(static_cast<TDataFrm&>(dialog).Address->text(), "2.5");
        Cancel(dialog);
    });
    Click("SetStrtVel");
    EXPECT_EQ(Calls(), QStringList{"QV_SetStrtVel(2.5)"});
    EXPECT_EQ(Lines(*Main().CmdMemo), QStringList{"QV_SetStrtVel(2.5)"});
}

TEST_F(ButtonTest, AxisButtonsSendTheChosenAxis) {
    Then([](QDialog& dialog) {
        auto& axis = static_cast<TAxisControl&>(dialog);
        EXPECT_EQ(axis.EdSetValue->text(), "0");
        // Index 1 is axis 2, the first argument of the expected call.
        axis.CbAxisSel->setCurrentIndex(1);
        // The key filter lets the minus sign through; it is the check run by OK that refuses the
        // value. The dialog stays open, so the same step can go on to type 500.
        Type(*axis.EdSetValue, "-500");
        Ok(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "a negative value is refused";
        Type(*axis.EdSetValue, "500");
        Ok(dialog);
    });
    Click("btnSetAltPos");
    // The same kind of dialog for a command without a value: the row must be hidden and the
    // earlier choice of axis 2 gone.
    Then([](QDialog& dialog) {
        auto& axis = static_cast<TAxisControl&>(dialog);
        EXPECT_EQ(axis.CbAxisSel->currentIndex(), 0) << "axis 1 again each time";
        EXPECT_FALSE(axis.EdSetValue->isVisible());
        axis.CbAxisSel->setCurrentIndex(2);
        Ok(dialog);
    });
    Click("btnClrSts");
    EXPECT_EQ(Calls(), (QStringList{"QV_SetAtlPos(2,500)", "QV_ClrSts(3)"}));
    EXPECT_EQ(Lines(*Main().CmdMemo), (QStringList{"QV_SetAtlPos(2,500)", "QV_ClrSts(3)"}));
    // Only the refused -500 put up a box; the accepted 500 and the command without a value added
    // none.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"error input，please reinput"});
}

TEST_F(ButtonTest, StatusMasksBeyondSixteenBitsAreRefusedInTheDialog) {
    Then([](QDialog& dialog) {
        auto& axis = static_cast<TAxisControl&>(dialog);
        // 65536 is one more than 0xFFFF, the smallest value that the mask check refuses.
        Type(*axis.EdSetValue, "65536");
        Ok(dialog);
        EXPECT_TRUE(dialog.isVisible());
        Cancel(dialog);
    });
    Click("btnRstSts");
    EXPECT_TRUE(Calls().isEmpty());
    // One box, from OK; cancelling afterwards must not run the check again.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"error input，please reinput"});
}

TEST_F(ButtonTest, ImmediateButtonsCallAtOnceAndKeepTheirResult) {
    // No dialog step is set up for these clicks, as the buttons act without asking.
    Click("btnRestoreMtn");
    Click("btnStpMtn");
    Click("btnEStpMtn");
    EXPECT_EQ(Calls(), (QStringList{"QV_RestoreMtn()", "QV_StpMtn()", "QV_EStpMtn()"}));
    // The count includes the dialog that SetUp went through to open the card.
    EXPECT_EQ(dialogs.modalWindows, 1) << "only the open's dialog";
    EXPECT_EQ(State().LastResult, 0);
}

TEST_F(ButtonTest, HardResetStartsTheWindowAgainWithoutForgettingTheLogIsUnsaved) {
    Then([this](QDialog& dialog) {
        Type(*Motion(dialog).EdSynVel, "7");
        Ok(dialog);
    });
    Click("SetSynVel");
    // Stops the test if the value was not stored, since the later check for 0 would then prove
    // nothing.
    ASSERT_EQ(State().values.SynVel, 7);
    Then(Ok);
    Click("HardRst");
    // Index 0 holds the earlier QV_SetSynVel call, so the reset is the second one.
    EXPECT_EQ(Calls().value(1), "QV_HardRst()");
    EXPECT_FALSE(State().CardOpened);
    // The reset puts the remembered values back to 0, while the log lines and their unsaved mark
    // stay.
    EXPECT_EQ(State().values.SynVel, 0);
    EXPECT_TRUE(State().CmdMemoChanged);
    EXPECT_EQ(Lines(*Main().CmdMemo), (QStringList{"QV_SetSynVel(7)", "QV_HardRst()"}));
}

TEST_F(ButtonTest, CloseClearsTheOpenFlag) {
    // Closing asks for confirmation first. SetUp opened the card, so the flag checked below has to
    // be cleared by this click.
    Then(Ok);
    Click("btnClose");
    EXPECT_EQ(Calls(), QStringList{"QV_Close()"});
    EXPECT_FALSE(State().CardOpened);
}

}  // namespace
