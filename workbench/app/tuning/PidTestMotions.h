#pragma once
// The test motions of the assistant: the continuous tests of the first four pages, which
// reverse the axis until Stop, and the single tests, which start 50 ms after the click and
// stop by themselves. Each reads and checks its page's values, converts them to card units,
// sets the plot's scales and starts the capture. Nothing is sent before every check has passed,
// and Stop always stops the motion that runs.
#include "PlotScales.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class PanelKit;
class PidCapture;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class WorkbenchDialogs;
struct CardUnits;
struct TestLimits;

namespace qvcmd {
struct Workbench;
}

class PidTestMotions : public QObject {
    Q_OBJECT
public:
    enum Page { Trapezoid, Triangle, SCurve, Sine, DisplacementStep, PageCount };

    // What the tests need of the assistant's window.
    struct Window {
        QTabWidget* pages = nullptr;  // PC_TestMotionSelect, whose pages this fills
        std::function<int()> testAxis;
        std::function<uint16_t()> spyMask;  // of the signal boxes
        // The controls of a running test (the single-test buttons are this class's own), and
        // those of the idle window.
        std::function<void()> showRunning, showIdle;
        // The warning dialog with the trapezoid's or the S-curve's picture: true to go on.
        std::function<bool(bool sCurve)> askWarning;
    };

    PidTestMotions(qvcmd::Workbench& wb, PanelKit& kit, WorkbenchDialogs& dialogs, PidCapture& capture, Window window);

    QTimer MtnTimer;
    QTimer StopTimer;

    // The working values of the last test (card units once it was sent).
    struct Working {
        double Vel = 0, Acc = 0, MAcc = 0, Jerk = 0, HalfCycle = 0, Disp = 0, TravelEstimate = 0;
    };
    const Working& Values() const { return w_; }
    const PlotScale& Scale() const { return scale_; }
    bool TestDirection = true;
    bool SingleTestActive = false;
    bool TriangleFirstTick = false;
    // A test is under way (between its start and its stop).
    bool Running() const { return running_.active; }

    void btnRunClick();
    void Bt_TestMtnStopClick();
    void MtnTimerTimer();
    void StopTimerTimer();
    void Bt_SingleTest1Click();
    void Bt_SingleTest2Click();
    void Bt_SingleTest3Click();
    void Bt_Singletest4Click();
    void Cb_CrdMtnClick();
    // The single-test buttons, enabled or not.
    void EnableSingleTests(bool on);

private:
    // How the running test moves the axis, and so how it is stopped.
    enum class Motion { Axis, CoordinatedLines, CoordinatedCircles };
    struct Run {
        bool active = false;
        bool single = false;
        int page = Trapezoid;
        int axis = 1;  // the axis it moves, whatever the axis choice shows meanwhile
        Motion motion = Motion::Axis;
    };

    void BuildPages();
    TestLimits Limits() const;
    CardUnits Units() const;
    // A field's value within low..high, or its message and the focus on it.
    bool ReadInRange(QLineEdit* edit, double low, double high, double& value);
    bool Read(QLineEdit* edit, double& value);
    // The fields of a page shared by its continuous and its single test (in millimetres and
    // seconds), read and range-checked; the triangle's and the S-curve's also checked for zeros.
    bool ReadTrapezoidPage(const TestLimits& limits, Working& values);
    bool ReadTrianglePage(const TestLimits& limits, Working& values);
    bool ReadSCurvePage(const TestLimits& limits, Working& values);
    // The checks every start shares; each shows its message when it refuses. The values that
    // go to the card are checked as it would receive them: one too small for its form is 0.
    bool AllPositive(std::initializer_list<double> values);
    bool TravelFitsLimit(double tested, double travelLimit);
    bool VelocityFitsLimit(double velocity, double limit);
    // The reversing tests (trapezoid, S-curve): the warning when the axis would drift, the
    // travel check, and the travel the plot keeps.
    bool ReversingTravelFits(Working& values, double acceleration, bool sCurve, double travelLimit);
    bool SCurveFitsCard(double jerk, double maxAcceleration);
    // The message of a jerk, or of a maximum acceleration, that the S-curve cannot take: false.
    bool RefuseSCurve(bool maxAcceleration);
    // A command's result: false, after its error box, when the card refused it.
    bool Sent(int16_t result, const char* name, std::initializer_list<double> args = {});
    // What every start sends before its own commands: the axis off and on again with its limits.
    void RestartAxis(int axis);
    // Every axis but this one out of coordinated motion: false, after its error box, when the
    // card refused that.
    bool ReleaseOtherAxes(int axis);
    // What a start is: its page, kind and signals, and for a single test when it stops.
    struct Start {
        int page = Trapezoid;
        bool single = false;
        Motion motion = Motion::Axis;
        uint16_t spyMask = 0;
        int stopDelayMs = 0;
    };
    // The signals chosen, or the warning that none is.
    bool SignalsChosen(uint16_t& spyMask);
    // A start whose values passed their checks: the display range, the axis restarted and
    // zeroed, the test's own commands; then it runs with these values and scales. False, with
    // nothing running, when the display range or a command was refused.
    bool Launch(const Working& values, const PlotScale& scale, const Start& start,
                const std::function<bool()>& commands);
    bool SendSCurve(const Working& values);
    bool SendTrapezoidProfile(double acc, double vel, int32_t target);
    // Stops the motion of the test, by its timer's end or by Stop.
    void StopMotion(const Run& what);
    double StopDeceleration(const Run& what) const;
    // The reversal timer's interval for a time in seconds.
    int ReversalIntervalMs(double seconds) const;
    void ShowIdle();

    void StartTrapezoid(uint16_t spyMask);
    void StartCoordinatedTrapezoid(uint16_t spyMask);
    void StartTriangle(uint16_t spyMask);
    void StartSCurve(uint16_t spyMask);
    void StartSine(uint16_t spyMask);
    // The coordinate list of a test: opened after the test axis is mapped onto X and the move
    // to the origin, filled by `segments`, closed and started.
    bool SendCoordinatedList(int axis, double vel, double acc, const std::function<bool()>& segments);

    qvcmd::Workbench& wb_;
    PanelKit& kit_;
    WorkbenchDialogs& dialogs_;
    PidCapture& capture_;
    Window win_;
    Working w_;
    PlotScale scale_;
    Run running_;

    QLineEdit *Ed_Vel1, *Ed_Acc1, *Ed_S1, *Ed_CycleTime1;
    QLabel *Label3, *Label13;
    QCheckBox* Cb_CrdMtn;
    QLineEdit *Ed_Acc2, *Ed_CycleTime2;
    QLineEdit *Ed_Vel3, *Ed_MAcc, *Ed_Jerk, *Ed_CycleTime3;
    QLineEdit *Ed_Vel4, *Ed_CycleTime4;
    QLineEdit *Ed_Vel5, *Ed_Acc5, *Ed_Pos5;
    std::array<QPushButton*, 4> singleTests_{};  // Bt_SingleTest1 .. Bt_Singletest4
};
