// The I/O panel: one output bit per click, the whole word sent from the panel's own copy,
// refusals that leave the copy behind, its texts in both editions and its shown state.
#include "WorkbenchFixture.h"

#include "common/PanelForm.h"
#include "panels/Indicator.h"
#include "panels/UnitIO.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include "qv720/coord_commands.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

// Clicks the panel's radio buttons and follows the output word through the card log, the simulated
// card's outputs, the panel's IoOutputShadow and the recorded lines. The word starts as 0xFFFF,
// and each accepted click builds the next word on the one before, so the expected values depend on
// the order of the clicks. SetUp opens a document for the records, then the panel, and clears the
// logs last, so that SentWords returns only what a test's own clicks caused.
class IoPanelTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Item("Tb_New")->trigger();
        Item("Tb_Io")->trigger();
        Card().ClearLogs();
        dialogs.Clear();
    }
    TIoForm& Panel() { return *forms().IoForm; }
    // Rb_Bit00 .. Rb_Bit151: the output's number, then the value.
    QRadioButton* Button(int bit, int value) {
        // The last digit is always the value, which keeps the names distinct: Rb_Bit11 is output 1
        // at 1, Rb_Bit110 is output 11 at 0.
        auto* button = Panel().findChild<QRadioButton*>("Rb_Bit" + QString::number(bit) + QString::number(value));
        // Throwing here lets the callers use the button without a null check.
        if (!button) throw std::runtime_error("no such button");
        return button;
    }
    void Choose(int bit, int value) { ClickButton(*Button(bit, value)); }
    // The output words the card received, in order.
    std::vector<uint16_t> SentWords() {
        std::vector<uint16_t> words;
        for (const sim::Transaction& t : Card().Log())
            if (t.code == qv720::kCmdOutputs) words.push_back(t.args[0]);
        return words;
    }
    QStringList Recorded() { return Main().Documents().Active()->Lines(); }
};

TEST_P(IoPanelTest, ShowsItsTextsInTheEdition) {
    EXPECT_EQ(Panel().windowTitle(), Text("I/O control", "输入输出控制"));
    const std::tuple<const char*, const char*, const char*> labels[] = {
        {"Label20", "Output Status (1--high，0--low)：", "输出状态(1为高电平，0为低电平)："},
        {"Label18", "Input Status(Red---1，high；Gray---0，low)：", "输入状态(红色为1，高电平；灰色为0，低电平)："},
        {"Label1", "Bit：", "位："},
        {"Label2", "1", "1"},
        {"Label17", "16", "16"},
        {"Lb_Inbit15", "x", "x"},
    };
    for (const auto& [name, english, chinese] : labels) {
        auto* label = Panel().findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), Text(english, chinese)) << name;
    }
    EXPECT_EQ(Panel().findChild<QGroupBox*>("FlatGroupBox3")->title(), Text("Bit 0", "第0位"));
    EXPECT_EQ(Panel().findChild<QGroupBox*>("FlatGroupBox18")->title(), Text("Bit 15", "第15位"));
    // The "1" buttons start checked, in step with a copy that starts as 0xFFFF.
    for (int bit = 0; bit < TIoForm::kBitCount; ++bit) EXPECT_TRUE(Button(bit, 1)->isChecked()) << bit;
}

TEST_P(IoPanelTest, AZeroFromStartClearsOneBitOfAllOnesAndIsRecorded) {
    // The word is 65535 less the bit's weight: for bit 7 that is 65535 - 128 = 65407.
    const std::pair<int, uint16_t> cases[] = {{0, 65534}, {15, 32767}, {7, 65407}};
    for (const auto& [bit, word] : cases) {
        SCOPED_TRACE(bit);
        Card().ClearLogs();
        Choose(bit, 0);
        EXPECT_EQ(SentWords(), std::vector<uint16_t>{word});
        EXPECT_EQ(Panel().IoOutputShadow(), word);
        EXPECT_EQ(Card().firmware().io.outputs, word);
        EXPECT_EQ(Recorded().last(), QStringLiteral("QV_ExOpt(%1)").arg(word));
        // Setting the bit again brings the copy back to all ones; otherwise the next case would
        // start with this bit still cleared and its word would differ.
        Choose(bit, 1);
        EXPECT_EQ(Panel().IoOutputShadow(), 0xFFFF);
    }
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(IoPanelTest, OnlyARealChangeSendsAndEachSendsTheWholeWord) {
    Choose(4, 1);  // already "1"
    EXPECT_TRUE(SentWords().empty());
    Choose(4, 0);
    Choose(4, 0);
    Choose(2, 0);
    Choose(4, 1);
    // Five clicks give three words, as two of them chose what was already set. Clearing bit 4
    // takes 16 from 0xFFFF and gives 0xFFEF, clearing bit 2 takes 4 and gives 0xFFEB, and setting
    // bit 4 again gives 0xFFFB.
    EXPECT_EQ(SentWords(), (std::vector<uint16_t>{0xFFEF, 0xFFEB, 0xFFFB}));
    EXPECT_EQ(Recorded(), (QStringList{"QV_ExOpt(65519)", "QV_ExOpt(65515)", "QV_ExOpt(65531)"}));
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(IoPanelTest, ARefusedWordLeavesTheButtonsOnWhatTheCardHasAndCanBeTriedAgain) {
    // The library tries a failed request again: the card stays unreachable for the whole call.
    Card().InjectFault(sim::Fault::FailRequest, 1000);
    Choose(0, 0);
    Card().InjectFault(sim::Fault::FailRequest, 0);
    // Exactly one box: putting the button back to "1" must not count as another choice, which
    // would send again and fail again.
    EXPECT_EQ(dialogs.Of(DialogRecord::Box).size(), 1u);
    EXPECT_EQ(Panel().IoOutputShadow(), 0xFFFF);
    EXPECT_TRUE(Button(0, 1)->isChecked());
    EXPECT_TRUE(Recorded().isEmpty());
    Card().ClearLogs();
    Choose(3, 0);
    // Bit 0 goes out with its old value.
    EXPECT_EQ(SentWords(), std::vector<uint16_t>{65527});
    // The second try works because the button went back to "1". Had it stayed on "0", this click
    // would change nothing and send nothing. The new word is 65527 - 1 = 65526.
    Choose(0, 0);
    EXPECT_EQ(SentWords(), (std::vector<uint16_t>{65527, 65526}));
    EXPECT_TRUE(Button(0, 0)->isChecked());
    EXPECT_EQ(Recorded(), (QStringList{"QV_ExOpt(65527)", "QV_ExOpt(65526)"}));
}

TEST_P(IoPanelTest, ShownStateFollowsThePanel) {
    EXPECT_TRUE(wb().IoPanelShown);
    EXPECT_EQ(wb().ActivePanel, qvcmd::IoPanel);
    EXPECT_EQ(Panel().size(), QSize(kPanelWidth, kPanelHeight));
    // The toolbar item is a toggle: SetUp showed the panel with it, so this trigger hides it and
    // the next one shows it again.
    Item("Tb_Io")->trigger();
    EXPECT_FALSE(wb().IoPanelShown);
    EXPECT_EQ(wb().ActivePanel, qvcmd::NoPanel);
    Item("Tb_Io")->trigger();
    // Closing the panel itself, without the toolbar item, must reset the flag and the item's check
    // mark as well.
    Panel().close();
    EXPECT_FALSE(wb().IoPanelShown);
    EXPECT_FALSE(Item("Tb_Io")->isChecked());
    // Opening sends nothing.
    EXPECT_TRUE(SentWords().empty());
}

QVCMD_BOTH_EDITIONS(IoPanelTest);

}  // namespace
