#pragma once
// Window tests: the workbench's own windows on the offscreen platform, the real motion
// library, the simulated card on the manual clock, a settings directory of the test's own and
// the recording dialog service.
#include "RecordingDialogs.h"
#include "common/Forms.h"

#include "sim/card.h"

#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLineEdit;
class TMainForm;

// The named control of a window, or an exception that names it.
template <typename Widget = QWidget>
Widget* FindControl(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return widget;
}

// Gives the field the focus and replaces its text as the user would: select all, delete, type.
void TypeInto(QLineEdit& field, const QString& text);

// Clicks the button where the user would: a radio or check box on the indicator the style
// draws, any other button in its middle.
void ClickButton(QAbstractButton& button, Qt::MouseButton which = Qt::LeftButton);
// A left double click there, through the window as the platform delivers one: press, release,
// and the second press, which Qt turns into a double-click event.
void DoubleClickButton(QAbstractButton& button);

class WorkbenchTest : public ::testing::Test {
protected:
    // The simulated machine the test starts with.
    virtual std::string Setting() const { return "isa:0x300,pci:0"; }
    virtual qvcmd::Edition Edition() const { return qvcmd::Edition::English; }

    void SetUp() override;
    void TearDown() override;

    // A file of the test's program directory, and QVCmd.ini there.
    void WriteProgramFile(const char* name, const std::string& text);
    void WriteIni(const std::string& text);
    std::string IniPath() const;
    // Creates the windows and shows the main window (which opens and sets up the card).
    void Start();
    // Start, then the start-up step that the 200 ms timer runs.
    void StartAndStep();

    sim::Card& Card();
    // The command codes the card received, in order.
    std::vector<uint16_t> Codes();
    TMainForm& Main() { return *app->forms.MainForm; }
    Forms& forms() { return app->forms; }
    qvcmd::Workbench& wb() { return app->wb; }
    QAction* Item(const char* name);
    // The edition's text: the English or the Chinese one.
    QString Text(const char* english, const char* chinese) const;
    // Lets queued calls and deferred deletions happen.
    static void Settle();
    // Runs the program's event loop as the program does, `first` from it at once; the main
    // window's shutdown ends it, and so does a quit. Its exit code (-1: the loop did not end
    // within half a minute).
    int RunProgramLoop(std::function<void()> first);
    // The same to the program's end, which must come: the codes the card received after the
    // main window's shutdown had sent its own.
    std::vector<uint16_t> CodesAfterTheShutdown(std::function<void()> first);
    // The card as the shutdown leaves it: closed, its last request the shutdown's (the close's
    // reset).
    void ExpectTheCardClosedByTheShutdown();
    // A notch of the wheel over each named choice of the window (a combo box, a spin box, or a
    // page control's tabs), as the window system delivers it: each is on screen and can be
    // chosen, keeps its choice, and the card receives nothing.
    void ExpectWheelChoosesNothing(QWidget& window, std::initializer_list<const char*> choices);

    RecordingDialogs dialogs;
    std::unique_ptr<WorkbenchApp> app;
    QTemporaryDir dir;
};

// The same tests in both editions, where their texts differ.
class EditionTest : public WorkbenchTest, public ::testing::WithParamInterface<qvcmd::Edition> {
protected:
    qvcmd::Edition Edition() const override { return GetParam(); }
};

std::string EditionName(const ::testing::TestParamInfo<qvcmd::Edition>& info);

#define QVCMD_BOTH_EDITIONS(suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Editions, suite, ::testing::Values(qvcmd::Edition::English, qvcmd::Edition::Chinese), \
                             EditionName)

// gtest prints QStrings and rectangles readably.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QRect& rect, std::ostream* os);
