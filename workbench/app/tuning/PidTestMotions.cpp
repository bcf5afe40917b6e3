/*
 * Builds the five test pages and runs their motions on the chosen axis: reversing runs,
 * coordinated lists of lines or circles, and single step tests. A start handler reads its page
 * into a copy of the working values, checks them, converts them to card units and hands them to
 * Launch with the commands to send. Launch stores the values in w_ and the run in running_ only
 * after the card has taken the commands. From then on MtnTimer steps the axis tests and StopTimer
 * ends the single ones; Stop and StopTimer both brake through StopMotion, which relies on w_ still
 * holding the values of that run.
 */
#include "PidTestMotions.h"

#include "PidCapture.h"
#include "PidTestPlans.h"
#include "PidUnits.h"
#include "TuningTexts.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"

#include "QVDll.h"
#include "qvcmd/settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using qvcmd::MessageButtons;
using qvcmd::MessageIcon;

namespace {

// Time from Launch to the first tick of MtnTimer. Launch starts the capture before it returns to
// the event loop, so the plot shows the axis at rest before it moves.
constexpr int kFirstStepMs = 50;
// In pulses. A target the axis is not meant to arrive at: the S-curve tests are ended by a
// reversal or a stop instead.
constexpr int32_t kFarTarget = 99999999;
// In the card's velocity unit, and not meant to be reached: the axis keeps accelerating until the
// next reversal, which is what makes the velocity a triangle.
constexpr double kTriangleVelocity = 9999.0;
constexpr double kTestAccelerationLimit = 0.00001;
// Each pair is one line out and one back, so the list holds 400 lines.
constexpr int kLinePairs = 200;
constexpr int kCircles = 200;
constexpr double kFullCircle = 360.0;
// The sine page has no acceleration field, so its list takes this fixed value.
constexpr double kSineMoveAcceleration = 0.01;
// The card takes a jerk below a quarter pulse per servo period³; the assistant allows a
// maximum acceleration up to half a pulse per servo period².
constexpr double kJerkBound = 0.25;
constexpr double kMaxAccelerationBound = 0.5;
constexpr int kAxisCount = 4;
constexpr double kMicrosPerMilli = 1000.0;
constexpr double kMillisPerSecond = 1000.0;

// Adds one row, with the caption in column 0 and the field in column 1. The widgets are made
// without a parent; the grid sits on a page widget, which becomes their parent when they are added
// and deletes them. Pass label only where the caption must be reached later, as for the two that
// Cb_CrdMtnClick switches.
QLineEdit* Field(QGridLayout* grid, int row, const char* name, const char* caption, const char* text,
                 QLabel** label = nullptr) {
    auto* captionLabel = new QLabel(Chinese(caption));
    auto* edit = new QLineEdit(QString::fromLatin1(text));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(100);
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(edit, row, 1);
    if (label) *label = captionLabel;
    return edit;
}

QPushButton* TestButton(const char* name, const char* caption) {
    auto* button = new QPushButton(Chinese(caption));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The controls use rows 0 to 5 and columns 0 and 1. The stretch on row 9 and column 2 takes the
// spare room and keeps them together at the top left; a page that grows to row 9 would need
// another stretch row.
QGridLayout* PageGrid(QTabWidget* pages, int page) {
    auto* grid = new QGridLayout(pages->widget(page));
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(9, 1);
    return grid;
}

}  // namespace

PidTestMotions::PidTestMotions(qvcmd::Workbench& wb, PanelKit& kit, WorkbenchDialogs& dialogs, PidCapture& capture,
                               Window window)
    : wb_(wb), kit_(kit), dialogs_(dialogs), capture_(capture), win_(std::move(window)) {
    MtnTimer.setObjectName("MtnTimer");
    StopTimer.setObjectName("StopTimer");
    // Fires once for each single test, while MtnTimer repeats and gets its interval anew at each
    // reversal.
    StopTimer.setSingleShot(true);
    connect(&MtnTimer, &QTimer::timeout, this, &PidTestMotions::MtnTimerTimer);
    connect(&StopTimer, &QTimer::timeout, this, &PidTestMotions::StopTimerTimer);
    // The window must have put the page widgets into win_.pages before this, since the pages are
    // taken by index and each gets its layout here.
    BuildPages();
}

void PidTestMotions::BuildPages() {
    QTabWidget* pages = win_.pages;
    QGridLayout* g = PageGrid(pages, Trapezoid);
    Ed_Vel1 = Field(g, 0, "Ed_Vel1", "速度(mm/s):", "50");
    Ed_Acc1 = Field(g, 1, "Ed_Acc1", "加速度(mm/s/s):", "2000");
    Ed_S1 = Field(g, 2, "Ed_S1", "最大位移(mm):", "20", &Label3);
    Ed_CycleTime1 = Field(g, 3, "Ed_CycleTime1", "周期(s):", "0.5", &Label13);
    Label3->setObjectName("Label3");
    Label13->setObjectName("Label13");
    // The state for an unchecked Cb_CrdMtn. It has to be set by hand, because toggled is emitted
    // only when the check changes.
    Label3->setEnabled(false);
    Ed_S1->setEnabled(false);
    Cb_CrdMtn = new QCheckBox(Chinese("采用坐标系模式运动"));
    Cb_CrdMtn->setObjectName("Cb_CrdMtn");
    connect(Cb_CrdMtn, &QCheckBox::toggled, this, &PidTestMotions::Cb_CrdMtnClick);
    g->addWidget(Cb_CrdMtn, 4, 0, 1, 2);
    singleTests_[0] = TestButton("Bt_SingleTest1", "阶跃信号响应测试");
    g->addWidget(singleTests_[0], 5, 0, 1, 2);

    g = PageGrid(pages, Triangle);
    Ed_Acc2 = Field(g, 0, "Ed_Acc2", "加速度(mm/s/s):", "200");
    Ed_CycleTime2 = Field(g, 1, "Ed_CycleTime2", "周期(s):", "1");
    singleTests_[1] = TestButton("Bt_SingleTest2", "速度信号响应测试");
    g->addWidget(singleTests_[1], 2, 0, 1, 2);

    g = PageGrid(pages, SCurve);
    Ed_Vel3 = Field(g, 0, "Ed_Vel3", "速度(mm/s):", "50");
    Ed_MAcc = Field(g, 1, "Ed_MAcc", "最大加速度(mm/s/s):", "2000");
    Ed_Jerk = Field(g, 2, "Ed_Jerk", "加加速度(mm/s/s):", "200000");
    Ed_CycleTime3 = Field(g, 3, "Ed_CycleTime3", "周期(s):", "2");
    singleTests_[2] = TestButton("Bt_SingleTest3", "加速度信号响应测试");
    g->addWidget(singleTests_[2], 4, 0, 1, 2);

    g = PageGrid(pages, Sine);
    Ed_Vel4 = Field(g, 0, "Ed_Vel4", "幅值速度(mm/s):", "60");
    Ed_CycleTime4 = Field(g, 1, "Ed_CycleTime4", "周期(s):", "4");

    g = PageGrid(pages, DisplacementStep);
    Ed_Vel5 = Field(g, 0, "Ed_Vel5", "速度(mm/s):", "50");
    Ed_Acc5 = Field(g, 1, "Ed_Acc5", "加速度(mm/s/s):", "2000");
    Ed_Pos5 = Field(g, 2, "Ed_Pos5", "位移(mm):", "20");
    singleTests_[3] = TestButton("Bt_Singletest4", "位移阶跃信号响应测试");
    g->addWidget(singleTests_[3], 3, 0, 1, 2);

    connect(singleTests_[0], &QPushButton::clicked, this, &PidTestMotions::Bt_SingleTest1Click);
    connect(singleTests_[1], &QPushButton::clicked, this, &PidTestMotions::Bt_SingleTest2Click);
    connect(singleTests_[2], &QPushButton::clicked, this, &PidTestMotions::Bt_SingleTest3Click);
    connect(singleTests_[3], &QPushButton::clicked, this, &PidTestMotions::Bt_Singletest4Click);
}

// Coordinated lines run between 0 and a displacement, the reversing test by its cycle time, so
// just one of the two fields counts for btnRunClick. The single test of this page reads the cycle
// time in either mode.
void PidTestMotions::Cb_CrdMtnClick() {
    const bool coordinated = Cb_CrdMtn->isChecked();
    Label3->setEnabled(coordinated);
    Ed_S1->setEnabled(coordinated);
    Label13->setEnabled(!coordinated);
    Ed_CycleTime1->setEnabled(!coordinated);
}

void PidTestMotions::EnableSingleTests(bool on) {
    for (QPushButton* b : singleTests_) b->setEnabled(on);
}

// The test axis counts from 1 and the arrays from 0. The cycle time bounds are shared by the axes.
TestLimits PidTestMotions::Limits() const {
    const qvcmd::MachineParams& m = wb_.machine;
    const size_t i = size_t(win_.testAxis() - 1);
    return {m.VelocityLimit[i], m.AccelerationLimit[i], m.TravelLimit[i], m.PIDTuningTestCycleTimeMin,
            m.PIDTuningTestCycleTimeLimit};
}

// Pulses per millimetre of the selected axis, and the servo period in microseconds. Both follow
// the current selection, so a handler takes its limits and units at the start of the same click.
CardUnits PidTestMotions::Units() const { return {wb_.machine.K[size_t(win_.testAxis() - 1)], wb_.Card().SampleTime}; }

bool PidTestMotions::Read(QLineEdit* edit, double& value) { return kit_.ReadEditFloat(edit, value); }

// On false, value may already hold the refused number. The callers therefore read into a copy of
// w_ and drop it when a check fails.
bool PidTestMotions::ReadInRange(QLineEdit* edit, double low, double high, double& value) {
    if (!Read(edit, value)) return false;
    if (kit_.CheckFloatRange(low, high, value)) return true;
    edit->setFocus();
    return false;
}

bool PidTestMotions::ReadTrapezoidPage(const TestLimits& lim, Working& t) {
    double cycle = 0;
    if (!ReadInRange(Ed_Vel1, 0, lim.velocity, t.Vel) || !ReadInRange(Ed_Acc1, 0, lim.acceleration, t.Acc) ||
        !ReadInRange(Ed_CycleTime1, lim.cycleMin, lim.cycleMax, cycle))
        return false;
    // The working values keep the time between two reversals: a cycle of 0.5 s is stored as 0.25.
    t.HalfCycle = cycle / 2;
    return true;
}

bool PidTestMotions::ReadTrianglePage(const TestLimits& lim, Working& t) {
    double cycle = 0;
    if (!ReadInRange(Ed_Acc2, 0, lim.acceleration, t.Acc) ||
        !ReadInRange(Ed_CycleTime2, lim.cycleMin, lim.cycleMax, cycle))
        return false;
    t.HalfCycle = cycle / 2;
    // The test is on the number as the card's fixed-point format holds it: an acceleration above 0
    // in the field can still become 0 there, and the axis would not move.
    return AllPositive({AsFix16(Units().Acceleration(t.Acc)), t.HalfCycle});
}

// The maximum acceleration and the jerk have no range on the page. Their upper bounds are the
// card's and apply to converted values, so both callers follow up with SCurveFitsCard.
bool PidTestMotions::ReadSCurvePage(const TestLimits& lim, Working& t) {
    double cycle = 0;
    if (!ReadInRange(Ed_Vel3, 0, lim.velocity, t.Vel) ||
        !ReadInRange(Ed_CycleTime3, lim.cycleMin, lim.cycleMax, cycle) || !Read(Ed_MAcc, t.MAcc) ||
        !Read(Ed_Jerk, t.Jerk))
        return false;
    t.HalfCycle = cycle / 2;
    // A negative jerk or maximum acceleration is refused at once, before the warning asks
    // whether the axis may drift with it.
    if (t.Jerk < 0) return RefuseSCurve(false);
    if (t.MAcc < 0) return RefuseSCurve(true);
    const CardUnits u = Units();
    return AllPositive(
        {AsFix16(u.Velocity(t.Vel)), AsFix16(u.Acceleration(t.MAcc)), AsFrac32(u.Jerk(t.Jerk)), t.HalfCycle});
}

bool PidTestMotions::AllPositive(std::initializer_list<double> values) {
    for (double v : values) {
        // Written as a negation so that a value that is not a number is refused as well.
        if (!(v > 0)) {
            dialogs_.Show(MessageIcon::Error, tr("Motion parameter contains 0 value, please input correct value"));
            return false;
        }
    }
    return true;
}

bool PidTestMotions::TravelFitsLimit(double tested, double travelLimit) {
    if (TravelFits(tested, travelLimit)) return true;
    dialogs_.Show(MessageIcon::Warning, tr("According to the current motion parameters, S will exceed the limit"));
    return false;
}

// Needs a half cycle above 0, which both callers have checked. Going from -Vel to +Vel takes 2 *
// Vel / acceleration seconds and has to fit into a half cycle. With 50 mm/s and a cycle of 0.5 s
// the bound is 2 * 50 / 0.25 = 400 mm/s²: the page's 2000 passes without a question, 300 asks the
// user, who may go on.
bool PidTestMotions::ReversingTravelFits(Working& t, double acceleration, bool sCurve, double travelLimit) {
    // Too little acceleration to reach the velocity and come back within a half cycle drifts.
    if (2 * t.Vel / t.HalfCycle > acceleration && !win_.askWarning(sCurve)) return false;
    // Two figures: tested is held against the travel limit, kept goes on to the position scale of
    // the plot.
    const Travel travel = ReversingTravel(t.Vel, acceleration, t.HalfCycle);
    if (!TravelFitsLimit(travel.tested, travelLimit)) return false;
    t.TravelEstimate = travel.kept;
    return true;
}

bool PidTestMotions::VelocityFitsLimit(double velocity, double limit) {
    // A velocity equal to the limit passes.
    if (!(velocity > limit)) return true;
    dialogs_
        .Show(MessageIcon::Warning,
              tr("With the cycle time you set, the Vel of this axis will exceed the Vel Lmt of this axis, change the "
                 "Acc/CycleTime"),
              MessageButtons::Yes);
    return false;
}

// Takes card units, not the millimetre values of the page. The bounds differ at their ends: a jerk
// of exactly 0.25 is refused, a maximum acceleration of exactly 0.5 passes.
bool PidTestMotions::SCurveFitsCard(double jerk, double maxAcceleration) {
    // Also a jerk or an acceleration that is no positive number: the card would refuse them or
    // the profile would never end.
    if (!(jerk > 0 && jerk < kJerkBound)) return RefuseSCurve(false);
    if (!(maxAcceleration > 0 && maxAcceleration <= kMaxAccelerationBound)) return RefuseSCurve(true);
    return true;
}

// Picks the text, true for the maximum acceleration and false for the jerk, and returns false so
// that a check can end with it.
bool PidTestMotions::RefuseSCurve(bool maxAcceleration) {
    static_assert(kJerkBound == 0.25 && kMaxAccelerationBound == 0.5, "the texts name the bounds");
    dialogs_.Show(MessageIcon::None,
                  maxAcceleration
                      ? tr("After unit converiton, MAcc can not be more than 0.5pulse/servo cycle")
                      : tr("After unit converiton, Jerk can not be more than 0.25pulse/servo cycle/servo cycle"));
    return false;
}

// Turns a card call's result into a bool: 0 is success, anything else shows the call with its
// arguments. Chained with &&, the first refused call ends the sequence, so there is one message
// and nothing more is sent. StopMotion ignores the return value, so a refused call there does not
// hold back the rest of the stop.
bool PidTestMotions::Sent(int16_t result, const char* name, std::initializer_list<double> args) {
    if (result == 0) return true;
    QStringList texts;
    for (double a : args) texts << PanelKit::FormatReal(a);
    kit_.ShowCallError(result, name, texts);
    return false;
}

// Leaves another axis selected on the card, so the caller has to select its own again; Launch does
// so through RestartAxis.
bool PidTestMotions::ReleaseOtherAxes(int axis) {
    for (int other = 1; other <= kAxisCount; ++other) {
        if (other == axis) continue;
        if (!Sent(QV_Axis(int16_t(other)), "QV_Axis", {double(other)})) return false;
        uint16_t mode = 0;
        const bool read = QV_GetMode(&mode) == 0;
        // Only an axis known to be in another mode is skipped. If its mode cannot be read, it is
        // treated as coordinated and released.
        if (read && (mode & QV_MODE_PRFL_FIELD) >> QV_MODE_PRFL_SHIFT != PrflModeCrd) continue;
        // A profile of its own takes the axis out of coordinated motion, on the card and in the
        // library's solve; the stop keeps it from setting off for a target it was given before.
        if (!Sent(QV_PrflT(), "QV_PrflT") || !Sent(QV_SmthStp(), "QV_SmthStp") || !Sent(QV_Update(), "QV_Update"))
            return false;
    }
    return true;
}

// Switches the axis off, resets its drive and switches it on again. The results are not looked at
// here; Launch then selects the axis once more through Sent, where a refusal shows.
void PidTestMotions::RestartAxis(int axis) {
    QV_Axis(int16_t(axis));
    QV_AxisOff();
    QV_DrvRst();
    QV_AxisOn();
    QV_LmtsOn();
}

// Handlers ask this before they read a field, so without a signal the user gets this one message
// and no field is judged.
bool PidTestMotions::SignalsChosen(uint16_t& spyMask) {
    spyMask = win_.spyMask();
    if (spyMask != 0) return true;
    dialogs_.Show(MessageIcon::Warning, tr("Need to select signal first"));
    return false;
}

// The one way into a running test. The display range is read before anything goes to the card, so
// a bad field leaves the axis alone. The commands of an axis test only load the profile, and the
// first tick of MtnTimer sets it off with QV_Update; a coordinated list starts moving within its
// commands. A false from any step returns before w_, running_ and the timers are touched, though
// the axis has been restarted by then if a command was refused.
bool PidTestMotions::Launch(const Working& values, const PlotScale& scale, const Start& start,
                            const std::function<bool()>& commands) {
    double range = 0;
    if (!capture_.ReadDisplayRange(range)) return false;
    const int axis = win_.testAxis();
    // An axis mapped by an earlier coordinated test would follow this one's path too, and lend
    // the path its own position to start from.
    if (start.motion != Motion::Axis && !ReleaseOtherAxes(axis)) return false;
    RestartAxis(axis);
    // The position is zeroed before the commands, so their targets and paths count from where the
    // axis stands now.
    if (!Sent(QV_Axis(int16_t(axis)), "QV_Axis", {double(axis)}) || !Sent(QV_ZeroPos(), "QV_ZeroPos") || !commands())
        return false;
    w_ = values;
    scale_ = scale;
    // Set before the timers start, since a tick that finds no active run stops its timer. The axis
    // is kept here because the selection may change while the test runs.
    running_ = {true, start.single, start.page, axis, start.motion};
    SingleTestActive = start.single;
    // The axis tests begin with the first step of their timer; a single test also ends by one.
    if (start.motion == Motion::Axis) MtnTimer.start(kFirstStepMs);
    // The delay counts from here, not from the first step, which comes kFirstStepMs later.
    if (start.single) StopTimer.start(start.stopDelayMs);
    win_.showRunning();
    EnableSingleTests(false);
    capture_.Start(axis, start.spyMask, scale_, range);
    return true;
}

void PidTestMotions::btnRunClick() {
    const int page = win_.pages->currentIndex();
    // This page has a single test only, so Run does nothing on it and does not ask for signals
    // either.
    if (page == DisplacementStep) return;
    uint16_t spyMask = 0;
    if (!SignalsChosen(spyMask)) return;
    switch (page) {
    case Trapezoid:
        if (Cb_CrdMtn->isChecked())
            StartCoordinatedTrapezoid(spyMask);
        else
            StartTrapezoid(spyMask);
        break;
    case Triangle: StartTriangle(spyMask); break;
    case SCurve: StartSCurve(spyMask); break;
    case Sine: StartSine(spyMask); break;
    default: break;
    }
}

void PidTestMotions::StartTrapezoid(uint16_t spyMask) {
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadTrapezoidPage(lim, t) ||
        !AllPositive({AsFix16(u.Velocity(t.Vel)), AsFix16(u.Acceleration(t.Acc)), t.HalfCycle}))
        return;
    if (!ReversingTravelFits(t, t.Acc, false, lim.travel)) return;
    // The scale is built from the millimetre values and u, so it has to come before the next two
    // lines convert them. The other handlers keep the same order.
    const PlotScale s = CardScale(u, -t.Vel, t.Vel, -t.Acc, t.Acc, t.TravelEstimate);
    t.Acc = u.Acceleration(t.Acc);
    t.Vel = u.Velocity(t.Vel);
    // Only the profile mode and the acceleration are sent here. The velocity follows with each
    // tick, which gives it its sign.
    Launch(t, s, {Trapezoid, false, Motion::Axis, spyMask},
           [&] { return Sent(QV_PrflV(), "QV_PrflV") && Sent(QV_SetAcc(t.Acc), "QV_SetAcc", {t.Acc}); });
}

// Sends the whole path before anything moves: list opened, move to the origin, segments, list
// closed, motion started. The move also brings in vel and acc, since the segments carry none of
// their own. An empty or refused segment callback result must be false to keep the motion from
// starting.
bool PidTestMotions::SendCoordinatedList(int axis, double vel, double acc, const std::function<bool()>& segments) {
    // The test axis on X, whatever its number: the lines and circles run along X.
    double map[5] = {wb_.machine.K[size_t(axis - 1)], 0, 0, 0, 0};
    if (!Sent(QV_MapAxis(int16_t(axis), map), "QV_MapAxis", {double(axis)}) || !Sent(QV_EndList(), "QV_EndList") ||
        !Sent(QV_StrtList(), "QV_StrtList"))
        return false;
    if (!Sent(QV_MvXYZA(0, 0, 0, 0, vel, acc), "QV_MvXYZA", {0, 0, 0, 0, vel, acc}) || !segments()) {
        QV_EndList();  // nothing of the half-built list runs
        return false;
    }
    return Sent(QV_EndList(), "QV_EndList") && Sent(QV_StrtMtn(), "QV_StrtMtn");
}

void PidTestMotions::StartCoordinatedTrapezoid(uint16_t spyMask) {
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadInRange(Ed_Vel1, 0, lim.velocity, t.Vel) || !ReadInRange(Ed_Acc1, 0, lim.acceleration, t.Acc) ||
        !ReadInRange(Ed_S1, 0, lim.travel, t.Disp))
        return;
    // The axis map carries the pulses per millimetre: the path runs in millimetres.
    const CardUnits path{1.0, u.sampleTimeUs};
    if (!AllPositive({AsCardFloat(path.Velocity(t.Vel)), AsCardFloat(path.Acceleration(t.Acc)), AsCardFloat(t.Disp)}))
        return;
    PlotScale s = CardScale(u, -t.Vel, t.Vel, -t.Acc, t.Acc, t.Disp);
    // Puts the lower end of the position scale as far below 0 as the path goes above it: for 20
    // mm, at the pulses of -20 mm.
    s.PosMin = u.Pulses(-t.Disp);
    // Converted with path and not u: the axis map multiplies by the pulses per millimetre, which
    // would otherwise count twice.
    t.Acc = path.Acceleration(t.Acc);
    t.Vel = path.Velocity(t.Vel);
    Launch(t, s, {Trapezoid, false, Motion::CoordinatedLines, spyMask}, [&] {
        return Sent(QV_SetAccLmt(kTestAccelerationLimit), "QV_SetAccLmt", {kTestAccelerationLimit}) &&
               SendCoordinatedList(win_.testAxis(), t.Vel, t.Acc, [&] {
                   // Each pass goes out to the displacement and back to 0, so the list ends where
                   // it began.
                   for (int i = 0; i < kLinePairs; ++i)
                       if (!Sent(QV_LnXY(t.Disp, 0), "QV_LnXY", {t.Disp, 0}) || !Sent(QV_LnXY(0, 0), "QV_LnXY", {0, 0}))
                           return false;
                   return true;
               });
    });
}

void PidTestMotions::StartTriangle(uint16_t spyMask) {
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadTrianglePage(lim, t)) return;
    // The axis starts from rest and its first run lasts half a half cycle, after which the
    // velocity swings evenly around 0. With 200 mm/s² and a cycle of 1 s the half cycle is 0.5 s
    // and the peak 0.5 * 0.5 * 200 = 50 mm/s.
    const double peak = 0.5 * t.HalfCycle * t.Acc;
    if (!VelocityFitsLimit(peak, lim.velocity)) return;
    t.TravelEstimate = TriangleTravel(t.Acc, t.HalfCycle);
    if (!TravelFitsLimit(t.TravelEstimate, lim.travel)) return;
    const PlotScale s = CardScale(u, -peak, peak, -t.Acc, t.Acc, t.TravelEstimate);
    t.Acc = u.Acceleration(t.Acc);
    // Read and cleared by the first tick. It is set before Launch, so it is ready when the timer
    // starts; if Launch refuses, the next start of this test sets it again.
    TriangleFirstTick = true;
    Launch(t, s, {Triangle, false, Motion::Axis, spyMask},
           [&] { return Sent(QV_PrflV(), "QV_PrflV") && Sent(QV_SetAcc(t.Acc), "QV_SetAcc", {t.Acc}); });
}

void PidTestMotions::StartSCurve(uint16_t spyMask) {
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadSCurvePage(lim, t)) return;
    if (!ReversingTravelFits(t, t.MAcc, true, lim.travel)) return;
    const PlotScale s = CardScale(u, -t.Vel, t.Vel, -t.MAcc, t.MAcc, t.TravelEstimate);
    t.Vel = u.Velocity(t.Vel);
    t.MAcc = u.Acceleration(t.MAcc);
    t.Jerk = u.Jerk(t.Jerk);
    // The bounds are in card units, so this check waits for the conversion. A refusal still costs
    // nothing, as t is a copy and no command has gone out.
    if (!SCurveFitsCard(t.Jerk, t.MAcc)) return;
    Launch(t, s, {SCurve, false, Motion::Axis, spyMask}, [&] { return SendSCurve(t); });
}

void PidTestMotions::StartSine(uint16_t spyMask) {
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    // The whole period, unlike the other pages: the list paces this test, so HalfCycle is neither
    // set nor used.
    double period = 0;
    if (!ReadInRange(Ed_Vel4, 0, lim.velocity, t.Vel) ||
        !ReadInRange(Ed_CycleTime4, lim.cycleMin, lim.cycleMax, period))
        return;
    const CardUnits path{1.0, u.sampleTimeUs};
    if (!AllPositive({AsCardFloat(path.Velocity(t.Vel)), period})) return;
    t.TravelEstimate = SineTravel(t.Vel, period);
    if (!TravelFitsLimit(t.TravelEstimate, lim.travel)) return;
    // The acceleration's scale is the velocity's amplitude taken as an acceleration.
    const PlotScale s = CardScale(u, -t.Vel, t.Vel, -t.Vel, t.Vel, t.TravelEstimate);
    t.Vel = path.Velocity(t.Vel);
    // The circle begins at the origin around (centre, 0), so X swings between 0 and twice the
    // radius, the whole travel. Constant speed on the circle gives the axis its sine.
    const double centre = t.TravelEstimate / 2;
    Launch(t, s, {Sine, false, Motion::CoordinatedCircles, spyMask}, [&] {
        const bool sent = SendCoordinatedList(win_.testAxis(), t.Vel, kSineMoveAcceleration, [&] {
            for (int i = 0; i < kCircles; ++i)
                if (!Sent(QV_ArcXY(centre, 0, kFullCircle), "QV_ArcXY", {centre, 0, kFullCircle})) return false;
            return true;
        });
        uint16_t status = 0;
        if (sent) QV_GetCrdSts(&status);
        return sent;
    });
}

// Loads the profile without a target and without QV_Update. The reversing test gets its target
// from each tick, the single test adds one after this call.
bool PidTestMotions::SendSCurve(const Working& t) {
    return Sent(QV_PrflS(), "QV_PrflS") && Sent(QV_SetMAcc(t.MAcc), "QV_SetMAcc", {t.MAcc}) &&
           Sent(QV_SetJerk(t.Jerk), "QV_SetJerk", {t.Jerk}) && Sent(QV_SetVel(t.Vel), "QV_SetVel", {t.Vel});
}

// Does not choose the profile mode: the caller sends that first. The target is in pulses from the
// position zeroed by Launch.
bool PidTestMotions::SendTrapezoidProfile(double acc, double vel, int32_t target) {
    return Sent(QV_SetAcc(acc), "QV_SetAcc", {acc}) && Sent(QV_SetVel(vel), "QV_SetVel", {vel}) &&
           Sent(QV_SetPos(target), "QV_SetPos", {double(target)});
}

// One step of an axis test. For a reversing test it loads the velocity or target of the next
// direction, puts it into effect with QV_Update, turns the direction round and sets the time until
// the next step.
void PidTestMotions::MtnTimerTimer() {
    if (!running_.active) {
        MtnTimer.stop();
        return;
    }
    // The axis of the test, whatever was selected since.
    QV_Axis(int16_t(running_.axis));
    // Launch has loaded the whole profile already, so a single tick is enough; StopTimer ends the
    // motion.
    if (SingleTestActive) {
        QV_Update();  // the single test's motion begins
        MtnTimer.stop();
        return;
    }
    const bool positive = TestDirection;
    int interval = ReversalIntervalMs(w_.HalfCycle);
    switch (running_.page) {
    case Trapezoid: QV_SetVel(positive ? w_.Vel : -w_.Vel); break;
    case Triangle:
        QV_SetVel(positive ? kTriangleVelocity : -kTriangleVelocity);
        // From rest to the peak takes half as long as from one peak to the other: with a cycle of
        // 1 s, 250 ms for the first run and 500 ms for those after it. A full first interval would
        // double the peak and make the axis drift.
        if (TriangleFirstTick) interval = ReversalIntervalMs(w_.HalfCycle / 2);
        TriangleFirstTick = false;
        break;
    case SCurve: QV_SetPos(positive ? kFarTarget : -kFarTarget); break;
    default: return;
    }
    uint16_t status = 0;
    QV_GetSts(&status);
    // Sent after the new velocity or target and before the update, so that this step stops the
    // axis. The timer and the direction go on as usual.
    if (status & (PosLmtTriggered | NegLmtTriggered)) QV_SmthStp();
    QV_Update();
    TestDirection = !TestDirection;
    // A running QTimer starts over when its interval is set, so the next step comes a full
    // interval from here. This also replaces the short delay of the first tick.
    MtnTimer.setInterval(interval);
}

int PidTestMotions::ReversalIntervalMs(double seconds) const {
    // However short the cycle, the host steps no more often than the card's servo period, and
    // its timer counts whole milliseconds: a 0 ms timer would fire on every pass of the loop.
    const int floor = std::max(1, int(std::ceil(wb_.Card().SampleTime / kMicrosPerMilli)));
    return std::max(floor, int(seconds * kMillisPerSecond));
}

// Works on w_, so the result is in card units. Put in the pages' own figures, a reversing
// trapezoid at 2000 mm/s² brakes with about 667, the triangle at 200 with 40, the reversing
// S-curve at 2000 with 400, and a single test at 2000 with 10000.
double PidTestMotions::StopDeceleration(const Run& what) const {
    // A single test stops as hard at Stop as at its own end. The S-curve tests set no
    // acceleration of their own: they brake by their maximum acceleration, the start at five
    // times it, the reversing test at a fifth as the triangle does.
    double deceleration = w_.Acc / 3;
    if (what.single)
        deceleration = 5 * (what.page == SCurve ? w_.MAcc : w_.Acc);
    else if (what.page == Triangle)
        deceleration = w_.Acc / 5;
    else if (what.page == SCurve)
        deceleration = w_.MAcc / 5;
    // A share of a small acceleration may be too small for the card, which would receive 0.
    return std::max(deceleration, kFix16Step);
}

// Goes by the run it is given, not by the page or axis selected now. It sends the stop and returns
// without waiting for the axis to come to rest.
void PidTestMotions::StopMotion(const Run& what) {
    switch (what.motion) {
    case Motion::CoordinatedLines:
        Sent(QV_SetSynAcc(w_.Acc / 3), "QV_SetSynAcc", {w_.Acc / 3});
        Sent(QV_StpMtn(), "QV_StpMtn");
        QV_Update();
        break;
    // The sine page sets no acceleration, so w_.Acc may come from an earlier test and is not used
    // for braking.
    case Motion::CoordinatedCircles:
        Sent(QV_StpMtn(), "QV_StpMtn");
        QV_Update();
        break;
    case Motion::Axis: {
        QV_Axis(int16_t(what.axis));
        const double deceleration = StopDeceleration(what);
        Sent(QV_SetAcc(deceleration), "QV_SetAcc", {deceleration});
        Sent(QV_SmthStp(), "QV_SmthStp");
        QV_Update();
        break;
    }
    }
}

void PidTestMotions::ShowIdle() {
    // Cleared first, because StopDrawing can signal its listeners: a stop request coming from
    // there finds nothing under way and returns.
    running_.active = false;
    MtnTimer.stop();
    StopTimer.stop();
    capture_.StopDrawing();
    EnableSingleTests(true);
    win_.showIdle();
}

void PidTestMotions::Bt_TestMtnStopClick() {
    // Nothing under way: nothing to stop, and no deceleration of a test to stop it with.
    if (!running_.active) return;
    const Run what = running_;
    // The timers first: no step of the test comes after the stop.
    MtnTimer.stop();
    StopTimer.stop();
    StopMotion(what);
    // The next reversing test sets off in the positive direction again. Single tests leave the
    // direction alone, so StopTimerTimer has no need of this.
    if (what.page != DisplacementStep) TestDirection = true;
    ShowIdle();
}

// The planned end of a single test. It brakes just as the Stop button does, so both ends look the
// same on the plot.
void PidTestMotions::StopTimerTimer() {
    if (!running_.active) return;
    MtnTimer.stop();
    StopMotion(running_);
    ShowIdle();
}

void PidTestMotions::Bt_SingleTest1Click() {
    uint16_t spyMask = 0;
    if (!SignalsChosen(spyMask)) return;
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadTrapezoidPage(lim, t) || !AllPositive({AsFix16(u.Velocity(t.Vel)), AsFix16(u.Acceleration(t.Acc))}) ||
        (!Cb_CrdMtn->isChecked() && !AllPositive({t.HalfCycle})))
        return;
    const Travel travel = VelocityStepTravel(t.Vel, t.Acc, t.HalfCycle);
    if (!TravelFitsLimit(travel.tested, lim.travel)) return;
    t.TravelEstimate = travel.kept;
    // The velocity scale starts at 0 because the axis only runs forwards; the acceleration scale
    // needs its negative half for the braking.
    const PlotScale s = CardScale(u, 0, t.Vel, -t.Acc, t.Acc, t.TravelEstimate);
    t.Vel = u.Velocity(t.Vel);
    t.Acc = u.Acceleration(t.Acc);
    // An axis test even when the coordinated mode is checked. The target is the top of the
    // position scale.
    Launch(t, s, {Trapezoid, true, Motion::Axis, spyMask, StopDelayMs(SingleTest::VelocityStep, t.HalfCycle)},
           [&] { return Sent(QV_PrflV(), "QV_PrflV") && SendTrapezoidProfile(t.Acc, t.Vel, s.PosMax); });
}

void PidTestMotions::Bt_SingleTest2Click() {
    uint16_t spyMask = 0;
    if (!SignalsChosen(spyMask)) return;
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadTrianglePage(lim, t)) return;
    // The axis accelerates until the stop: the velocity and travel of that whole run count.
    if (!VelocityFitsLimit(t.Acc * RunSeconds(SingleTest::ConstantAcceleration, t.HalfCycle), lim.velocity)) return;
    t.TravelEstimate = ConstantAccelerationTravel(t.Acc, t.HalfCycle);
    if (!TravelFitsLimit(t.TravelEstimate, lim.travel)) return;
    // The velocity scale reaches to the acceleration over a whole cycle: 2 * 0.5 * 200 = 200 mm/s
    // for the page's 200 mm/s² and 1 s, where the reversing test peaks at 50.
    const PlotScale s = CardScale(u, 0, 2 * t.HalfCycle * t.Acc, 0, t.Acc, t.TravelEstimate);
    t.Acc = u.Acceleration(t.Acc);
    Launch(t, s, {Triangle, true, Motion::Axis, spyMask, StopDelayMs(SingleTest::ConstantAcceleration, t.HalfCycle)},
           [&] {
               return Sent(QV_PrflV(), "QV_PrflV") && Sent(QV_SetAcc(t.Acc), "QV_SetAcc", {t.Acc}) &&
                      Sent(QV_SetVel(kTriangleVelocity), "QV_SetVel", {kTriangleVelocity});
           });
}

void PidTestMotions::Bt_SingleTest3Click() {
    uint16_t spyMask = 0;
    if (!SignalsChosen(spyMask)) return;
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!ReadSCurvePage(lim, t)) return;
    const Travel travel = SCurveStartTravel(t.Vel, t.MAcc, t.HalfCycle);
    // Converted in place, since the scale below still needs the millimetre values. The card's
    // bounds are checked before the travel, so their message comes first.
    if (!SCurveFitsCard(u.Jerk(t.Jerk), u.Acceleration(t.MAcc)) || !TravelFitsLimit(travel.tested, lim.travel)) return;
    t.TravelEstimate = travel.kept;
    const PlotScale s = CardScale(u, 0, t.Vel, -t.MAcc, t.MAcc, t.TravelEstimate);
    t.Vel = u.Velocity(t.Vel);
    t.MAcc = u.Acceleration(t.MAcc);
    t.Jerk = u.Jerk(t.Jerk);
    // SendSCurve leaves the target open; the far one keeps the axis from arriving, so the stop
    // timer ends the run.
    Launch(t, s, {SCurve, true, Motion::Axis, spyMask, StopDelayMs(SingleTest::SCurveStart, t.HalfCycle)},
           [&] { return SendSCurve(t) && Sent(QV_SetPos(kFarTarget), "QV_SetPos", {double(kFarTarget)}); });
}

void PidTestMotions::Bt_Singletest4Click() {
    uint16_t spyMask = 0;
    if (!SignalsChosen(spyMask)) return;
    const TestLimits lim = Limits();
    const CardUnits u = Units();
    Working t = w_;
    if (!Read(Ed_Vel5, t.Vel) || !Read(Ed_Acc5, t.Acc) || !ReadInRange(Ed_Pos5, 0, lim.travel, t.Disp)) return;
    // No range for the velocity and the acceleration, but they must move the axis forward.
    if (!AllPositive({AsFix16(u.Velocity(t.Vel)), AsFix16(u.Acceleration(t.Acc)), double(u.Pulses(t.Disp))})) return;
    if (!TravelFitsLimit(t.Disp, lim.travel)) return;
    t.TravelEstimate = t.Disp;
    const PlotScale s = CardScale(u, 0, t.Vel, -t.Acc, t.Acc, t.Disp);
    t.Vel = u.Velocity(t.Vel);
    t.Acc = u.Acceleration(t.Acc);
    // This page has no cycle time, so the half cycle is passed as 0. The target is the
    // displacement in pulses, which is the top of the position scale.
    Launch(t, s, {DisplacementStep, true, Motion::Axis, spyMask, StopDelayMs(SingleTest::DisplacementStep, 0)},
           [&] { return Sent(QV_PrflT(), "QV_PrflT") && SendTrapezoidProfile(t.Acc, t.Vel, s.PosMax); });
}
