/*
 * One dialog serves six commands that differ in their texts and in whether they need an integer.
 * Arrange selects the command by its code and resets the axis choice, and FormShow captions the
 * buttons. OK closes the dialog only if the check of the focused field passes. The dialog only
 * collects and checks input; it calls no motion function itself.
 */
#include "SinAxis.h"

#include "DemoDialogs.h"
#include "DialogParts.h"
#include "Language.h"
#include "NumberEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kSetPositionCode = 301;
constexpr int kResetStatusCode = 303;
constexpr int32_t kLargestStatusMask = 0xFFFF;  // the status word the mask resets bits of

// The texts of one command. valueLabel stays empty for the codes whose value row is hidden.
struct Use {
    int code;
    Text title, valueLabel, help;
};

struct Texts {
    Text activeAxis, errorInput;
    Text axes[3];
    Use uses[6];
};

constexpr Texts kTexts = {
    {"Active Axis", "当前轴"},
    {"error input，please reinput", "输入值错误，重新输入"},
    {{"Axis 1", "轴1"}, {"Axis 2", "轴2"}, {"Axis 3", "轴3"}},
    {
        {3,
         {"Reset Driver", "驱动器复位"},
         {},
         {"to call QV_DrvRst()", "QV_DrvRst()向当前轴的驱动器发出复位信号使驱动器复位"}},
        {301,
         {"Set Actural Position", "设置实际位置"},
         {"Set Axis Position", "设置轴位置"},
         {"to call QV_SetAtlPos",
          "QV_SetAtlPos()设置当前轴的实际位置,只在指定轴运动停止时有效，否则将被视为非法命令产生命令出错标识"}},
        {302,
         {"Set Capture Home", "设置捕获Home信号事件"},
         {},
         {"to call QV_CaptHome", "QV_CaptHome()设置允许当前轴捕获Home信号事件"}},
        {303,
         {"Set Axis Status", "设置轴状态"},
         {"Set Axis Status", "设置轴状态"},
         {"to call QV_RstSts", "QV_RstSts()清除当前轴的状态寄存器"}},
        {304, {"Reset Axis Status", "清除控制轴状态"}, {}, {"to call QV_ClrSts", "QV_ClrSts()清除控制轴状态"}},
        {305,
         {"Reset Position", "位置清零"},
         {},
         {"to call QV_ZeroPos()",
          "QV_ZeroPos使当前轴控制轴实际位置和目标位置清零,只在指定轴运动停止时有效，否则将被视为非法命令产生命令出错标识"}},
    },
};

}  // namespace

TAxisControl::TAxisControl(DemoDialogs& dialogs, QWidget* parent) : PreparedDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("AxisControl"));
    Label1 = NamedLabel(QStringLiteral("Label1"), this);
    CbAxisSel = new QComboBox(this);
    CbAxisSel->setObjectName(QStringLiteral("CbAxisSel"));
    LbSetValue = NamedLabel(QStringLiteral("LbSetValue"), this);
    EdSetValue = new NumberEdit(QStringLiteral("EdSetValue"), this);
    LbMessage = NamedLabel(QStringLiteral("LbMessage"), this);
    LbMessage->setWordWrap(true);
    buttons_ = MakeDialogButtons(this, "btnEnter", "btnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CbAxisSel, 0, 1, 1, 2);
    grid->addWidget(LbSetValue, 1, 0);
    grid->addWidget(EdSetValue, 1, 1, 1, 2);
    grid->addWidget(LbMessage, 2, 0, 1, 3);
    grid->addWidget(buttons_.ok, 3, 1);
    grid->addWidget(buttons_.cancel, 3, 2);
    grid->setRowStretch(2, 1);
    setFixedSize(kSize);

    EdSetValue->onExit = [this] { return EdSetValueExit(); };
    connect(buttons_.ok, &QPushButton::clicked, this, &TAxisControl::btnEnterClick);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAxisControl::Arrange(int code) {
    code_ = code;
    Use use{};
    for (const Use& u : kTexts.uses)
        if (u.code == code) use = u;
    setWindowTitle(InLanguage(use.title));
    Label1->setText(InLanguage(kTexts.activeAxis));
    // Emptying the list first keeps repeated calls from piling up entries; filling it again also
    // brings in the current language.
    CbAxisSel->clear();
    for (const Text& axis : kTexts.axes) CbAxisSel->addItem(InLanguage(axis));
    CbAxisSel->setCurrentIndex(0);
    // Only these two codes take an integer. For the others the field is hidden, and
    // LeaveFocusedField skips a hidden field, so its old content cannot block OK.
    const bool valueRow = code == kSetPositionCode || code == kResetStatusCode;
    LbSetValue->setVisible(valueRow);
    EdSetValue->setVisible(valueRow);
    if (valueRow) LbSetValue->setText(InLanguage(use.valueLabel));
    LbMessage->setText(InLanguage(use.help));
}

void TAxisControl::FormShow() { CaptionDialogButtons(buttons_); }

// List index 0..2 becomes axis 1..3. Before the first Arrange the list is empty and its index is
// -1, which gives 0, not a valid axis.
int TAxisControl::Axis() const { return CbAxisSel->currentIndex() + 1; }

// Returns false to refuse the value, which keeps the focus in the field or, from OK, the dialog
// open. Each refusal shows exactly one box.
bool TAxisControl::EdSetValueExit() {
    auto refuse = [this] {
        dialogs_.ShowPlain(InLanguage(kTexts.errorInput));
        return false;
    };
    // Tested before the conversion so that an empty field gets this dialog's own message and not
    // the platform's conversion error.
    if (EdSetValue->text().isEmpty()) return refuse();
    const std::optional<int32_t> value = ReadInteger(*EdSetValue, dialogs_);
    // ReadInteger has already shown the conversion error, so refuse() would put up a second box.
    if (!value) return false;
    if (*value < 0) return refuse();
    // For code 303, 65535 passes and 65536 is refused. A position has no upper limit here beyond
    // what ReadInteger converts.
    if (code_ == kResetStatusCode && *value > kLargestStatusMask) return refuse();
    return true;
}

void TAxisControl::btnEnterClick() {
    // OK takes no focus, so a field being edited has not been checked yet when the click arrives.
    if (NumberEdit::LeaveFocusedField(*this)) accept();
}
