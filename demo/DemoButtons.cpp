/*
 * Connects the main window's buttons to calls of the trajectory library. The usual path is that
 * Ask arranges and shows the dialog for a code, and on OK the handler gathers the values, calls
 * the function through api_ and logs the call with its result. Values shared with the dialogs live
 * in state.values, where TDataDlgfrm stores fields as they are left. The constructor makes the
 * connections, so the form's dialogs and log must exist by then, and this object must stay alive
 * while the buttons can be clicked.
 */
#include "DemoButtons.h"

#include "CallLog.h"
#include "DataDlg.h"
#include "DataDlg1.h"
#include "DemoDialogs.h"
#include "DemoMain.h"
#include "IoControl.h"
#include "MtnNo.h"
#include "DemoState.h"
#include "LmtData.h"
#include "NumberEdit.h"
#include "SinAxis.h"
#include "TrajApi.h"

#include "cmdline/command_spec.h"

#include <QPushButton>

namespace {

constexpr int kOpenCode = 0;

}  // namespace

DemoButtons::DemoButtons(Tdemoform& form, const TrajApi& api, DemoState& state, DemoDialogs& dialogs)
    : form_(form), api_(api), state_(state), values_(state.values), dialogs_(dialogs) {
    ConnectSetUpPage();
    ConnectInterpolationPage();
    ConnectIoPage();
    ConnectAxisPage();
    ConnectMotionPage();
}

// The name must be the object name of a QPushButton below the form; otherwise findChild gives null
// and no connection is made. With form_ as context, the connection ends when the form is
// destroyed.
void DemoButtons::Connect(const char* button, std::function<void()> handler) {
    QObject::connect(form_.findChild<QPushButton*>(QString::fromLatin1(button)), &QPushButton::clicked, &form_,
                     std::move(handler));
}

// The order matters: ActiveButton sets the code by which FormShow finds its rows and texts, as in
// TDataDlgfrm, and prepare runs in between so that its field is filled before FormShow.
bool DemoButtons::Ask(int code, const std::function<void()>& prepare) {
    PreparedDialog& dialog = form_.ActiveButton(code);
    if (prepare) prepare();
    dialog.FormShow();
    return dialogs_.ShowModal(dialog);
}

std::optional<double> DemoButtons::Real(const QLineEdit& field) { return ReadReal(field, dialogs_); }
std::optional<int32_t> DemoButtons::Integer(const QLineEdit& field) { return ReadInteger(field, dialogs_); }

// Returns its argument so that it can wrap a call inside a logging expression; LastResult is then
// set before the log function runs.
CmdResult DemoButtons::Kept(CmdResult result) {
    state_.LastResult = result;
    return result;
}

// ---- Page 0: set-up ----

void DemoButtons::ConnectSetUpPage() {
    Connect("btnOpen", [this] { Open(); });
    Connect("btnClose", [this] {
        const auto result = Confirmed(1, &TrajApi::QV_Close, "QV_Close", false);
        // A cancelled dialog gives an empty optional, which never equals 0, so CardOpened is
        // cleared only after a close that succeeded.
        if (result == 0) state_.CardOpened = false;
    });
    Connect("HardRst", [this] {
        // The form's set-up runs again only after a reset that returned 0; Cancel or a failure
        // leaves the form as it is.
        if (Confirmed(2, &TrajApi::QV_HardRst, "QV_HardRst", false) == 0) form_.FormCreate();
    });
    Connect("Reset", [this] { Confirmed(4, &TrajApi::QV_Reset, "QV_Reset", false); });
    Connect("DrvRst", [this] {
        Axis(3, [this](int axis, int32_t) { form_.Log().LogCallInt(api_.QV_DrvRst(axis), "QV_DrvRst", axis); });
    });
    const char* limitPages[] = {"btnLimt", "OpenAxis", "CtrlMode", "btnAlarm"};
    // The position in limitPages is the mode: btnLimt is 0, btnAlarm is 3.
    for (int mode = 0; mode < 4; ++mode) Connect(limitPages[mode], [this, mode] { LimitPage(mode); });
    using R = RememberedValues;
    Connect("SetStrtVel", [this] { OneValue(7, &R::StartVel, &TrajApi::QV_SetStrtVel, "QV_SetStrtVel"); });
    Connect("SetStpAcc", [this] { OneValue(8, &R::StopAcc, &TrajApi::QV_SetStpAcc, "QV_SetStpAcc"); });
    Connect("SetMaxVel", [this] { OneValue(9, &R::MaxVel, &TrajApi::QV_SetMaxVel, "QV_SetMaxVel"); });
}

void DemoButtons::Open() {
    if (!Ask(kOpenCode)) return;
    const std::optional<int32_t> address = Integer(*form_.DataFrm->Address);
    // Irq is read only if the address converted, so a bad address does not bring up a second
    // error; an empty irq then stands for either failure.
    const std::optional<int32_t> irq = address ? Integer(*form_.DataFrm->Irq) : std::nullopt;
    if (!irq) return;
    const CmdResult result = api_.QV_Open(*address, *irq);
    // Whatever was open before, a failed open may have made another card current (an ISA
    // address up to 15 is taken as a card number): only an open that succeeded is read from.
    state_.CardOpened = result == 0;
    if (result == 0) {
        // The card's start state for the demo; these results are not looked at.
        api_.QV_Reset();
        for (int32_t axis = 1; axis <= 3; ++axis) api_.QV_LmtsOn(axis);
        for (int32_t axis = 1; axis <= 3; ++axis) api_.QV_ClrSts(axis);
        api_.QV_Override(values_.OverrideRate);
        api_.QV_OverrideG0(values_.OverrideG0Rate);
    }
    form_.Log().LogCallReal2(result, "QV_Open", *address, *irq);
}

// call selects a member of TrajApi that is itself a function pointer, so the function is looked up
// in api_ at the time of the click. The set-up page passes keep as false, which leaves LastResult
// alone; the interpolation page passes true.
std::optional<CmdResult> DemoButtons::Confirmed(int code, CmdResult (*TrajApi::*call)(), const char* name, bool keep) {
    if (!Ask(code)) return std::nullopt;
    const CmdResult result = keep ? Kept((api_.*call)()) : (api_.*call)();
    form_.Log().LogCall0(result, name);
    return result;
}

void DemoButtons::OneValue(int code, Value value, CmdResult (*TrajApi::*call)(double), const char* name) {
    QLineEdit& field = *form_.DataFrm->Address;
    // Open reads its address from this same field, so it is filled with the remembered value
    // before each show.
    if (!Ask(code, [&] { field.setText(QString::fromStdString(cmdline::FormatReal(values_.*value))); })) return;
    const std::optional<double> entered = Real(field);
    if (!entered) return;
    // Remembered before the call, so the entry stays whatever the library answers.
    values_.*value = *entered;
    form_.Log().LogCallReal((api_.*call)(*entered), name, *entered);
}

void DemoButtons::LimitPage(int mode) {
    form_.LmitDlg->LimitDlgMode = mode;
    Show(*form_.LmitDlg);
}

// ---- Page 1: interpolation ----

void DemoButtons::Motion(int code, const std::function<void()>& call) {
    if (!Ask(code)) return;
    // RowValue can throw on a text that is no number, and Qt does not support exceptions leaving a
    // slot. The handlers read their rows before the library call, so after a throw nothing is sent
    // or logged.
    try {
        call();
    } catch (const cmdline::ConversionError& error) {
        dialogs_.ShowPlatformError(QString::fromUtf8(error.what()));
    }
}

void DemoButtons::ConnectInterpolationPage() {
    // These locals are references to objects that outlive this function, so the handlers may
    // capture them by reference.
    CallLog& log = form_.Log();
    TDataDlgfrm& dialog = *form_.DataDlgfrm;
    auto& v = values_;
    Connect("MvXY", [this, &log, &dialog, &v] {
        Motion(101, [&] {
            // The rows are read here because row 4 is not stored on leaving. With 10 in row 4,
            // SynVel becomes 10 now, and the dialog of 103 will show it.
            v.StartX = dialog.RowValue(1), v.StartY = dialog.RowValue(2);
            v.SynVel = dialog.RowValue(4), v.SynAcc = dialog.RowValue(5);
            log.LogCallReal4(Kept(api_.QV_MvXY(v.StartX, v.StartY, v.SynVel, v.SynAcc)), "QV_MvXY", v.StartX, v.StartY,
                             v.SynVel, v.SynAcc);
        });
    });
    Connect("MvXYZ", [this, &log, &dialog, &v] {
        Motion(102, [&] {
            v.StartX = dialog.RowValue(1), v.StartY = dialog.RowValue(2), v.StartZ = dialog.RowValue(3);
            v.SynVel = dialog.RowValue(4), v.SynAcc = dialog.RowValue(5);
            const CmdResult result = Kept(api_.QV_MvXYZ(v.StartX, v.StartY, v.StartZ, v.SynVel, v.SynAcc));
            log.LogCallReal5(result, "QV_MvXYZ", v.StartX, v.StartY, v.StartZ, v.SynVel, v.SynAcc);
        });
    });
    Connect("SetSynVel", [this, &log, &v] {
        // Nothing is read from the dialog: under code 103, leaving row 4 has already stored the
        // velocity.
        Motion(103, [&] { log.LogCallReal(Kept(api_.QV_SetSynVel(v.SynVel)), "QV_SetSynVel", v.SynVel); });
    });
    Connect("SetSynAcc", [this, &log, &v] {
        Motion(104, [&] { log.LogCallReal(Kept(api_.QV_SetSynAcc(v.SynAcc)), "QV_SetSynAcc", v.SynAcc); });
    });
    // The lines run at the G0 rate and are logged by their plain names, so that a run of the
    // log replays them as plain lines.
    Connect("LnXY", [this, &log, &v] {
        Motion(105, [&] { log.LogCallReal2(Kept(api_.QV_LnXYG0(v.EndX, v.EndY)), "QV_LnXY", v.EndX, v.EndY); });
    });
    Connect("LnXYZ", [this, &log, &v] {
        Motion(106, [&] {
            log.LogCallReal3(Kept(api_.QV_LnXYZG0(v.EndX, v.EndY, v.EndZ)), "QV_LnXYZ", v.EndX, v.EndY, v.EndZ);
        });
    });

    struct ArcAboutCentre {
        const char* button;
        int code;
        CmdResult (*TrajApi::*call)(double, double, double);
        const char* name;
        Value first, second;
    };
    // Static because the handlers keep references to the entries and run after this function has
    // returned. first and second give the argument order: for ArcZX1, a is CentreZ and b is
    // CentreX.
    static const ArcAboutCentre kCentreArcs[] = {
        {"ArcXY1", 107, &TrajApi::QV_ArcXY, "QV_ArcXY", &RememberedValues::CentreX, &RememberedValues::CentreY},
        {"ArcYZ1", 109, &TrajApi::QV_ArcYZ, "QV_ArcYZ", &RememberedValues::CentreY, &RememberedValues::CentreZ},
        {"ArcZX1", 111, &TrajApi::QV_ArcZX, "QV_ArcZX", &RememberedValues::CentreZ, &RememberedValues::CentreX},
    };
    for (const ArcAboutCentre& arc : kCentreArcs)
        Connect(arc.button, [this, &log, &v, &arc] {
            Motion(arc.code, [&] {
                const double a = v.*arc.first, b = v.*arc.second;
                log.LogCallReal3(Kept((api_.*arc.call)(a, b, v.ArcAngle)), arc.name, a, b, v.ArcAngle);
            });
        });

    struct ArcToPoint {
        const char* button;
        int code;
        CmdResult (*TrajApi::*call)(double, double, double, int32_t);
        const char* name;
        Value first, second;
    };
    static const ArcToPoint kEndArcs[] = {
        {"ArcXY2", 108, &TrajApi::QV_ArcXYP, "QV_ArcXYP", &RememberedValues::EndX, &RememberedValues::EndY},
        {"ArcYZ2", 110, &TrajApi::QV_ArcYZP, "QV_ArcYZP", &RememberedValues::EndY, &RememberedValues::EndZ},
        {"ArcZX2", 112, &TrajApi::QV_ArcZXP, "QV_ArcZXP", &RememberedValues::EndZ, &RememberedValues::EndX},
    };
    for (const ArcToPoint& arc : kEndArcs)
        Connect(arc.button, [this, &log, &v, &arc] {
            Motion(arc.code, [&] {
                const double a = v.*arc.first, b = v.*arc.second;
                // The radius is passed with its sign, which the dialog's help describes as
                // choosing between the minor and the major arc.
                log.LogCallReal3Int(Kept((api_.*arc.call)(a, b, v.ArcRadius, v.ArcDirection)), arc.name, a, b,
                                    v.ArcRadius, v.ArcDirection);
            });
        });

    Connect("SetDFlag", [this] { Confirmed(113, &TrajApi::QV_SetDccFlag, "QV_SetDccFlag", true); });
    Connect("btnStrtList", [this] { Confirmed(231, &TrajApi::QV_StrtList, "QV_StrtList", true); });
    Connect("btnEndList", [this] { Confirmed(232, &TrajApi::QV_EndList, "QV_EndList", true); });
    Connect("btnAddList", [this] { Confirmed(233, &TrajApi::QV_AddList, "QV_AddList", true); });
    Connect("btnStrtMtn", [this] { Confirmed(234, &TrajApi::QV_StrtMtn, "QV_StrtMtn", true); });
    Connect("btnGetMtnNo", [this] { Show(*form_.GetMtnNo); });
}

// ShowModal's answer is dropped. LimitPage and the I/O buttons set their mode before coming here,
// so that it is in place when FormShow runs.
void DemoButtons::Show(PreparedDialog& window) {
    window.FormShow();
    dialogs_.ShowModal(window);
}

// ---- Page 2: I/O ----

void DemoButtons::ConnectIoPage() {
    // Not static, unlike the other tables, so each handler copies its mode; a reference would
    // dangle after the return.
    const std::pair<const char*, int> kIoButtons[] = {{"btnIoInput", 0}, {"btnIOOutput", 1}};
    for (const auto& [button, mode] : kIoButtons)
        Connect(button, [this, mode = mode] {
            form_.IoControlFrm->OutputMode = mode;
            Show(*form_.IoControlFrm);
        });
}

// ---- Page 3: single axis ----

void DemoButtons::Axis(int code, const std::function<void(int axis, int32_t value)>& call) {
    TAxisControl& dialog = *form_.AxisControl;
    const bool valueRow = code == 301 || code == 303;
    if (!Ask(code, [&] {
            if (valueRow) dialog.EdSetValue->setText(QStringLiteral("0"));
        }))
        return;
    int32_t value = 0;
    if (valueRow) {
        const std::optional<int32_t> entered = Integer(*dialog.EdSetValue);
        if (!entered) return;
        value = *entered;
    }
    call(dialog.Axis(), value);
}

void DemoButtons::ConnectAxisPage() {
    CallLog& log = form_.Log();
    Connect("btnSetAltPos", [this, &log] {
        Axis(301, [&](int axis, int32_t value) {
            log.LogCallReal2(Kept(api_.QV_SetAtlPos(axis, value)), "QV_SetAtlPos", axis, value);
        });
    });
    Connect("btnRstSts", [this, &log] {
        Axis(303, [&](int axis, int32_t value) {
            log.LogCallReal2(Kept(api_.QV_RstSts(axis, value)), "QV_RstSts", axis, value);
        });
    });
    struct AxisButton {
        const char* button;
        int code;
        CmdResult (*TrajApi::*call)(int32_t);
        const char* name;
    };
    static const AxisButton kAxisButtons[] = {
        {"btnCaptHome", 302, &TrajApi::QV_CaptHome, "QV_CaptHome"},
        {"btnClrSts", 304, &TrajApi::QV_ClrSts, "QV_ClrSts"},
        {"btnZeroPos", 305, &TrajApi::QV_ZeroPos, "QV_ZeroPos"},
    };
    for (const AxisButton& b : kAxisButtons)
        Connect(b.button, [this, &log, &b] {
            Axis(b.code, [&](int axis, int32_t) { log.LogCallInt(Kept((api_.*b.call)(axis)), b.name, axis); });
        });
}

// ---- Page 4: continuous motion ----

void DemoButtons::ConnectMotionPage() {
    CallLog& log = form_.Log();
    struct Immediate {
        const char* button;
        CmdResult (*TrajApi::*call)();
        const char* name;
    };
    static const Immediate kImmediate[] = {
        {"btnRestoreMtn", &TrajApi::QV_RestoreMtn, "QV_RestoreMtn"},
        {"btnEStpMtn", &TrajApi::QV_EStpMtn, "QV_EStpMtn"},
        {"btnStpMtn", &TrajApi::QV_StpMtn, "QV_StpMtn"},
    };
    // No dialog comes first: the click itself sends the command.
    for (const Immediate& b : kImmediate)
        Connect(b.button, [this, &log, &b] { log.LogCall0(Kept((api_.*b.call)()), b.name); });
    Connect("btnOverride", [this, &log] {
        Motion(501, [&] {
            // For 501, row 3 is not stored on leaving, so the rate changes only here, after OK. A
            // rate of 1.5 is also sent again by the next successful Open.
            values_.OverrideRate = form_.DataDlgfrm->RowValue(3);
            log.LogCallReal(Kept(api_.QV_Override(values_.OverrideRate)), "QV_Override", values_.OverrideRate);
        });
    });
}
