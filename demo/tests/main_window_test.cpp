// The main window's start state and its captions in the two languages.
#include "DemoFixture.h"

#include "DataDlg.h"
#include "DataDlg1.h"
#include "DemoMain.h"
#include "IoControl.h"
#include "MtnNo.h"

#include "sim/machine.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <array>
#include <limits>
#include <utility>

namespace {

// Checks the main window as it stands before and after the card is opened: captions, start values,
// sizes, tabs and position labels. Expected texts come in pairs, and Text picks the one for the
// language under test. The layout tests compare real geometry in the main window's coordinates, so
// they depend on the fonts in use. The position test writes values straight into the simulated
// card and lets a status tick carry them to the labels.
class MainWindowTest : public BothLanguages {};

TEST_P(MainWindowTest, StartsWithTheTitleCaptionsAndNothingSent) {
    EXPECT_EQ(Main().windowTitle(), Text("QV Curve Control Demo V1.0", "QV连续轨迹控制卡功能演示程序 V1.0"));
    EXPECT_EQ(Main().MotionPage->tabText(0), Text("Initializtion", "初始设置"));
    EXPECT_EQ(Main().PageControl1->tabText(2), Text("Command Status", "命令状态"));
    EXPECT_EQ(Main().PGMemo->tabText(1), Text("File Run Area", "文件执行区"));
    EXPECT_EQ(Main().findChild<QPushButton*>("btnOpen")->text(), Text("Open QV", "打开控制卡"));
    // The minus here is the full-width character, and the caption is the same in both languages.
    EXPECT_EQ(Main().findChild<QPushButton*>("Button39")->text(), "Y－");
    EXPECT_EQ(Main().findChild<QLabel*>("Lb_CrdStsBit8")->text(),
              Text("No crd projections CMD", "当前无映射坐标系命令"));
    EXPECT_EQ(Main().findChild<QLabel*>("Lb_IndexCapt")->text(), Text("Index Capture", "Index捕捉"));
    EXPECT_EQ(Main().Lb_Pos[2]->text(), "0");
    EXPECT_FALSE(Main().btnOpenFile->isEnabled());
    EXPECT_EQ(Main().PGMemo->currentIndex(), 0);
    EXPECT_FALSE(State().CardOpened);
    EXPECT_FALSE(State().CmdMemoChanged);
    EXPECT_EQ(State().values.OverrideRate, 1.0);
    EXPECT_EQ(State().values.ArcDirection, -1);
    EXPECT_TRUE(Calls().isEmpty());
    // The platform's own texts too: the standard buttons of a box, its file dialogs.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), Text("&Yes", "是(&Y)"));
    // translate returns its source text when no translation is found, so the English expectation
    // equals the key itself.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), Text("Cancel", "取消"));
}

TEST_P(MainWindowTest, EveryButtonOfTheWindowHasItsCaption) {
    // findChildren searches the whole object tree, which can include dialogs owned by the main
    // window; the window() test keeps only the buttons that sit on the main window.
    for (QPushButton* button : Main().findChildren<QPushButton*>())
        if (button->window() == &Main()) {
            EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
        }
}

// The sizes are the windows' own: fonts wider than the design's do not widen them.
TEST_P(MainWindowTest, EveryWindowKeepsItsSizeWhileShown) {
    EXPECT_EQ(Main().size(), Tdemoform::kSize);
    OpenCard();
    const std::pair<const char*, QSize> windows[] = {
        {"btnOpen", TDataFrm::kSize},
        {"SetSynVel", TDataDlgfrm::kSize},
        {"btnIOOutput", TIoControlFrm::kSize},
        {"btnGetMtnNo", TGetMtnNo::kSize},
    };
    for (const auto& [button, size] : windows) {
        // Set by the handler and checked after the click. Without it, a button that opened nothing
        // would skip the size check and still pass.
        bool shown = false;
        Then([&, size = size](QDialog& window) {
            shown = true;
            EXPECT_EQ(window.size(), size) << button;
        });
        Click(button);
        EXPECT_TRUE(shown) << button;
    }
}

// No tab hides behind scroll arrows on the fixed-size window.
TEST_P(MainWindowTest, EveryTabIsVisibleAtTheWindowsSize) {
    for (QTabWidget* pages : {Main().PGMemo, Main().MotionPage, Main().PageControl1}) {
        const QTabBar& bar = *pages->tabBar();
        // The tab bar's rectangle in window coordinates, cut to what the window can show. Tab
        // rectangles are relative to the bar and are shifted by the same origin. For a bar at x
        // 10, 300 wide, in a window 250 wide, the visible part is 10 to 249; a tab at bar x 200,
        // 60 wide, lands on 210 to 269 and fails.
        const QRect shown = QRect(bar.mapTo(&Main(), QPoint(0, 0)), bar.size()).intersected(Main().rect());
        for (int i = 0; i < bar.count(); ++i)
            EXPECT_TRUE(shown.contains(bar.tabRect(i).translated(shown.topLeft())))
                << pages->objectName().toStdString() << " tab " << i;
    }
}

// Every position shows whole, from -2147483648 up, and a longer one moves nothing.
TEST_P(MainWindowTest, ThePositionsShowTheirWholeRangeInPlace) {
    OpenCard();
    std::array<QRect, 3> before;
    // Taken while the labels still hold their short start texts, as the reference for the
    // comparison after the update.
    for (size_t i = 0; i < 3; ++i) before[i] = Main().Lb_Pos[i]->geometry();
    sim::Firmware& card = sim::Machine::Instance().FindPci(0)->firmware();
    // The minimum is the longest text an int32_t can give, 11 characters with its sign; the
    // maximum has 10, and the last value 9.
    const std::array<int32_t, 3> extremes = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                             -12345678};
    for (size_t i = 0; i < 3; ++i) card.axes.axis[i].profilePosition = extremes[i];
    // The labels follow the card only when the status is read, so the tick must come after the
    // positions are written.
    StatusTick();
    QCoreApplication::processEvents();  // a layout that wanted to follow the texts would now
    for (size_t i = 0; i < 3; ++i) {
        const QLabel& label = *Main().Lb_Pos[i];
        EXPECT_EQ(label.text(), QString::number(extremes[i]));
        EXPECT_EQ(label.geometry(), before[i]) << "axis " << i + 1;
        // A text wider than the label's contents would be cut off although text() still returned
        // it whole, so the drawn width is measured as well.
        EXPECT_GE(label.contentsRect().width(), label.fontMetrics().horizontalAdvance(label.text()))
            << "axis " << i + 1;
        EXPECT_TRUE(Main().rect().contains(QRect(label.mapTo(&Main(), QPoint(0, 0)), label.size())));
    }
}

QVDEMO_BOTH_LANGUAGES(MainWindowTest);

}  // namespace
