#pragma once
// The demo's program-wide state and its main window, which creates the dialogs once.
#include "DemoMain.h"
#include "DemoState.h"

#include <memory>

class DemoDialogs;
struct TrajApi;

class DemoApp {
public:
    DemoApp(const TrajApi& api, DemoDialogs& dialogs) : main_(std::make_unique<Tdemoform>(api, state_, dialogs)) {}

    Tdemoform& Main() { return *main_; }
    DemoState& State() { return state_; }

private:
    DemoState state_;
    std::unique_ptr<Tdemoform> main_;
};
