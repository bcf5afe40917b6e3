#pragma once
// The buttons of the main window's motion pages: each arranges and shows its dialog and, on
// OK, calls the trajectory edition of the library with what the dialog took and logs the call.
// Cancel sends nothing. The buttons of the interpolation, single-axis and continuous-motion
// pages also keep the call's result in LastResult.
#include "qvdll/types.h"

#include <functional>
#include <optional>

class DemoDialogs;
class PreparedDialog;
class QLineEdit;
class Tdemoform;
struct DemoState;
struct RememberedValues;
struct TrajApi;

class DemoButtons {
public:
    DemoButtons(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs);

private:
    using Value = double RememberedValues::*;

    void Connect(const char* button, std::function<void()> handler);
    // ActiveButton, what the handler puts into a field, the dialog's FormShow and the modal
    // dialog; true on OK.
    bool Ask(int code, const std::function<void()>& prepare = {});
    // A field's value as the platform converts it; the conversion error's box and nothing
    // when it is no number.
    std::optional<double> Real(const QLineEdit& field);
    std::optional<int32_t> Integer(const QLineEdit& field);
    // The result of a call of the pages that keep it in LastResult.
    CmdResult Kept(CmdResult result);

    void ConnectSetUpPage();
    void ConnectInterpolationPage();
    void ConnectIoPage();
    void ConnectAxisPage();
    void ConnectMotionPage();

    void Open();
    // A confirmation (TDataFrm) and a call without arguments; the result, or nothing when
    // cancelled.
    std::optional<CmdResult> Confirmed(int code, CmdResult (*TrajApi::*call)(), const char* name, bool keep);
    // One real value (TDataFrm) remembered and sent.
    void OneValue(int code, Value value, CmdResult (*TrajApi::*call)(double), const char* name);
    // The motion dialog: the button's code and call.
    void Motion(int code, const std::function<void()>& call);
    // The axis dialog: the button's code and call with the chosen axis and value.
    void Axis(int code, const std::function<void(int axis, int32_t value)>& call);
    void LimitPage(int mode);
    // A window that needs no arranging: its FormShow and the modal window.
    void Show(PreparedDialog& window);

    Tdemoform& form_;
    const TrajApi& api_;
    DemoState& state_;
    RememberedValues& values_;
    DemoDialogs& dialogs_;
};
