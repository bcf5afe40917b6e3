// The card's opening from the open button: the dialog's arrangement, the calls that follow a
// successful open, a failed open, and the integers the dialog refuses.
#include "DemoFixture.h"

#include "DataDlg.h"
#include "DemoMain.h"
#include "NumberEdit.h"
#include "TrajApi.h"

#include "sim/machine.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Opens the card through the open button's dialog and checks the chain that follows: the open call
// itself, the set-up calls after a success, and the logs and the CardOpened flag in either case. A
// handler given to Then fills in the dialog, and Click then runs it. The simulated machine decides
// whether a card answers, so a test that needs a failure changes the machine or the address first.
// Further down, a second suite covers the dialog's number fields.
class OpenTest : public BothLanguages {};

TEST_P(OpenTest, DefaultsOpenThePciCardThenSetItUp) {
    Then([this](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        EXPECT_EQ(frm.windowTitle(), Text("Open the Motion Cotrol", "打开运动控制器"));
        EXPECT_EQ(frm.CBusTypeSel->currentText(), "PCI");
        EXPECT_EQ(frm.Address->text(), "65535");
        // With PCI chosen the address cannot be edited, yet its 65535 is still passed as the first
        // argument of QV_Open.
        EXPECT_FALSE(frm.Address->isEnabled());
        EXPECT_EQ(frm.Irq->text(), "0");
        Ok(dialog);
    });
    Click("btnOpen");
    // The order is part of the check: reset first, then limits on for the three axes, then their
    // status cleared, then both override rates set to 1.
    EXPECT_EQ(Calls(),
              (QStringList{"QV_Open(65535,0)", "QV_Reset()", "QV_LmtsOn(1)", "QV_LmtsOn(2)", "QV_LmtsOn(3)",
                           "QV_ClrSts(1)", "QV_ClrSts(2)", "QV_ClrSts(3)", "QV_Override(1)", "QV_OverrideG0(1)"}));
    // Only the open appears in the command memo; the set-up calls that follow it are not logged
    // there.
    EXPECT_EQ(Lines(*Main().CmdMemo), QStringList{"QV_Open(65535,0)"});
    EXPECT_TRUE(State().CardOpened);
    EXPECT_TRUE(dialogs.boxes.empty());
    uint16_t status = 0;
    // Read back from the card after the call list has been compared, so this query cannot disturb
    // that comparison.
    ASSERT_EQ(Api().QV_GetSts(3, &status), 0);
    EXPECT_TRUE(status & 0x0800) << "the card has axis 3's limits on";
}

TEST_P(OpenTest, AFailedOpenSendsNothingMoreAndIsExplainedInTheStatusLog) {
    // Must come before the click: the dialog's default is PCI, and the machine now has only an ISA
    // card.
    sim::Machine::Instance().Reconfigure("isa:0x300");  // no PCI card
    Then(Ok);
    Click("btnOpen");
    EXPECT_EQ(Calls(), QStringList{"QV_Open(65535,0)"});
    EXPECT_FALSE(State().CardOpened);
    EXPECT_TRUE(Lines(*Main().CmdMemo).isEmpty());
    EXPECT_EQ(Lines(*Main().CmdStsMemo),
              QStringList{Text("-1=QV_Open(65535,0) error message", "-1=QV_Open(65535,0) 运动控制器通讯出错")});
    // Index 2 is the Command Status tab, so a failed open brings its explanation into view.
    EXPECT_EQ(Main().PageControl1->currentIndex(), 2);
}

// A failed ISA open of an address up to 15 takes it as a card number and makes that card
// current: the demo no longer counts its card open, and the position display stops reading.
TEST_P(OpenTest, AFailedOpenAfterASuccessfulOneLeavesTheCardNotOpen) {
    OpenCard();
    Then([](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        // Index 1 selects ISA, which takes the address from the field.
        frm.CBusTypeSel->setCurrentIndex(1);
        Type(*frm.Address, "1");
        Ok(dialog);
    });
    Click("btnOpen");
    EXPECT_EQ(Calls(), QStringList{"QV_Open(1,0)"});
    EXPECT_EQ(Lines(*Main().CmdStsMemo).value(0), "1024=QV_Open(1,0)");
    EXPECT_FALSE(State().CardOpened);
    // A marker: if the tick still read positions, it would replace this 7 with the card's own
    // value.
    Main().Lb_Pos[0]->setText("7");
    ForgetCalls();
    StatusTick();
    // Filtered to the position read, so other calls made by the tick do not matter here.
    EXPECT_TRUE(Calls().filter("QV_GetPrfPnt").isEmpty());
    EXPECT_EQ(Main().Lb_Pos[0]->text(), "7");
}

TEST_P(OpenTest, CancelSendsNothing) {
    Then(Cancel);
    Click("btnOpen");
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_TRUE(Lines(*Main().CmdMemo).isEmpty());
}

QVDEMO_BOTH_LANGUAGES(OpenTest);

// Runs in the fixture's default language only, as the expected messages are plain English strings.
class OpenFieldTest : public DemoTest {};

TEST_F(OpenFieldTest, IsaAddressesAndInterruptsMustBeWholeNumbersTheOpenTakes) {
    Then([this](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        frm.CBusTypeSel->setCurrentIndex(1);
        EXPECT_EQ(frm.Address->text(), "768");
        // Each text breaks a different rule: a fraction, a value one above the largest 32-bit
        // unsigned number, a negative number, and an empty field.
        for (const char* refused : {"768.5", "4294967296", "-1", ""}) {
            Type(*frm.Address, QString::fromLatin1(refused));
            Ok(dialog);
            EXPECT_EQ(dialogs.BoxTexts().value(0), "Error input.") << refused;
            EXPECT_TRUE(frm.isVisible()) << refused;
            // Cleared on each pass, so that value(0) is the box of the current text and not of an
            // earlier one.
            dialogs.Clear();
        }
        // A good address goes back in first, so the next refusal can only come from the interrupt
        // field.
        Type(*frm.Address, "768");
        Type(*frm.Irq, "99999999999");
        Ok(dialog);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Error input."});
        Type(*frm.Irq, "0");
        Ok(dialog);
    });
    Click("btnOpen");
    EXPECT_EQ(Calls().value(0), "QV_Open(768,0)");
}

TEST_F(OpenFieldTest, ATextThatIsNoNumberGivesThePlatformsConversionError) {
    Then([this](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        // Both characters pass the key filter, so the text reaches the conversion, which fails
        // with its own message instead of the range check's "Error input."
        Type(*frm.Irq, "1+");
        Leave(*frm.Irq);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text, "'1+' is not a valid floating point value");
        Cancel(dialog);
    });
    Click("btnOpen");
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(OpenFieldTest, TheKeyFilterDropsAllButDigitsSignsPointAndBackspace) {
    Then([](QDialog& dialog) {
        auto& frm = static_cast<TDataFrm&>(dialog);
        // The letters, the space and the comma are dropped and the rest keeps its order, giving
        // "12+-.3". The filter looks at single characters, not at whether the result is a number.
        Type(*frm.Irq, "1a2 ,e+-.3");
        EXPECT_EQ(frm.Irq->text(), "12+-.3");
        // Text composed in an input method arrives committed, not as keys: the same filter.
        Type(*frm.Irq, "");
        // The three commits leave "2", "." and "5", which join to "2.5". The literals are split
        // because a hex escape takes in every hex digit that follows it, so an unsplit "2" or "5e"
        // would become part of the escape.
        for (const char* composed : {"\xef\xbc\x91"
                                     "2",
                                     "a.",
                                     "\xe4\xb8\x83"
                                     "5e"}) {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8(composed));
            // sendEvent delivers before it returns, so the event may live on the stack.
            QApplication::sendEvent(frm.Irq, &commit);
        }
        EXPECT_EQ(frm.Irq->text(), "2.5");
        Cancel(dialog);
    });
    Click("btnOpen");
}

}  // namespace
