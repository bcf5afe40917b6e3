// The axis switch dialog: its four pages, each choice sent at once for its axis and
// remembered when the card took it, and the limit level.
#include "DemoFixture.h"

#include "DemoMain.h"
#include "LmtData.h"
#include "NumberEdit.h"

#include <QDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Drives the axis dialog through its main-window buttons and checks what reaches the card, the
// logs and the stored state. A test hands Then a handler that works on the dialog, then Click
// presses the button that opens it, so the handler must be queued before the click. After the
// dialog closes, the test compares the recorded calls with an exact list. Several tests open the
// dialog a second time, because only a fresh opening shows what was remembered rather than what
// the controls last displayed.
class LimitTest : public BothLanguages {
protected:
    // The memo is emptied after the card is opened, so a later comparison of its lines sees only
    // what the test itself caused.
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
        Main().CmdMemo->clear();
    }
    static TLmitDlg& Dialog(QDialog& dialog) { return static_cast<TLmitDlg&>(dialog); }
    // Axes count from 1 and items from 0, so Item(dialog, 2, 1) finds "Axis2LimitItem1". The
    // AxisLimit array counts from 0, which makes AxisLimit[1] the group of axis 2. findChild
    // returns null for a name that no child has, so these names must follow the dialog's object
    // names.
    static QRadioButton* Item(QDialog& dialog, int axis, int item) {
        return dialog.findChild<QRadioButton*>(QStringLiteral("Axis%1LimitItem%2").arg(axis).arg(item));
    }
};

TEST_P(LimitTest, AChoiceIsSentAtOnceAndShownAgainForItsAxisOnly) {
    Then([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), Text("set limit level", "设置限位电平"));
        EXPECT_EQ(Dialog(dialog).AxisLimit[1]->title(), Text("Axis 2 Limit Status", "轴2 限位开关状态"));
        EXPECT_EQ(Item(dialog, 2, 1)->text(), Text("Limit Off", "限位开关无效"));
        EXPECT_TRUE(Calls().isEmpty()) << "showing the dialog sends nothing";
        Item(dialog, 2, 1)->click();
        Ok(dialog);
    });
    Click("btnLimt");
    EXPECT_EQ(Calls(), QStringList{"QV_LmtsOff(2)"});
    EXPECT_EQ(Lines(*Main().CmdMemo), QStringList{"QV_LmtsOff(2)"});
    // The second opening shows axis 2 on its new item while axes 1 and 3 still stand on item 0.
    Then([](QDialog& dialog) {
        EXPECT_TRUE(Item(dialog, 1, 0)->isChecked());
        EXPECT_TRUE(Item(dialog, 2, 1)->isChecked());
        EXPECT_TRUE(Item(dialog, 3, 0)->isChecked());
        Ok(dialog);
    });
    Click("btnLimt");
    // The count covers both openings: filling the buttons from the stored state and pressing OK
    // add no second call.
    EXPECT_EQ(Calls().size(), 1);
}

TEST_P(LimitTest, AChoiceTheCardRefusesIsReportedAndNotRemembered) {
    Api().QV_Close();  // the calls fail from here on
    // Empties the record so that the exact list below holds only what the dialog sends.
    ForgetCalls();
    Then([](QDialog& dialog) {
        Item(dialog, 1, 1)->click();
        EXPECT_TRUE(Item(dialog, 1, 1)->isChecked()) << "the group shows the new choice";
        Ok(dialog);
    });
    Click("OpenAxis");
    EXPECT_EQ(Calls(), QStringList{"QV_AxisOn(1)"});
    EXPECT_EQ(State().LastResult, -1);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Text("Communciation Error", "运动控制器通讯出错")});
    EXPECT_EQ(Lines(*Main().CmdStsMemo),
              QStringList{Text("-1=QV_AxisOn(1) error message", "-1=QV_AxisOn(1) 运动控制器通讯出错")});
    // The refused choice was visible in the first dialog, so only this reopening tells the display
    // apart from the stored state.
    Then([](QDialog& dialog) {
        EXPECT_TRUE(Item(dialog, 1, 0)->isChecked()) << "the drive state kept its old item";
        Ok(dialog);
    });
    Click("OpenAxis");
}

TEST_P(LimitTest, TheLimitLevelIsSentWhenItsFieldIsLeftAndOnlyFromZeroTo255) {
    Then([this](QDialog& dialog) {
        NumberEdit& level = *Dialog(dialog).ELimtVal;
        // These lie one step outside each end of the range 0 to 255. A refused OK leaves the
        // dialog open, which lets one handler try both and then a good value.
        for (const char* refused : {"256", "-1"}) {
            Type(level, QString::fromLatin1(refused));
            Ok(dialog);
            EXPECT_TRUE(dialog.isVisible()) << refused;
        }
        const QString refusal = Text("error input，please reinput", "输入值超过范围，重新输入");
        // One box for each refused value, and no more.
        EXPECT_EQ(dialogs.BoxTexts(), QStringList(2, refusal));
        EXPECT_TRUE(Calls().isEmpty());
        Type(level, "255");
        Ok(dialog);
    });
    Click("btnLimt");
    EXPECT_EQ(Calls(), QStringList{"QV_LmtSns(255)"});
    EXPECT_EQ(State().values.LimitLevel, 255);
    Then([](QDialog& dialog) {
        EXPECT_EQ(Dialog(dialog).ELimtVal->text(), "255");
        Cancel(dialog);
    });
    Click("btnLimt");
}

// The level the dialog shows is the one it last sent: only a level the user typed goes out.
TEST_P(LimitTest, AnUntouchedLevelIsNotSentAgain) {
    Then([](QDialog& dialog) {
        Type(*Dialog(dialog).ELimtVal, "7");
        Ok(dialog);
    });
    Click("btnLimt");
    // Both openings leave the field in two ways without typing: by moving the focus away, and by
    // pressing OK while the field has it.
    for (int opening = 0; opening < 2; ++opening) {
        Then([](QDialog& dialog) {
            NumberEdit& level = *Dialog(dialog).ELimtVal;
            EXPECT_EQ(level.text(), "7");
            level.setFocus(Qt::MouseFocusReason);
            Leave(level);
            level.setFocus(Qt::MouseFocusReason);
            Ok(dialog);
        });
        Click("btnLimt");
    }
    EXPECT_EQ(Calls(), QStringList{"QV_LmtSns(7)"}) << "sent once, when typed";
}

TEST_P(LimitTest, OnlyTheLimitPageShowsTheLevel) {
    const std::pair<const char*, const char*> pages[] = {{"OpenAxis", "Axis Contol Status"},
                                                         {"CtrlMode", "Set Axis Control Output Mode"},
                                                         {"btnAlarm", "Set Axis Alarm Status"}};
    for (const auto& [button, title] : pages) {
        Then([&](QDialog& dialog) {
            // The table holds only the English titles, so they are compared in that language
            // alone; the hidden field is checked in both.
            if (Language() == 0) {
                EXPECT_EQ(dialog.windowTitle(), title);
            }
            EXPECT_FALSE(Dialog(dialog).ELimtVal->isVisible());
            Ok(dialog);
        });
        Click(button);
    }
    EXPECT_TRUE(Calls().isEmpty());
}

// TEST_P bodies run only once their suite is instantiated, so this line has to stay with the
// class.
QVDEMO_BOTH_LANGUAGES(LimitTest);

}  // namespace
