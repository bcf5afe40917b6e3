#pragma once
// The state that the demo's buttons and dialogs share, as the main window's creation sets it.
#include "qvdll/types.h"

#include <QString>

#include <array>
#include <cstdint>

// What the dialogs showed last, so that each opens with what was entered, and what the
// buttons send. A reset (the main window's creation) gives every value its start value
// except the output-mode and alarm states, which keep theirs for the life of the program.
struct RememberedValues {
    double StartX = 0, StartY = 0, StartZ = 0;
    double SynVel = 0, SynAcc = 0;
    double EndX = 0, EndY = 0, EndZ = 0;
    double CentreX = 0, CentreY = 0, CentreZ = 0;
    double ArcAngle = 0, ArcRadius = 0;
    int ArcDirection = -1;  // ArcDir: -1 clockwise, +1 anti-clockwise
    double StartVel = 0, MaxVel = 0, StopAcc = 0;
    double OverrideRate = 1.0, OverrideG0Rate = 1.0;
    uint16_t LimitLevel = 0;
    // Radio items (0 or 1) of the axis dialog per axis 1..3.
    std::array<int, 3> LimitOnState{}, DriveState{}, OutputModeState{}, AlarmState{};

    void Reset();
};

struct DemoState {
    QString DemoTitle;
    bool CardOpened = false;
    CmdResult LastResult = 0;  // of the last call a button, a dialog or a jog step made
    QString CurrentFileName;
    bool CmdMemoChanged = false;
    std::array<QString, 4> SaveExtensions{};  // by the save dialog's filter index 1..4
    uint16_t IoOutputShadow = 0xFFFF;
    int JogCode = 0;
    std::array<int32_t, 3> JogBase{};
    RememberedValues values;
};
