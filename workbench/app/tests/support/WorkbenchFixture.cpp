/*
 * Drives the workbench from a test and reads back what the simulated card received. SetUp prepares
 * clock, machine and edition, a test then calls Start or StartAndStep, and TearDown undoes this in
 * its own order. Main(), Item() and the loop helpers reach through `app`, so they need Start
 * first. The card's log is the shared evidence: Codes() copies its codes, and the shutdown and
 * wheel checks compare such copies.
 */
#include "WorkbenchFixture.h"

#include "shell/Edition.h"
#include "shell/UnitMain.h"

#include "X11Input.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/protocol.h"
#include "sim/machine.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

void TypeInto(QLineEdit& field, const QString& text) {
    field.setFocus();
    field.selectAll();
    // The Delete matters when `text` is empty: keyClicks then types nothing, and this key alone
    // clears the field.
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

namespace {

// Where the user clicks a button: a radio or check box on the indicator the style draws, any
// other button in its middle.
QPoint ClickPoint(QAbstractButton& button) {
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    // A check box can be far wider than its label, so its middle may lie outside the area that
    // takes clicks.
    if (!radio && !qobject_cast<QCheckBox*>(&button)) return button.rect().center();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const auto indicator = radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    return button.style()->subElementRect(indicator, &option, &button).center();
}

}  // namespace

void ClickButton(QAbstractButton& button, Qt::MouseButton which) {
    QTest::mouseClick(&button, which, {}, ClickPoint(button));
}

void DoubleClickButton(QAbstractButton& button) {
    QWidget* window = button.window();
    // windowHandle() is null until the native window exists, so the window must have been shown
    // before.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, button.mapTo(window, ClickPoint(button)));
}

void WorkbenchTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    plat::ManualClock::Enable();
    sim::Machine::KeepLogs(true);
    sim::Machine::Instance().Reconfigure(Setting());
    InstallEdition(Edition());
}

void WorkbenchTest::TearDown() {
    // The windows go first, while the library they use is still open.
    app.reset();
    QV_Close();
    InstallEdition(qvcmd::Edition::English);
    plat::ManualClock::Disable();
}

std::string WorkbenchTest::IniPath() const { return dir.filePath(QStringLiteral("QVCmd.ini")).toStdString(); }

void WorkbenchTest::WriteProgramFile(const char* name, const std::string& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

void WorkbenchTest::WriteIni(const std::string& text) { WriteProgramFile("QVCmd.ini", text); }

void WorkbenchTest::Start() {
    // On a second Start the new program is built while the old one still exists; the assignment
    // then destroys the old one, before the new forms are created.
    app = std::make_unique<WorkbenchApp>(Edition(), dialogs, dir.path().toStdString());
    app->CreateForms();
    Main().show();
}

void WorkbenchTest::StartAndStep() {
    Start();
    Main().StartTimerTimer();
}

sim::Card& WorkbenchTest::Card() {
    // The address must agree with Setting(); a test that configures no ISA card there gets the
    // exception.
    sim::Card* card = sim::Machine::Instance().FindIsaAt(0x300);
    if (!card) throw std::runtime_error("no ISA card at 0x300 in the simulated machine");
    return *card;
}

std::vector<uint16_t> WorkbenchTest::Codes() {
    std::vector<uint16_t> codes;
    for (const sim::Transaction& t : Card().Log()) codes.push_back(t.code);
    return codes;
}

QAction* WorkbenchTest::Item(const char* name) {
    auto* item = Main().findChild<QAction*>(QString::fromLatin1(name));
    if (!item) throw std::runtime_error(std::string("no item ") + name);
    return item;
}

QString WorkbenchTest::Text(const char* english, const char* chinese) const {
    return QString::fromUtf8(Edition() == qvcmd::Edition::Chinese ? chinese : english);
}

void WorkbenchTest::Settle() {
    QCoreApplication::processEvents();
    // With no event loop running, processEvents leaves objects given to deleteLater alone, so
    // their deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int WorkbenchTest::RunProgramLoop(std::function<void()> first) {
    constexpr int kLongestLoopMs = 30000;
    // Real time, not the manual clock's, since Qt's timers keep their own.
    QObject guard;
    QObject::connect(&Main(), &TMainForm::ShutdownDone, &guard,
                     [this] { QCoreApplication::exit(wb().CardOpenedAtStart ? 0 : 1); });
    // Queued rather than called, because an exit requested before exec() has started would be
    // lost. The guard is the context of the connection and both timers, so a leftover timeout
    // cannot end a later loop.
    QTimer::singleShot(0, &guard, std::move(first));
    QTimer::singleShot(kLongestLoopMs, &guard, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

std::vector<uint16_t> WorkbenchTest::CodesAfterTheShutdown(std::function<void()> first) {
    std::vector<uint16_t> atShutdown;
    QObject guard;
    // Copied inside the signal, so a code that arrives between the shutdown and the end of the
    // loop counts as coming after it.
    QObject::connect(&Main(), &TMainForm::ShutdownDone, &guard, [&] { atShutdown = Codes(); });
    EXPECT_EQ(RunProgramLoop(std::move(first)), 0);
    EXPECT_TRUE(wb().AppClosing);
    const std::vector<uint16_t> all = Codes();
    // With 5 codes at the shutdown and 7 at the end, the first 5 must match and the last 2 are
    // returned. If the log had shrunk to 3, the minimum keeps the iterators in range and the
    // comparison fails.
    const size_t shutdown = std::min(atShutdown.size(), all.size());
    EXPECT_EQ(std::vector<uint16_t>(all.begin(), all.begin() + long(shutdown)), atShutdown);
    return {all.begin() + long(shutdown), all.end()};
}

void WorkbenchTest::ExpectTheCardClosedByTheShutdown() {
    uint16_t status = 0;
    // Asked before the codes are read, so a status request that reached the card would be in the
    // log and show up as its last code.
    EXPECT_NE(QV_GetSts(&status), 0) << "the card stays closed";
    const std::vector<uint16_t> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), qv720::kCmdReset);
}

void WorkbenchTest::ExpectWheelChoosesNothing(QWidget& window, std::initializer_list<const char*> choices) {
    for (const char* name : choices) {
        SCOPED_TRACE(name);
        QWidget* choice = FindControl(window, name);
        // The tab bar, not the page area, is what changes pages on the wheel.
        if (auto* pages = qobject_cast<QTabWidget*>(choice)) choice = pages->tabBar();
        ASSERT_TRUE(choice->isVisible() && choice->isEnabled()) << "the wheel could reach it";
        auto shown = [choice]() -> QString {
            if (auto* combo = qobject_cast<QComboBox*>(choice)) return combo->currentText();
            if (auto* tabs = qobject_cast<QTabBar*>(choice)) return QString::number(tabs->currentIndex());
            return qobject_cast<QAbstractSpinBox*>(choice)->text();
        };
        const QString before = shown();
        // Cleared for each choice, so a code found below belongs to the one named in the trace.
        Card().ClearLogs();
        // The choice is compared once, after all three turns: 1 and -1 could cancel out, but the 2
        // would leave a control in mid-range shifted.
        for (int notches : {1, -1, 2}) x11::WheelOver(*choice, notches);
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(Codes().empty());
    }
}

// gtest builds test names from this, so it may hold only letters, digits and underscores.
std::string EditionName(const ::testing::TestParamInfo<qvcmd::Edition>& info) {
    return info.param == qvcmd::Edition::Chinese ? "Chinese" : "English";
}

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

void PrintTo(const QRect& rect, std::ostream* os) {
    *os << '(' << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}
