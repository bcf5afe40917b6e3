// The I/O window (inputs watched, outputs set by bit or by word) and the segment-number window.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "DemoState.h"
#include "IoControl.h"
#include "MtnNo.h"
#include "NumberEdit.h"

#include "sim/machine.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The simulated card itself. Tests use it to set inputs or read outputs without a library call, so
// nothing is added to the recorded calls.
sim::Card& Card() { return *sim::Machine::Instance().FindPci(0); }

class IoWindowTest : public BothLanguages {
protected:
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
    }
    TIoControlFrm& Io() { return *Main().IoControlFrm; }
    // Joins the labels starting with bit 0, so the lowest bit stands leftmost, the reverse of a
    // written binary number: 0x00F0 reads "0000111100000000".
    QString Levels() {
        QString levels;
        for (QLabel* label : Io().LbControl) levels += label->text();
        return levels;
    }
    void ClickLevel(int bit) { QTest::mouseClick(Io().LbControl[size_t(bit)], Qt::LeftButton); }
    // Shows the window with the button and runs what the user does in it.
    void InWindow(const char* button, std::function<void()> step) {
        // The step has to be queued before the click, because the click returns only when the
        // window has closed. After it the timer must be off, or it would go on reading the card
        // for a hidden window.
        Then([step](QDialog&) { step(); });
        Click(button);
        EXPECT_FALSE(Io().Timer1->isActive()) << "the refresh ends with the window";
    }
};

TEST_P(IoWindowTest, ClickingALevelSendsTheWordWithThatBitToggled) {
    InWindow("btnIOOutput", [this] {
        // All 16 outputs start high, which makes the word 65535.
        EXPECT_EQ(Io().EdOutput->text(), "65535");
        EXPECT_EQ(Levels(), QString(16, '1'));
        EXPECT_TRUE(Calls().isEmpty()) << "showing sends nothing";

        ClickLevel(3);
        // Bit 3 is worth 8, and 65535 - 8 = 65527. The whole word is sent, not just the bit.
        EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(65527)"});
        EXPECT_EQ(Io().EdOutput->text(), "65527");
        EXPECT_EQ(Lines(*Main().CmdMemo).last(), "QV_ExOpt(65527)");

        Api().QV_Close();  // the calls fail from here on
        // The close is itself a recorded call and would spoil later checks.
        ForgetCalls();
        // Bit 0 turns 65527 into 65526, which the closed card refuses. The label has changed by
        // then, while the field and the shadow keep 65527.
        ClickLevel(0);
        EXPECT_EQ(Io().LbControl[0]->text(), "0") << "the label shows the level asked for";
        EXPECT_EQ(Io().EdOutput->text(), "65527") << "the word the card accepted last";
        EXPECT_EQ(State().IoOutputShadow, 65527);
        EXPECT_TRUE(Lines(*Main().CmdStsMemo).last().contains("=QV_ExOpt(65526)"));
    });
}

TEST_P(IoWindowTest, ATypedWordIsRangeCheckedAndSentWhole) {
    InWindow("btnIOOutput", [this] {
        // One above the 16-bit range, one below it, and no value at all. Each is refused with the
        // same box, and the field returns to the last word.
        for (const char* refused : {"65536", "-1", ""}) {
            dialogs.Clear();
            Type(*Io().EdOutput, refused);
            EXPECT_FALSE(NumberEdit::LeaveFocusedField(Io())) << refused;
            EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("error input", "输入值超过范围，重新输入")});
            EXPECT_EQ(Io().EdOutput->text(), "65535");
        }
        // What the key filter lets through but is no number: the platform's conversion error.
        for (const char* notANumber : {"+", "1-2", "."}) {
            dialogs.Clear();
            Type(*Io().EdOutput, notANumber);
            EXPECT_FALSE(NumberEdit::LeaveFocusedField(Io())) << notANumber;
            ASSERT_EQ(dialogs.boxes.size(), 1u) << notANumber;
            EXPECT_EQ(dialogs.boxes[0].icon, BoxIcon::Error);
            EXPECT_EQ(dialogs.boxes[0].text, QString("'%1' is not a valid integer value").arg(notANumber));
            EXPECT_EQ(Io().EdOutput->text(), notANumber) << "the text stays for mending";
        }
        // Neither the words out of range nor the malformed ones may have been sent.
        EXPECT_TRUE(Calls().isEmpty());
        Type(*Io().EdOutput, "0");
        EXPECT_TRUE(NumberEdit::LeaveFocusedField(Io()));
        EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(0)"});
        EXPECT_EQ(Levels(), QString(16, '0'));
        EXPECT_EQ(State().IoOutputShadow, 0);
    });
}

// OK takes no focus and Enter presses OK: the word typed last goes out (or is refused, and the
// window stays) before the window closes.
TEST_P(IoWindowTest, OkAndEnterSendTheTypedWordBeforeTheWindowCloses) {
    // The two ways to close the window, which must behave alike.
    const std::pair<const char*, std::function<void(TIoControlFrm&)>> closes[] = {
        {"OK", [](TIoControlFrm& io) { QTest::mouseClick(io.findChild<QPushButton*>("btnEnter"), Qt::LeftButton); }},
        {"Enter", [](TIoControlFrm& io) { QTest::keyClick(io.EdOutput, Qt::Key_Return); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        // The second round sends 123 again although the shadow already holds it: a typed word goes
        // out even if it changes nothing.
        ForgetCalls();
        // The init capture is needed because a lambda cannot capture a structured binding by name
        // before C++20.
        InWindow("btnIOOutput", [&, close = close] {
            // 70000 lies above 65535, so the first attempt to close is refused and the window
            // stays. The same visit then goes on with a valid word.
            Type(*Io().EdOutput, "70000");
            close(Io());
            EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("error input", "输入值超过范围，重新输入")});
            EXPECT_NE(Io().result(), QDialog::Accepted) << "a refused word keeps the window open";
            EXPECT_TRUE(Calls().isEmpty());
            dialogs.Clear();
            Type(*Io().EdOutput, "123");
            close(Io());
            EXPECT_EQ(Io().result(), QDialog::Accepted);
        });
        // Exactly one call in the whole visit: closing must not send the word a second time after
        // the field has sent it.
        EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(123)"});
        EXPECT_EQ(State().IoOutputShadow, 123);
        EXPECT_EQ(Lines(*Main().CmdMemo).last(), "QV_ExOpt(123)");
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// The word the window shows is the one it last sent: a command file may have set the outputs
// since. Only a word the user typed goes out on OK.
TEST_P(IoWindowTest, OkSendsNoWordTheUserDidNotType) {
    // This goes past the window, so the shadow still holds 65535 while the card's outputs are 0.
    // Sending the shown word on OK would turn every output back on.
    ASSERT_EQ(Api().QV_ExOpt(0), 0);  // every output off, as a command file may turn them
    ForgetCalls();
    InWindow("btnIOOutput", [this] {
        EXPECT_EQ(Io().EdOutput->text(), "65535");
        // Entering the field without typing must not count as an edit.
        Io().EdOutput->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(Io().findChild<QPushButton*>("btnEnter"), Qt::LeftButton);
        EXPECT_EQ(Io().result(), QDialog::Accepted);
    });
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(Card().firmware().io.outputs, 0) << "the outputs stay as the command file left them";

    // Typed, sent once: leaving the field and OK send it no more.
    InWindow("btnIOOutput", [this] {
        Type(*Io().EdOutput, "7");
        EXPECT_TRUE(NumberEdit::LeaveFocusedField(Io()));
        // Going back into the field after the word went out must not mark it as typed again.
        Io().EdOutput->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(Io().findChild<QPushButton*>("btnEnter"), Qt::LeftButton);
    });
    EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(7)"});
}

TEST_P(IoWindowTest, ARefusedWordLeavesTheOutputsShownAsTheyAre) {
    InWindow("btnIOOutput", [this] {
        Api().QV_Close();  // the calls fail from here on
        ForgetCalls();
        Type(*Io().EdOutput, "255");
        NumberEdit::LeaveFocusedField(Io());
        EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(255)"});
        // A refused word leaves the shadow alone, and the field and the labels return to it. This
        // differs from a refused click on a level, whose label keeps the new value.
        EXPECT_EQ(State().IoOutputShadow, 0xFFFF);
        EXPECT_EQ(Io().EdOutput->text(), "65535");
        EXPECT_EQ(Levels(), QString(16, '1'));
        ForgetCalls();
        // Bit 15 is worth 32768, and 65535 - 32768 = 32767. Had the refused 255 been kept, the
        // word would be 33023.
        ClickLevel(15);
        EXPECT_EQ(Calls(), QStringList{"QV_ExOpt(32767)"}) << "the next bit starts from the outputs as they are";
    });
}

TEST_P(IoWindowTest, TheInputWindowShowsTheInputsAndChangesNothing) {
    // Bits 4 to 7 are on, which makes 240 as a word.
    Card().firmware().io.inputs = 0x00F0;
    InWindow("btnIoInput", [this] {
        EXPECT_TRUE(Io().Timer1->isActive());
        EXPECT_FALSE(Io().EdOutput->isEnabled());
        // The tick is called directly, so the test does not depend on when the timer fires.
        Io().Timer1Timer();
        EXPECT_EQ(Io().EdOutput->text(), "240");
        EXPECT_EQ(Levels(), "0000111100000000");
        ClickLevel(5);
        ClickLevel(0);
        EXPECT_EQ(Levels(), "0000111100000000");
        // The one read is that of the tick. Showing the window reads nothing, and the clicks on
        // the levels send nothing.
        EXPECT_EQ(Calls(), QStringList{"QV_ExInpt(*)"});

        // The foreign text works as a marker: a redraw would overwrite it with the level.
        Io().LbControl[0]->setText("x");
        Io().Timer1Timer();
        EXPECT_EQ(Io().LbControl[0]->text(), "x") << "an unchanged word is not drawn again";
        Card().firmware().io.inputs = 0x0001;
        Io().Timer1Timer();
        EXPECT_EQ(Io().EdOutput->text(), "1");
        EXPECT_EQ(Levels(), "1000000000000000");
    });
}

QVDEMO_BOTH_LANGUAGES(IoWindowTest);

// The shared fixture is enough here, so the test runs once and not in both languages.
TEST_F(DemoTest, TheSegmentWindowShowsTheNumberWhileItIsOpen) {
    OpenCard();
    TGetMtnNo& window = *Main().GetMtnNo;
    // Queued before the click that shows the window. The first read has been made by the time the
    // step runs, and the tick called in it adds the second.
    Then([&](QDialog&) {
        EXPECT_EQ(Calls(), QStringList{"QV_GetMtnNm(*)"});
        EXPECT_EQ(State().LastResult, 0);
        EXPECT_EQ(window.Edit1->text(), "0");
        EXPECT_FALSE(window.Edit1->isEnabled());
        EXPECT_TRUE(window.Timer1->isActive());
        window.Timer1Timer();
        EXPECT_EQ(Calls().size(), 2);
    });
    Click("btnGetMtnNo");
    EXPECT_FALSE(window.Timer1->isActive());
}

}  // namespace
