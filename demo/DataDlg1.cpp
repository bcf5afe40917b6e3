/*
 * Runs one five-row dialog for thirteen button codes from a table that says, for each code, which
 * remembered value a row shows, how it is labelled and whether leaving it stores the value.
 * Arrange picks the table entry and sets up the widgets; FormShow then fills them from
 * RememberedValues, so Arrange has to run first. RowExit checks a field and writes it back to the
 * same shared values, which the button handlers read after OK.
 */
#include "DataDlg1.h"

#include "DemoDialogs.h"
#include "DialogParts.h"
#include "DemoState.h"
#include "Language.h"
#include "NumberEdit.h"

#include "cmdline/command_spec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using Value = double RememberedValues::*;

// How a row serves a code: shown and enabled, shown but disabled, or hidden; the remembered
// value it shows and, when left, stores (unless `stores` is false).
struct Row {
    enum Use : uint8_t { Enabled, Disabled, Hidden } use = Hidden;
    // A pointer to member, so the table needs no instance. With null, the edit's text is not
    // loaded and nothing is stored on leaving; row 5 is treated apart in both places.
    Value value = nullptr;
    const Text* label = nullptr;
    // False where the value is to change on OK only: the velocity of 101 and 102 and the rate of
    // 501. The handlers take these through RowValue, so Cancel keeps the old ones.
    bool stores = true;
};

struct Texts {
    Text errorInput;
    Text startX, startY, startZ, endX, endY, endZ, centreX, centreY, centreZ;
    Text mixedVel, mixedAcc, angle, radius, radiusOf110, direction, velocityMultiple;
    Text clockwise, antiClockwise;
};

// Entries match the members of Texts by position alone; as all have the same type, the compiler
// would accept two swapped lines.
constexpr Texts kTexts = {
    {"error input.", "输入值错误，重新输入"},
    {"X Start Point", "Ｘ起点"},
    {"Y Start Point", "Ｙ起点"},
    {"Z Start Point", "Ｚ起点"},
    {"X End Point", "Ｘ终点"},
    {"Y End Point", "Ｙ终点"},
    {"Z End Point", "Ｚ终点"},
    {"X Center Point", "Ｘ圆心"},
    {"Y Center Point", "Ｙ圆心"},
    {"Z Center Point", "Ｚ圆心"},
    {"Mixed Vel", "合成速度"},
    {"Mixed Acc", "合成加速度"},
    {"Angle", "角度"},
    {"Radius", "半径"},
    {"Radius ", "半径"},
    {"direction", "方向"},
    {"velocity multiple", "速度倍率"},
    {"Clockwise", "顺时针"},
    {"anti-clockwise", "逆时针"},
};

struct Use {
    int code;
    Row rows[5];
    Text title, help;
};

using R = RememberedValues;
// The label is kept by address, so it must have static lifetime, as the members of kTexts do; a
// temporary would leave a dangling pointer.
constexpr Row E(Value v, const Text& label, bool stores = true) { return {Row::Enabled, v, &label, stores}; }
constexpr Row D(Value v, const Text& label) { return {Row::Disabled, v, &label, true}; }
constexpr Row kHidden{};
// The direction list lies over the fifth edit; its row shows the list instead.
constexpr Row kList{Row::Enabled, nullptr, &kTexts.direction, false};
// For arcs about a centre, where the sign of the angle gives the direction, the list stays visible
// but cannot be changed.
constexpr Row kListDisabled{Row::Disabled, nullptr, &kTexts.direction, false};

// The codes must agree with those DemoButtons passes to Motion. Rows follow screen order, not the
// edits' names: for 107 the angle is in row 4, the edit called EdSynVel. In the arc entries rows 2
// and 3 follow the call's arguments, so 111 has CentreZ before CentreX.
const Use kUses[] = {
    {101,
     {E(&R::StartX, kTexts.startX), E(&R::StartY, kTexts.startY), D(&R::StartZ, kTexts.startZ),
      E(&R::SynVel, kTexts.mixedVel, false), E(&R::SynAcc, kTexts.mixedAcc)},
     {"Set start point for X and Y", "定位二维起点位置,目标速度和加速度"},
     {"to call QV_MvXY()",
      "QV_MvXY()用来定位二维坐标系缓冲区命令的起点位置,当启动缓冲区运动时，坐标系各轴从当前位置以直线插补的方式运动到相应起点位置，然后再执行缓冲区命令。"}},
    {102,
     {E(&R::StartX, kTexts.startX), E(&R::StartY, kTexts.startY), E(&R::StartZ, kTexts.startZ),
      E(&R::SynVel, kTexts.mixedVel, false), E(&R::SynAcc, kTexts.mixedAcc)},
     {"Set start poing for X,Y and Z", "定位三维起点位置,目标速度和加速度"},
     {"to call QV_MvXYZ()",
      "QV_MvXYZ()用来定位三维坐标系缓冲区命令的起点位置,当启动缓冲区运动时，坐标系各轴从当前位置以直线插补的方式运动到相应起点位置，然后再执行缓冲区命令。"}},
    {103,
     {D(&R::StartX, kTexts.startX), D(&R::StartY, kTexts.startY), D(&R::StartZ, kTexts.startZ),
      E(&R::SynVel, kTexts.mixedVel), D(&R::SynAcc, kTexts.mixedAcc)},
     {"Set synthesize velocity ", "设置合成速度"},
     {"to call QV_SetSynVel()", "QV_SetSynVel()用来设置轨迹的合成运动速度，其单位是坐标系长度单位/控制周期，为正值。"}},
    {104,
     {D(&R::StartX, kTexts.startX), D(&R::StartY, kTexts.startY), D(&R::StartZ, kTexts.startZ),
      D(&R::SynVel, kTexts.mixedVel), E(&R::SynAcc, kTexts.mixedAcc)},
     {"Set synthesize accelerate", "设置合成加速度"},
     {"to call QV_SetSynAcc()",
      "QV_SetSynAcc()用来设置轨迹的合成加速度，对于缓冲区中的连续轨迹运动，该函数不生效，其单位是坐标系长度单位/控制周期＊控制周期，为正值。"}},
    {105,
     {E(&R::EndX, kTexts.endX), E(&R::EndY, kTexts.endY), D(&R::EndZ, kTexts.endZ), D(&R::SynVel, kTexts.mixedVel),
      D(&R::SynAcc, kTexts.mixedAcc)},
     {"Line interpolation", "二维直线插补运动"},
     {"to call QV_LnXY()", "QV_LnXY()实现二维直线插补运动。"}},
    {106,
     {E(&R::EndX, kTexts.endX), E(&R::EndY, kTexts.endY), E(&R::EndZ, kTexts.endZ), D(&R::SynVel, kTexts.mixedVel),
      D(&R::SynAcc, kTexts.mixedAcc)},
     {"Line interpolation", "三维直线插补运动"},
     {"to calll QV_LnXYZ()", "QV_LnXYZ()实现三维直线插补运动。"}},
    {107,
     {kHidden, E(&R::CentreX, kTexts.centreX), E(&R::CentreY, kTexts.centreY), E(&R::ArcAngle, kTexts.angle),
      kListDisabled},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcXY()",
      "QV_ArcXY()实现XOY平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；旋转角度单位是度，正负代表旋转方向，取值范围为-360~360度。"}},
    {108,
     {kHidden, E(&R::EndX, kTexts.endX), E(&R::EndY, kTexts.endY), E(&R::ArcRadius, kTexts.radius), kList},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcXYP()。",
      "QV_ArcXYP()实现XOY平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；圆弧半径并带符号，其符号表示此段圆弧是优弧还是劣弧,(正：劣弧，负：优弧)。"}},
    {109,
     {kHidden, E(&R::CentreY, kTexts.centreY), E(&R::CentreZ, kTexts.centreZ), E(&R::ArcAngle, kTexts.angle),
      kListDisabled},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcYZ()",
      "QV_ArcYZ()实现YOZ平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；旋转角度单位是度，正负代表旋转方向，取值范围为-360~360度。"}},
    {110,
     {kHidden, E(&R::EndY, kTexts.endY), E(&R::EndZ, kTexts.endZ), E(&R::ArcRadius, kTexts.radiusOf110), kList},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcYZP()",
      "QV_ArcYZP()实现YOZ平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；圆弧半径并带符号，其符号表示此段圆弧是优弧还是劣弧,(正：劣弧，负：优弧)。"}},
    {111,
     {kHidden, E(&R::CentreZ, kTexts.centreZ), E(&R::CentreX, kTexts.centreX), E(&R::ArcAngle, kTexts.angle),
      kListDisabled},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcZX()",
      "QV_ArcZX()实现ZOX平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；旋转角度单位是度，正负代表旋转方向，取值范围为-360~360度。"}},
    {112,
     {kHidden, E(&R::EndZ, kTexts.endZ), E(&R::EndX, kTexts.endX), E(&R::ArcRadius, kTexts.radius), kList},
     {"Arc interpolation", "圆弧插补运动"},
     {"to call QV_ArcZXP()",
      "QV_ArcZXP()实现ZOX平面内的两轴圆弧插补运动，起点坐标是前一段轨迹的终点坐标；圆弧半径并带符号，其符号表示此段圆弧是优弧还是劣弧,(正：劣弧，负：优弧)。"}},
    {501,
     {kHidden, kHidden, E(&R::OverrideRate, kTexts.velocityMultiple, false), kHidden, kHidden},
     {"Modify the velocity multiple ", "修改速度倍率"},
     {"to call QV_Ovrride()", "QV_Ovrride()修改当前的速度倍率，但对QV_LnXYG0和QV_LnXYZG0运动无效。其值为正值。"}},
};

const Use& UseOf(int code) {
    for (const Use& use : kUses)
        if (use.code == code) return use;
    // A code not in the table, such as the initial ButtonCode 0, gets the rows of 101, so callers
    // need no null check.
    return kUses[0];
}

constexpr int kOverrideCode = 501;
constexpr int kSynVelCode = 103;
// Counted from 1, like the rows of RowExit and RowValue; in the arrays it is index 4.
constexpr int kListRow = 5;

// Compares addresses, not texts. True for 107 to 112, since kList and kListDisabled both point to
// this one label.
bool ShowsList(const Use& use) { return use.rows[kListRow - 1].label == &kTexts.direction; }

QString Shown(double value) { return QString::fromStdString(cmdline::FormatReal(value)); }

}  // namespace

TDataDlgfrm::TDataDlgfrm(RememberedValues& values, DemoDialogs& dialogs, QWidget* parent)
    : PreparedDialog(parent), values_(values), dialogs_(dialogs) {
    setObjectName(QStringLiteral("DataDlgfrm"));
    setFixedSize(kSize);
    const char* names[5][2] = {{"LbStartX", "EdStartX"},
                               {"LbStartY", "EdStartY"},
                               {"LbStartZ", "EdStartZ"},
                               {"LbSynVel", "EdSynVel"},
                               {"LbSynAcc", "EdSynAcc"}};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        labels_[i] = NamedLabel(QString::fromLatin1(names[i][0]), this);
        edits_[i] = new NumberEdit(QString::fromLatin1(names[i][1]), this);
        const int row = i + 1;
        edits_[i]->onExit = [this, row] { return RowExit(row); };
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(edits_[i], i, 1, 1, 2);
    }
    EdStartX = edits_[0], EdStartY = edits_[1], EdStartZ = edits_[2], EdSynVel = edits_[3], EdSynAcc = edits_[4];
    CBDir = new QComboBox(this);
    CBDir->setObjectName(QStringLiteral("CBDir"));
    // Shares its cell with edits_[4]; Arrange shows at most one of them.
    grid->addWidget(CBDir, 4, 1, 1, 2);
    LbMessage = NamedLabel(QStringLiteral("LbMessage"), this);
    LbMessage->setWordWrap(true);
    grid->addWidget(LbMessage, 5, 0, 1, 3);
    buttons_ = MakeDialogButtons(this, "Button1", "Button2");
    grid->addWidget(buttons_.ok, 6, 1);
    grid->addWidget(buttons_.cancel, 6, 2);
    grid->setRowStretch(5, 1);

    // activated is emitted for the user's choice only, not for setCurrentIndex, so refilling the
    // list does not overwrite ArcDirection.
    connect(CBDir, &QComboBox::activated, this, &TDataDlgfrm::CBDirChange);
    connect(buttons_.ok, &QPushButton::clicked, this, &TDataDlgfrm::Button1Click);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the code for FormShow and RowExit, which look the entry up again, and resets visibility
// and enabling of all five rows, so nothing of the previous button's layout remains.
void TDataDlgfrm::Arrange(int code) {
    ButtonCode = code;
    const Use& use = UseOf(code);
    for (int i = 0; i < 5; ++i) {
        const Row& row = use.rows[i];
        const bool listRow = i == kListRow - 1 && ShowsList(use);
        labels_[i]->setVisible(row.use != Row::Hidden);
        edits_[i]->setVisible(row.use != Row::Hidden && !listRow);
        edits_[i]->setEnabled(row.use == Row::Enabled);
        if (row.label) labels_[i]->setText(InLanguage(*row.label));
    }
    CBDir->setVisible(ShowsList(use));
    CBDir->setEnabled(use.rows[kListRow - 1].use == Row::Enabled);
}

void TDataDlgfrm::FormShow() {
    LoadRememberedValues();
    const Use& use = UseOf(ButtonCode);
    setWindowTitle(InLanguage(use.title));
    LbMessage->setText(InLanguage(use.help));
}

void TDataDlgfrm::LoadRememberedValues() {
    CaptionDialogButtons(buttons_);
    CBDir->clear();
    CBDir->addItems({InLanguage(kTexts.clockwise), InLanguage(kTexts.antiClockwise)});
    // Direction 1 is the second item, anti-clockwise; anything else shows as clockwise.
    // CBDirChange goes the other way and stores 1 or -1.
    CBDir->setCurrentIndex(values_.ArcDirection == 1 ? 1 : 0);
    const Use& use = UseOf(ButtonCode);
    for (int i = 0; i < 5; ++i)
        if (use.rows[i].value) edits_[i]->setText(Shown(values_.*use.rows[i].value));
    // Row 5's edit gets SynAcc whatever the code, even when the list replaces it, to match
    // RowExit, which stores row 5 there without asking the table.
    EdSynAcc->setText(Shown(values_.SynAcc));
}

double TDataDlgfrm::RowValue(int row) const { return cmdline::ConvertReal(edits_[row - 1]->text().toStdString()); }

// Storing comes after all checks, so a refused text leaves the remembered value as it was. Under
// 107, 90 in row 4 passes and becomes ArcAngle, which the ArcXY1 button then sends.
bool TDataDlgfrm::RowExit(int row) {
    auto refuse = [this] {
        dialogs_.ShowPlain(InLanguage(kTexts.errorInput));
        return false;
    };
    NumberEdit& edit = *edits_[row - 1];
    if (edit.text().isEmpty()) return refuse();
    const std::optional<double> value = ReadReal(edit, dialogs_);
    if (!value) return false;
    // The negated comparison refuses NaN as well as 0 and negative rates; 0.5 passes. The two
    // checks below do accept 0.
    if (row == 3 && ButtonCode == kOverrideCode && !(*value > 0)) return refuse();
    if (row == 4 && ButtonCode == kSynVelCode && *value < 0) return refuse();
    if (row == kListRow && *value < 0) return refuse();
    const Row& spec = UseOf(ButtonCode).rows[row - 1];
    if (row == kListRow)
        values_.SynAcc = *value;
    else if (spec.value && spec.stores)
        values_.*spec.value = *value;
    return true;
}

void TDataDlgfrm::CBDirChange(int item) { values_.ArcDirection = item == 1 ? 1 : -1; }

void TDataDlgfrm::Button1Click() {
    // OK can come while a field is still being edited; unless LeaveFocusedField returns true, the
    // dialog stays open.
    if (NumberEdit::LeaveFocusedField(*this)) accept();
}
