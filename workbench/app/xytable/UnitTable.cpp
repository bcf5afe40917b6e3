// The XY table window as a whole: its controls, its opening and closing with the card set-up
// for the table, the groups of controls, the settings generator's button and the limit
// supervision that the status display runs on every tick.
#include "UnitTable.h"

#include "TableCardSetup.h"
#include "TableTexts.h"
#include "UnitIni.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/UnitBase.h"
#include "status/FrmSts.h"

#include "QVDll.h"
#include "gui/held_keys.h"
#include "w32/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

using qvcmd::MessageIcon;

namespace {

// Offered in CB_IncUnit in this order, as text. The box is editable, so these are suggestions and
// not a limit on what the user can enter.
constexpr const char* kIncrements[] = {"0.001", "0.01", "0.1", "1", "2", "5", "10", "20"};
// Found by its text, so it must be spelled exactly as in kIncrements: "5.0" would match no item,
// and the box would start with no selection.
constexpr const char* kFirstIncrement = "5";
constexpr const char* kFeeds[] = {"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2",
                                  "0.5",   "1",     "2",     "5",    "10",   "20",   "50",  "100"};
constexpr const char* kFirstFeed = "50";

// The jog buttons and the homing buttons of the same axis and direction, with the homing code.
struct JogDef {
    const char* jogName;
    const char* jogCaption;
    const char* homeName;
    const char* homeCaption;
    // Zero-based, 0 for X, 1 for Y and 2 for Z, as in the limit flags; the card's own axis numbers
    // are one higher.
    int axis;
    int sign;
};
// The order is relied on: BuildManualGroup addresses the entries by position and takes the entry
// after a positive direction as the negative one of the same axis. A new or moved row changes
// which button lands where.
constexpr JogDef kJogDefs[] = {
    {"Bt_XInc", "X+", "Bt_XHomePos", "X正向回零", 0, +1}, {"Bt_XDec", "X-", "Bt_XHomeNeg", "X负向回零", 0, -1},
    {"Bt_YInc", "Y+", "Bt_YHomePos", "Y正向回零", 1, +1}, {"Bt_YDec", "Y-", "Bt_YHomeNeg", "Y负向回零", 1, -1},
    {"Bt_ZInc", "Z+", "Bt_ZHomePos", "Z正向回零", 2, +1}, {"Bt_ZDec", "Z-", "Bt_ZHomeNeg", "Z负向回零", 2, -1},
};

// The position in this list is the index that CmbMoveModeSelectChange receives, so reordering the
// captions alone would give a mode the wrong text.
constexpr const char* kSegmentModes[TTableForm::kSegmentModeCount] = {
    "XY平面直线插补",         "YZ平面直线插补",
    "ZX平面直线插补",         "XYZ三维直线插补",
    "XY平面圆弧(圆心和角度)", "XY平面圆弧(终点、半径和方向)",
    "YZ平面圆弧(圆心和角度)", "YZ平面圆弧(终点、半径和方向)",
    "ZX平面圆弧(圆心和角度)", "ZX平面圆弧(终点、半径和方向)",
};
// The fields of the single-segment group, by TTableForm::SegmentField.
constexpr const char* kSegmentFieldNames[][2] = {
    {"Lb_Xe", "Ed_Xe"}, {"Lb_Ye", "Ed_Ye"}, {"Lb_Ze", "Ed_Ze"},       {"Lb_Xc", "Ed_Xc"},
    {"Lb_Yc", "Ed_Yc"}, {"Lb_Zc", "Ed_Zc"}, {"Lb_Angle", "Ed_Angle"}, {"Lb_R", "Ed_R"},
};
// Runs parallel to kSegmentFieldNames: entry f here captions the field whose object names are in
// entry f there.
constexpr const char* kSegmentFieldCaptions[] = {"X终点：", "Y终点：", "Z终点：", "X圆心：",
                                                 "Y圆心：", "Z圆心：", "角度：",  "半径："};

// The captions hold Chinese text, which a Latin-1 conversion would garble; object names are plain
// ASCII and go through fromLatin1 instead.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The parent owns the button. The object name matters beyond styling, since controls are also
// looked up by it, as Bt_CardParaSettingClick does in the generator's window.
QPushButton* FlatButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(Utf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in a field presses nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(Utf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Exclusivity comes from the button group and not from the parent, so several independent choices
// can sit in the same group box.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, const char* name, const char* caption) {
    auto* radio = new QRadioButton(Utf8(caption), parent);
    radio->setObjectName(QString::fromLatin1(name));
    group->addButton(radio);
    return radio;
}

// Builds an editable box whose typed values are usable but are not added to the list, because of
// NoInsert. The starting value has to be one of the items, as it is selected through findText.
QComboBox* NumberCombo(QWidget* parent, const char* name, std::span<const char* const> items, const char* first) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items) combo->addItem(QString::fromLatin1(item));
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(first)));
    return combo;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
    auto* group = new QGroupBox(Utf8(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The control's own enabled flag, whatever its group's.
bool OwnEnabled(const QWidget& w) { return !w.testAttribute(Qt::WA_ForceDisabled); }

// Pumps the program's windows when a library waits inside a call of this thread.
void ProcessToolkitEvents() { QCoreApplication::processEvents(); }

}  // namespace

// The table settings are loaded before the controls are built. The wait helper gets two callbacks:
// one that tells it the program is closing, and one that reports a failed card command.
TTableForm::TTableForm(WorkbenchApp& app)
    : PanelForm(QStringLiteral("TableForm"), Utf8("XY平台控制"), true), app_(app), wb_(app.wb), table_(app.table),
      wait_([this] { return wb_.AppClosing; }, [this] { ShowCmdExecError(); }) {
    flags_ = TableFlags{};
    table_ = qvcmd::LoadTableSettings(app.dialogs, app.wb.edition, app.programDir);
    BuildControls();
    SetWindowSize(*this, kWidth, kHeight);
    heldKeys_ = new gui::HeldKeys([this](int key) { KeyHoldEnded(key); }, this);
    // A filter on the application sees the events of every widget, so keys can be handled here
    // whichever control has the focus. KeyHookActive records when the window wants them.
    qApp->installEventFilter(this);
    w32::SetToolkitMessagePump(&ProcessToolkitEvents);
}

// Both hooks are held outside this window, and the status display's one captures this. They have
// to be cleared here, or a later tick would call into a destroyed window.
TTableForm::~TTableForm() {
    w32::SetToolkitMessagePump(nullptr);
    if (host_.statusDisplay) host_.statusDisplay->SuperviseTableLimits = nullptr;
}

// Has to run before the window is first shown, since FormShow calls the host's functions without a
// check. The status display must exist, as it is dereferenced at once; from then on each of its
// ticks reaches SuperviseTableLimits.
void TTableForm::Connect(TableHost host) {
    host_ = std::move(host);
    host_.statusDisplay->SuperviseTableLimits = [this](uint16_t x, uint16_t y, uint16_t z) {
        SuperviseTableLimits(x, y, z);
    };
}

void TTableForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    Compact(*layout);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildAutoGroup());
    top->addWidget(BuildManualGroup(), 1);
    layout->addLayout(top);
    layout->addWidget(BuildSegmentGroup());
}

QWidget* TTableForm::BuildAutoGroup() {
    FlatGroupBox3 = Group(this, "FlatGroupBox3", "自动操作");
    auto* column = new QVBoxLayout(FlatGroupBox3);
    Compact(*column);
    BT_Run_ = FlatButton(FlatGroupBox3, "BT_Run", " Run  ");
    // Shown latched down while a run holds it.
    BT_Run_->setCheckable(true);
    BT_Pause = FlatButton(FlatGroupBox3, "BT_Pause", "Pause");
    Bt_Stop = FlatButton(FlatGroupBox3, "Bt_Stop", "  Stop");
    BT_ZeroCrd = FlatButton(FlatGroupBox3, "BT_ZeroCrd", "坐标清零");
    for (QPushButton* b : {BT_Run_, BT_Pause, Bt_Stop, BT_ZeroCrd}) column->addWidget(b);
    connect(BT_Run_, &QPushButton::clicked, this, &TTableForm::BT_RunClick);
    connect(BT_Pause, &QPushButton::clicked, this, &TTableForm::BT_PauseClick);
    connect(Bt_Stop, &QPushButton::clicked, this, &TTableForm::Bt_StopClick);
    connect(BT_ZeroCrd, &QPushButton::clicked, this, &TTableForm::BT_ZeroCrdClick);

    GB_RunningMode = Group(FlatGroupBox3, "GB_RunningMode", "运行模式");
    auto* modes = new QVBoxLayout(GB_RunningMode);
    Compact(*modes);
    auto* modeGroup = new QButtonGroup(GB_RunningMode);
    RB_RunLowSpeed = Radio(GB_RunningMode, modeGroup, "RB_RunLowSpeed", "负载运行");
    RB_RunSimulate = Radio(GB_RunningMode, modeGroup, "RB_RunSimulate", "模拟运行");
    RB_RunHighSpeed = Radio(GB_RunningMode, modeGroup, "RB_RunHighSpeed", "高速空走");
    for (QRadioButton* r : {RB_RunLowSpeed, RB_RunSimulate, RB_RunHighSpeed}) modes->addWidget(r);
    // An exclusive group starts with nothing selected, so one mode is checked here to give every
    // run a defined mode.
    RB_RunLowSpeed->setChecked(true);
    column->addWidget(GB_RunningMode);
    column->addStretch();
    return FlatGroupBox3;
}

QWidget* TTableForm::BuildManualGroup() {
    FlatGroupBox4 = Group(this, "FlatGroupBox4", "手动操作");
    auto* column = new QVBoxLayout(FlatGroupBox4);
    Compact(*column);

    auto* head = new QHBoxLayout;
    Bt_CardParaSetting = FlatButton(FlatGroupBox4, "Bt_CardParaSetting", "控制卡参数设置");
    connect(Bt_CardParaSetting, &QPushButton::clicked, this, &TTableForm::Bt_CardParaSettingClick);
    head->addWidget(Bt_CardParaSetting);
    auto* jogModes = new QButtonGroup(FlatGroupBox4);
    Rb_IncMode1 = Radio(FlatGroupBox4, jogModes, "Rb_IncMode1", "手动增量");
    Rb_IncMode2 = Radio(FlatGroupBox4, jogModes, "Rb_IncMode2", "手动连续");
    Rb_IncMode2->setChecked(true);
    head->addWidget(Rb_IncMode1);
    head->addWidget(Rb_IncMode2);
    column->addLayout(head);

    auto* values = new QHBoxLayout;
    lblIncrement = NamedLabel(FlatGroupBox4, "lblIncrement", "增量值(mm):");
    CB_IncUnit = NumberCombo(FlatGroupBox4, "CB_IncUnit", kIncrements, kFirstIncrement);
    Label1 = NamedLabel(FlatGroupBox4, "Label1", "进给速度(mm/s):");
    Cb_Vel = NumberCombo(FlatGroupBox4, "Cb_Vel", kFeeds, kFirstFeed);
    for (QWidget* w : std::initializer_list<QWidget*>{lblIncrement, CB_IncUnit, Label1, Cb_Vel}) values->addWidget(w);
    column->addLayout(values);

    // Each click handler captures the index by value and looks the entry up in jogs_ when it
    // fires, so one pair of handlers serves every axis and direction.
    for (size_t i = 0; i < jogs_.size(); ++i) {
        const JogDef& def = kJogDefs[i];
        JogButton& b = jogs_[i];
        b.jog = FlatButton(FlatGroupBox4, def.jogName, def.jogCaption);
        b.home = FlatButton(FlatGroupBox4, def.homeName, def.homeCaption);
        b.axis = def.axis;
        b.sign = def.sign;
        // Sign gives the direction and magnitude the card's axis number: X+ is 1 * (0 + 1) = 1, Y-
        // is -1 * (1 + 1) = -2. The added one keeps X from becoming 0, where the direction would
        // be lost.
        b.homingCode = def.sign * (def.axis + 1);
        connect(b.jog, &QPushButton::clicked, this, [this, i] { JogClick(jogs_[i]); });
        connect(b.home, &QPushButton::clicked, this, [this, i] { HomeClick(jogs_[i]); });
    }
    // Z moves only on a table of three axes.
    for (const JogButton& b : jogs_)
        if (b.axis == 2) {
            // Only the starting state: FormShow enables both buttons when the settings describe
            // three axes.
            b.jog->setEnabled(false);
            b.home->setEnabled(false);
        }
    const JogButton &xInc = jogs_[0], &xDec = jogs_[1], &yInc = jogs_[2], &yDec = jogs_[3], &zInc = jogs_[4],
                    &zDec = jogs_[5];
    auto* moves = new QHBoxLayout;
    // Laid out like the table seen from above: Y+ at the top, Y- at the bottom, X- left and X+
    // right, with Z in a column of its own.
    auto* pad = new QGridLayout;
    pad->addWidget(yInc.jog, 0, 1);
    pad->addWidget(xDec.jog, 1, 0);
    pad->addWidget(xInc.jog, 1, 2);
    pad->addWidget(yDec.jog, 2, 1);
    pad->addWidget(zInc.jog, 0, 3);
    pad->addWidget(zDec.jog, 2, 3);
    moves->addLayout(pad);
    auto* homing = new QGridLayout;
    int row = 0;
    // Steps through the positive directions and reaches each negative one as the next array
    // element, which holds because jogs_ is filled in the order of kJogDefs. After the loop row is
    // 3, the line for the stop button.
    for (const JogButton* pair : {&xInc, &yInc, &zInc}) {
        homing->addWidget(pair->home, row, 0);
        homing->addWidget((pair + 1)->home, row++, 1);
    }
    Bt_StopManual = FlatButton(FlatGroupBox4, "Bt_StopManual", "  Stop");
    // Disabled until a manual move needs it; FormShow leaves it out when it enables the other
    // controls.
    Bt_StopManual->setEnabled(false);
    connect(Bt_StopManual, &QPushButton::clicked, this, &TTableForm::Bt_StopManualClick);
    homing->addWidget(Bt_StopManual, row, 0, 1, 2);
    moves->addLayout(homing);
    column->addLayout(moves);
    column->addStretch();
    return FlatGroupBox4;
}

QWidget* TTableForm::BuildSegmentGroup() {
    FlatGroupBox1 = Group(this, "FlatGroupBox1", "单段运行");
    auto* grid = new QGridLayout(FlatGroupBox1);
    Compact(*grid);
    Label2 = NamedLabel(FlatGroupBox1, "Label2", "G代码:");
    edtNCCode = new QLineEdit(FlatGroupBox1);
    edtNCCode->setObjectName("edtNCCode");
    Label3 = NamedLabel(FlatGroupBox1, "Label3", "运动方式选择:");
    CmbMoveModeSelect = new QComboBox(FlatGroupBox1);
    CmbMoveModeSelect->setObjectName("CmbMoveModeSelect");
    for (const char* mode : kSegmentModes) CmbMoveModeSelect->addItem(Utf8(mode));
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(edtNCCode, 0, 1, 1, 3);
    grid->addWidget(Label3, 0, 4);
    grid->addWidget(CmbMoveModeSelect, 0, 5, 1, 2);

    // Two button groups are needed because all four radio buttons share one parent: without them,
    // choosing a speed would clear the choice of input.
    auto* inputs = new QButtonGroup(FlatGroupBox1);
    RB_NCInput2 = Radio(FlatGroupBox1, inputs, "RB_NCInput2", "参数选择输入");
    RB_NCInput1 = Radio(FlatGroupBox1, inputs, "RB_NCInput1", "NC代码输入");
    RB_NCInput2->setChecked(true);
    auto* speeds = new QButtonGroup(FlatGroupBox1);
    RB_NCSpeed2 = Radio(FlatGroupBox1, speeds, "RB_NCSpeed2", "加工速度");
    RB_NCSpeed1 = Radio(FlatGroupBox1, speeds, "RB_NCSpeed1", "快移速度");
    RB_NCSpeed2->setChecked(true);
    grid->addWidget(RB_NCInput2, 1, 0, 1, 2);
    grid->addWidget(RB_NCInput1, 1, 2, 1, 2);
    grid->addWidget(RB_NCSpeed2, 1, 4);
    grid->addWidget(RB_NCSpeed1, 1, 5);

    for (int f = 0; f < kSegmentFieldCount; ++f) {
        segmentLabels_[size_t(f)] = NamedLabel(FlatGroupBox1, kSegmentFieldNames[f][0], kSegmentFieldCaptions[f]);
        auto* field = new QLineEdit(QStringLiteral("0.000"), FlatGroupBox1);
        field->setObjectName(QString::fromLatin1(kSegmentFieldNames[f][1]));
        segmentFields_[size_t(f)] = field;
        // End points on row 2, centres on row 3, angle and radius on row 4.
        const int line = f < Xc ? 2 : f < Angle ? 3 : 4;
        // Each field takes two columns, label then edit, counted from the first field of its row.
        // Yc is field 4 and Xc is 3, so its label is in column 2 * (4 - 3) = 2 and its edit in
        // column 3. The arc direction follows the radius in columns 4 and 5 of row 4.
        const int column = 2 * (f < Xc ? f : f < Angle ? f - Xc : f - Angle);
        grid->addWidget(segmentLabels_[size_t(f)], line, column);
        grid->addWidget(field, line, column + 1);
    }
    Lb_ArcDir = NamedLabel(FlatGroupBox1, "Lb_ArcDir", "顺时针/逆时针：");
    Ed_ArcDir = new QComboBox(FlatGroupBox1);
    Ed_ArcDir->setObjectName("Ed_ArcDir");
    Ed_ArcDir->addItem(Utf8(" 1顺时针"));
    Ed_ArcDir->addItem(Utf8("-1逆时针"));
    grid->addWidget(Lb_ArcDir, 4, 4);
    grid->addWidget(Ed_ArcDir, 4, 5);
    btnRun = FlatButton(FlatGroupBox1, "btnRun", "开始运动");
    grid->addWidget(btnRun, 2, 6, 3, 1);
    connect(btnRun, &QPushButton::clicked, this, &TTableForm::btnRunClick);
    // Connected after the list is filled, since adding the first item already changes the current
    // index and would run the handler while the fields were still missing.
    connect(CmbMoveModeSelect, &QComboBox::currentIndexChanged, this, &TTableForm::CmbMoveModeSelectChange);
    // The index is 0 by now and no change signal will come for it, so the handler is called once
    // by hand to match the fields to the first mode.
    CmbMoveModeSelectChange(CmbMoveModeSelect->currentIndex());
    return FlatGroupBox1;
}

void TTableForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for those would open and configure the card again in the middle
    // of work.
    if (!event->spontaneous()) FormShow();
}

// Takes the card over from the workbench. The steps up to OpenTableCard also apply when opening
// fails, and FormClose undoes them in either case; what follows needs an open card.
// TableWindowOpen is set late, so the supervision does not re-arm the card or give buttons back
// before the set-up is done.
void TTableForm::FormShow() {
    SetWindowSize(*this, kWidth, kHeight);
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    host_.setPanelsEnabled(false);
    if (ThreeAxes())
        for (const JogButton& b : jogs_)
            if (b.axis == 2) {
                b.jog->setEnabled(true);
                b.home->setEnabled(true);
            }
    host_.applyCardTypeLayout(table_.CardType);
    // On failure the window stays open with little more than the settings generator usable, and
    // TableWindowOpen is not set.
    if (!OpenTableCard(table_)) {
        app_.dialogs.Show(MessageIcon::None, TableTexts::OpenFailed());
        DisableCardControls();
        return;
    }
    wb_.CompilerSelect = qvcmd::GCode;
    host_.selectLanguage(qvcmd::GCode);
    // The supervision resets limits on the card and disables buttons only while this names the
    // table window.
    wb_.ActivePanel = qvcmd::TableWindow;
    ClearTableStatus();
    ReadCardCycle();
    ConfigureTableAxes(table_);
    // State left from an earlier showing is dropped. The limit flags must be cleared before
    // SetTableControlsEnabled below, which keeps a jog button disabled while its limit is set.
    flags_.Jogging = false;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {+1, -1}) Limit(axis, sign) = false;
    host_.statusDisplay->PageControl()->setCurrentWidget(host_.statusDisplay->TabSheet_CrdSts());
    SetAutoGroupEnabled(true);
    SetTableControlsEnabled(true);
    // The two calls above do not list these three, which DisableCardControls may have disabled at
    // an earlier failed opening.
    for (QWidget* w : std::initializer_list<QWidget*>{BT_Pause, Bt_Stop, FlatGroupBox1}) w->setEnabled(true);
    wb_.TableWindowOpen = true;
    BT_Run_->setEnabled(true);
    BT_Run_->setChecked(false);
    flags_.KeyHookActive = true;
    setFocus();
}

void TTableForm::DisableCardControls() {
    SetAutoGroupEnabled(false);
    SetTableControlsEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BT_Pause, Bt_Stop, FlatGroupBox1, Bt_StopManual})
        w->setEnabled(false);
    // The settings generator sends to an address of its own: it can mend a wrong one.
    FlatGroupBox4->setEnabled(true);
    // Both were disabled by the calls above. The group box has to be enabled as well as the
    // button, because Qt keeps the children of a disabled parent disabled.
    Bt_CardParaSetting->setEnabled(true);
}

// Closing may take two passes: a jog is ended at once, but a busy operation makes this event be
// refused and the close repeated later. FormClose runs only in the pass that really closes.
void TTableForm::closeEvent(QCloseEvent* event) {
    // A close can also reach a hidden window. Without this test FormClose would run again and
    // reopen the workbench's card for nothing.
    if (!isVisible()) return PanelForm::closeEvent(event);
    // While the program ends, its shutdown has stopped the card, and the waits end by themselves.
    const bool ending = app_.ProgramEnding();
    // A jog can be held by the mouse or by a key, so all its traces are cleared together; a flag
    // left set would look like a jog still running at the next opening.
    if (mouseJog_ || flags_.Jogging || AnyKeyHeld()) {
        if (!ending) QV_StpMtn();
        mouseJog_ = nullptr;
        jogMoving_ = false;
        flags_.Jogging = false;
        flags_.LeftKeyHeld = flags_.RightKeyHeld = flags_.UpKeyHeld = flags_.DownKeyHeld = false;
        heldKeys_->Forget();
    }
    if (wait_.Busy() && !ending) {
        // The operation under way stops first; the window closes when its loop has ended.
        QV_StpMtn();
        wait_.RequestEnd([this] { close(); });
        // Keeps the window open for now. The repeated close() comes through this function again
        // and finds the wait no longer busy.
        event->ignore();
        return;
    }
    FormClose();
    PanelForm::closeEvent(event);
}

// Hands the card back to the workbench, also after an opening that failed. TableWindowOpen is
// cleared before the card is switched, so a status tick no longer re-arms the automatic stop for
// the table.
void TTableForm::FormClose() {
    host_.setPanelsEnabled(true);
    wb_.TableWindowOpen = false;
    flags_.KeyHookActive = false;
    qvcmd::CardSettings& card = wb_.Card();
    host_.applyCardTypeLayout(card.CardType);
    // The workbench's own card, whatever address the table used or failed to open; not while
    // the program ends, whose shutdown has closed it.
    if (!app_.ProgramEnding()) {
        // The table's connection is closed before the workbench's address is opened. The base
        // panel's reset follows even when that opening fails, after the message.
        QV_Close();
        if (QV_Open(card.Address, card.Irq) != 0) app_.dialogs.Show(MessageIcon::None, TableTexts::OpenFailed());
        app_.forms.BaseForm->Bt_ResetClick();
    }
    wb_.CompilerSelect = wb_.StartCompilerSelect;
    wb_.ActivePanel = qvcmd::NoPanel;
    host_.statusDisplay->PageControl()->setCurrentWidget(host_.statusDisplay->TabSheet_AxisSts());
}

// Escape is consumed here and does not reach the base class; other keys go on to it.
void TTableForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->accept();
    else
        PanelForm::keyPressEvent(event);
}

// Activation is only observed: both events still go on to the base class.
bool TTableForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    if (event->type() == QEvent::WindowDeactivate) FormDeactivate();
    return PanelForm::event(event);
}

void TTableForm::FormActivate() { flags_.KeyHookActive = true; }

// Once another window is active, the release of a held key may go there instead, so a jog that
// waited for it would run on. It is therefore ended here.
void TTableForm::FormDeactivate() {
    flags_.KeyHookActive = false;
    EndJogOnDeactivation();
}

// The generator is shown modally, so the code after ShowModal runs once it is closed. A send that
// succeeds closes this window too, and FormClose then clears TableWindowOpen, which skips the last
// step.
void TTableForm::Bt_CardParaSettingClick() {
    TIniForm& generator = *app_.forms.IniForm;
    generator.setWindowTitle(tr("QV720 Card Parameter Setting"));
    if (auto* send = generator.findChild<QPushButton*>(QStringLiteral("Bt_SetPara"))) send->setFocus();
    app_.dialogs.ShowModal(generator, this);
    // A send that failed half-way leaves this window open on a card whose sample time the
    // generator may have set.
    if (wb_.TableWindowOpen) ReadCardCycle();
}

void TTableForm::ShowCmdExecError() { app_.dialogs.Show(MessageIcon::None, TableTexts::CommandError()); }

// Returns the flag itself, so callers can assign through it: Limit(1, -1) = true sets YNegLimit.
// The axis must be 0 to 2 and is not checked; a sign of 0 would count as negative.
bool& TTableForm::Limit(int axis, int sign) {
    bool* flags[3][2] = {{&flags_.XPosLimit, &flags_.XNegLimit},
                         {&flags_.YPosLimit, &flags_.YNegLimit},
                         {&flags_.ZPosLimit, &flags_.ZNegLimit}};
    return *flags[axis][sign > 0 ? 0 : 1];
}

// Shares the lookup above. The cast does no harm to a const object, as the flag is only read and
// returned by value.
bool TTableForm::Limit(int axis, int sign) const { return const_cast<TTableForm*>(this)->Limit(axis, sign); }

// Ignores the limit flags, so a direction at its limit may come back briefly; while the table
// window is active, the next supervision tick disables it again. The segment run button follows,
// so that it is locked along with the jogs.
void TTableForm::SetJogButtonsEnabled(bool enabled) {
    for (const JogButton& b : jogs_)
        if (OfTable(b)) b.jog->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

void TTableForm::SetHomeButtonsEnabled(bool enabled) {
    for (const JogButton& b : jogs_)
        if (OfTable(b)) b.home->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

// FlatGroupBox3 is also the parent of BT_Pause and Bt_Stop, so disabling it blocks those two
// although they are not listed.
void TTableForm::SetAutoGroupEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{FlatGroupBox3, BT_Run_, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                                         RB_RunHighSpeed, RB_RunSimulate, Bt_CardParaSetting, btnRun})
        w->setEnabled(enabled);
}

// Leaves the jog buttons alone. During a manual operation the homing buttons are left as that
// operation set them.
void TTableForm::SetManualGroupEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Rb_IncMode2, Rb_IncMode1, lblIncrement, Label1, CB_IncUnit, Cb_Vel})
        w->setEnabled(enabled);
    if (!flags_.ManualBusy)
        for (const JogButton& b : jogs_)
            if (OfTable(b)) b.home->setEnabled(enabled);
    btnRun->setEnabled(enabled);
}

// Covers the manual side and part of the automatic one. With X+ at its limit, enabling leaves
// Bt_XInc disabled but enables both X homing buttons; buttons of an axis the table lacks are not
// touched.
void TTableForm::SetTableControlsEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblIncrement, CB_IncUnit, BT_ZeroCrd, GB_RunningMode, RB_RunLowSpeed,
                                         RB_RunHighSpeed, RB_RunSimulate, FlatGroupBox4, Rb_IncMode2, Rb_IncMode1,
                                         Label1, Cb_Vel, Bt_CardParaSetting, btnRun})
        w->setEnabled(enabled);
    for (const JogButton& b : jogs_) {
        if (!OfTable(b)) continue;
        b.jog->setEnabled(enabled && !Limit(b.axis, b.sign));
        b.home->setEnabled(enabled);
    }
}

// Rebuilds the limit flags from the three status words at each tick. If X reports NegLmtTriggered,
// Limit(0, -1) is set, the X- jog and homing buttons are disabled and a jog is stopped. On a later
// tick without that bit the automatic stop is armed again and the buttons return, unless a move or
// run is under way.
void TTableForm::SuperviseTableLimits(uint16_t xStatus, uint16_t yStatus, uint16_t zStatus) {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {+1, -1}) Limit(axis, sign) = false;
    const uint16_t status[3] = {xStatus, yStatus, zStatus};
    // On a table of two axes the Z word is ignored, so its bits can neither stop a jog nor hold
    // back the re-arming.
    const int axes = ThreeAxes() ? 3 : 2;
    // With another panel active the flags are still updated, but neither the card's status nor the
    // buttons are touched.
    const bool tableShown = wb_.ActivePanel == qvcmd::TableWindow;
    bool tripped = false;
    for (int axis = 0; axis < axes; ++axis)
        for (const JogButton& b : jogs_) {
            const uint16_t bit = b.sign > 0 ? PosLmtTriggered : NegLmtTriggered;
            if (b.axis != axis || !(status[axis] & bit)) continue;
            Limit(axis, b.sign) = tripped = true;
            if (!tableShown) continue;
            // The card keeps a tripped limit in the status word until told otherwise: the next
            // tick sees it again only while the switch is still closed.
            QV_Axis(int16_t(axis + 1));
            // Takes no axis, so it applies to the one selected just before; index 0 here is axis 1
            // on the card.
            QV_RstSts(bit);
            b.jog->setEnabled(false);
            b.home->setEnabled(false);
        }
    // Re-armed only while the window has the card: elsewhere the coordinate panel's choice holds.
    if (!tripped && wb_.TableWindowOpen) QV_CrdAuStpOn();
    if (flags_.Jogging && tripped) QV_StpMtn();
    // While a move or run is under way, buttons may be locked on purpose, and giving them back
    // here would allow a second motion to be started over the first.
    if (flags_.ManualBusy || !wb_.TableWindowOpen || RunActive()) return;
    // A button that a limit took comes back when its limit has cleared.
    for (const JogButton& b : jogs_) {
        if (!OfTable(b) || Limit(b.axis, b.sign)) continue;
        // Tests the button's own flag, because isEnabled() is also false when just the surrounding
        // group box is disabled.
        if (!OwnEnabled(*b.jog)) b.jog->setEnabled(true);
        if (!OwnEnabled(*b.home)) b.home->setEnabled(true);
    }
}
