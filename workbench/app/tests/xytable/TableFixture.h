#pragma once
// The XY table window opened by the start option, against the simulated ISA card at 0x300 on
// the manual clock: its controls at hand, the status display's tick run by the test, the
// table's limit switches placed along its axes, and the card's transactions decoded.
#include "WorkbenchFixture.h"
#include "X11Input.h"

#include "shell/UnitMain.h"
#include "status/FrmSts.h"
#include "xytable/UnitTable.h"

#include "QVDll.h"
#include "plat/clock.h"
#include "qv720/axis_commands.h"
#include "qv720/coord_commands.h"
#include "qv720/protocol.h"
#include "sim/command.h"
#include "sim/machine.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TableTest : public EditionTest {
protected:
    // XYTable.ini as the test starts with it; empty: no file (the defaults: card type 1 at 768,
    // 50 pulses per mm, servo cycle 200 us, two table axes).
    virtual std::string TableIni() const { return ""; }

    void SetUp() override {
        EditionTest::SetUp();
        WriteIni("[START OPTION]\nDlgStart=4\n");
        if (!TableIni().empty()) WriteProgramFile("XYTable.ini", TableIni());
        StartAndStep();
        // The test ticks the status display itself.
        Main().StatusFrm1()->Timer1.stop();
        QApplication::setActiveWindow(&Table());
        Card().ClearLogs();
        plat::ManualClock::TakeSleeps();
        dialogs.Clear();
    }
    void TearDown() override {
        pulse_.stop();
        Card().SetTransactionHook(nullptr);
        EditionTest::TearDown();
    }

    // From now on, while the window waits: the status display ticks every 30 ms of the card's
    // clock, and what the test scripted with At happens when its time on that clock has come.
    void StartTicks() {
        ticking_ = true;
        nextTick_ = plat::NowMicros();
        Arm();
    }
    // `what` happens `ms` milliseconds of the card's clock from now (in a wait of the window).
    void At(int64_t ms, std::function<void()> what) {
        const int64_t when = plat::NowMicros() + ms * 1000;
        const auto later =
            std::find_if(script_.begin(), script_.end(), [when](const auto& e) { return e.first > when; });
        script_.insert(later, {when, std::move(what)});
        Arm();
    }
    int ticks = 0;

    TTableForm& Table() { return *forms().TableForm; }
    template <typename Widget = QPushButton>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Table(), name);
    }
    QComboBox* Combo(const char* name) { return Find<QComboBox>(name); }
    void Tick() { Main().StatusFrm1Timer1Timer(); }

    // The mouse held down on a button, and let go (over the button or elsewhere).
    void Press(const char* button) {
        QPushButton* b = Find(button);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
    }
    void Release(QWidget* over) { QTest::mouseRelease(over, Qt::LeftButton, {}, over->rect().center()); }
    void Release(const char* button) { Release(Find(button)); }
    void Click(const char* button) { ClickButton(*Find(button)); }
    // A key pressed or released where the keyboard is: the focused control, else the window.
    QWidget* KeyTarget() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &Table();
    }
    void KeyDown(Qt::Key key, bool autoRepeat = false) {
        QTest::sendKeyEvent(QTest::Press, KeyTarget(), key, QString(), Qt::NoModifier);
        if (autoRepeat) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(KeyTarget(), &repeat);
        }
    }
    // The key lets go: a grace later, no press having followed, the window takes the release.
    void KeyUp(Qt::Key key) {
        QTest::sendKeyEvent(QTest::Release, KeyTarget(), key, QString(), Qt::NoModifier);
        x11::LetKeyGracePass(Table());
    }
    void Incremental() { ClickButton(*Find<QRadioButton>("Rb_IncMode1")); }
    void SetText(const char* combo, const char* text) { Combo(combo)->setCurrentText(QString::fromLatin1(text)); }

    // Axis 1..3 (X, Y, Z) limit switches, as placed on the table, in mm from where the table
    // stands now (50 pulses per mm).
    void PlaceSwitches(int axis, double negativeMm, double positiveMm) {
        std::lock_guard lock(Card().mutex());
        sim::AxisBank& axes = Card().firmware().axes;
        const double at = axes.axis[size_t(axis - 1)].actualPosition;
        axes.switchPlaces[size_t(axis - 1)] = {true, at + negativeMm * 50, at + positiveMm * 50};
    }
    // A limit switch closed (or opened) by hand: bit 2n positive, 2n+1 negative of axis index n.
    void SetSwitches(uint16_t switches) {
        std::lock_guard lock(Card().mutex());
        Card().firmware().axes.limitSwitches = switches;
    }
    // Runs the card's clock by that many milliseconds.
    static void Run(int ms) { plat::ManualClock::AdvanceMillis(ms); }
    std::array<double, 4> Point() {
        double p[4] = {};
        EXPECT_EQ(QV_GetPrfPnt(p), 0);
        return {p[0], p[1], p[2], p[3]};
    }
    // The servo cycle the card runs at, in microseconds.
    double CardCycle() {
        double micros = 0;
        EXPECT_EQ(QV_GetSmplTm(&micros), 0);
        return micros;
    }
    uint16_t CrdStatus() {
        uint16_t status = 0;
        EXPECT_EQ(QV_GetCrdSts(&status), 0);
        return status;
    }

    // Transactions of the log with one of the codes.
    std::vector<sim::Transaction> Sent(uint16_t code) {
        std::vector<sim::Transaction> found;
        for (const sim::Transaction& t : Card().Log())
            if (t.code == code) found.push_back(t);
        return found;
    }
    size_t Count(uint16_t code) { return Sent(code).size(); }
    // The automatic stop commands sent: 1 on, 0 off.
    std::vector<int> AutoStops() {
        std::vector<int> found;
        for (const sim::Transaction& t : Sent(qv720::kCmdCrdAutoStop)) found.push_back(t.args[0]);
        return found;
    }
    // Card float i of a transaction's words (a value at word 3i + first).
    static double Float(const sim::Transaction& t, unsigned word) {
        return sim::Command{t.code, t.argCount, 0, t.args.data(), nullptr}.CardFloat(word);
    }
    // The end point of a three-axis line.
    static std::array<double, 3> LineEnd(const sim::Transaction& t) {
        return {Float(t, 10), Float(t, 13), Float(t, 16)};
    }
    // A value as the card received it: a card float keeps 31 bits of mantissa.
    static void ExpectSent(double sent, double expected) {
        EXPECT_NEAR(sent, expected, std::abs(expected) * 1e-9 + 1e-15);
    }
    static void ExpectSent(const std::array<double, 3>& sent, const std::array<double, 3>& expected) {
        for (size_t i = 0; i < 3; ++i) ExpectSent(sent[i], expected[i]);
    }
    // The window's files: Zero.nc beside the program, MDI.nc in the current directory.
    QString ProgramDirFile(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QString FileText(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString CommandError() const { return Text("QV command executing error!", "QV指令执行错误！"); }
    QString OpenFailed() const {
        return Text("QV device open failed!", "QV设备打开失败，请确认驱动程序和设备都已正确安装！");
    }

private:
    void Arm() {
        if (pulse_.isActive()) return;
        if (!pulseConnected_) QObject::connect(&pulse_, &QTimer::timeout, &pulse_, [this] { Pulse(); });
        pulseConnected_ = true;
        pulse_.setInterval(0);
        pulse_.start();
    }
    void Pulse() {
        const int64_t now = plat::NowMicros();
        if (ticking_ && now >= nextTick_) {
            nextTick_ = now + 30000;
            ++ticks;
            Tick();
        }
        while (!script_.empty() && script_.front().first <= now) {
            std::function<void()> what = std::move(script_.front().second);
            script_.pop_front();
            what();
        }
    }

    QTimer pulse_;
    bool ticking_ = false;
    bool pulseConnected_ = false;
    int64_t nextTick_ = 0;
    std::deque<std::pair<int64_t, std::function<void()>>> script_;
};
