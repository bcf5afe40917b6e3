/*
 * Runs the demo's main window in the test process against the simulated machine and lets a test
 * queue what happens in each modal dialog. SetUp sets the clock, machine and language and empties
 * the call list before it builds the app; TearDown destroys the app before it closes the library.
 * Steps queued with Then are used up in order by the onModal hook.
 */
#include "DemoFixture.h"

#include "CallRecorder.h"
#include "DemoMain.h"
#include "StatusDisplay.h"
#include "Language.h"
#include "TrajApi.h"

#include "plat/clock.h"
#include "sim/machine.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#ifndef QV_TRAJ_LIBRARY
#error "QV_TRAJ_LIBRARY names the trajectory edition's file"
#endif

const TrajApi& Api() {
    // Bound on first use and kept for the whole process, so the recorders are installed just once.
    // If binding throws, the static stays uninitialized and the next call tries again.
    static const TrajApi api = [] {
        TrajApi bound;
        const std::string missing = BindTrajApi(QV_TRAJ_LIBRARY, bound);
        if (!missing.empty()) throw std::runtime_error(missing);
        RecordCalls(bound);
        return bound;
    }();
    return api;
}

void DemoTest::SetUp() {
    plat::ManualClock::Enable();
    sim::Machine::KeepLogs(true);
    sim::Machine::Instance().Reconfigure(Setting());
    StartInLanguage(Language());
    RecordedCalls().clear();
    dialogs.onModal = [this](QDialog& dialog) {
        if (steps_.empty()) return;
        // Taken off the queue before it runs, so a step that opens a further dialog gets the next
        // step there and not itself.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    };
    app = std::make_unique<DemoApp>(Api(), dialogs);
    // The status refresh runs on real time; tests run its tick themselves (StatusTick), so
    // that no tick slips in between the calls a test expects.
    Main().GetStsTimer->stop();
    Main().show();
}

void DemoTest::TearDown() {
    // The app goes first, so none of its windows is left to call into the library once that is
    // closed.
    app.reset();
    Api().QV_Close();
    StartInLanguage(0);
    plat::ManualClock::Disable();
    EXPECT_TRUE(steps_.empty()) << "a dialog the test expected was not shown";
}

void DemoTest::Click(const char* button) {
    auto* b = Main().findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b) throw std::runtime_error(std::string("no button ") + button);
    b->click();
}

void DemoTest::StatusTick() {
    Main().Status().GetStsTimerTimer();
    // The tick starts the timer again, so it has to be stopped after each one.
    Main().GetStsTimer->stop();
}

void DemoTest::Then(std::function<void(QDialog&)> step) { steps_.push_back(std::move(step)); }

void DemoTest::OpenCard() {
    // Queued before the click, because the dialog is shown and answered while the click is still
    // being handled.
    Then(Ok);
    Click("btnOpen");
    ASSERT_TRUE(State().CardOpened);
    ForgetCalls();
}

QStringList DemoTest::Calls() const { return RecordedCalls(); }
void DemoTest::ForgetCalls() { RecordedCalls().clear(); }

QStringList DemoTest::Lines(const QPlainTextEdit& memo) {
    const QString text = memo.toPlainText();
    // Splitting an empty string gives a list with one empty entry, so an empty log is treated
    // apart to count as no lines.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

QString DemoTest::Text(const char* english, const char* chinese) const {
    return QString::fromUtf8(Language() == 1 ? chinese : english);
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Chinese" : "English"; }

void Type(QLineEdit& field, const QString& text) {
    field.setFocus(Qt::MouseFocusReason);
    field.selectAll();
    // The old text is removed by a key press of its own, since an empty new text would send no key
    // to replace the selection.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, text);
}

void Leave(QLineEdit& field) {
    QTest::keyClick(&field, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

namespace {
// Clicks the first of the names that the dialog has, as dialogs name their buttons differently. A
// dialog with none of them throws, so the test fails there.
void Press(QDialog& dialog, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->click();
            return;
        }
    throw std::runtime_error("the dialog has no such button");
}
}  // namespace

void Ok(QDialog& dialog) { Press(dialog, {"btnEnter", "Button1", "BEnter"}); }
void Cancel(QDialog& dialog) {
    if (dialog.findChild<QPushButton*>(QStringLiteral("BEnter"))) return dialog.reject();  // no Cancel: the close box
    Press(dialog, {"btnCancel", "Button2"});
}

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (const QString& t : texts) *os << '"' << t.toStdString() << "\" ";
    *os << '}';
}
