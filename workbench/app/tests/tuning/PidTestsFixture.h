#pragma once
// The PID assistant opened for its test motions: the pages, the start and stop buttons, the
// test's own timer steps and the warning dialog's answer, on the default machine.
#include "PidFixture.h"

#include "tuning/PidTestMotions.h"

#include "qvcmd/settings.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <cstdint>

// The default machine: 100 pulses per millimetre, a sample time of 162 us.
inline double Pulses(double mm) { return mm * 100; }
inline double PerPeriod(double mmPerS) { return mmPerS * 100 * 162 / 1e6; }
inline double PerPeriod2(double mmPerS2) { return mmPerS2 * 100 * 162 / 1e6 * 162 / 1e6; }
inline int32_t Fix16(double v) { return int32_t(std::trunc(v * 65536)); }

class PidTestsTest : public PidFixture {
protected:
    void SetUp() override {
        PidFixture::SetUp();
        Open();
        Forget();
    }
    PidTestMotions& Tests() { return Form().Tests(); }
    void Page(int page) { Find<QTabWidget>("PC_TestMotionSelect")->setCurrentIndex(page); }
    void Run() { Button("btnRun")->click(); }
    void Stop() { Button("Bt_TestMtnStop")->click(); }
    // The test's own timer step, after its interval.
    void Step() {
        plat::ManualClock::AdvanceMillis(Tests().MtnTimer.interval());
        Tests().MtnTimerTimer();
    }
    bool Idle() {
        return Button("btnRun")->isEnabled() && !Button("Bt_TestMtnStop")->isEnabled() &&
               Find("PC_TestMotionSelect")->isEnabled() && Button("Bt_XInc")->isEnabled() &&
               Find("Cb_APos")->isEnabled() && !Button("Bt_ShowUp")->isEnabled() &&
               Button("Bt_SingleTest1")->isEnabled() && !Tests().MtnTimer.isActive() && !Tests().StopTimer.isActive() &&
               !Form().Capture().Drawing();
    }
    bool ShowsRunning() {
        return !Button("btnRun")->isEnabled() && Button("Bt_TestMtnStop")->isEnabled() &&
               !Find("PC_TestMotionSelect")->isEnabled() && !Button("Bt_XInc")->isEnabled() &&
               !Find("Cb_APos")->isEnabled() && Button("Bt_ShowUp")->isEnabled() &&
               !Button("Bt_SingleTest1")->isEnabled();
    }
    qvcmd::MachineParams& Machine() { return wb().machine; }
    // What "the user" does in the warning dialog.
    void Answer(const char* button) {
        dialogs.onModal = [button](QDialog& dialog) {
            dialog.show();
            if (button)
                dialog.findChild<QPushButton*>(button)->click();
            else
                dialog.close();
        };
    }
};
