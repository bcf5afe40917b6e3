#pragma once
// The state the handlers of the XY table window share: its long operations process window
// messages while they wait, so the other handlers, the status display's tick and the
// arrow-key hook run inside them and see each other through these flags.
struct TableFlags {
    // A limit of the table tripped, as the last status tick read it.
    bool XPosLimit = false, XNegLimit = false, YPosLimit = false, YNegLimit = false, ZPosLimit = false,
         ZNegLimit = false;
    bool Jogging = false;         // a continuous jog is held
    bool ManualBusy = false;      // a step, homing, single segment or G-code line runs
    bool ProgramStarted = false;  // a precompiled G-code program was started (arms Pause and Stop)
    bool Paused = false;
    bool FileFed = false;        // the program has been handed to the card whole
    bool ZeroRun = false;        // the run in progress sets the program zero
    bool HomingStarted = false;  // a homing ran: the manual Stop re-initialises the G-code library
    bool KeyHookActive = false;  // the window is active: the arrow keys jog
    bool LeftKeyHeld = false, RightKeyHeld = false, UpKeyHeld = false, DownKeyHeld = false;
};
