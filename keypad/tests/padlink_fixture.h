#pragma once
// A fresh simulated machine for tests of the library: whatever a test initialised is undone,
// and the notices its board changes sent are delivered, before the machine goes.
#include "keypad_machine.h"
#include "padlink.h"
#include "w32/messages.h"

namespace keypad_test {

class PadlinkMachine : public KeypadMachine {
protected:
    void TearDown() override {
        TK51r_Uninit(0);
        Pump();
        KeypadMachine::TearDown();
    }
    // Delivers the messages waiting for this thread's windows.
    static void Pump() {
        w32::MSG msg;
        while (w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE)) w32::DispatchMessageA(&msg);
    }
};

}  // namespace keypad_test
