/*
 * Drives one axis of a motion card from a panel of fields, switches, profile pages and buttons.
 * Static tables describe most controls; the constructor builds widgets from them and keeps
 * pointers to the rows, where handlers find the library call, its recorded name and the record
 * member. A setting is checked, sent, logged through PanelKit and, once the library returns 0,
 * stored in the axis record if it has a member there. LoadAxisPanel fills the controls from that
 * record, and a refused choice is set back to it. Handlers use the current card and axis, so
 * CurrentAxis must change before the panel is loaded.
 */
#include "UnitAxis.h"

#include "PanelKit.h"
#include "UnitInputDlg.h"
#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"

#include "QVDll.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

using qvcmd::AxisSettings;

constexpr int kAxisCount = 4;
// Position fields run from -2147483647 to 2147483647, so the lowest int32_t value is left out. A
// double holds these bounds exactly, which lets ValueField keep them as doubles.
constexpr int kIntMax = 2147483647;
// Bounds the velocities, the accelerations, the acceleration limit and the gear ratio; the fields
// that accept a sign use it as -16384 to 16384.
constexpr double kVelocityLimit = 16384;
constexpr double kMaxAccLimit = 0.5;
constexpr int kPulseWidthCardType = 4;
constexpr int kIndexCaptureCardType = 3;
constexpr int kFieldsPerRow = 2;
constexpr int kButtonsPerRow = 6;
// Profile pages, in tab order; ProfileTab holds the page index + 1.
enum Page { PageT, PageS, PageV, PageG, kPageCount };
// Where a value field stands.
enum Place { Filter, Main, OnPageT, OnPageS, OnPageV, OnPageG };

}  // namespace

// A field that sends one parameter when it is left; integers travel through the double.
struct TAxisForm::ValueField {
    const char* edit;
    const char* label;
    const char* caption;
    const char* initial;
    Place place;
    // Chooses the parser, the range check and the recorder in FieldExit. It does not tell which
    // store is used: the gains are read as integers but kept in a double member.
    bool real;
    // Inclusive bounds, checked before send is called. The casts inside the send functions rely on
    // them, because converting a double that lies outside the target type's range is undefined.
    double low, high;
    int16_t (*send)(double);
    const char* call;
    // The table sets at most one of the two stores. With both null, as for the pulse width, a
    // successful send is kept nowhere and LoadAxisPanel leaves the field's text alone.
    double AxisSettings::*realStore = nullptr;
    int32_t AxisSettings::*intStore = nullptr;
};

// A check box that switches the axis; it sends when pressed, before it toggles.
struct TAxisForm::Switch {
    const char* name;
    const char* caption;
    bool checked;
    // Nonzero means on. The box is compared with this flag before anything is sent and is set from
    // it afterwards.
    uint8_t AxisSettings::*flag;
    int16_t (*off)();
    const char* offCall;
    int16_t (*on)();
    const char* onCall;
};

namespace {

// Keeps the source text under the form's translation context. The constructor translates it with
// tr() when it builds the widgets, so the static tables hold no translated strings.
#define AXIS_TEXT(text) QT_TRANSLATE_NOOP("TAxisForm", text)

// The vector is built once and never changed, because the form keeps pointers to its elements in
// edits_. Row order sets the order of the fields within each grid. The lambdas capture nothing, so
// they convert to the plain function pointer in send, and they narrow the double to the type the
// library call takes.
const std::vector<TAxisForm::ValueField>& ValueFields() {
    using F = TAxisForm::ValueField;
    auto integer = [](const char* edit, const char* label, const char* caption, const char* initial, Place place,
                      int32_t low, int32_t high, int16_t (*send)(double), const char* call,
                      int32_t AxisSettings::*store) {
        return F{edit, label, caption, initial, place, false, double(low), double(high), send, call, nullptr, store};
    };
    // The gains are entered as integers and kept as the doubles the library takes.
    auto gain = [](const char* edit, const char* label, const char* caption, int16_t (*send)(double), const char* call,
                   double AxisSettings::*store) {
        return F{edit, label, caption, "0", Filter, false, 0, 32768, send, call, store, nullptr};
    };
    auto real = [](const char* edit, const char* label, const char* caption, const char* initial, Place place,
                   double low, double high, int16_t (*send)(double), const char* call, double AxisSettings::*store) {
        return F{edit, label, caption, initial, place, true, low, high, send, call, store, nullptr};
    };
    // clang-format off
    static const std::vector<F> fields = {
        gain("Ed_Kp", "Lb_Kp", AXIS_TEXT("Kp："), [](double v) { return QV_SetKp(v); }, "QV_SetKp", &AxisSettings::Kp),
        gain("Ed_Ki", "Lb_Ki", AXIS_TEXT("Ki："), [](double v) { return QV_SetKi(v); }, "QV_SetKi", &AxisSettings::Ki),
        gain("Ed_Kd", "Lb_Kd", AXIS_TEXT("Kd："), [](double v) { return QV_SetKd(v); }, "QV_SetKd", &AxisSettings::Kd),
        gain("Ed_Kvff", "Lb_Kvff", AXIS_TEXT("Kvff："), [](double v) { return QV_SetKvff(v); }, "QV_SetKvff",
             &AxisSettings::Kvff),
        gain("Ed_Kaff", "Lb_Kaff", AXIS_TEXT("Kaff："), [](double v) { return QV_SetKaff(v); }, "QV_SetKaff",
             &AxisSettings::Kaff),
        integer("Ed_Ilmt", "Lb_ILmt", AXIS_TEXT("Intergration Limit："), "32767", Filter, 0, 32767,
                [](double v) { return QV_SetILmt(uint16_t(v)); }, "QV_SetILmt", &AxisSettings::ILmt),
        integer("Ed_MtrLmt", "Lb_MtrLmt", AXIS_TEXT("Motion Limit："), "32767", Filter, 0, 32767,
                [](double v) { return QV_SetMtrLmt(uint16_t(v)); }, "QV_SetMtrLmt", &AxisSettings::MtrLmt),
        integer("Ed_MtrBias", "Lb_MtrBias", AXIS_TEXT("Motion Bias："), "0", Filter, -32767, 32767,
                [](double v) { return QV_SetMtrBias(int16_t(v)); }, "QV_SetMtrBias", &AxisSettings::MtrBias),
        integer("Ed_PosErr", "Lb_PosErr", AXIS_TEXT("Pos Error Limit："), "32767", Filter, 0, 32767,
                [](double v) { return QV_SetPosErr(uint16_t(v)); }, "QV_SetPosErr", &AxisSettings::PosErr),
        integer("Ed_PulseTime", "Lb_PulseTime", AXIS_TEXT("Pulse Width："), "4096", Main, 0, 65536,
                [](double v) { return QV_SetTime(uint32_t(v)); }, "QV_SetTime", nullptr),
        integer("Ed_SetActlPos", "Lb_SetActlPos", AXIS_TEXT("Actual Position："), "0", Main, -kIntMax, kIntMax,
                [](double v) { return QV_SetAtlPos(int32_t(v)); }, "QV_SetAtlPos", &AxisSettings::ActlPos),
        real("Ed_SetAccLmt", "Lb_SetAccLmt", AXIS_TEXT("Acc Limit："), "16384", Main, 0, kVelocityLimit,
             [](double v) { return QV_SetAccLmt(v); }, "QV_SetAccLmt", &AxisSettings::AccLmt),
        integer("Ed_SetBrkCn", "Lb_SetBrkCn", AXIS_TEXT("Brk Position："), "0", Main, -kIntMax, kIntMax,
                [](double v) { return QV_SetBrkCn(int32_t(v)); }, "QV_SetBrkCn", &AxisSettings::BrkCn),
        integer("Ed_IntrMask", "Lb_IntrMask", AXIS_TEXT("Intr Mask："), "65535", Main, 0, 65535,
                [](double v) { return QV_SetIntrMsk(uint16_t(v)); }, "QV_SetIntrMsk", &AxisSettings::IntrMask),
        integer("Ed_TgtPosT", "Lb_TgtPosT", AXIS_TEXT("Position："), "0", OnPageT, -kIntMax, kIntMax,
                [](double v) { return QV_SetPos(int32_t(v)); }, "QV_SetPos", &AxisSettings::TgtPosT),
        real("Ed_VelT", "Lb_VelT", AXIS_TEXT("Velocity："), "0", OnPageT, 0, kVelocityLimit,
             [](double v) { return QV_SetVel(v); }, "QV_SetVel", &AxisSettings::VelT),
        real("Ed_AccT", "Lb_AccT", AXIS_TEXT("Acceleration："), "0", OnPageT, 0, kVelocityLimit,
             [](double v) { return QV_SetAcc(v); }, "QV_SetAcc", &AxisSettings::AccT),
        integer("Ed_TgtPosS", "Lb_TgtPosS", AXIS_TEXT("Position："), "0", OnPageS, -kIntMax, kIntMax,
                [](double v) { return QV_SetPos(int32_t(v)); }, "QV_SetPos", &AxisSettings::TgtPosS),
        real("Ed_VelS", "Lb_VelS", AXIS_TEXT("Velocity："), "0", OnPageS, 0, kVelocityLimit,
             [](double v) { return QV_SetVel(v); }, "QV_SetVel", &AxisSettings::VelS),
        real("Ed_AccMaxS", "Lb_AccMaxS", AXIS_TEXT("Max Acc："), "0", OnPageS, 0, kMaxAccLimit,
             [](double v) { return QV_SetMAcc(v); }, "QV_SetMAcc", &AxisSettings::AccMaxS),
        real("Ed_JerkS", "Lb_JerkS", AXIS_TEXT("Jerk："), "0", OnPageS, 0, kMaxAccLimit,
             [](double v) { return QV_SetJerk(v); }, "QV_SetJerk", &AxisSettings::JerkS),
        real("Ed_VelV", "Lb_VelV", AXIS_TEXT("Velocity："), "0", OnPageV, -kVelocityLimit, kVelocityLimit,
             [](double v) { return QV_SetVel(v); }, "QV_SetVel", &AxisSettings::VelV),
        real("Ed_AccV", "Lb_AccV", AXIS_TEXT("Acceleration："), "0", OnPageV, 0, kVelocityLimit,
             [](double v) { return QV_SetAcc(v); }, "QV_SetAcc", &AxisSettings::AccV),
        real("Ed_Ratio", "Label20", AXIS_TEXT("Ratio："), "0", OnPageG, -kVelocityLimit, kVelocityLimit,
             [](double v) { return QV_SetRatio(v); }, "QV_SetRatio", &AxisSettings::Ratio),
    };
    // clang-format on
    return fields;
}

// Row order matters: the constructor takes the first three boxes by index as Cb_AxisOn,
// Cb_LoopClosed and Cb_AutoStopOn. The vector is static because switches_ keeps pointers to its
// elements.
const std::vector<TAxisForm::Switch>& Switches() {
    static const std::vector<TAxisForm::Switch> switches = {
        {"Cb_AxisOn", AXIS_TEXT("   Servo On/Off"), false, &AxisSettings::AxisOn, QV_AxisOff, "QV_AxisOff", QV_AxisOn,
         "QV_AxisOn"},
        {"Cb_LoopClosed", AXIS_TEXT("Loop Closed/Open"), true, &AxisSettings::LoopClosed, QV_OpenLp, "QV_OpenLp",
         QV_CloseLp, "QV_CloseLp"},
        {"Cb_AutoStopOn", AXIS_TEXT("Auto Stop On/Off"), true, &AxisSettings::AutoStopOn, QV_AuStpOff, "QV_AuStpOff",
         QV_AuStpOn, "QV_AuStpOn"},
        {"Cb_AutoUpdtOn", AXIS_TEXT("Auto Update On/Off"), false, &AxisSettings::AutoUpdtOn, QV_AuUpdtOff,
         "QV_AuUpdtOff", QV_AuUpdtOn, "QV_AuUpdtOn"},
        {"Cb_LimitOn", AXIS_TEXT("Limits On/Off"), true, &AxisSettings::LimitOn, QV_LmtsOff, "QV_LmtsOff", QV_LmtsOn,
         "QV_LmtsOn"},
    };
    return switches;
}

struct BreakMode {
    const char* caption;
    int16_t (*call)();
    const char* name;
};

// The row index is the value stored in BrkMode and the number in the radio button's name, so
// reordering the rows would change what a recorded mode means. Mode 2, for example, calls
// QV_NegBrk.
const BreakMode kBreakModes[TAxisForm::kBreakModeCount] = {
    {AXIS_TEXT("Brk Pnt Mode Disabled"), QV_BrkOff, "QV_BrkOff"},
    {AXIS_TEXT("Pos Brk Pnt Mode"), QV_PosBrk, "QV_PosBrk"},
    {AXIS_TEXT("Neg Brk Pnt Mode"), QV_NegBrk, "QV_NegBrk"},
    {AXIS_TEXT("Home Brk Mode"), QV_ExtBrk, "QV_ExtBrk"},
    {AXIS_TEXT("Motion Done Brk Mode"), QV_MtnBrk, "QV_MtnBrk"},
};

// The pages that select their profile when shown; the gear page waits for its button.
struct ProfilePage {
    const char* name;
    const char* caption;
    int16_t (*call)();
    const char* callName;
};

// Rows follow the Page enum, since ProfilePageShown indexes them by tab. The gear row has no call:
// that handler returns before using it, and btGearApplyClick sends QV_PrflG, which also takes a
// master axis.
const ProfilePage kPages[kPageCount] = {
    {"Ts_PrflT", AXIS_TEXT("T-Curve"), QV_PrflT, "QV_PrflT"},
    {"Ts_PrflS", AXIS_TEXT("S-Curve"), QV_PrflS, "QV_PrflS"},
    {"Ts_PrflV", AXIS_TEXT("Vel contouring"), QV_PrflV, "QV_PrflV"},
    {"Ts_PrflG", AXIS_TEXT("G-Mode"), nullptr, nullptr},
};

// The commands that make one call and store nothing.
struct Command {
    const char* name;
    const char* caption;
    int16_t (*call)();
    const char* callName;
};

// The click handlers capture references to these rows, which stay valid because the array lives as
// long as the program.
const Command kCommands[] = {
    {"Bt_Update", AXIS_TEXT("Update"), QV_Update, "QV_Update"},
    {"Bt_SmStop", AXIS_TEXT("Smooth Stop"), QV_SmthStp, "QV_SmthStp"},
    {"Bt_AbStop", AXIS_TEXT("Abrupt Stop"), QV_AbptStp, "QV_AbptStp"},
    {"Bt_SynPos", AXIS_TEXT(" Pos Syn"), QV_SynchPos, "QV_SynchPos"},
    {"Bt_ClrStatus", AXIS_TEXT("Clear Status"), QV_ClrSts, "QV_ClrSts"},
    {"Bt_ZeroPos", AXIS_TEXT("Zero Position"), QV_ZeroPos, "QV_ZeroPos"},
    {"Bt_DrvReset", AXIS_TEXT("Driver Reset"), QV_DrvRst, "QV_DrvRst"},
    {"Bt_SetIntrAxis", AXIS_TEXT("Interrupt Axis"), QV_AxisI, "QV_AxisI"},
};

// Buttons that only note what the input dialog would be for; nothing enables them.
struct PurposeButton {
    const char* name;
    const char* caption;
    int purpose;
};

const PurposeButton kPurposeButtons[] = {
    {"Bt_AInput", AXIS_TEXT("Analog Input"), 4},
    {"Bt_btEncVel", AXIS_TEXT("Encode Vel"), 5},
    {"Bt_EncPos", AXIS_TEXT("Encode  Pos"), 6},
};

}  // namespace

// Builds the controls with their initial texts and states but sends nothing to the card; showEvent
// later fills them from the record. The pages must exist before fields are placed on them.
TAxisForm::TAxisForm(qvcmd::Workbench& wb, PanelKit& kit, WorkbenchDialogs& dialogs, Forms& forms)
    : PanelForm(QStringLiteral("AxisForm"), tr("Axis Control"), true), wb_(wb), kit_(kit), dialogs_(dialogs),
      forms_(forms) {
    auto* layout = new QVBoxLayout(this);
    Compact(*layout);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto pushButton = [&](const char* name, const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        named(b, name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto speedButton = [&](const char* name, const QString& text, QWidget* parent) {
        auto* b = new QToolButton(parent);
        named(b, name);
        b->setText(text);
        return b;
    };

    Cb_AxisSelect = new QComboBox(this);
    named(Cb_AxisSelect, "Cb_AxisSelect");
    for (int axis = 1; axis <= kAxisCount; ++axis) Cb_AxisSelect->addItem(tr("Axis %1").arg(axis));
    connect(Cb_AxisSelect, &QComboBox::activated, this, &TAxisForm::Cb_AxisSelectChange);
    layout->addWidget(Cb_AxisSelect, 0, Qt::AlignLeft);

    auto* filter = new QGroupBox(tr("Servo Filter Para"), this);
    named(filter, "Gb_ServoFilter");
    auto* filterGrid = new QGridLayout(filter);
    Compact(*filterGrid);
    auto* mainGrid = new QGridLayout;
    auto* pages = new QTabWidget(this);
    Pc_ModeSelect = pages;
    named(pages, "Pc_ModeSelect");
    std::array<QGridLayout*, kPageCount> pageGrids{};
    for (int p = 0; p < kPageCount; ++p) {
        QWidget* page = named(new QWidget(pages), kPages[p].name);
        pageGrids[size_t(p)] = new QGridLayout(page);
        Compact(*pageGrids[size_t(p)]);
        pages->addTab(page, tr(kPages[p].caption));
    }

    std::array<int, OnPageG + 1> placed{};
    auto place = [&](Place where, QLabel* label, QLineEdit* edit) {
        // OnPageT to OnPageG follow the page order, so subtracting OnPageT gives the page index:
        // OnPageV is 4 - 2 = 2, which is PageV.
        QGridLayout* grid = where == Filter ? filterGrid
                            : where == Main ? mainGrid
                                            : pageGrids[size_t(where - OnPageT)];
        const int n = placed[size_t(where)]++;
        const int perRow = where == Filter ? 1 : kFieldsPerRow;
        // A field takes two grid columns, the label and then the edit. With two fields per row,
        // the fourth one has n = 3 and lands in row 1, columns 2 and 3; in the filter group it
        // lands in row 3, columns 0 and 1.
        grid->addWidget(label, n / perRow, (n % perRow) * 2);
        grid->addWidget(edit, n / perRow, (n % perRow) * 2 + 1);
    };
    auto addEdit = [&](const char* editName, const char* labelName, const QString& caption, const char* initial,
                       Place where) {
        auto* label = new QLabel(caption, this);
        named(label, labelName);
        auto* edit = new QLineEdit(QString::fromLatin1(initial), this);
        named(edit, editName);
        place(where, label, edit);
        return std::pair{label, edit};
    };
    // The master axis is read by the gear button, not sent on leaving.
    Ed_MasterAxis = addEdit("Ed_MasterAxis", "Label19", tr("Master Axis："), "0", OnPageG).second;
    for (const ValueField& f : ValueFields()) {
        auto [label, edit] = addEdit(f.edit, f.label, tr(f.caption), f.initial, f.place);
        // Leaving the field reaches FieldExit through eventFilter, which looks the edit up in
        // edits_, so a field needs both this filter and its entry there to be sent.
        edit->installEventFilter(this);
        edits_.emplace_back(&f, edit);
        if (f.place == Filter) filterLabels_.push_back(label);
        // The two members set here are used right after the loop, so the table must keep a row
        // with this name.
        if (qstrcmp(f.edit, "Ed_PulseTime") == 0) {
            Ed_PulseTime = edit;
            Lb_PulseTime = label;
        }
    }
    Ed_PulseTime->setEnabled(false);
    Lb_PulseTime->setEnabled(false);
    pageGrids[PageG]->addWidget(pushButton("btGearApply", tr("OK"), &TAxisForm::btGearApplyClick), 2, 1);
    // Connected only after the tabs were added: adding the first tab makes it current and emits
    // currentChanged, which would otherwise send a profile to the card during construction.
    connect(pages, &QTabWidget::currentChanged, this, &TAxisForm::ProfilePageShown);

    auto* values = new QHBoxLayout;
    values->addWidget(filter);
    auto* right = new QVBoxLayout;
    right->addLayout(mainGrid);
    right->addWidget(pages);
    values->addLayout(right, 1);
    layout->addLayout(values);

    auto* brk = new QGroupBox(tr("Brk Pnt Mode"), this);
    named(brk, "FlatGroupBox2");
    auto* brkGrid = new QGridLayout(brk);
    Compact(*brkGrid);
    for (int mode = 0; mode < kBreakModeCount; ++mode) {
        auto* r = new QRadioButton(tr(kBreakModes[mode].caption), brk);
        r->setObjectName(QStringLiteral("Gb_BrkMode%1").arg(mode));
        Gb_BrkMode[size_t(mode)] = r;
        brkGrid->addWidget(r, mode, 0, 1, 3);
        connect(r, &QRadioButton::clicked, this, [this, mode] { BrkModeClick(mode); });
    }
    // setChecked does not emit clicked, so showing the initial mode sends nothing.
    Gb_BrkMode[0]->setChecked(true);
    Lb_CtrlMode = new QLabel(tr("Control Mode:"), brk);
    named(Lb_CtrlMode, "Lb_CtrlMode");
    Lb_CtrlMode->hide();
    Cb_CtrlMode = new QComboBox(brk);
    named(Cb_CtrlMode, "Cb_CtrlMode");
    Cb_CtrlMode->addItems({tr("0 Servo Motor"), tr("1 Step Motor")});
    Cb_CtrlMode->hide();
    connect(Cb_CtrlMode, &QComboBox::activated, this, &TAxisForm::Cb_CtrlModeChange);
    Sb_PulseMode = speedButton("Sb_PulseMode", QStringLiteral("P模式"), brk);
    Sb_DirMode = speedButton("Sb_DirMode", QStringLiteral("D模式"), brk);
    for (QToolButton* b : {Sb_PulseMode, Sb_DirMode}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setEnabled(false);
    }
    connect(Sb_PulseMode, &QToolButton::clicked, this, &TAxisForm::Sb_PulseModeClick);
    connect(Sb_DirMode, &QToolButton::clicked, this, &TAxisForm::Sb_DirModeClick);
    brkGrid->addWidget(Lb_CtrlMode, kBreakModeCount, 0);
    brkGrid->addWidget(Cb_CtrlMode, kBreakModeCount, 1);
    brkGrid->addWidget(Sb_PulseMode, kBreakModeCount + 1, 0);
    brkGrid->addWidget(Sb_DirMode, kBreakModeCount + 1, 1);

    auto* switchPanel = new QWidget(this);
    named(switchPanel, "FlatPanel1");
    auto* switchColumn = new QVBoxLayout(switchPanel);
    Compact(*switchColumn);
    for (const Switch& s : Switches()) {
        auto* box = new QCheckBox(tr(s.caption), switchPanel);
        named(box, s.name);
        box->setChecked(s.checked);
        // The press sends and the box shows what the card then holds; the keyboard cannot reach it.
        box->setFocusPolicy(Qt::NoFocus);
        box->installEventFilter(this);
        switchColumn->addWidget(box);
        switches_.emplace_back(&s, box);
    }
    Cb_AxisOn = switches_[0].second;
    Cb_LoopClosed = switches_[1].second;
    Cb_AutoStopOn = switches_[2].second;
    auto* choices = new QHBoxLayout;
    choices->addWidget(brk, 1);
    choices->addWidget(switchPanel);
    layout->addLayout(choices);

    auto* buttons = new QGridLayout;
    int n = 0;
    auto addButton = [&](QWidget* b) {
        // Buttons fill rows of six in the order they are added. Sb_HomeCapt comes eleventh, so it
        // has n = 10 and goes to row 1, column 4.
        buttons->addWidget(b, n / kButtonsPerRow, n % kButtonsPerRow);
        ++n;
    };
    for (const Command& c : kCommands)
        addButton(pushButton(c.name, tr(c.caption), [this, &c] { kit_.LogCall0(c.call(), c.callName); }));
    addButton(pushButton("Bt_PosCapt", tr("Get Capture"), [this] {
        // Starting from zero gives the status text a defined value even if the call fails without
        // writing a position.
        int32_t position = 0;
        const int16_t result = QV_GetCapt(&position);
        kit_.LogCallGetInt(result, "QV_GetCapt", position);
    }));
    addButton(pushButton("Bt_CmdStatus", tr("Cmd Status"), [this] {
        uint16_t word = 0;
        const int16_t result = QV_GetCmdSts(&word);
        // The word is unsigned before it is widened, so a set top bit shows as 32768 or more and
        // not as a negative number.
        kit_.LogCallGetInt(result, "QV_GetCmdSts", int32_t(word));
    }));
    QToolButton* home = speedButton("Sb_HomeCapt", tr("Home Capt"), this);
    connect(home, &QToolButton::clicked, this, [this] { CaptureThen(QV_CaptHome, "QV_CaptHome"); });
    addButton(home);
    Sb_IndexCapt = speedButton("Sb_IndexCapt", tr("Index Capt"), this);
    connect(Sb_IndexCapt, &QToolButton::clicked, this, [this] { CaptureThen(QV_CaptIndex, "QV_CaptIndex"); });
    addButton(Sb_IndexCapt);
    Bt_SVOut = pushButton("Bt_SVOut", tr("Servo Output"), &TAxisForm::Bt_SVOutClick);
    addButton(Bt_SVOut);
    for (const PurposeButton& p : kPurposeButtons) {
        QPushButton* b = pushButton(p.name, tr(p.caption), [this, &p] {
            if (forms_.InputDlgForm) forms_.InputDlgForm->InputPurpose = p.purpose;
        });
        b->setEnabled(false);
        addButton(b);
    }
    QPushButton* probe = pushButton("Bt_GetProb", tr("Prob Capture"), [] {});
    probe->setEnabled(false);
    addButton(probe);
    layout->addLayout(buttons);
}

// CurrentAxis counts from 1 and the array from 0, so axis 3 uses index 2, and CurrentAxis must
// never be 0 here. The reference belongs to the card and axis current at the time of the call;
// fetch it again after either changes.
AxisSettings& TAxisForm::Record() { return wb_.axes[wb_.CurrentCard][size_t(wb_.Card().CurrentAxis - 1)]; }

// Shows the stored record without reading the card. The axis counts from 1 and must already be the
// current one: the break mode and pulse mode helpers called below take their values from Record(),
// not from this parameter.
void TAxisForm::LoadAxisPanel(int axis) {
    const AxisSettings& rec = wb_.axes[wb_.CurrentCard][size_t(axis - 1)];
    Cb_AxisSelect->setCurrentIndex(axis - 1);
    // setText clears the modified flag, so a field filled here is not sent by FieldExit until the
    // user edits it. A field with neither store keeps both its text and its flag.
    for (const auto& [f, edit] : edits_) {
        if (f->realStore)
            edit->setText(Shortest(rec.*(f->realStore)));
        else if (f->intStore)
            edit->setText(QString::number(rec.*(f->intStore)));
    }
    for (const auto& [s, box] : switches_) box->setChecked(rec.*(s->flag) != 0);
    ShowRecordedBreakMode();
    // The page handlers find the record already holding this profile and send nothing.
    Pc_ModeSelect->setCurrentIndex(std::clamp(int(rec.ProfileTab), 1, int(kPageCount)) - 1);
    Ed_MasterAxis->setText(QString::number(rec.MasterAxis));
    const bool servo = wb_.Card().CardType == qvcmd::kServoCardType;
    ShowMotorTypeControls(servo);
    if (servo)
        Cb_CtrlMode->setCurrentIndex(rec.CtrlMode == 0 ? 0 : 1);
    else
        ShowRecordedPulseMode();
}

void TAxisForm::ShowRecordedBreakMode() {
    const uint8_t mode = Record().BrkMode;
    // A recorded value of kBreakModeCount or more is shown as mode 0, which keeps the index inside
    // Gb_BrkMode; the record itself is not changed. brkModeChosen_ is updated as well, because
    // BrkModeClick ignores a click on the mode it holds.
    brkModeChosen_ = mode < kBreakModeCount ? mode : 0;
    Gb_BrkMode[size_t(brkModeChosen_)]->setChecked(true);
}

void TAxisForm::ShowRecordedPulseMode() { (Record().PulseMode != 0 ? Sb_PulseMode : Sb_DirMode)->setChecked(true); }

// Selects the axis on the card first, and only then moves CurrentAxis and reloads the panel. Going
// from axis 1 to 3 sends QV_Axis(3) and, if that returns 0, loads the record at index 2. After a
// failure the list goes back to the old axis; setCurrentIndex does not emit activated, so this
// handler does not run again.
void TAxisForm::Cb_AxisSelectChange() {
    const int axis = Cb_AxisSelect->currentIndex() + 1;
    uint8_t& current = wb_.Card().CurrentAxis;
    if (axis == current) return;
    const int16_t result = QV_Axis(int16_t(axis));
    kit_.LogCallInt(result, "QV_Axis", axis);
    if (result != 0) {
        Cb_AxisSelect->setCurrentIndex(current - 1);
        return;
    }
    current = uint8_t(axis);
    LoadAxisPanel(axis);
}

// Parses, checks, sends and stores one edited field. A refusal at any stage leaves the modified
// flag set, so leaving the field again tries the text it then holds. Typing 200 into Ed_Kp takes
// the integer path, sends 200.0, logs QV_SetKp(200) and stores Kp as 200.0.
void TAxisForm::FieldExit(const ValueField& f, QLineEdit* edit) {
    // Only what the user typed since the field was filled goes to the card: the record it shows
    // is what the panel last sent, which a command file or another window may have changed since
    // (tabbing through the actual position would otherwise set it back).
    if (!edit->isModified()) return;
    double value = 0;
    if (f.real) {
        if (!kit_.ReadEditFloat(edit, value)) return;
        if (!kit_.CheckFloatRange(f.low, f.high, value)) {
            // The range check only shows a message, so the focus is returned here; for an
            // unreadable number PanelKit has already done it.
            edit->setFocus();
            return;
        }
    } else {
        int32_t number = 0;
        if (!kit_.ReadEditInt(edit, number)) return;
        if (!kit_.CheckIntRange(int32_t(f.low), int32_t(f.high), number)) {
            edit->setFocus();
            return;
        }
        value = number;
    }
    const int16_t result = f.send(value);
    if (f.real)
        kit_.LogCallReal(result, f.call, value);
    else
        kit_.LogCallInt(result, f.call, int32_t(value));
    // After a failed call the record keeps the last accepted value while the field keeps the
    // user's text.
    if (result != 0) return;
    // What the card holds now: leaving the field again sends it no more.
    edit->setModified(false);
    AxisSettings& rec = Record();
    if (f.realStore) rec.*(f.realStore) = value;
    if (f.intStore) rec.*(f.intStore) = int32_t(value);
}

// Runs on the press, while the box still shows the old state, so a checked box asks for off. With
// box and flag both on, the off call is made and the flag becomes 0 only if that returns 0;
// otherwise the box stays checked. With the box on and the flag already 0, nothing is sent and the
// box is cleared.
void TAxisForm::SwitchMouseDown(const Switch& s, QCheckBox& box) {
    const bool checked = box.isChecked();
    uint8_t& flag = Record().*(s.flag);
    // Only a box in step with its flag switches; one out of step is only brought back.
    if (checked == (flag != 0)) {
        const int16_t result = checked ? s.off() : s.on();
        kit_.LogCall0(result, checked ? s.offCall : s.onCall);
        if (result == 0) flag = checked ? 0 : 1;
    }
    box.setChecked(flag != 0);
}

// Sends the profile of the page that became current, whether the user or setCurrentIndex changed
// it. The gear page and an index of -1 send nothing and leave ProfileTab alone, so going from the
// gear page back to the recorded page sends nothing either.
void TAxisForm::ProfilePageShown(int page) {
    if (page < 0 || page >= PageG) return;
    uint8_t& tab = Record().ProfileTab;
    if (tab == page + 1) return;
    const int16_t result = kPages[page].call();
    kit_.LogCall0(result, kPages[page].callName);
    // On failure the tab returns to the recorded page, which emits currentChanged and runs this
    // handler again inside itself. With ProfileTab 1 and a failed S-curve call, the inner run gets
    // page 0, finds 0 + 1 equal to 1 and returns; a recorded gear page ends at the first test.
    if (result == 0)
        tab = uint8_t(page + 1);
    else
        Pc_ModeSelect->setCurrentIndex(std::clamp(int(tab), 1, int(kPageCount)) - 1);
}

// Sends the gear profile even when the record already holds it, so a changed master axis takes
// effect. ProfileTab then becomes 4, and showing the T page afterwards sends QV_PrflT again.
void TAxisForm::btGearApplyClick() {
    int32_t master = 0;
    if (!kit_.ReadEditInt(Ed_MasterAxis, master)) return;
    // Axis numbers count from 1, so 0 is refused. The check also ensures that the casts of master
    // below lose nothing.
    if (!kit_.CheckIntRange(1, kAxisCount, master)) {
        Ed_MasterAxis->setFocus();
        return;
    }
    const int16_t result = QV_PrflG(int16_t(master));
    kit_.LogCallInt(result, "QV_PrflG", master);
    if (result != 0) return;
    AxisSettings& rec = Record();
    rec.ProfileTab = PageG + 1;
    rec.MasterAxis = uint8_t(master);
}

// brkModeChosen_ is the choice the form last took, while BrkMode is the mode last recorded as
// accepted. If the record has changed since the panel was loaded, choosing the mode it now holds
// only updates brkModeChosen_. After a failed call ShowRecordedBreakMode resets brkModeChosen_
// too; without that, a second click on the same mode would be ignored.
void TAxisForm::BrkModeClick(int mode) {
    // Once per real change of the choice.
    if (brkModeChosen_ == mode) return;
    brkModeChosen_ = mode;
    uint8_t& sent = Record().BrkMode;
    if (sent == mode) return;
    const int16_t result = kBreakModes[mode].call();
    kit_.LogCall0(result, kBreakModes[mode].name);
    if (result == 0)
        sent = uint8_t(mode);
    else
        ShowRecordedBreakMode();
}

// The list index is itself the mode that is sent and stored. On failure the list returns to the
// recorded entry, which does not emit activated, so nothing is sent again.
void TAxisForm::Cb_CtrlModeChange(int item) {
    int32_t& mode = Record().CtrlMode;
    if (item == mode) return;
    const int16_t result = QV_CtrlMode(item);
    kit_.LogCallInt(result, "QV_CtrlMode", item);
    if (result == 0)
        mode = item;
    else
        Cb_CtrlMode->setCurrentIndex(mode == 0 ? 0 : 1);
}

// The record decides whether to send, not the button, because the click has already changed the
// button by the time this runs. A failed call leaves PulseMode at 0 and checks the button of the
// recorded mode again.
void TAxisForm::Sb_PulseModeClick() {
    uint8_t& pulse = Record().PulseMode;
    if (pulse != 0) return;
    const int16_t result = QV_StepPulse();
    kit_.LogCall0(result, "QV_StepPulse");
    if (result == 0)
        pulse = 1;
    else
        ShowRecordedPulseMode();
}

void TAxisForm::Sb_DirModeClick() {
    uint8_t& pulse = Record().PulseMode;
    // PulseMode 0 stands for direction mode, so there is nothing to send when the record already
    // holds it.
    if (pulse == 0) return;
    const int16_t result = QV_StepDir();
    kit_.LogCall0(result, "QV_StepDir");
    if (result == 0)
        pulse = 0;
    else
        ShowRecordedPulseMode();
}

void TAxisForm::Bt_SVOutClick() {
    TInputDlgForm* dialog = forms_.InputDlgForm;
    if (!dialog) return;
    // Set on each opening, because the purpose buttons write the same field.
    dialog->InputPurpose = TInputDlgForm::kMotorCommandPurpose;
    // Modal to the whole program: while it is open no other axis can be chosen for it to drive.
    dialogs_.ShowModal(*dialog, this);
}

// The two calls are logged separately, so the status bar ends up showing the second. Each is
// recorded on its own result: a failed read does not keep the capture command out of the recorded
// lines.
void TAxisForm::CaptureThen(int16_t (*call)(), const char* name) {
    // The position read first is not shown; the capture is armed whatever it gave.
    int32_t position = 0;
    kit_.LogCall0(QV_GetCapt(&position), "QV_GetCapt");
    kit_.LogCall0(call(), name);
}

// Shows the control mode list for a servo card and the two step mode buttons otherwise. The hidden
// controls are disabled as well, apart from the label.
void TAxisForm::ShowMotorTypeControls(bool servo) {
    for (QToolButton* b : {Sb_PulseMode, Sb_DirMode}) {
        b->setVisible(!servo);
        b->setEnabled(!servo);
    }
    Lb_CtrlMode->setVisible(servo);
    Cb_CtrlMode->setVisible(servo);
    Cb_CtrlMode->setEnabled(servo);
}

// Edits are picked by their place in the table, so a new Filter row is covered without a change
// here. Their labels come from a separate list, since edits_ holds none.
void TAxisForm::SetFilterFieldsEnabled(bool on) {
    for (const auto& [f, edit] : edits_)
        if (f->place == Filter) edit->setEnabled(on);
    for (QLabel* label : filterLabels_) label->setEnabled(on);
}

// Enables again what ShowStepperCardControls disables. The pulse width is not touched here;
// DisablePulseWidth switches it off.
void TAxisForm::ShowServoCardControls() {
    ShowMotorTypeControls(true);
    SetFilterFieldsEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(Cb_AutoStopOn), static_cast<QWidget*>(Sb_IndexCapt),
                       static_cast<QWidget*>(Cb_LoopClosed), Bt_SVOut})
        w->setEnabled(true);
    Cb_AxisOn->setText(tr("Servo On/Off"));
}

// Takes the card type from the current card, which must therefore be set before this call. Index
// capture is enabled for type 3 alone. The pulse width is only ever switched on here, for type 4.
void TAxisForm::ShowStepperCardControls() {
    ShowMotorTypeControls(false);
    SetFilterFieldsEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Cb_AutoStopOn), static_cast<QWidget*>(Cb_LoopClosed), Bt_SVOut})
        w->setEnabled(false);
    Cb_AxisOn->setText(tr("Axis On/Off"));
    const int type = wb_.Card().CardType;
    Sb_IndexCapt->setEnabled(type == kIndexCaptureCardType);
    if (type == kPulseWidthCardType) {
        Ed_PulseTime->setEnabled(true);
        Lb_PulseTime->setEnabled(true);
    }
}

void TAxisForm::DisablePulseWidth() {
    Ed_PulseTime->setEnabled(false);
    Lb_PulseTime->setEnabled(false);
}

// Sees the events of the edits and switch boxes before they do. A leaving event still goes on to
// the base class after FieldExit, whereas a left press or key on a switch box ends here by
// returning true.
bool TAxisForm::eventFilter(QObject* watched, QEvent* event) {
    // Not while a refused field takes the focus back: two refused fields would otherwise pull
    // the focus from each other without end.
    if (LeavesField(*event) && !leavingField_) {
        leavingField_ = true;
        for (const auto& [f, edit] : edits_)
            if (watched == edit) FieldExit(*f, edit);
        leavingField_ = false;
    } else if (IsLeftPress(*event) || IsKey(*event)) {
        for (const auto& [s, box] : switches_) {
            if (watched != box) continue;
            // The box already shows the outcome: the release must not toggle it, nor a key that
            // sends nothing.
            if (IsLeftPress(*event)) SwitchMouseDown(*s, *box);
            return true;
        }
    }
    return PanelForm::eventFilter(watched, event);
}

void TAxisForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Reloading then would overwrite text that was typed but not yet sent. A show made
    // by the program loads the current axis afresh, so changes made to its record in the meantime
    // appear.
    if (event->spontaneous()) return;
    SetWindowSize(*this, kPanelWidth, kPanelHeight);
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    wb_.ActivePanel = qvcmd::AxisPanel;
    LoadAxisPanel(wb_.Card().CurrentAxis);
}

void TAxisForm::closeEvent(QCloseEvent* event) {
    PanelForm::closeEvent(event);
    // Undoes the ActivePanel setting made in showEvent.
    wb_.ActivePanel = qvcmd::NoPanel;
}
