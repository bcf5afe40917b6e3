// The real boxes and dialogs: each opens modal to the whole program above the window that asked
// for it, and above the stay-on-top panels while one is shown, so no panel covers its buttons.
#include "WorkbenchFixture.h"

#include "about/UnitAbout.h"
#include "panels/UnitAxis.h"
#include "panels/UnitInputDlg.h"
#include "shell/QtDialogs.h"
#include "shell/UnitChild.h"
#include "shell/UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What a modal window looked like while it was open.
struct Seen {
    QString name;
    QPointer<QWidget> parent;
    bool stayOnTop = false;
    Qt::WindowModality modality = Qt::NonModal;
};

class DialogPlacementTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        app = std::make_unique<WorkbenchApp>(Edition(), real, dir.path().toStdString());
        app->CreateForms();
        Main().show();
        Main().StartTimerTimer();
        Item("Tb_New")->trigger();
        Item("Tb_Axis")->trigger();
    }
    TAxisForm& AxisPanel() { return *forms().AxisForm; }

    // Runs `ask`; the modal window it opens is looked at and closed as the user would cancel it.
    Seen Watch(const std::function<void()>& ask) {
        Seen seen;
        QTimer::singleShot(0, [&seen] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            seen = {window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                   : window->objectName(),
                    window->parentWidget(), window->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                    window->windowModality()};
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        });
        ask();
        return seen;
    }

    QtDialogs real;
};

TEST_P(DialogPlacementTest, EveryBoxAndDialogOpensModalAboveTheWindowThatAskedAndAboveTheShownPanels) {
    ASSERT_TRUE(AxisPanel().isVisible());
    ASSERT_TRUE(AxisPanel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    struct Case {
        const char* what;
        std::function<void()> ask;
        QString name;
        QWidget* parent;
    };
    const Case cases[] = {
        {"about box", [this] { Item("Tb_Exit")->trigger(); }, "AboutForm", &Main()},
        {"open file dialog", [this] { Item("Tb_Open")->trigger(); }, "QFileDialog", &Main()},
        {"save question",
         [this] {
             QTest::keyClicks(Main().Documents().Active()->RichEdit1(), "QV_Update()");
             Main().Documents().CloseActive();
         },
         "QMessageBox", &Main()},
        {"motor-command dialog",
         [this] { QTest::mouseClick(FindControl<QPushButton>(AxisPanel(), "Bt_SVOut"), Qt::LeftButton); },
         "InputDlgForm", &AxisPanel()},
        {"panel kit's box",
         [this] {
             QApplication::setActiveWindow(&AxisPanel());
             TypeInto(*FindControl<QLineEdit>(AxisPanel(), "Ed_Kp"), "x");
             FindControl(AxisPanel(), "Ed_Ki")->setFocus(Qt::TabFocusReason);
         },
         "QMessageBox", &AxisPanel()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = Watch(c.ask);
        EXPECT_EQ(seen.name, c.name);
        EXPECT_EQ(seen.parent, c.parent);
        EXPECT_TRUE(seen.stayOnTop);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    }
    // The windows of the program go back to being their own: a reset that destroys the axis
    // panel does not take the motor-command dialog along.
    EXPECT_EQ(forms().InputDlgForm->parentWidget(), nullptr);
    EXPECT_EQ(forms().AboutForm->parentWidget(), nullptr);
    EXPECT_FALSE(forms().InputDlgForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_P(DialogPlacementTest, WithoutAStayOnTopPanelShownABoxIsAnOrdinaryWindow) {
    AxisPanel().close();
    const Seen seen = Watch([this] { Item("Tb_Exit")->trigger(); });
    EXPECT_EQ(seen.parent, &Main());
    EXPECT_FALSE(seen.stayOnTop);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
}

QVCMD_BOTH_EDITIONS(DialogPlacementTest);

}  // namespace
