#pragma once
// The PID tuning assistant opened on a servo card, as its window tests find it: the main
// window started, the card's log and the boxes forgotten.
#include "WorkbenchFixture.h"
#include "X11Input.h"

#include "tuning/PidCapture.h"
#include "tuning/PlotBox.h"
#include "tuning/UnitPID.h"

#include "plat/clock.h"
#include "sim/card.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <vector>

class PidFixture : public EditionTest {
protected:
    std::string Setting() const override { return "isa:0x300:r1"; }
    void SetUp() override {
        EditionTest::SetUp();
        StartAndStep();
        Card().ClearLogs();
        dialogs.Clear();
    }
    // The PID command of the main window; "the user" finds the window shown.
    void Open() {
        dialogs.onModal = [](QDialog& window) { window.show(); };
        Item("Tb_PID")->trigger();
        QApplication::setActiveWindow(&Form());
    }
    TPIDForm& Form() { return *forms().PIDForm; }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return FindControl<Widget>(Form(), name);
    }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    sim::AxisState& Axis(int axis) { return Card().firmware().axes.axis[size_t(axis - 1)]; }
    // The transactions of one code the card received.
    std::vector<sim::Transaction> Sent(uint16_t code) {
        std::vector<sim::Transaction> found;
        for (const sim::Transaction& t : Card().Log())
            if (t.code == code) found.push_back(t);
        return found;
    }
    static int32_t Long(const sim::Transaction& t, int at = 0) {
        return int32_t(uint32_t(t.args[size_t(at)]) | uint32_t(t.args[size_t(at) + 1]) << 16);
    }
    // The keys as the window hands them to its focused control.
    static void Key(QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(target, &event);
    }
    // The key lets go: a grace later, no press having followed, the window takes the release.
    void LetGo(Qt::Key key) {
        Key(QEvent::KeyRelease, key);
        x11::LetKeyGracePass(Form());
    }
    void Forget() {
        Card().ClearLogs();
        dialogs.Clear();
    }
    bool TestControlsEnabled() { return Find("PC_TestMotionSelect")->isEnabled() && Button("btnRun")->isEnabled(); }
    // Ticks of the drawing timer, 8 ms apart (or ms apart).
    void Tick(int ticks = 1, int ms = PidCapture::kTickDelayMs) {
        for (int i = 0; i < ticks; ++i) {
            plat::ManualClock::AdvanceMillis(ms);
            Form().Capture().DrawingTimerTimer();
        }
    }
    const SweepPlot& Plot() { return Form().Capture().Sweep(); }
    bool Shows(QRgb colour) {
        const QImage& image = Plot().Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour) return true;
        return false;
    }
    void Click(int x) {
        PlotBox* box = Form().Capture().Plot();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
    }
};
