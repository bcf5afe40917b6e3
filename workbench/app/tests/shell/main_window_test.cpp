// The main window's commands: panel toggles and their refusals, the option dialog, the
// toolbars, the about box and the two ways out.
#include "WorkbenchFixture.h"

#include "about/UnitAbout.h"
#include "common/MainStatusBar.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitIO.h"
#include "shell/UnitMain.h"
#include "shell/UnitOption.h"
#include "tuning/UnitPID.h"
#include "xytable/UnitTable.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>

namespace {

// Each test starts from a running program with an empty dialog record, so a list of box texts
// compared as a whole holds just what the test's own commands raised.
class MainWindowTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        dialogs.Clear();
    }
    QString TableFirst() const {
        return Text("The XY Table Control Window must be closed first", "必须先关闭XY平台控制窗口");
    }
};

TEST_P(MainWindowTest, PanelItemsToggleTheirPanels) {
    // The item and its panel must agree whichever of them changes first, so each pair is opened
    // and closed by the item, then opened by the item and closed at the panel.
    const std::pair<const char*, QWidget*> resolved[] = {{"Tb_Axis", forms().AxisForm},
                                                         {"Tb_Io", forms().IoForm},
                                                         {"Tb_Base", forms().BaseForm},
                                                         {"Tb_Option", forms().OptionForm}};
    for (const auto& [name, panel] : resolved) {
        SCOPED_TRACE(name);
        QAction* item = Item(name);
        item->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(item->isChecked());
        // A panel closed by its own means releases its item.
        item->trigger();
        panel->close();
        EXPECT_FALSE(item->isChecked());
    }
    // With the XY table window closed, none of these commands may be refused.
    EXPECT_TRUE(dialogs.records.empty());
}

TEST_P(MainWindowTest, PanelItemsRefuseWhileTheXYTableWindowIsOpenButTheViewMenuDoesNot) {
    Item("Tb_StageControl")->trigger();
    ASSERT_TRUE(wb().TableWindowOpen);
    Item("Tb_Axis")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{TableFirst()});
    // Triggering a checkable QAction flips its check mark before the handler runs, so a refusal
    // has to take the mark back.
    EXPECT_FALSE(Item("Tb_Axis")->isChecked());
    EXPECT_FALSE(forms().AxisForm->isVisible());
    Item("AxisForm1")->trigger();
    EXPECT_TRUE(forms().AxisForm->isVisible());
    // The view menu opens the same panel, and the toolbar item has to show it, although its own
    // command was refused a moment ago.
    EXPECT_TRUE(Item("Tb_Axis")->isChecked());
    // This item toggles as well: the window is open, so it closes, and the flag that blocks the
    // panel items has to fall with it.
    Item("TableControlForm1")->trigger();
    EXPECT_FALSE(forms().TableForm->isVisible());
    EXPECT_FALSE(wb().TableWindowOpen);
    EXPECT_FALSE(Item("Tb_StageControl")->isChecked());
}

TEST_P(MainWindowTest, PidAssistantNeedsAServoCardFirstAndAClosedXYTable) {
    const QString cardType =
        Text("The current card type is not QV720-R1, PID tuning is only applicable on QV720-R1 card",
             "当前卡型不是QV720-R1,只有QV720-R1控制卡才可以进行PID调节");
    // The table window is open for the first two attempts. With card type 2 both conditions fail
    // and only the card type is reported, so that check comes first. With type 1 the open table is
    // what remains.
    Item("Tb_StageControl")->trigger();
    wb().Card().CardType = 2;
    Item("Tb_PID")->trigger();
    wb().Card().CardType = 1;
    Item("PIDTuningAssistant1")->trigger();
    // The second trigger closes the table window again, so the last attempt meets both conditions.
    Item("Tb_StageControl")->trigger();
    Item("Tb_PID")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{cardType, TableFirst()}));
    ASSERT_EQ(dialogs.Of(DialogRecord::Modal).size(), 1u);
    // For a modal window the record's text holds the name of the form.
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal)[0].text, "PIDForm");
}

TEST_P(MainWindowTest, OptionDialogChoosesTheLanguageOfRunsAndFileDialogsAtOnce) {
    Item("Tb_Option")->trigger();
    TOptionForm& option = *forms().OptionForm;
    EXPECT_EQ(option.windowTitle(), Text("Option", "选项"));
    EXPECT_EQ(option.pos(), QPoint(0, 70)) << "the offscreen screen is 800 pixels wide";
    auto* gcode = option.findChild<QRadioButton*>("Rb_Compiler2");
    EXPECT_EQ(gcode->text(), Text("G Code ", "G Code 解释器"));
    // The click alone has to set the language; no confirming button is pressed before the checks
    // that follow.
    gcode->click();
    EXPECT_EQ(wb().CompilerSelect, qvcmd::GCode);
    // No path is queued, so this Open is cancelled and no document exists when Run is triggered.
    Item("Tb_Open")->trigger();
    EXPECT_EQ(dialogs.Of(DialogRecord::OpenFile).at(0).filterIndex, 2);
    Item("Tb_Run")->trigger();
    // With G Code chosen, Run brings up the XY table window even without a document, where the
    // other language would ask for a file.
    EXPECT_TRUE(forms().TableForm->isVisible());
}

TEST_P(MainWindowTest, ViewItemsHideAndShowTheToolbars) {
    auto* control = Main().findChild<QToolBar*>("TBToolbar2");
    QAction* item = Item("ControlToolbar1");
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(control->isVisible());
    // Hiding the toolbar directly bypasses the item, so the item must follow the toolbar's
    // visibility and not just its own triggers.
    control->hide();  // closed by its own means
    EXPECT_FALSE(item->isChecked());
}

// The status bar's panels stay on screen under the pointer: a button's hint is its tool tip.
TEST_P(MainWindowTest, HoveringAToolbarButtonShowsItsTipAndKeepsTheStatusBarPanels) {
    MainStatusBar& bar = Main().StatusBar();
    // A known text in the panel, so that a hint written over it would be noticed.
    bar.SetText(MainStatusBar::MessagePanel, QStringLiteral("0=QV_Update()"));
    const QList<QWidget*> panels = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), MainStatusBar::PanelCount);
    // The names do not tell the command: the tip of Tb_About is "Exit", while Tb_Exit is the item
    // that opens the about box.
    const std::pair<const char*, const char*> tips[] = {
        {"Tb_New", "New"}, {"Tb_Cut", "Cut"},    {"Tb_Axis", "Axis based control"},
        {"Tb_Run", "Run"}, {"Tb_About", "Exit"},
    };
    for (const auto& [name, tip] : tips) {
        SCOPED_TRACE(name);
        QAction* item = Item(name);
        QWidget* button = nullptr;
        // widgetForAction gives null on a toolbar that does not hold the action, so all toolbars
        // are tried.
        for (auto* toolbar : Main().findChildren<QToolBar*>())
            if (QWidget* shown = toolbar->widgetForAction(item)) button = shown;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(tip));
        const QPointF middle = QRectF(button->rect()).center();
        // The hover is sent as an event because no real pointer moves over the window.
        QEnterEvent enter(middle, middle, button->mapToGlobal(middle));
        QCoreApplication::sendEvent(button, &enter);
        // An action's status tip would appear as a temporary message, and QStatusBar hides its
        // ordinary widgets while one is shown. It must therefore stay empty.
        EXPECT_EQ(bar.currentMessage(), QString());
        // Visibility is asked relative to the bar, so the answer does not depend on whether the
        // bar itself is on screen.
        for (QWidget* panel : panels) EXPECT_TRUE(panel->isVisibleTo(&bar)) << panel->objectName().toStdString();
        EXPECT_EQ(bar.Text(MainStatusBar::MessagePanel), QStringLiteral("0=QV_Update()"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
}

TEST_P(MainWindowTest, HelpItemsShowTheAboutBoxWhosePictureWindowsFollowTheAnswer) {
    Item("Tb_Exit")->trigger();
    Item("About1")->trigger();
    ASSERT_EQ(dialogs.Of(DialogRecord::Modal).size(), 2u);
    EXPECT_EQ(dialogs.Of(DialogRecord::Modal)[0].caption, "About");
    TAboutForm& about = *forms().AboutForm;
    EXPECT_TRUE(about.Lb_VersionInfo()->text().contains("QV Ordanix"));
    about.show();
    auto* since = about.findChild<QLabel*>("Label1");
    // Yes and No each open their own window; Cancel opens none, which the null caption stands for.
    const struct {
        qvcmd::MessageAnswer answer;
        const char* window;
    } cases[] = {{qvcmd::MessageAnswer::Yes, "Let's enjoy the girls!"},
                 {qvcmd::MessageAnswer::No, "Let's enjoy the landscape"},
                 {qvcmd::MessageAnswer::Cancel, nullptr}};
    for (const auto& c : cases) {
        dialogs.Clear();
        dialogs.answers.push_back(c.answer);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(since, &click);
        EXPECT_EQ(dialogs.BoxTexts(), QStringList{"want to enjoy a girls show or a landscape show?"});
        const auto modal = dialogs.Of(DialogRecord::Modal);
        EXPECT_EQ(modal.size(), c.window ? 1u : 0u);
        // The size check above does not end the test, so an empty list has to be ruled out before
        // the first element is read.
        if (c.window && !modal.empty()) {
            EXPECT_EQ(modal[0].caption, c.window);
        }
    }
}

// No document is open, so nothing is asked and the exit goes through at once. The last check tells
// this item from Tb_Exit, which opens a modal box.
TEST_P(MainWindowTest, FileExitEndsTheProgram) {
    QSignalSpy done(&Main(), &TMainForm::ShutdownDone);
    Item("Exit1")->trigger();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(dialogs.Of(DialogRecord::Modal).empty());
}

// The platform's own texts, the standard buttons of a box among them, speak the edition's language.
TEST_P(MainWindowTest, StandardButtonsSpeakTheEditionsLanguage) {
    // The box is built but not shown: the button texts are already set by then, so nothing has to
    // be closed.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("t"),
                    QMessageBox::Yes | QMessageBox::Cancel, &Main());
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), Text("&Yes", "是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), Text("Cancel", "取消"));
}

QVCMD_BOTH_EDITIONS(MainWindowTest);

}  // namespace
