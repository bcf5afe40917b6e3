/*
 * Programs coordinated motion: the axis map, line and arc segments, and a command list that starts
 * at a chosen point. A segment's mode is looked up in one table that decides which inputs are
 * enabled and which are read, and a switch then makes the matching library call. For a list, the
 * start call locks the programming controls until a move to the start point is accepted; segments
 * can then be added, and the list is ended and its motion started by separate buttons. Calls are
 * logged with their result, and a refused one leaves the panel in the state it had.
 */
#include "UnitCord.h"

#include "PanelKit.h"

#include "QVDll.h"

#include <QButtonGroup>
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
#include <QVBoxLayout>

#include <initializer_list>
#include <vector>

namespace {

// Applied with both signs, so a centre arc may turn up to one full circle either way.
constexpr double kAngleLimit = 360;
constexpr int kModesPerRow = 3;
constexpr int kInputsPerRow = 3;
constexpr int kMapEditWidth = 36;
// The start-point choices, in the order of their radio buttons.
enum StartPoint { StartXY, StartXYZ, StartXYZA };

// A segment mode: its caption and the inputs it reads, in the order they are read. The arcs by
// end point and radius also use the direction choice.
struct ModeDef {
    // Stored untranslated and only marked for translation; the constructor passes it to tr when it
    // builds the radio button.
    const char* caption;
    // Direction must not be listed here: readers of this list cast the field to a line edit, and
    // the direction is a combo box.
    std::vector<TCordForm::InputId> reads;
};

// The mode number is the index, and it is not range checked. The same number picks the radio
// button and the case in Bt_ImdInterpStrtClick, so a mode inserted in the middle shifts all three,
// as well as kFirstArcByRadius.
const ModeDef& Mode(int mode) {
    using enum TCordForm::InputId;
    static const ModeDef modes[TCordForm::kModeCount] = {
        {QT_TRANSLATE_NOOP("TCordForm", "Line XY"), {Xe, Ye}},
        {QT_TRANSLATE_NOOP("TCordForm", "Line XYZ"), {Xe, Ye, Ze}},
        {QT_TRANSLATE_NOOP("TCordForm", "Line XYZA"), {Xe, Ye, Ze, Ae}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC XY(Center/Angle)"), {Xc, Yc, Angle}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC YZ(Center/Angle)"), {Zc, Yc, Angle}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC ZX(Center/Angle)"), {Zc, Xc, Angle}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC XY(End/R)"), {Ye, Xe, Radius}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC YZ(End/R)"), {Ye, Ze, Radius}},
        {QT_TRANSLATE_NOOP("TCordForm", "ARC ZX(End/R)"), {Xe, Ze, Radius}},
    };
    return modes[mode];
}

// Splits the table: modes 3 to 5 are arcs by centre and angle, modes 6 to 8 arcs by end point and
// radius.
constexpr int kFirstArcByRadius = 6;

}  // namespace

void TCordForm::Input::SetEnabled(bool on) const {
    label->setEnabled(on);
    field->setEnabled(on);
}

TCordForm::TCordForm(qvcmd::Workbench& wb, PanelKit& kit)
    : PanelForm(QStringLiteral("CordForm"), tr("Coordination Control"), true), wb_(wb), kit_(kit) {
    auto* layout = new QVBoxLayout(this);
    Compact(*layout);
    auto label = [](const char* name, const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // The filter is installed on every edit made here, but eventFilter acts on the mixed velocity
    // and acceleration fields alone; the other values are read when a button is pressed.
    auto edit = [this](const QString& name, const QString& text, QWidget* parent) {
        auto* e = new QLineEdit(text, parent);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    auto button = [this](const char* name, const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    // The explicit button group keeps choices exclusive within their own set, whatever parent
    // widget the buttons share.
    auto radio = [](const QString& name, const QString& text, QWidget* parent, QButtonGroup* group) {
        auto* r = new QRadioButton(text, parent);
        r->setObjectName(name);
        group->addButton(r);
        return r;
    };

    // The axis map: the axis, then coefficient * axis + ... + offset.
    auto* projection = new QGroupBox(tr("Crd Projection", "group"), this);
    auto* projectionGrid = new QGridLayout(projection);
    Compact(*projectionGrid);
    auto* axes = new QButtonGroup(projection);
    for (int axis = 1; axis <= 4; ++axis) {
        QRadioButton* r = radio(QStringLiteral("Rb_Axis%1").arg(axis), tr("Axis %1").arg(axis), projection, axes);
        Rb_Axis[size_t(axis - 1)] = r;
        projectionGrid->addWidget(r, 0, axis - 1);
        connect(r, &QRadioButton::clicked, this, [this, axis] { RB_AxisClick(axis); });
    }
    // setChecked does not emit clicked, so RB_AxisClick does not run. The map texts set below, 1
    // followed by zeros, already match axis 1.
    Rb_Axis[0]->setChecked(true);
    const char* mapNames[] = {"Ed_MapX", "Ed_MapY", "Ed_MapZ", "Ed_MapA", "Ed_MapC"};
    const QString cordTexts[] = {tr("*Axis X＋"), tr("*Axis Y＋"), tr("*AxisZ＋"), tr("*Axis A＋")};
    auto* mapRow = new QHBoxLayout;
    // There is one more map field than there are labels: the first four are coefficients followed
    // by their axis text, the fifth is the offset and has none.
    for (size_t i = 0; i < Ed_Map.size(); ++i) {
        Ed_Map[i] = edit(QString::fromLatin1(mapNames[i]), i == 0 ? "1" : "0", projection);
        Ed_Map[i]->setMaximumWidth(kMapEditWidth);
        mapRow->addWidget(Ed_Map[i]);
        if (i < Lb_Cord.size()) {
            Lb_Cord[i] = new QLabel(cordTexts[i], projection);
            Lb_Cord[i]->setObjectName(QStringLiteral("Lb_Cord%1").arg(i + 1));
            mapRow->addWidget(Lb_Cord[i]);
        }
    }
    projectionGrid->addLayout(mapRow, 1, 0, 1, 4);
    Bt_MapAxis = button("Bt_MapAxis", tr("Crd Projection", "button"), &TCordForm::Bt_MapAxisClick);
    projectionGrid->addWidget(Bt_MapAxis, 0, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(projection, 1);
    layout->addLayout(top);

    Gb_CrdAutoStopMode = new QGroupBox(tr("When Crd Error"), this);
    Gb_CrdAutoStopMode->setObjectName("Gb_CrdAutoStopMode");
    auto* autoStopRow = new QVBoxLayout(Gb_CrdAutoStopMode);
    Compact(*autoStopRow);
    auto* autoStop = new QButtonGroup(Gb_CrdAutoStopMode);
    Rb_CrdAutoStopOn = radio("Rb_CrdAutoStopOn", tr("Auto Stop"), Gb_CrdAutoStopMode, autoStop);
    Rb_CrdAutoStopOff = radio("Rb_CrdAutoStopOff", tr("Non-Auto Stop"), Gb_CrdAutoStopMode, autoStop);
    // Shows a choice without sending it, because only clicked is connected.
    Rb_CrdAutoStopOn->setChecked(true);
    autoStopRow->addWidget(Rb_CrdAutoStopOn);
    autoStopRow->addWidget(Rb_CrdAutoStopOff);
    connect(Rb_CrdAutoStopOn, &QRadioButton::clicked, this, [this] { Rb_CrdAutoStopClick(true); });
    connect(Rb_CrdAutoStopOff, &QRadioButton::clicked, this, [this] { Rb_CrdAutoStopClick(false); });
    top->addWidget(Gb_CrdAutoStopMode);

    Gb_InterpMode = new QGroupBox(tr("Interp Mode"), this);
    Gb_InterpMode->setObjectName("Gb_InterpMode");
    auto* modeGrid = new QGridLayout(Gb_InterpMode);
    Compact(*modeGrid);
    auto* modes = new QButtonGroup(Gb_InterpMode);
    for (int mode = 0; mode < kModeCount; ++mode) {
        QRadioButton* r =
            radio(QStringLiteral("Rb_InterpMode%1").arg(mode), tr(Mode(mode).caption), Gb_InterpMode, modes);
        Rb_InterpMode[size_t(mode)] = r;
        modeGrid->addWidget(r, mode / kModesPerRow, mode % kModesPerRow);
        connect(r, &QRadioButton::clicked, this, [this, mode] { ShowInterpModeInputs(mode); });
    }
    Rb_InterpMode[0]->setChecked(true);
    layout->addWidget(Gb_InterpMode);

    // The segment's inputs; the labels start laid out for a line in XY.
    auto* segment = new QGridLayout;
    // The rows must stand in the order of InputId, since the loop uses the id as the row index. A
    // swapped row would put a caption on the wrong value.
    const std::tuple<const char*, const char*, QString> segmentInputs[] = {
        {"Lb_Xe", "Ed_Xe", tr("X End：")},    {"Lb_Ye", "Ed_Ye", tr("Y End：")},
        {"Lb_Ze", "Ed_Ze", tr("Z End：")},    {"Lb_Ae", "Ed_Ae", tr("a End：")},
        {"Lb_Xc", "Ed_Xc", tr("X Center：")}, {"Lb_Yc", "Ed_Yc", tr("Y Center：")},
        {"Lb_Zc", "Ed_Zc", tr("Z Center：")}, {"Lb_Angle", "Ed_Angle", tr("Angle：")},
        {"Lb_R", "Ed_R", tr("Radius：")},     {"Lb_ArcDir", "Ed_ArcDir", tr("Direction：")},
    };
    for (int id = 0; id < kInputCount; ++id) {
        const auto& [labelName, fieldName, text] = segmentInputs[id];
        Input& in = inputs_[size_t(id)];
        in.label = label(labelName, text, this);
        // The combo box replaces free text so that the direction can only be 1 or -1; entry 0 is 1
        // and entry 1 is -1, which Bt_ImdInterpStrtClick relies on.
        if (id == Direction) {
            Ed_ArcDir = new QComboBox(this);
            Ed_ArcDir->setObjectName(QString::fromLatin1(fieldName));
            Ed_ArcDir->addItems({QStringLiteral(" 1"), QStringLiteral("-1")});
            in.field = Ed_ArcDir;
        } else {
            in.field = edit(QString::fromLatin1(fieldName), QStringLiteral("0.000"), this);
        }
        in.label->setEnabled(id == Xe || id == Ye);
        // Three label and field pairs fill a row: id 4 goes to row 1, columns 2 and 3.
        segment->addWidget(in.label, id / kInputsPerRow, (id % kInputsPerRow) * 2);
        segment->addWidget(in.field, id / kInputsPerRow, (id % kInputsPerRow) * 2 + 1);
    }
    Ed_MixedVel = edit(QStringLiteral("Ed_MixedVel"), QStringLiteral("0.000"), this);
    Ed_MixedAcc = edit(QStringLiteral("Ed_MixedAcc"), QStringLiteral("0.000"), this);
    // The direction, id 9, takes columns 0 and 1 of row 3, so these two pairs complete that row.
    // Another input in the table would collide with them.
    segment->addWidget(label("Lb_MixedVel", tr("Mixed Vel："), this), 3, 2);
    segment->addWidget(Ed_MixedVel, 3, 3);
    segment->addWidget(label("Lb_MixedAcc", tr("Mixed Acc："), this), 3, 4);
    segment->addWidget(Ed_MixedAcc, 3, 5);
    layout->addLayout(segment);

    GB_InterpState = new QGroupBox(tr("Immediate Interpolation"), this);
    GB_InterpState->setObjectName("GB_InterpState");
    auto* stateGrid = new QGridLayout(GB_InterpState);
    Compact(*stateGrid);
    auto* startPoints = new QButtonGroup(GB_InterpState);
    // Listed in the order of StartPoint, because its values index RB_Mv.
    const std::pair<const char*, QString> startRadios[] = {{"RB_MvXY", tr("XY Start Point")},
                                                           {"RB_MvXYZ", tr("XYZ Start Point")},
                                                           {"RB_MvXYZA", tr("XYZA Start Point")}};
    for (size_t i = 0; i < RB_Mv.size(); ++i) {
        RB_Mv[i] = radio(QString::fromLatin1(startRadios[i].first), startRadios[i].second, GB_InterpState, startPoints);
        stateGrid->addWidget(RB_Mv[i], 0, int(i));
        connect(RB_Mv[i], &QRadioButton::clicked, this, &TCordForm::ShowStartPointInputs);
    }
    RB_Mv[StartXY]->setChecked(true);
    const char* startNames[] = {"X", "Y", "Z", "A"};
    for (size_t i = 0; i < start_.size(); ++i) {
        const QString axis = QString::fromLatin1(startNames[i]);
        start_[i].label = new QLabel(axis + QStringLiteral("："), GB_InterpState);
        start_[i].label->setObjectName("Lb_Strt" + axis);
        start_[i].label->setEnabled(false);
        start_[i].field = edit("Ed_Strt" + axis, QStringLiteral("0.000"), GB_InterpState);
        stateGrid->addWidget(start_[i].label, 1, int(i) * 2);
        stateGrid->addWidget(start_[i].field, 1, int(i) * 2 + 1);
    }
    layout->addWidget(GB_InterpState);

    auto* buttons = new QGridLayout;
    Bt_MvXYZA = button("Bt_MvXYZA", tr("Move To Start"), &TCordForm::Bt_MvXYZAClick);
    Bt_AddList = button("Bt_AddList", tr("Add Cmd List"), &TCordForm::Bt_AddListClick);
    Bt_StrtList = button("Bt_StrtList", tr("Start Cmd List"), &TCordForm::Bt_StrtListClick);
    Bt_EndList = button("Bt_EndList", tr("End Cmd List"), &TCordForm::Bt_EndListClick);
    Bt_ImdInterpStrt = button("Bt_ImdInterpStrt", tr("Start Interp"), &TCordForm::Bt_ImdInterpStrtClick);
    // The two stops just send and log; they touch no panel state, so they can be pressed at any
    // stage of a list.
    Bt_StpMtn = button("Bt_StpMtn", tr("Abrupt Stop"), [this] { kit_.LogCall0(QV_StpMtn(), "QV_StpMtn"); });
    Bt_EStpMtn = button("Bt_EStpMtn", tr("Smooth Stop"), [this] { kit_.LogCall0(QV_EStpMtn(), "QV_EStpMtn"); });
    Bt_StrtMtn = button("Bt_StrtMtn", tr("Start Motion"), &TCordForm::Bt_StrtMtnClick);
    int place = 0;
    for (QPushButton* b :
         {Bt_MvXYZA, Bt_AddList, Bt_StrtList, Bt_EndList, Bt_ImdInterpStrt, Bt_StpMtn, Bt_EStpMtn, Bt_StrtMtn}) {
        // Four buttons to a row: the sixth, place 5, goes to row 1, column 1.
        buttons->addWidget(b, place / 4, place % 4);
        ++place;
    }
    layout->addLayout(buttons);
}

// Returns the first checked mode and falls back to 0, the XY line, so the result can always index
// the mode table.
int TCordForm::SelectedMode() const {
    for (int mode = 0; mode < kModeCount; ++mode)
        if (Rb_InterpMode[size_t(mode)]->isChecked()) return mode;
    return 0;
}

// Builds the enabled set from the same table that the send uses, so an input that is read is also
// open for correction. Mode 7 opens Y end, Z end and radius from the table, and the direction
// because 7 is not below 6.
void TCordForm::ShowInterpModeInputs(int mode) {
    std::array<bool, kInputCount> used{};
    for (InputId id : Mode(mode).reads) used[id] = true;
    used[Direction] = mode >= kFirstArcByRadius;
    for (int id = 0; id < kInputCount; ++id) inputs_[size_t(id)].SetEnabled(used[size_t(id)]);
}

// Falls back to XY when neither of the larger start points is checked.
int TCordForm::ChosenStartPoint() const {
    return RB_Mv[StartXYZA]->isChecked() ? StartXYZA : RB_Mv[StartXYZ]->isChecked() ? StartXYZ : StartXY;
}

// The sum depends on the enum counting up from 0: StartXY gives 1, the index of Y, and StartXYZA
// gives 3, the index of A.
int TCordForm::LastStartCoordinate(int startPoint) {
    // X and Y always, Z from XYZ on, A with XYZA only.
    return 1 + startPoint;
}

void TCordForm::ShowStartPointInputs() {
    const int last = LastStartCoordinate(ChosenStartPoint());
    for (int i = 0; i < int(start_.size()); ++i) start_[size_t(i)].SetEnabled(i <= last);
}

// Writes a one-to-one map for the axis: axis 3 gives 0, 0, 1, 0 and offset 0. Coefficients typed
// before are overwritten, and nothing reaches the card until the map button is pressed.
void TCordForm::RB_AxisClick(int axis) {
    for (int i = 0; i < int(Ed_Map.size()); ++i) Ed_Map[size_t(i)]->setText(i == axis - 1 ? "1" : "0");
}

void TCordForm::Bt_MapAxisClick() {
    // All five values are read before the call, so one unreadable field means that no part of the
    // map is sent.
    double map[5]{};
    for (size_t i = 0; i < Ed_Map.size(); ++i)
        if (!kit_.ReadEditFloat(Ed_Map[i], map[i])) return;
    int16_t axis = 0;
    // The loop ends at the first checked button, since axis is then no longer 0. With none checked
    // the method returns without a call.
    for (int i = 0; i < int(Rb_Axis.size()) && axis == 0; ++i)
        if (Rb_Axis[size_t(i)]->isChecked()) axis = int16_t(i + 1);
    if (axis == 0) return;
    // The library writes the offset back as it rounded it; the line shows what the card got.
    const int16_t result = QV_MapAxis(axis, map);
    kit_.LogCallIntReal5(result, "QV_MapAxis", axis, map[0], map[1], map[2], map[3], map[4]);
}

// Sends one segment of the selected mode. The same calls serve an immediate segment and one
// confirmed for a list; this method does not tell them apart. Values are stored by input id, so
// the order of reading, which differs from the argument order for some arcs, has no effect on what
// is passed.
void TCordForm::Bt_ImdInterpStrtClick() {
    const int mode = SelectedMode();
    std::array<double, kInputCount> v{};
    for (InputId id : Mode(mode).reads)
        if (!kit_.ReadEditFloat(static_cast<QLineEdit*>(inputs_[id].field), v[id])) return;
    // True for modes 3, 4 and 5, the ones that read an angle. An angle of 400 stops here and
    // nothing is sent.
    const bool byCentre = mode >= 3 && mode < kFirstArcByRadius;
    if (byCentre && !kit_.CheckFloatRange(-kAngleLimit, kAngleLimit, v[Angle])) return;
    // Entry 0 gives 1 - 0 = 1 and entry 1 gives 1 - 2 = -1. It is computed for every mode but
    // passed only by the arcs with a radius.
    const auto dir = int16_t(1 - 2 * Ed_ArcDir->currentIndex());
    switch (mode) {
    case 0: kit_.LogCallReal2(QV_LnXY(v[Xe], v[Ye]), "QV_LnXY", v[Xe], v[Ye]); break;
    case 1: kit_.LogCallReal3(QV_LnXYZ(v[Xe], v[Ye], v[Ze]), "QV_LnXYZ", v[Xe], v[Ye], v[Ze]); break;
    case 2: kit_.LogCallReal4(QV_LnXYZA(v[Xe], v[Ye], v[Ze], v[Ae]), "QV_LnXYZA", v[Xe], v[Ye], v[Ze], v[Ae]); break;
    case 3: kit_.LogCallReal3(QV_ArcXY(v[Xc], v[Yc], v[Angle]), "QV_ArcXY", v[Xc], v[Yc], v[Angle]); break;
    case 4: kit_.LogCallReal3(QV_ArcYZ(v[Yc], v[Zc], v[Angle]), "QV_ArcYZ", v[Yc], v[Zc], v[Angle]); break;
    // The arguments follow the plane's name, Z before X, not the usual X, Y, Z order; the radius
    // form of this plane does the same.
    case 5: kit_.LogCallReal3(QV_ArcZX(v[Zc], v[Xc], v[Angle]), "QV_ArcZX", v[Zc], v[Xc], v[Angle]); break;
    case 6:
        kit_.LogCallReal4(QV_ArcXYP(v[Xe], v[Ye], v[Radius], dir), "QV_ArcXYP", v[Xe], v[Ye], v[Radius], dir);
        break;
    case 7:
        kit_.LogCallReal4(QV_ArcYZP(v[Ye], v[Ze], v[Radius], dir), "QV_ArcYZP", v[Ye], v[Ze], v[Radius], dir);
        break;
    // Stands for mode 8, the last in the table. A mode added after it needs its own case, or it
    // would be sent as this arc.
    default:
        kit_.LogCallReal4(QV_ArcZXP(v[Ze], v[Xe], v[Radius], dir), "QV_ArcZXP", v[Ze], v[Xe], v[Radius], dir);
        break;
    }
}

void TCordForm::Ed_MixedVelExit() { SendTypedValue(Ed_MixedVel, QV_SetSynVel, "QV_SetSynVel"); }

void TCordForm::Ed_MixedAccExit() { SendTypedValue(Ed_MixedAcc, QV_SetSynAcc, "QV_SetSynAcc"); }

// Shared by the two mixed-motion fields, with the library call passed in as a function pointer.
// There is no range check here; the library's result decides whether the value is accepted.
void TCordForm::SendTypedValue(QLineEdit* edit, int16_t (*send)(double), const char* name) {
    // Only what the user typed since the field was filled: a command file may have set the card
    // since, and tabbing through must not set it back.
    double value = 0;
    // While a list waits for its start point nothing is sent, because Bt_MvXYZAClick passes both
    // values as arguments of the move. The tests stand before the read so that an untouched field
    // is not even parsed.
    if (ListStartPending_ || !edit->isModified() || !kit_.ReadEditFloat(edit, value)) return;
    const int16_t result = send(value);
    kit_.LogCallReal(result, name, value);
    // A refused value keeps its modified mark, so leaving the field again sends it once more.
    if (result == 0) edit->setModified(false);
}

// Locks or unlocks the controls that define segments and the axis map; false is used while the
// start point of a list is pending.
void TCordForm::SetProgrammingEnabled(bool on) {
    // The two stops are not among them: coordinated motion may run on while the start point of a
    // list is chosen (a refused move to it keeps that layout), and no other stop ends it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Gb_InterpMode, Bt_MapAxis, Bt_ImdInterpStrt, Gb_CrdAutoStopMode, Bt_StrtList})
        w->setEnabled(on);
    // This ignores the selected mode and opens every input when on is true, so a caller that
    // unlocks must run ShowInterpModeInputs afterwards.
    for (const Input& in : inputs_) in.SetEnabled(on);
    // The offset stays open while the start point is chosen.
    for (size_t i = 0; i < Lb_Cord.size(); ++i) {
        // The loop runs over the labels, which covers the four coefficients and leaves out the
        // fifth map field.
        Ed_Map[i]->setEnabled(on);
        Lb_Cord[i]->setEnabled(on);
    }
    for (QRadioButton* r : Rb_Axis) r->setEnabled(on);
}

void TCordForm::ShowBufferedCaptions(bool buffered) {
    Bt_ImdInterpStrt->setText(buffered ? tr("Interp Cfm") : tr("Start interp"));
    GB_InterpState->setTitle(buffered ? tr("Buffered interpolation") : tr("Immediate interpolation"));
}

// First step of a list. A refusal changes nothing; on success the panel waits for a start point,
// with segment input locked and the move button and start choices open. Bt_MvXYZAClick ends that
// wait.
void TCordForm::Bt_StrtListClick() {
    const int16_t result = QV_StrtList();
    kit_.LogCall0(result, "QV_StrtList");
    if (result != 0) return;
    ListStartPending_ = true;
    SetProgrammingEnabled(false);
    Bt_MvXYZA->setEnabled(true);
    for (QRadioButton* r : RB_Mv) r->setEnabled(true);
    // Needed after the start choices are enabled, so that only the coordinates of the current
    // choice are open.
    ShowStartPointInputs();
    ShowBufferedCaptions(true);
}

// Moves to the start point with the mixed velocity and acceleration, and on success releases the
// locks set by Bt_StrtListClick. Every needed value is read before the call, so unreadable text
// stops it with no motion and no change of state.
void TCordForm::Bt_MvXYZAClick() {
    double acc = 0, vel = 0;
    std::array<double, 4> p{};
    if (!kit_.ReadEditFloat(Ed_MixedAcc, acc) || !kit_.ReadEditFloat(Ed_MixedVel, vel)) return;
    // Only the coordinates the chosen start point moves: a disabled field cannot be corrected.
    const int chosen = ChosenStartPoint();
    // For the XYZ choice the index runs from 0 to 2; the fourth entry stays 0 and is not passed
    // on.
    for (int i = 0; i <= LastStartCoordinate(chosen); ++i)
        if (!kit_.ReadEditFloat(static_cast<QLineEdit*>(start_[size_t(i)].field), p[size_t(i)])) return;
    int16_t result = 0;
    if (chosen == StartXYZA) {
        result = QV_MvXYZA(p[0], p[1], p[2], p[3], vel, acc);
        kit_.LogCallReal6(result, "QV_MvXYZA", p[0], p[1], p[2], p[3], vel, acc);
    } else if (chosen == StartXYZ) {
        result = QV_MvXYZ(p[0], p[1], p[2], vel, acc);
        kit_.LogCallReal5(result, "QV_MvXYZ", p[0], p[1], p[2], vel, acc);
    } else {
        result = QV_MvXY(p[0], p[1], vel, acc);
        kit_.LogCallReal4(result, "QV_MvXY", p[0], p[1], vel, acc);
    }
    // A refused move leaves the start point to be chosen again.
    if (result != 0) return;
    // From here on, leaving the mixed velocity or acceleration field sends its value again.
    ListStartPending_ = false;
    SetProgrammingEnabled(true);
    for (QPushButton* b : {Bt_EndList, Bt_StrtMtn, Bt_AddList}) b->setEnabled(true);
    // Must follow SetProgrammingEnabled, which has just opened all the inputs; this closes those
    // that the selected mode does not read.
    ShowInterpModeInputs(SelectedMode());
}

// Closes the list on the card. On success motion can be started, while ending again and moving to
// a start point are locked; starting a list or adding to one opens the move button again.
void TCordForm::Bt_EndListClick() {
    const int16_t result = QV_EndList();
    kit_.LogCall0(result, "QV_EndList");
    if (result != 0) return;
    Bt_StrtMtn->setEnabled(true);
    Bt_EndList->setEnabled(false);
    Bt_MvXYZA->setEnabled(false);
    ShowBufferedCaptions(false);
}

void TCordForm::Bt_StrtMtnClick() { kit_.LogCall0(QV_StrtMtn(), "QV_StrtMtn"); }

// Reopens the list buttons and the buffered captions without setting ListStartPending_, so
// segments can be entered at once and no start point is demanded first.
void TCordForm::Bt_AddListClick() {
    const int16_t result = QV_AddList();
    kit_.LogCall0(result, "QV_AddList");
    if (result != 0) return;
    for (QPushButton* b : {Bt_MvXYZA, Bt_EndList, Bt_StrtMtn, Bt_AddList}) b->setEnabled(true);
    ShowBufferedCaptions(true);
}

// The field autoStopChosen_ follows the radios, while the card record holds what the card last
// accepted. clicked also arrives when the checked radio is pressed again, which the first test
// filters out.
void TCordForm::Rb_CrdAutoStopClick(bool on) {
    // Acts once per real change of the choice.
    if (autoStopChosen_ == on) return;
    autoStopChosen_ = on;
    // A reference, so an accepted call writes the result straight into the card record. If the
    // record already has the wanted state, no call is made.
    uint8_t& sent = wb_.Card().CrdAutoStop;
    if (sent == (on ? 1 : 0)) return;
    const int16_t result = on ? QV_CrdAuStpOn() : QV_CrdAuStpOff();
    kit_.LogCall0(result, on ? "QV_CrdAuStpOn" : "QV_CrdAuStpOff");
    // Suppose the record is 0 and switching on is refused: the record stays 0, autoStopChosen_
    // returns to false and the off radio is checked again. setChecked emits no clicked, so this
    // does not start another call.
    if (result == 0) {
        sent = on ? 1 : 0;
        return;
    }
    // Refused: the radios show what the card has, and choosing again tries again.
    autoStopChosen_ = sent != 0;
    (autoStopChosen_ ? Rb_CrdAutoStopOn : Rb_CrdAutoStopOff)->setChecked(true);
}

bool TCordForm::eventFilter(QObject* watched, QEvent* event) {
    // Not while a refused field takes the focus back: two refused fields would otherwise pull
    // the focus from each other without end.
    if (LeavesField(*event) && !leavingField_) {
        // The event goes on to the base class in either case; the flag only keeps the two exit
        // handlers from running inside each other.
        leavingField_ = true;
        if (watched == Ed_MixedVel) Ed_MixedVelExit();
        if (watched == Ed_MixedAcc) Ed_MixedAccExit();
        leavingField_ = false;
    }
    return PanelForm::eventFilter(watched, event);
}

void TCordForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // A show event from the window system, such as a restore after minimising, must not resize or
    // move the window that the user has arranged.
    if (event->spontaneous()) return;
    SetWindowSize(*this, kPanelWidth, kPanelHeight);
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    // Set on showing and cleared in closeEvent, so the shared workbench state names this panel
    // while it is open.
    wb_.ActivePanel = qvcmd::CoordPanel;
}

void TCordForm::closeEvent(QCloseEvent* event) {
    PanelForm::closeEvent(event);
    wb_.ActivePanel = qvcmd::NoPanel;
}
