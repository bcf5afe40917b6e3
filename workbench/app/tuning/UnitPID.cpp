/*
 * Builds the tuning window and joins four helpers to it: capture, jog, test motions and sample
 * dumps, each given the widgets or callbacks of the window that it works with. Showing the window
 * runs FormShow, which takes the card, fills the fields with start values and sends them; hiding
 * it runs FormClose, which stops the helpers and gives the card back. The flag open_ pairs the
 * two, so that each runs once per opening. Card calls act on the axis last chosen with QV_Axis, so
 * the code selects an axis before it writes, reads or asks for status.
 */
#include "UnitPID.h"

#include "CaptureSignals.h"
#include "PidCapture.h"
#include "PidDumps.h"
#include "PidJog.h"
#include "PidTestMotions.h"
#include "PidUnits.h"
#include "PlotBox.h"
#include "ServoDiagram.h"
#include "TuningTexts.h"
#include "UnitPIDWarning.h"
#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"
#include "status/FrmSts.h"
#include "widgets/ColorBox.h"
#include "widgets/Label3D.h"

#include "QVDll.h"
#include "w32/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using qvcmd::MessageIcon;

namespace {

// Waited after each QV_Reset, on opening and on closing, before anything else is done with the
// card.
constexpr uint32_t kResetPauseMs = 500;
// Waited between selecting the test axis and asking for its status in FormShow.
constexpr uint32_t kStatusPauseMs = 10;
// Both ends are allowed and hold for all nine fields; 32768 still fits the uint16_t that the limit
// setters take, but not the int16_t of the bias.
constexpr int32_t kParamMin = 0;
constexpr int32_t kParamMax = 32768;
// An item index, not a count: item 0 shows every sample, so index 3 is the item for n = 4.
constexpr int kDefaultDisplayStep = 3;  // every 4th sample

using Block = ServoDiagram::Block;

// The order in which the fields are read and checked.
constexpr Block kReadOrder[] = {Block::Kp,   Block::Ki,   Block::Kd,   Block::Kaff,  Block::Kvff,
                                Block::ILmt, Block::ELmt, Block::Bias, Block::OutLmt};
// The text of each field after showing, by ServoDiagram::Block.
constexpr const char* kStartTexts[] = {"20", "10", "20", "0", "0", "32767", "32767", "32767", "0"};

// One gain field with the card call that takes it as a double. A result of 0 means accepted; the
// name is shown with the refused value in the error message.
struct GainSetter {
    Block block;
    int16_t (*set)(double);
    const char* name;
};
// Sent in this order, and the first refusal ends the writing, so the gains after it keep what the
// card had.
constexpr GainSetter kGainSetters[] = {
    {Block::Kp, &QV_SetKp, "QV_SetKp"},       {Block::Ki, &QV_SetKi, "QV_SetKi"},
    {Block::Kd, &QV_SetKd, "QV_SetKd"},       {Block::Kaff, &QV_SetKaff, "QV_SetKaff"},
    {Block::Kvff, &QV_SetKvff, "QV_SetKvff"},
};
// As GainSetter, for the calls that take an unsigned 16-bit value. The bias is in neither table
// because its call takes a signed one.
struct LimitSetter {
    Block block;
    int16_t (*set)(uint16_t);
    const char* name;
};
// Sent after the gains and the bias, again up to the first refusal.
constexpr LimitSetter kLimitSetters[] = {
    {Block::ILmt, &QV_SetILmt, "QV_SetILmt"},
    {Block::OutLmt, &QV_SetMtrLmt, "QV_SetMtrLmt"},
    {Block::ELmt, &QV_SetPosErr, "QV_SetPosErr"},
};

// One row per captured signal: object names of its check box and colour box, its caption, whether
// it is chosen at construction, and its colour.
struct SignalBox {
    const char* check;
    const char* colour;
    const char* caption;
    bool checked;
    QRgb shownColour;  // set on every showing
};
// By Signal.
const SignalBox kSignalBoxes[] = {
    {"Cb_APos", "Ccb_APos", "实际位置", true, 0xFFFF0000},  {"Cb_AVel", "Ccb_AVel", "实际速度", true, 0xFF00FF00},
    {"Cb_AErr", "Ccb_AErr", "实际误差", false, 0xFFFFFF00}, {"Cb_PPos", "Ccb_PPos", "规划位置", true, 0xFF0000FF},
    {"Cb_PVel", "Ccb_PVel", "规划速度", true, 0xFF00FFFF},  {"Cb_PAcc", "Ccb_PAcc", "规划加速度", false, 0xFFFFFFFF},
};

// The order here is the order of the tabs, and so gives each page its index in the page control.
constexpr const char* kTestPages[] = {"梯形速度曲线", "三角形速度曲线", "S速度曲线", "正弦波速度曲线", "位移阶跃响应"};

QPushButton* Button(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The overload indicator's pictures: full bars while the assistant keeps up, one red bar
// when it drops samples.
QPixmap LoadPicture(bool strong) {
    // Four bars stand on the bottom edge, 4, 7, 10 and 13 pixels high. They start at x = 1, 6, 11
    // and 16 and are 4 wide, so the last one ends inside the 22 pixels.
    QPixmap picture(22, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int bar = 0; bar < 4; ++bar) {
        const int height = 4 + 3 * bar;
        // In the weak picture only the first, lowest bar is red; the other three are light grey.
        const QColor colour = strong ? QColor(0, 160, 0) : bar == 0 ? QColor(Qt::red) : QColor(Qt::lightGray);
        p.fillRect(1 + 5 * bar, 16 - height, 4, height, colour);
    }
    return picture;
}

}  // namespace

TPIDForm::TPIDForm(WorkbenchApp& app) : PanelForm(QStringLiteral("PIDForm"), Chinese("PID 调节"), false), app_(app) {
    // The filter, the tests and the signals on the left; the plot with its view controls on
    // the right, as large as the window allows.
    auto* columns = new QHBoxLayout(this);
    // The order of the Build calls matters, not just the layout: BuildPlotArea makes the capture,
    // the colour boxes, the speed choice and the range field, which BuildSignalArea and
    // BuildViewArea then place or connect. Swapping them would use null pointers.
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(BuildFilterArea());
    left->addWidget(BuildTestArea(), 1);
    right->addWidget(BuildPlotArea(), 1);
    left->addWidget(BuildSignalArea());
    right->addWidget(BuildViewArea());
    columns->addLayout(left);
    columns->addLayout(right, 1);

    // The jog gets callbacks instead of values, so axis, units and manual speed are looked up when
    // it needs them and follow later changes. They capture this, so the jog must not outlive the
    // window.
    PidJog::Window jogWindow;
    jogWindow.form = this;
    jogWindow.inc = Bt_XInc;
    jogWindow.dec = Bt_XDec;
    jogWindow.testAxis = [this] { return TestAxis(); };
    jogWindow.units = [this] { return Units(); };
    jogWindow.manualVel = [this] { return app_.wb.machine.ManualVel; };
    jogWindow.manualAcc = [this] { return app_.wb.machine.ManualAcc; };
    // The click handler returns nothing; its outcome is read from PidParamsWritten, which it
    // clears on entry and sets only when the axis has been switched on.
    jogWindow.writeParams = [this] {
        Bt_WritePIDClick();
        return PidParamsWritten;
    };
    jogWindow.disableTestControls = [this] { DisableTestControls(); };
    // EnableTestControls asks tests_, which is created further down, so this callback may be
    // called only after the constructor has got past that point.
    jogWindow.enableTestControls = [this] { EnableTestControls(); };
    jog_ = std::make_unique<PidJog>(app_.dialogs, std::move(jogWindow));

    // The tests work on the capture made in BuildPlotArea and switch the window between its
    // running and idle states through showRunning and showIdle.
    PidTestMotions::Window testWindow;
    testWindow.pages = PC_TestMotionSelect;
    testWindow.testAxis = [this] { return TestAxis(); };
    testWindow.spyMask = [this] { return SpyMask(); };
    testWindow.showRunning = [this] { ShowTestRunning(); };
    testWindow.showIdle = [this] { ShowTestIdle(); };
    testWindow.askWarning = [this](bool sCurve) { return AskWarning(sCurve); };
    tests_ = std::make_unique<PidTestMotions>(app_.wb, app_.Kit(), app_.dialogs, *capture_, std::move(testWindow));
    connect(btnRun, &QPushButton::clicked, tests_.get(), &PidTestMotions::btnRunClick);
    connect(Bt_TestMtnStop, &QPushButton::clicked, tests_.get(), &PidTestMotions::Bt_TestMtnStopClick);

    // Made last, since stopTests needs tests_. It does nothing when no test is running, so the
    // dumps can call it at any time.
    PidDumps::Window dumpWindow;
    dumpWindow.dump = FlatButton1;
    dumpWindow.button1 = Button1;
    dumpWindow.stopTests = [this] {
        if (tests_->Running()) tests_->Bt_TestMtnStopClick();
    };
    dumps_ = std::make_unique<PidDumps>(app_.dialogs, *capture_, std::move(dumpWindow));
    connect(FlatButton1, &QPushButton::clicked, dumps_.get(), &PidDumps::FlatButton1Click);
    connect(Button1, &QPushButton::clicked, dumps_.get(), &PidDumps::Button1Click);
    connect(Button2, &QPushButton::clicked, dumps_.get(), &PidDumps::Button2Click);
}

// Clearing open_ first keeps a hide event during the teardown from running FormClose and its card
// calls. The key hook is removed while the jog still exists. Members then go in reverse order of
// declaration, so the dumps and tests, which hold a reference to the capture, are destroyed before
// it.
TPIDForm::~TPIDForm() {
    open_ = false;
    jog_->RemoveKeyHook();
    // The paint box shows the capture's plot: it goes before the capture does.
    delete capture_->Plot();
}

QWidget* TPIDForm::BuildFilterArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    Label3D1 = new Label3D(QStringLiteral("SERVO CONTROL STRUCTURE"));
    Label3D1->setObjectName("Label3D1");
    Label3D1->setAlignment(Qt::AlignCenter);
    QFont big = Label3D1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Label3D1->setFont(big);
    layout->addWidget(Label3D1);
    Image1 = new ServoDiagram;
    layout->addWidget(Image1);

    auto* row = new QHBoxLayout;
    Bt_WritePID = Button("Bt_WritePID", Chinese("参数发给控制卡"));
    Bt_ReadPID = Button("Bt_ReadPID", Chinese("读取控制卡参数"));
    connect(Bt_WritePID, &QPushButton::clicked, this, &TPIDForm::Bt_WritePIDClick);
    connect(Bt_ReadPID, &QPushButton::clicked, this, &TPIDForm::Bt_ReadPIDClick);
    row->addWidget(Bt_WritePID);
    row->addWidget(Bt_ReadPID);
    auto* axisLabel = new QLabel(Chinese("当前测试轴:"));
    axisLabel->setObjectName("Label15");
    row->addWidget(axisLabel);
    Cb_CurrentAxis = new QComboBox;
    Cb_CurrentAxis->setObjectName("Cb_CurrentAxis");
    Cb_CurrentAxis->addItems({Chinese("1轴"), Chinese("2轴"), Chinese("3轴"), Chinese("4轴")});
    Cb_CurrentAxis->setCurrentIndex(0);
    // The activated signal comes only from a choice by the user; setting the index from code does
    // not call the handler.
    connect(Cb_CurrentAxis, &QComboBox::activated, this, &TPIDForm::Cb_CurrentAxisChange);
    row->addWidget(Cb_CurrentAxis);
    auto* jogPanel = new QFrame;
    jogPanel->setObjectName("FlatPanel2");
    jogPanel->setToolTip(Chinese("手动调整当前轴位置"));
    jogPanel->setFrameShape(QFrame::StyledPanel);
    auto* jogLayout = new QHBoxLayout(jogPanel);
    jogLayout->setContentsMargins(2, 2, 2, 2);
    Bt_XDec = Button("Bt_XDec", QStringLiteral("Dec"), jogPanel);
    Bt_XInc = Button("Bt_XInc", QStringLiteral("Inc"), jogPanel);
    jogLayout->addWidget(Bt_XDec);
    jogLayout->addWidget(Bt_XInc);
    row->addWidget(jogPanel);
    layout->addLayout(row);
    return area;
}

QWidget* TPIDForm::BuildTestArea() {
    auto* group = new QGroupBox(Chinese("测试运动选择"));
    group->setObjectName("FlatGroupBox1");
    auto* layout = new QVBoxLayout(group);
    PC_TestMotionSelect = new QTabWidget;
    PC_TestMotionSelect->setObjectName("PC_TestMotionSelect");
    // The pages' fields come with the tests, which read them.
    for (const char* caption : kTestPages) PC_TestMotionSelect->addTab(new QWidget, Chinese(caption));
    layout->addWidget(PC_TestMotionSelect, 1);
    auto* note = new QLabel(Chinese("开始进行测试运动前,工作台应靠近负向极限位置"));
    note->setObjectName("Label12");
    note->setStyleSheet(QStringLiteral("color: blue;"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* row = new QHBoxLayout;
    btnRun = Button("btnRun", Chinese("连续测试运动开始"));
    Bt_TestMtnStop = Button("Bt_TestMtnStop", Chinese("连续测试运动停止"));
    // There is nothing to stop yet; ShowTestRunning enables it and ShowTestIdle disables it again.
    Bt_TestMtnStop->setEnabled(false);
    row->addWidget(btnRun);
    row->addWidget(Bt_TestMtnStop);
    layout->addLayout(row);
    return group;
}

QWidget* TPIDForm::BuildPlotArea() {
    auto* panel = new QFrame;
    panel->setObjectName("FlatPanel3");
    // The panel fills itself with the black set below, which shows as a one-pixel frame around the
    // plot because of the layout's margins.
    panel->setAutoFillBackground(true);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);

    // Collects the widgets the capture works with. They must all exist before the PidCapture
    // constructor is called, though most get their place in a layout only later, in
    // BuildSignalArea and BuildViewArea.
    CaptureControls controls;
    Cb_DisplaySpeed = new QComboBox;
    Cb_DisplaySpeed->setObjectName("Cb_DisplaySpeed");
    // Item index n - 1 means one sample shown out of n, for n from 1 to 16. The empty item added
    // after them has index 16.
    for (int n = 1; n <= 9; ++n) Cb_DisplaySpeed->addItem(Chinese("每%1次采样显示1次").arg(n));
    for (int n = 10; n <= 16; ++n) Cb_DisplaySpeed->addItem(Chinese("每%1采样显示1次").arg(n));
    Cb_DisplaySpeed->addItem(QString());
    Cb_DisplaySpeed->setCurrentIndex(kDefaultDisplayStep);
    controls.displaySpeed = Cb_DisplaySpeed;
    for (int s = 0; s < kSignalCount; ++s) {
        colourBoxes_[size_t(s)] = new ColorBox;
        colourBoxes_[size_t(s)]->setObjectName(QString::fromLatin1(kSignalBoxes[s].colour));
        controls.colours[size_t(s)] = colourBoxes_[size_t(s)];
    }
    Ed_DisplayRange = new QLineEdit(QStringLiteral("0.7"));
    Ed_DisplayRange->setObjectName("Ed_DisplayRange");
    Ed_DisplayRange->setToolTip(Chinese("显示占可视区域Y方向上的比例"));
    // Lets eventFilter see the focus come and go, so that arrow keys typed in this field edit the
    // text and do not move the axis.
    Ed_DisplayRange->installEventFilter(this);
    controls.displayRange = Ed_DisplayRange;
    const QString overloadHint = Chinese("采样过多显示过快会造成采样数据丢失");
    Lb_Cpu = new QLabel(QStringLiteral("CPU"));
    Lb_Cpu->setObjectName("Lb_Cpu");
    Img_CPUStrong = new QLabel;
    Img_CPUStrong->setObjectName("Img_CPUStrong");
    Img_CPUStrong->setPixmap(LoadPicture(true));
    Img_CPUWeak = new QLabel;
    Img_CPUWeak->setObjectName("Img_CPUWeak");
    Img_CPUWeak->setPixmap(LoadPicture(false));
    for (QLabel* l : {Lb_Cpu, Img_CPUStrong, Img_CPUWeak}) l->setToolTip(overloadHint);
    Lb_LostSamples = new QLabel;
    Lb_LostSamples->setObjectName("Lb_LostSamples");
    controls.lost = Lb_LostSamples;
    controls.cpu = Lb_Cpu;
    controls.cpuStrong = Img_CPUStrong;
    controls.cpuWeak = Img_CPUWeak;
    capture_ = std::make_unique<PidCapture>(app_.Kit(), app_.dialogs, controls);
    // Puts the load indicator in its normal state from the start; ShowTestIdle does the same after
    // each test.
    capture_->ShowNormalLoad();
    layout->addWidget(capture_->Plot());
    return panel;
}

QWidget* TPIDForm::BuildSignalArea() {
    auto* group = new QGroupBox(Chinese("监视信号选择"));
    group->setObjectName("FlatGroupBox2");
    auto* grid = new QGridLayout(group);
    for (int s = 0; s < kSignalCount; ++s) {
        auto* box = new QCheckBox(Chinese(kSignalBoxes[s].caption));
        box->setObjectName(QString::fromLatin1(kSignalBoxes[s].check));
        box->setChecked(kSignalBoxes[s].checked);
        signalBoxes_[size_t(s)] = box;
        // Three signals to a column, each taking two grid columns for check box and colour box.
        // Signal 4, for example, goes to row 1, with its check box in column 2 and its colour box
        // in column 3.
        grid->addWidget(box, s % 3, (s / 3) * 2);
        grid->addWidget(colourBoxes_[size_t(s)], s % 3, (s / 3) * 2 + 1);
    }
    return group;
}

QWidget* TPIDForm::BuildViewArea() {
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* speedLabel = new QLabel(Chinese("采样显示速度:"));
    speedLabel->setObjectName("Label14");
    row->addWidget(speedLabel);
    row->addWidget(Cb_DisplaySpeed);
    // Describes one view button: the member that is to receive the pointer, its texts, and the
    // capture's method for a click.
    struct View {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        void (PidCapture::*click)();
    };
    const View views[] = {
        {&Bt_ShowUp, "Bt_ShowUp", "↑", "显示上移", &PidCapture::Bt_ShowUpClick},
        {&Bt_ShowDown, "Bt_ShowDown", "↓", "显示下移", &PidCapture::Bt_ShowDownClick},
        {&Bt_YZoomInc, "Bt_YZoomInc", "Y+", "垂直方向放大", &PidCapture::Bt_YZoomIncClick},
        {&Bt_YZoomDec, "Bt_YZoomDec", "Y-", "垂直方向缩小", &PidCapture::Bt_YZoomDecClick},
    };
    // Each button is created, stored in its member and left disabled, because the view can be
    // moved and zoomed only while a test runs; ShowTestRunning enables the four.
    for (const View& v : views) {
        *v.button = Button(v.name, Chinese(v.caption));
        (*v.button)->setToolTip(Chinese(v.hint));
        (*v.button)->setEnabled(false);
        connect(*v.button, &QPushButton::clicked, capture_.get(), v.click);
        row->addWidget(*v.button);
    }
    Ed_DisplayRange->setMaximumWidth(60);
    row->addWidget(Ed_DisplayRange);
    Bt_DisplayClr = Button("Bt_DisplayClr", Chinese("清除显示"));
    connect(Bt_DisplayClr, &QPushButton::clicked, capture_.get(), &PidCapture::Bt_DisplayClrClick);
    row->addWidget(Bt_DisplayClr);
    FlatButton1 = Button("FlatButton1", QStringLiteral("Dump to File"));
    Button1 = Button("Button1", Chinese("两轴采样开始"));
    Button2 = Button("Button2", Chinese("两轴采样保存"));
    for (QPushButton* b : {FlatButton1, Button1, Button2}) row->addWidget(b);
    row->addStretch();
    for (QLabel* l : {Lb_LostSamples, Lb_Cpu, Img_CPUStrong, Img_CPUWeak}) row->addWidget(l);
    return area;
}

// Takes a plain int so that loops can count from 0 to BlockCount - 1; a Block value converts by
// itself.
QLineEdit* TPIDForm::Edit(int block) const { return Image1->Field(Block(block)); }

// Item 0 is axis 1. The card's calls count axes from 1, while the machine's array K counts from 0,
// hence the - 1 in Units.
int TPIDForm::TestAxis() const { return Cb_CurrentAxis->currentIndex() + 1; }

// Put together anew on every call from the present axis and sample time; a result kept over a
// change of axis would hold the old axis's factor.
CardUnits TPIDForm::Units() const { return {app_.wb.machine.K[size_t(TestAxis() - 1)], app_.wb.Card().SampleTime}; }

// Used by the jog while it moves the axis, so that no test can be started or stopped in the
// meantime.
void TPIDForm::DisableTestControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{PC_TestMotionSelect, btnRun, Bt_TestMtnStop})
        w->setEnabled(false);
}

void TPIDForm::EnableTestControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{PC_TestMotionSelect, btnRun}) w->setEnabled(true);
    // Stop belongs to a test's motion: a jog ends by letting go, and with no test there is no
    // deceleration of one to stop with.
    Bt_TestMtnStop->setEnabled(tests_->Running());
}

void TPIDForm::setVisible(bool visible) {
    // Set before the base class shows the window, so that it appears maximised at once. A window
    // already visible is left alone, which keeps a size the user has given it until the next
    // opening.
    if (visible && !isVisible()) setWindowState(windowState() | Qt::WindowMaximized);
    PanelForm::setVisible(visible);
}

// Starts from 0 and sets the bit of each checked signal; with no box checked the mask is 0.
uint16_t TPIDForm::SpyMask() const {
    uint16_t mask = 0;
    for (int s = 0; s < kSignalCount; ++s)
        if (signalBoxes_[size_t(s)]->isChecked()) mask |= SignalBit(Signal(s));
    return mask;
}

// Jogging, starting another test, changing the page and changing the signals are shut off for the
// length of the run; stopping and the view buttons become available. ShowTestIdle undoes each of
// these, so a control added here needs its counterpart there.
void TPIDForm::ShowTestRunning() {
    btnRun->setEnabled(false);
    Bt_TestMtnStop->setEnabled(true);
    PC_TestMotionSelect->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Bt_XDec, Bt_XInc}) w->setEnabled(false);
    for (QCheckBox* box : signalBoxes_) box->setEnabled(false);
    for (QPushButton* b : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomDec, Bt_YZoomInc}) b->setEnabled(true);
}

// Also called by FormClose whether or not a test ran, so it must give the idle state from any
// state and may be repeated.
void TPIDForm::ShowTestIdle() {
    for (QWidget* w : std::initializer_list<QWidget*>{Bt_XDec, Bt_XInc}) w->setEnabled(true);
    for (QCheckBox* box : signalBoxes_) box->setEnabled(true);
    for (QPushButton* b : {Bt_ShowUp, Bt_ShowDown, Bt_YZoomDec, Bt_YZoomInc}) b->setEnabled(false);
    capture_->ShowNormalLoad();
    Bt_TestMtnStop->setEnabled(false);
    PC_TestMotionSelect->setEnabled(true);
    btnRun->setEnabled(true);
}

// PrepareFor resets the answer to false before the dialog opens, so closing it without choosing to
// go on counts as a no. The answer is read after the modal dialog has ended.
bool TPIDForm::AskWarning(bool sCurve) {
    TPIDWarningForm& warning = *app_.forms.PIDWarningForm;
    warning.PrepareFor(sCurve);
    app_.dialogs.ShowModal(warning);
    return warning.WarningContinue;
}

void TPIDForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. It must not reset the card in the middle of the work, so only a show by the program
    // counts as opening.
    if (!event->spontaneous() && !open_) FormShow();
}

void TPIDForm::hideEvent(QHideEvent* event) {
    PanelForm::hideEvent(event);
    // Minimising can send a spontaneous hide event, which leaves the assistant open and the card
    // in its hands.
    if (!event->spontaneous() && open_) FormClose();
}

void TPIDForm::changeEvent(QEvent* event) {
    PanelForm::changeEvent(event);
    // FormActivate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && open_) jog_->KeyJogEnabled = true;
}

bool TPIDForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_DisplayRange) {
        if (event->type() == QEvent::FocusIn) jog_->KeyJogEnabled = false;
        // The field's exit handler runs only when the event really leaves the field, and the arrow
        // keys go back to jogging only if it returns true. The event itself is passed on in either
        // case.
        if (LeavesField(*event) && capture_->Ed_DisplayRangeExit()) jog_->KeyJogEnabled = true;
    }
    return PanelForm::eventFilter(watched, event);
}

void TPIDForm::FormShow() {
    // Set before any other work, so that a further show event during the opening does not start it
    // a second time.
    open_ = true;
    // Every opening puts the start texts back; values typed or read from the card in an earlier
    // session are not kept.
    for (int b = 0; b < ServoDiagram::BlockCount; ++b) Edit(b)->setText(QString::fromLatin1(kStartTexts[b]));
    // Stopped ahead of the first card call, so that the status display does not poll the card
    // while it is being reset; FormClose starts it again as its last step.
    app_.StatusDisplay().Timer1.stop();
    const qvcmd::CardSettings& card = app_.wb.Card();
    QV_Reset();
    w32::Sleep(kResetPauseMs);
    // Sent after the reset and its pause, so that the reset cannot undo the encoder and limit
    // switch settings.
    QV_EncSns(card.EncoderSense);
    QV_LmtSns(card.LimitSense);
    // All four axes are prepared, not just the test axis. The loop leaves axis 1 selected, so the
    // test axis has to be selected again below.
    for (int16_t n : {2, 3, 4, 1}) {
        QV_Axis(n);
        QV_DrvRst();
        QV_SetIntrMsk(0);
        QV_ClrSts();
    }
    QV_AuStpOn();
    QV_LmtsOn();
    QV_Axis(int16_t(TestAxis()));
    w32::Sleep(kStatusPauseMs);
    uint16_t status = 0;
    QV_GetSts(&status);
    jog_->ShowLimits(status);
    // Sends the start values just put into the fields and, if the card accepts them all, switches
    // the test axis on. The opening goes on even when this fails; PidParamsWritten then stays
    // false.
    Bt_WritePIDClick();
    // Colours return to the defaults on every opening, while the choice of signals is kept from
    // the last one.
    for (int s = 0; s < kSignalCount; ++s) colourBoxes_[size_t(s)]->setColor(kSignalBoxes[s].shownColour);
    jog_->InstallKeyHook();
    // The arrow keys jog from the start: the focus goes where they are not taken for editing.
    FocusJog();
}

// Takes the first enabled button of the three; if none is enabled the focus stays where it is.
void TPIDForm::FocusJog() {
    for (QPushButton* b : {Bt_XInc, Bt_XDec, Bt_WritePID}) {
        if (b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TPIDForm::FormClose() {
    // While the program ends (a quit or a termination signal closes the window after the main
    // window's shutdown) the card is no longer the assistant's: it hears nothing more from it.
    const bool ending = app_.ProgramEnding();
    // Drop is the way out that goes with a card no longer ours, Release the one for a normal
    // closing.
    if (ending)
        jog_->Drop();
    else
        jog_->Release();
    jog_->RemoveKeyHook();
    jog_->KeyJogEnabled = false;
    // A test under way stops first; the next opening finds the window as it is when idle.
    if (tests_->Running() && !ending) tests_->Bt_TestMtnStopClick();
    // The timers are stopped in both cases, so that none of them fires after the window has
    // closed.
    tests_->MtnTimer.stop();
    tests_->StopTimer.stop();
    capture_->StopDrawing();
    // The card is given back: nothing of the assistant reads it any more.
    dumps_->Timer1.stop();
    ShowTestIdle();
    tests_->EnableSingleTests(true);
    // Cleared before the main window's show sequence runs, so that a hide event arriving from then
    // on does not close the assistant twice.
    open_ = false;
    if (ending) return;
    QV_Reset();
    QV_Close();
    w32::Sleep(kResetPauseMs);
    // Runs only after the card has been reset and closed and the pause is over, since from here on
    // the main window takes over.
    app_.RunMainShowSequence();
    app_.StatusDisplay().Timer1.start();
}

void TPIDForm::Bt_WritePIDClick() {
    // Cleared first, so each early return below leaves it false and a jog that asked for the
    // writing learns that it failed.
    PidParamsWritten = false;
    PanelKit& kit = app_.Kit();
    int32_t values[ServoDiagram::BlockCount] = {};
    // All nine fields are read before any range is checked, and all ranges are checked before the
    // first card call. A bad entry in the last field therefore leaves the card untouched.
    for (Block b : kReadOrder)
        if (!kit.ReadEditInt(Edit(b), values[b])) return;
    for (Block b : kReadOrder) {
        if (!kit.CheckIntRange(kParamMin, kParamMax, values[b])) {
            Edit(b)->setFocus();
            return;
        }
    }
    // Selects the axis that all the setters below, the update and the switching on apply to.
    QV_Axis(int16_t(TestAxis()));
    // A value the card refuses leaves the filter half written: it is reported, and the axis
    // is not switched on.
    for (const GainSetter& g : kGainSetters) {
        if (const int16_t result = g.set(double(values[g.block]))) {
            kit.ShowCallError(result, g.name, {QString::number(values[g.block])});
            return;
        }
    }
    // The bias field admits 32768, one more than the card's signed bias holds.
    const int16_t bias = int16_t(std::min(values[Block::Bias], int32_t(INT16_MAX)));
    // The message shows the value sent, not the one typed: an entry of 32768 is reported as 32767.
    if (const int16_t result = QV_SetMtrBias(bias)) {
        kit.ShowCallError(result, "QV_SetMtrBias", {QString::number(bias)});
        return;
    }
    for (const LimitSetter& l : kLimitSetters) {
        // The range check has limited the value to 0..32768, so the conversion to uint16_t loses
        // nothing.
        if (const int16_t result = l.set(uint16_t(values[l.block]))) {
            kit.ShowCallError(result, l.name, {QString::number(values[l.block])});
            return;
        }
    }
    // Called once, after all nine values have been accepted; a refusal returns before it, so a
    // partial set is never followed by an update here.
    QV_Update();
    if (QV_AxisOn() != 0) {
        app_.dialogs.Show(MessageIcon::None, tr("Axis on failed"));
        return;
    }
    PidParamsWritten = true;
}

void TPIDForm::Bt_ReadPIDClick() {
    // Without this the getters would answer for whichever axis was selected last.
    QV_Axis(int16_t(TestAxis()));
    // A value that could not be read leaves its field as it was.
    struct GainGetter {
        Block block;
        int16_t (*get)(double*);
    };
    for (const GainGetter& g :
         {GainGetter{Block::Kp, &QV_GetKp}, GainGetter{Block::Ki, &QV_GetKi}, GainGetter{Block::Kd, &QV_GetKd},
          GainGetter{Block::Kaff, &QV_GetKaff}, GainGetter{Block::Kvff, &QV_GetKvff}}) {
        double value = 0;
        if (g.get(&value) == 0) Edit(g.block)->setText(Shortest(value));
    }
    struct LimitGetter {
        Block block;
        int16_t (*get)(uint16_t*);
    };
    // Shared by all the limit getters; its value is used only right after a call that returned 0,
    // so one left by an earlier getter never reaches a field.
    uint16_t limit = 0;
    if (QV_GetILmt(&limit) == 0) Edit(Block::ILmt)->setText(QString::number(limit));
    int16_t bias = 0;
    if (QV_GetMtrBias(&bias) == 0) Edit(Block::Bias)->setText(QString::number(bias));
    for (const LimitGetter& l : {LimitGetter{Block::OutLmt, &QV_GetMtrLmt}, LimitGetter{Block::ELmt, &QV_GetPosErr}})
        if (l.get(&limit) == 0) Edit(l.block)->setText(QString::number(limit));
}

// Only records the choice. The fields keep their texts and the card is not touched; the new axis
// gets its filter when the parameters are next written.
void TPIDForm::Cb_CurrentAxisChange() { app_.wb.Card().CurrentAxis = uint8_t(TestAxis()); }
