#pragma once
// The coordinate panel: maps axes onto the coordinate system, sends single line and arc
// segments, builds a buffered segment list and starts it, sets the synthesized velocity and
// acceleration, stops the coordinated motion and switches its automatic stop.
#include "common/PanelForm.h"

#include "qvcmd/settings.h"

#include <array>

class PanelKit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TCordForm : public PanelForm {
    Q_OBJECT
public:
    static constexpr int kModeCount = 9;
    // The segment inputs: end point, centre, angle, radius and the arc's direction choice.
    enum InputId { Xe, Ye, Ze, Ae, Xc, Yc, Zc, Angle, Radius, Direction, kInputCount };

    TCordForm(qvcmd::Workbench& wb, PanelKit& kit);

    // Set between a list opened here and the move to its start point.
    bool ListStartPending() const { return ListStartPending_; }
    // Enables exactly the inputs that the segment of this mode (0..8) reads.
    void ShowInterpModeInputs(int mode);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An edit with the label that names it; both are enabled and disabled together.
    struct Input {
        QLabel* label = nullptr;
        QWidget* field = nullptr;
        void SetEnabled(bool on) const;
    };

    void RB_AxisClick(int axis);
    void Bt_MapAxisClick();
    void Bt_ImdInterpStrtClick();
    void Ed_MixedVelExit();
    void Ed_MixedAccExit();
    void SendTypedValue(QLineEdit* edit, int16_t (*send)(double), const char* name);
    void ShowStartPointInputs();
    int ChosenStartPoint() const;
    // The last start-point coordinate (0 X .. 3 A) a start point moves.
    static int LastStartCoordinate(int startPoint);
    void Bt_StrtListClick();
    void Bt_MvXYZAClick();
    void Bt_EndListClick();
    void Bt_StrtMtnClick();
    void Bt_AddListClick();
    void Rb_CrdAutoStopClick(bool on);

    // The layouts of the buffered list: every programming control off while the start point
    // is chosen, and back on (narrowed to the mode's inputs) once it has been sent.
    void SetProgrammingEnabled(bool on);
    void ShowBufferedCaptions(bool buffered);
    int SelectedMode() const;

    qvcmd::Workbench& wb_;
    PanelKit& kit_;
    bool ListStartPending_ = false;
    bool autoStopChosen_ = true;
    bool leavingField_ = false;

    std::array<QRadioButton*, 4> Rb_Axis{};
    std::array<QLineEdit*, 5> Ed_Map{};  // X, Y, Z, A coefficients and the offset C
    std::array<QLabel*, 4> Lb_Cord{};
    QPushButton* Bt_MapAxis = nullptr;
    QGroupBox* Gb_CrdAutoStopMode = nullptr;
    QRadioButton *Rb_CrdAutoStopOn = nullptr, *Rb_CrdAutoStopOff = nullptr;
    QGroupBox* Gb_InterpMode = nullptr;
    std::array<QRadioButton*, kModeCount> Rb_InterpMode{};
    std::array<Input, kInputCount> inputs_{};
    QComboBox* Ed_ArcDir = nullptr;
    QLineEdit *Ed_MixedVel = nullptr, *Ed_MixedAcc = nullptr;
    QGroupBox* GB_InterpState = nullptr;
    std::array<QRadioButton*, 3> RB_Mv{};  // XY, XYZ, XYZA start point
    std::array<Input, 4> start_{};         // X, Y, Z, A start point
    QPushButton *Bt_MvXYZA = nullptr, *Bt_AddList = nullptr, *Bt_StrtList = nullptr, *Bt_EndList = nullptr;
    QPushButton *Bt_ImdInterpStrt = nullptr, *Bt_StpMtn = nullptr, *Bt_EStpMtn = nullptr, *Bt_StrtMtn = nullptr;
};
