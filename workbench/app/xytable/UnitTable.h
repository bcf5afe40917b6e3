#pragma once
// The XY table window: it opens the card at the table's address and sets it up for the table,
// jogs, steps and homes the table's axes, runs G-code files and single segments on it, and
// supervises the table's limit switches on every tick of the status display. Its long
// operations wait for the card on the user-interface thread, letting the windows process their
// events meanwhile; the shared flags are how the handlers running inside them see each other.
#include "TableFlags.h"
#include "TableWait.h"

#include "common/PanelForm.h"

#include "qvcmd/settings.h"
#include "qvcmd/table_settings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TStatusFrm;
class WorkbenchApp;
namespace gui {
class HeldKeys;
}

// The document a run hands to the G-code library.
struct RunDocument {
    QString path;        // its caption: the path of its file
    bool saved = false;  // it has a file of its own and has not been changed since
};

// What the window needs of the main window, which owns it.
struct TableHost {
    TStatusFrm* statusDisplay = nullptr;
    // Enables or disables the axis, coordinate, I/O, option and base panels.
    std::function<void(bool)> setPanelsEnabled;
    // The card-type layout of the panels for a card type.
    std::function<void(uint8_t)> applyCardTypeLayout;
    // Checks the option dialog's language choice of a Compiler select value.
    std::function<void(int)> selectLanguage;
    // The active document; without one, the document of the file the user opens with the open
    // dialog (nullopt when cancelled).
    std::function<std::optional<RunDocument>()> documentForRun;
};

class TTableForm : public PanelForm {
    Q_OBJECT
public:
    static constexpr int kWidth = 554;
    static constexpr int kHeight = 470;
    static constexpr int kSegmentModeCount = 10;
    // The fields of a single segment: end point X, Y, Z; centre X, Y, Z; angle; radius.
    enum SegmentField { Xe, Ye, Ze, Xc, Yc, Zc, Angle, Radius, kSegmentFieldCount };

    // FormCreate: the flags cleared and XYTable.ini read into the program's table record.
    explicit TTableForm(WorkbenchApp& app);
    ~TTableForm() override;

    // Ties the window to the main window; installs the limit supervision into its status display.
    void Connect(TableHost host);

    QPushButton* BT_Run() const { return BT_Run_; }
    const TableFlags& Flags() const { return flags_; }

    // The status display calls it on every tick, with the status words of axes 1, 2 and 3.
    void SuperviseTableLimits(uint16_t xStatus, uint16_t yStatus, uint16_t zStatus);

    // Groups of controls switched together.
    void SetJogButtonsEnabled(bool enabled);
    void SetHomeButtonsEnabled(bool enabled);
    void SetAutoGroupEnabled(bool enabled);
    void SetManualGroupEnabled(bool enabled);
    void SetTableControlsEnabled(bool enabled);

    // The main window's Run (F9) in G-code mode: the window shown and its Run pressed, unless a
    // motion of the table is under way (a step, homing, single segment, G-code line or held
    // jog): then nothing starts and the window stays as it is. During a pause it resumes.
    void RunFromMainWindow();

public slots:
    // Runs the G-code file of the active document; during a pause, resumes it.
    void BT_RunClick();
    void BT_PauseClick();
    void Bt_StopClick();
    // Runs the two lines that make the table's point the program zero.
    void BT_ZeroCrdClick();
    // Runs one segment given by its parameters, or one G-code line.
    void btnRunClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The arrow-key hook and the jog buttons' presses and releases, for the whole application.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not close the window: its closing resets the card.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One jog button and the homing button of the same axis and direction.
    struct JogButton {
        QPushButton* jog = nullptr;
        QPushButton* home = nullptr;
        int axis = 0;  // 0 X, 1 Y, 2 Z
        int sign = 1;  // +1 positive, -1 negative
        int32_t homingCode = 0;
    };

    void BuildControls();
    QWidget* BuildAutoGroup();
    QWidget* BuildManualGroup();
    QWidget* BuildSegmentGroup();

    void FormShow();
    void FormClose();
    void FormActivate();
    void FormDeactivate();
    // The card controls of the window all off, after the card did not open at the table's
    // address; the settings generator stays at hand.
    void DisableCardControls();
    void Bt_CardParaSettingClick();
    void ShowCmdExecError();
    bool ThreeAxes() const { return table_.TableAxes == 3; }
    // The jog buttons of the table's axes (Z only with three).
    bool OfTable(const JogButton& b) const { return b.axis < 2 || ThreeAxes(); }

    // Manual motion. A press: true when its release must end what it began.
    bool JogMouseDown(const JogButton& b);
    void JogMouseUp();
    void JogClick(const JogButton& b);
    void HomeClick(const JogButton& b);
    void Bt_StopManualClick();
    // Ends a jog whose release will not come: the window lost the keyboard and the mouse.
    void EndJogOnDeactivation();
    bool Blocked(const JogButton& b) const;
    bool OtherFlags(const JogButton& b) const;
    bool& Limit(int axis, int sign);
    bool Limit(int axis, int sign) const;
    // The feed (mm/s) and the step (mm) as numbers greater than 0; false after the box.
    bool ReadPositive(QComboBox* combo, double& value);
    // The synthesized velocity of a feed in mm/s: mm per servo cycle of the card.
    double FeedPerCycle(double mmPerSecond) const;
    // The servo cycle the card runs at, read back when the window sets the card up and after
    // the settings generator; XYTable.ini's Servo Cycle when the card does not tell.
    void ReadCardCycle();
    void SetButtonsFromFlags();
    // Waits until the single segment has finished.
    WaitEnd WaitSegmentDone();
    // The arrow-key hook; true when it took the key.
    bool TableKeyHook(QObject* watched, QEvent* event);
    // The hold of an arrow key has ended: the jog it started stops.
    void KeyHoldEnded(int key);
    const JogButton* JogOfKey(int key) const;
    bool* KeyHeld(int key);
    bool AnyKeyHeld() const;
    bool KeyboardMayJog() const;
    bool RunActive() const { return runActive_ || flags_.Paused; }
    // A motion of the table or a wait for its end is under way: nothing else that moves starts.
    bool TableMoving() const { return wait_.Busy() || flags_.Jogging; }

    // G-code runs.
    enum class RunEnd { Finished, Limit, Stopped, Refused, Failed, Abandoned, CardLost };
    RunEnd RunGCodeFile(const QString& path, uint8_t mode);
    RunEnd FeedProgram();
    void StartRun();
    void Resume();
    uint8_t RunMode() const;
    // The run button up and usable.
    void ReleaseRunButton();
    // A limit of the table's axes tripped (Z only on a table of three).
    bool TableLimitTripped() const;
    void ShowLimitEnding();
    // The last error of the G-code library in a box of that caption.
    void ShowLibraryError(const QString& caption);
    // A program file of one line and the end line; false after its box when it cannot be written.
    bool WriteProgram(const QString& path, const QString& line);

    // Single segments.
    void CmbMoveModeSelectChange(int index);
    void RunParameterSegment();
    void RunGCodeLine();
    // A single segment begins and ends: the manual flag, the controls, the automatic stop.
    void BeginSegment();
    void EndSegment();
    // The end of a segment or G-code line that the card ran (status: the coordinate status after
    // the motion): the finish box only when it reached its end; one the card cut short (an axis
    // error, a motion error) gives the command error box; one the manual Stop ended gives none.
    void SegmentEnded(uint16_t status);
    bool SegmentReachedItsEnd(uint16_t status) const;
    // The card stopped the coordinate motion before a G-code line was fed whole: a limit, an
    // axis error, or the list closed by a stop (a box when the status cannot be read).
    bool LineCutShort();

    WorkbenchApp& app_;
    qvcmd::Workbench& wb_;
    qvcmd::TableSettings& table_;
    TableHost host_;
    TableFlags flags_;
    TableWait wait_;
    // A run of the G-code feed loop is under way (also while paused).
    bool runActive_ = false;
    // The run under way was started by the Run button (not the zero button).
    bool runByButton_ = false;
    // The run under way was stopped by its Stop button.
    bool runStopped_ = false;
    // The single segment or G-code line under way was ended by the manual Stop.
    bool segmentStopped_ = false;
    // The servo cycle of the card in microseconds (ReadCardCycle).
    double cardCycle_ = 0;
    // The mouse holds this jog button down; its release ends the jog.
    const JogButton* mouseJog_ = nullptr;
    // The jog sent a motion that its release must stop.
    bool jogMoving_ = false;
    // The arrow keys held, through the window system's repeats.
    gui::HeldKeys* heldKeys_ = nullptr;

    QGroupBox *FlatGroupBox3 = nullptr, *FlatGroupBox4 = nullptr, *FlatGroupBox1 = nullptr;
    QPushButton* BT_Run_ = nullptr;
    QPushButton *BT_Pause = nullptr, *Bt_Stop = nullptr, *BT_ZeroCrd = nullptr;
    QGroupBox* GB_RunningMode = nullptr;
    QRadioButton *RB_RunLowSpeed = nullptr, *RB_RunHighSpeed = nullptr, *RB_RunSimulate = nullptr;
    QPushButton* Bt_CardParaSetting = nullptr;
    QRadioButton *Rb_IncMode1 = nullptr, *Rb_IncMode2 = nullptr;
    QLabel *lblIncrement = nullptr, *Label1 = nullptr;
    QComboBox *CB_IncUnit = nullptr, *Cb_Vel = nullptr;
    // X+, X-, Y+, Y-, Z+, Z-.
    std::array<JogButton, 6> jogs_{};
    QPushButton* Bt_StopManual = nullptr;

    // The single-segment group.
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit* edtNCCode = nullptr;
    QComboBox* CmbMoveModeSelect = nullptr;
    QRadioButton *RB_NCInput2 = nullptr, *RB_NCInput1 = nullptr, *RB_NCSpeed2 = nullptr, *RB_NCSpeed1 = nullptr;
    std::array<QLabel*, kSegmentFieldCount> segmentLabels_{};
    std::array<QLineEdit*, kSegmentFieldCount> segmentFields_{};
    QLabel* Lb_ArcDir = nullptr;
    QComboBox* Ed_ArcDir = nullptr;
    QPushButton* btnRun = nullptr;
};
