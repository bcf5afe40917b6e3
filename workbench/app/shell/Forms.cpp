/*
 * Builds the workbench's windows, owns them and hands out plain pointers to them through forms.
 * Ownership lies in Owned, while forms holds the non-owning pointers other code uses, so both must
 * change together. CreateForms makes the main window first, because the panels take its Kit(), and
 * connects everything last. The axis, coordinate and IO panels can also be destroyed and built
 * again on their own: DestroyControlPanels, then CreateControlPanels.
 */
#include "common/Forms.h"

#include "UnitMain.h"
#include "UnitOption.h"
#include "about/UnitAbout.h"
#include "about/UnitGirlShow.h"
#include "about/UnitLandScape.h"
#include "common/WorkbenchDialogs.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "panels/UnitInputDlg.h"
#include "panels/UnitIO.h"
#include "tuning/UnitPID.h"
#include "tuning/UnitPIDWarning.h"
#include "xytable/UnitIni.h"
#include "xytable/UnitTable.h"

#include "gui/wheel_guard.h"

// Members are destroyed in reverse order: the main window, created first, goes last.
struct WorkbenchApp::Owned {
    // Declared first, so it outlives the panels, which were given its Kit() and may use it until
    // they are gone.
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAxisForm> AxisForm;
    std::unique_ptr<TCordForm> CordForm;
    std::unique_ptr<TIoForm> IoForm;
    std::unique_ptr<TBaseForm> BaseForm;
    std::unique_ptr<TOptionForm> OptionForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TGirlForm> GirlForm;
    std::unique_ptr<TInputDlgForm> InputDlgForm;
    std::unique_ptr<TIniForm> IniForm;
    std::unique_ptr<TLandScapeForm> LandScapeForm;
    std::unique_ptr<TTableForm> TableForm;
    std::unique_ptr<TPIDForm> PIDForm;
    std::unique_ptr<TPIDWarningForm> PIDWarningForm;
};

WorkbenchApp::WorkbenchApp(qvcmd::Edition edition, WorkbenchDialogs& dialogs, std::string programDir)
    : dialogs(dialogs), programDir(std::move(programDir)), owned_(std::make_unique<Owned>()) {
    // The edition is stored before CreateForms runs, so the windows can read it from wb while they
    // are built.
    wb.edition = edition;
}

WorkbenchApp::~WorkbenchApp() = default;

namespace {

template <typename Form, typename... Args>
Form* Create(std::unique_ptr<Form>& owner, Args&&... args) {
    // The new form is built before the assignment releases an old one; with an owner still full,
    // both would exist for a moment.
    owner = std::make_unique<Form>(std::forward<Args>(args)...);
    return owner.get();
}

// A window whose choices reach the card: the wheel chooses none of them.
template <typename Form, typename... Args>
Form* CreateCardWindow(std::unique_ptr<Form>& owner, Args&&... args) {
    Form* form = Create(owner, std::forward<Args>(args)...);
    // Applied once the form is built, when its choice controls exist.
    gui::RefuseWheelOnChoices(*form);
    return form;
}

}  // namespace

void WorkbenchApp::CreateForms() {
    Owned& o = *owned_;
    forms.MainForm = Create(o.MainForm, *this);
    // The dialogs learn the main window before any panel is made.
    dialogs.SetMainWindow(forms.MainForm);
    ConstructControlPanels();
    forms.BaseForm = CreateCardWindow(o.BaseForm, *this);
    forms.OptionForm = Create(o.OptionForm, wb);
    forms.AboutForm = Create(o.AboutForm, dialogs, forms);
    forms.GirlForm = Create(o.GirlForm);
    forms.InputDlgForm = CreateCardWindow(o.InputDlgForm, forms.MainForm->Kit());
    forms.IniForm = CreateCardWindow(o.IniForm, *this);
    forms.LandScapeForm = Create(o.LandScapeForm);
    forms.TableForm = CreateCardWindow(o.TableForm, *this);
    forms.PIDForm = CreateCardWindow(o.PIDForm, *this);
    forms.PIDWarningForm = Create(o.PIDWarningForm);
    // ConnectForms uses the base, option and table forms without testing the pointers, so it comes
    // after all of them exist.
    forms.MainForm->ConnectForms();
}

void WorkbenchApp::ConstructControlPanels() {
    Owned& o = *owned_;
    // Needs a living main window for Kit(). The new panels are not yet connected to their toolbar
    // items; the caller does that through ConnectForms or ConnectControlPanels.
    forms.AxisForm = CreateCardWindow(o.AxisForm, wb, forms.MainForm->Kit(), dialogs, forms);
    forms.CordForm = CreateCardWindow(o.CordForm, wb, forms.MainForm->Kit());
    forms.IoForm = CreateCardWindow(o.IoForm, wb, forms.MainForm->Kit());
}

void WorkbenchApp::DestroyControlPanels() {
    Owned& o = *owned_;
    // The pointers go first: nothing may reach a panel while it is being destroyed.
    forms.AxisForm = nullptr;
    // Until CreateControlPanels runs these pointers stay null, which is why the main window tests
    // AxisForm before it changes its layout.
    forms.CordForm = nullptr;
    forms.IoForm = nullptr;
    o.CordForm.reset();
    o.AxisForm.reset();
    o.IoForm.reset();
}

PanelKit& WorkbenchApp::Kit() { return forms.MainForm->Kit(); }

void WorkbenchApp::ApplyCardTypeLayout() { forms.MainForm->ApplyCardTypeLayout(); }

TStatusFrm& WorkbenchApp::StatusDisplay() { return *forms.MainForm->StatusFrm1(); }

void WorkbenchApp::RunMainShowSequence() { forms.MainForm->FormShow(); }

void WorkbenchApp::FollowStatusPage() { forms.MainForm->FollowStatusPage(); }

void WorkbenchApp::CreateControlPanels() {
    // Connecting again is needed because the connections to the old panels ended with them;
    // without it, closing a new panel would leave its toolbar button pressed.
    ConstructControlPanels();
    forms.MainForm->ConnectControlPanels();
}
