// The motor-command input dialog: what it sends and records for the entry, its refusals, the
// two ways of confirming, and what happens for a purpose other than the motor command.
#include "WorkbenchFixture.h"

#include "panels/UnitInputDlg.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "qv720/axis_commands.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Plays the user with key and mouse events and reads the outcome from three places: the card's
// transaction log, the lines of the active document and the message boxes in dialogs. SetUp opens
// a document, because accepted commands are recorded in the active one, and then clears the card
// log and the boxes so that start-up leaves no trace in them. A test calls Open with a purpose and
// then Enter, which fills the field and confirms; SentCommands and Recorded fetch what came of it.
class InputDialogTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Item("Tb_New")->trigger();
        Card().ClearLogs();
        dialogs.Clear();
    }
    TInputDlgForm& Dialog() { return *forms().InputDlgForm; }
    template <typename Widget>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Dialog(), name);
    }
    QLineEdit* Field() { return Find<QLineEdit>("Ed_Input"); }
    void Open(int purpose) {
        // The purpose has to be in place before show(), so that the dialog appears with the
        // caption and behaviour that belong to it.
        Dialog().InputPurpose = purpose;
        Dialog().show();
        // Keyboard focus exists only in the active window, so hasFocus() and setFocus() in the
        // tests depend on this call.
        QApplication::setActiveWindow(&Dialog());
    }
    // Replaces the field's text as the user would, then confirms with Enter or with OK.
    void Enter(const QString& text, bool withEnterKey) {
        TypeInto(*Field(), text);
        if (withEnterKey)
            QTest::keyClick(Field(), Qt::Key_Return);
        else
            QTest::mouseClick(Find<QPushButton>("Bt_Ok"), Qt::LeftButton);
    }
    // The motor commands the card received, as signed values.
    std::vector<int16_t> SentCommands() {
        std::vector<int16_t> values;
        // Other transactions are skipped. The cast restores the sign of the 16-bit word: 0xFF9C
        // comes back as -100.
        for (const sim::Transaction& t : Card().Log())
            if (t.code == qv720::kCmdMotorCommand) values.push_back(int16_t(t.args[0]));
        return values;
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
};

TEST_P(InputDialogTest, ShowsItsTextsAndTheMotorCommandCaption) {
    // Before any showing the title is a placeholder and the field holds "0"; the caption of the
    // motor command is expected only after Open.
    EXPECT_EQ(Dialog().windowTitle(), "wait for define");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), Text("Please Input：", "请输入："));
    EXPECT_EQ(Find<QPushButton>("Bt_Ok")->text(), "OK");
    EXPECT_EQ(Find<QPushButton>("BT_Cancle")->text(), "Cancel");
    EXPECT_EQ(Field()->text(), "0");
    Open(TInputDlgForm::kMotorCommandPurpose);
    EXPECT_EQ(Dialog().windowTitle(), Text("Input for servo out", "伺服输出值输入"));
    EXPECT_TRUE(Field()->hasFocus());
}

TEST_P(InputDialogTest, AcceptedEntriesAreSentRecordedAndCloseTheDialog) {
    // One ordinary value and both ends of the accepted range. The range is symmetric, so -32768
    // belongs to the refusal test although an int16_t could hold it.
    const std::pair<const char*, int16_t> cases[] = {{"-100", -100}, {"-32767", -32767}, {"32767", 32767}};
    for (bool withEnterKey : {false, true}) {
        for (const auto& [text, value] : cases) {
            SCOPED_TRACE(std::string(text) + (withEnterKey ? " Enter" : " OK"));
            // The log starts afresh for each entry, so SentCommands must hold exactly one value.
            // The document is not cleared, which is why its lines are checked with last() here and
            // counted after the loops.
            Card().ClearLogs();
            Open(TInputDlgForm::kMotorCommandPurpose);
            Enter(QString::fromLatin1(text), withEnterKey);
            // Enter presses OK once: one command, one line.
            EXPECT_EQ(SentCommands(), std::vector<int16_t>{value});
            EXPECT_EQ(Recorded().last(), QStringLiteral("QV_SetMtrCmd(%1)").arg(value));
            EXPECT_FALSE(Dialog().isVisible());
            // The next showing starts empty.
            EXPECT_TRUE(Field()->text().isEmpty());
        }
    }
    // Two ways of confirming times three entries gives six lines; an entry recorded twice would
    // make it more.
    EXPECT_EQ(Recorded().size(), 6);
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(InputDialogTest, RefusedEntriesKeepTheDialogOpenAndSendNothing) {
    // Each row holds the same entry twice, paired with the English message and then with the
    // Chinese one. The first two entries lie one step outside the range and get the range message;
    // the other two are not numbers and get the other message.
    const std::pair<const char*, const char*> cases[][2] = {
        {{"-32768", "Please input value between -32767 and 32767"}, {"-32768", "请输入-32767到32767之间的数字"}},
        {{"32768", "Please input value between -32767 and 32767"}, {"32768", "请输入-32767到32767之间的数字"}},
        {{"12x", "Please input correct number"}, {"12x", "请输入正确数字"}},
        // The state after an earlier showing.
        {{"", "Please input correct number"}, {"", "请输入正确数字"}},
    };
    // Opened once for all the cases: a refusal must leave the dialog open, so the next entry goes
    // into the same showing.
    Open(TInputDlgForm::kMotorCommandPurpose);
    for (bool withEnterKey : {false, true}) {
        for (const auto& c : cases) {
            const auto& [text, message] = c[Edition() == qvcmd::Edition::Chinese ? 1 : 0];
            SCOPED_TRACE(text);
            // With the boxes cleared for each case, the comparison below also fails if one
            // confirmation brings up two messages.
            dialogs.Clear();
            Enter(QString::fromUtf8(text), withEnterKey);
            EXPECT_EQ(dialogs.BoxTexts(), QStringList{QString::fromUtf8(message)});
            EXPECT_TRUE(Dialog().isVisible());
        }
    }
    // Nothing cleared the card log during the eight refusals, so a command sent by any of them
    // would still be in it.
    EXPECT_TRUE(SentCommands().empty());
    EXPECT_TRUE(Recorded().isEmpty());
}

TEST_P(InputDialogTest, ARefusedCommandShowsTheErrorBoxClosesAndRecordsNothing) {
    Open(TInputDlgForm::kMotorCommandPurpose);
    // The library tries a failed request again: the card stays unreachable for the whole call.
    Card().InjectFault(sim::Fault::FailRequest, 1000);
    // 250 passes the dialog's own checks, so the error box can only come from the failed call.
    Enter("250", false);
    Card().InjectFault(sim::Fault::FailRequest, 0);
    // ASSERT ends the test here if there is no box, because the next line reads element 0.
    ASSERT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(dialogs.Of(DialogRecord::Box)[0].icon, qvcmd::MessageIcon::Error);
    // A failed call closes the dialog, unlike a refused entry, which keeps it open for a
    // correction.
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(Recorded().isEmpty());
}

TEST_P(InputDialogTest, NoKeyOnCancelSendsAndEnterOnAButtonPressesThatButton) {
    const std::pair<const char*, Qt::Key> keysOnCancel[] = {{"Enter on Cancel", Qt::Key_Return},
                                                            {"keypad Enter on Cancel", Qt::Key_Enter},
                                                            {"Space on Cancel", Qt::Key_Space}};
    for (const auto& [what, key] : keysOnCancel) {
        SCOPED_TRACE(what);
        Open(TInputDlgForm::kMotorCommandPurpose);
        // With a valid number in the field, an OK pressed by mistake would get through to the card
        // and show up in SentCommands.
        QTest::keyClicks(Field(), "77");
        Find<QPushButton>("BT_Cancle")->setFocus();
        QTest::keyClick(Find<QPushButton>("BT_Cancle"), key);
        EXPECT_FALSE(Dialog().isVisible());
    }
    Open(TInputDlgForm::kMotorCommandPurpose);
    QTest::keyClicks(Field(), "77");
    QTest::keyClick(Field(), Qt::Key_Escape);
    EXPECT_FALSE(Dialog().isVisible());
    // Covers all four showings above, the three with Cancel focused and the one left with Escape,
    // since the log was not cleared between them.
    EXPECT_TRUE(SentCommands().empty());

    // The counterpart: Enter with OK focused does send, and the single 77 shows that the key
    // pressed the button once.
    Open(TInputDlgForm::kMotorCommandPurpose);
    QTest::keyClicks(Field(), "77");
    Find<QPushButton>("Bt_Ok")->setFocus();
    QTest::keyClick(Find<QPushButton>("Bt_Ok"), Qt::Key_Return);
    EXPECT_EQ(SentCommands(), std::vector<int16_t>{77});
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(InputDialogTest, CancelAndOtherPurposesOnlyClose) {
    Open(TInputDlgForm::kMotorCommandPurpose);
    QTest::keyClicks(Field(), "77");
    QTest::mouseClick(Find<QPushButton>("BT_Cancle"), Qt::LeftButton);
    EXPECT_FALSE(Dialog().isVisible());
    Open(1);
    Enter("77", false);
    EXPECT_FALSE(Dialog().isVisible());
    Open(2);
    // The motor command would refuse this text. Here it brings up no message and the dialog still
    // closes, so the entry is not checked for this purpose.
    Enter("not a number", true);
    EXPECT_FALSE(Dialog().isVisible());
    // Looks at the whole log and not just at SentCommands, so a transaction of another kind would
    // fail the test too.
    EXPECT_TRUE(Card().Log().empty());
    EXPECT_TRUE(Recorded().isEmpty());
    EXPECT_TRUE(dialogs.records.empty());
}

QVCMD_BOTH_EDITIONS(InputDialogTest);

}  // namespace
