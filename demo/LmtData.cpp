/*
 * One dialog serves four pages of per-axis switches, driven by a table that gives each page its
 * captions, its two card calls and the array where the choices are remembered. FormShow picks the
 * page by LimitDlgMode and checks the radio items from that array with clicks suppressed. After
 * that, checking an item calls the card at once, and the choice is remembered only if the call
 * returns 0. The limit page also has a level field, sent when it is left after an edit. The
 * confirm button sends no switch: it leaves the field and closes.
 */
#include "LmtData.h"

#include "CallLog.h"
#include "DemoDialogs.h"
#include "DialogParts.h"
#include "DemoState.h"
#include "Language.h"
#include "NumberEdit.h"
#include "TrajApi.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Switch = CmdResult (*TrajApi::*)(int32_t);
using State = std::array<int, 3> RememberedValues::*;

// What item 0 and item 1 of a page send, and where the item last sent is remembered.
struct Page {
    Text title;
    Text groups[3];
    Text items[2];
    // Indexed by the radio item, like items and names, so the three must keep the same order.
    Switch calls[2];
    const char* names[2];
    // A pointer to member, so the constant table can name the array without having a DemoState at
    // hand.
    State remembered;
};

struct Texts {
    Text limitLevel, errorInput;
    Page pages[4];
};

// The pages stand in the order of LimitDlgMode 0 to 3. Item 0 does not mean the same on each: it
// switches the limits on, but the drive and the alarm off.
const Texts kTexts = {
    {"limit switch triger", "限位开关的有效电平："},
    {"error input，please reinput", "输入值超过范围，重新输入"},
    {
        {{"set limit level", "设置限位电平"},
         {{"Axis 1 Limit Status", "轴1 限位开关状态"},
          {"Axis 2 Limit Status", "轴2 限位开关状态"},
          {"Axis 3 Limit Status", "轴3 限位开关状态"}},
         {{"Limit On", "限位开关有效"}, {"Limit Off", "限位开关无效"}},
         {&TrajApi::QV_LmtsOn, &TrajApi::QV_LmtsOff},
         {"QV_LmtsOn", "QV_LmtsOff"},
         &RememberedValues::LimitOnState},
        {{"Axis Contol Status", "轴控制状态"},
         {{"Axis 1 Control Status", "轴1 控制状态"},
          {"Axis 2 Control Status", "轴2 控制状态"},
          {"Axis 3 Control Status", "轴3 控制状态"}},
         {{"Axis Off", "关闭驱动使能"}, {"Axis On", "驱动使能"}},
         {&TrajApi::QV_AxisOff, &TrajApi::QV_AxisOn},
         {"QV_AxisOff", "QV_AxisOn"},
         &RememberedValues::DriveState},
        {{"Set Axis Control Output Mode", "设置轴控制输出模式"},
         {{"Axis 1 Control Output Mode", "轴1 控制输出模式"},
          {"Axis 2 Control Output Mode", "轴2 控制输出模式"},
          {"Axis 3 Control Output Mode", "轴3 控制输出模式"}},
         {{"Dir + Pulse", "方向＋脉冲"}, {"+Pulse/-Pulse", "正负脉冲"}},
         {&TrajApi::QV_StepDir, &TrajApi::QV_StepPulse},
         {"QV_StepDir", "QV_StepPulse"},
         &RememberedValues::OutputModeState},
        {{"Set Axis Alarm Status", "设置轴报警状态"},
         {{"Axis 1 Alarm Status", "轴1 报警开关"},
          {"Axis 2 Alarm Status", "轴2 报警开关"},
          {"Axis 3 Alarm Status", "轴3 报警开关"}},
         {{"Alarm Off", "关闭报警"}, {"Alarm On", "打开报警"}},
         {&TrajApi::QV_AlarmOff, &TrajApi::QV_AlarmOn},
         {"QV_AlarmOff", "QV_AlarmOn"},
         &RememberedValues::AlarmState},
    },
};

// Also the page that PageOf falls back to.
constexpr int kLimitPage = 0;
constexpr int32_t kLargestLimitLevel = 255;

// Keeps the index inside the table: a mode of -1 or 4 gives page 0.
const Page& PageOf(int mode) { return kTexts.pages[mode >= 0 && mode < 4 ? mode : kLimitPage]; }

}  // namespace

TLmitDlg::TLmitDlg(const TrajApi& api, DemoState& state, CallLog& log, DemoDialogs& dialogs, QWidget* parent)
    : PreparedDialog(parent), api_(api), state_(state), log_(log), dialogs_(dialogs) {
    setObjectName(QStringLiteral("LmitDlg"));
    auto* layout = new QGridLayout(this);
    for (int axis = 1; axis <= 3; ++axis) {
        auto* group = new QGroupBox(this);
        group->setObjectName(QStringLiteral("Axis%1Limit").arg(axis));
        auto* items = new QHBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        for (int item = 0; item < 2; ++item) {
            auto* radio = new QRadioButton(group);
            radio->setObjectName(QStringLiteral("Axis%1LimitItem%2").arg(axis).arg(item));
            items->addWidget(radio);
            // The item number becomes the button's id, which idToggled reports and FormShow uses
            // to find the button.
            buttons->addButton(radio, item);
        }
        // The signal comes twice for a change, for the item that goes off and for the one that
        // goes on; only the second may reach the card. It also comes when code checks an item,
        // which is why FormShow suppresses clicks.
        connect(buttons, &QButtonGroup::idToggled, this, [this, axis](int item, bool checked) {
            if (checked) AxisLimitClick(axis, item);
        });
        AxisLimit[axis - 1] = group;
        groups_[axis - 1] = buttons;
        layout->addWidget(group, axis - 1, 0, 1, 3);
    }
    LLmitSns = NamedLabel(QStringLiteral("LLmitSns"), this);
    ELimtVal = new NumberEdit(QStringLiteral("ELimtVal"), this);
    // Three digits still allow 256 to 999, which ELimtValExit refuses.
    ELimtVal->setMaxLength(3);
    ELimtVal->onExit = [this] { return ELimtValExit(); };
    buttons_ = MakeDialogButtons(this, "BEnter", nullptr);
    layout->addWidget(LLmitSns, 3, 0);
    layout->addWidget(ELimtVal, 3, 1);
    layout->addWidget(buttons_.ok, 4, 2);
    connect(buttons_.ok, &QPushButton::clicked, this, &TLmitDlg::BEnterClick);
}

void TLmitDlg::FormShow() {
    CaptionDialogButtons(buttons_);
    // Without this, checking the remembered items below would send their calls to the card merely
    // by opening the dialog.
    SuppressClicks = true;
    state_.LastResult = 0;
    const Page& page = PageOf(LimitDlgMode);
    setWindowTitle(InLanguage(page.title));
    // Refers to the page's array inside the shared state, so the choices accepted earlier are what
    // is shown.
    const std::array<int, 3>& remembered = state_.values.*page.remembered;
    for (int i = 0; i < 3; ++i) {
        AxisLimit[i]->setTitle(InLanguage(page.groups[i]));
        for (int item = 0; item < 2; ++item) groups_[i]->button(item)->setText(InLanguage(page.items[item]));
        // A remembered value other than 1 selects item 0, so one of the two is checked in each
        // group.
        groups_[i]->button(remembered[i] == 1 ? 1 : 0)->setChecked(true);
    }
    // The other pages have no level, so the label and the field are hidden for them.
    const bool limits = LimitDlgMode == kLimitPage;
    LLmitSns->setVisible(limits);
    ELimtVal->setVisible(limits);
    if (limits) {
        LLmitSns->setText(InLanguage(kTexts.limitLevel));
        ELimtVal->setText(QString::number(state_.values.LimitLevel));
    }
    // Only now, with the items in place, does a change count as the user's.
    SuppressClicks = false;
}

// Sends one switch for one axis. On the limit page, item 1 of axis 2 calls QV_LmtsOff(2) and, on
// success, stores 1 in LimitOnState[1]. After a failure the array keeps its old item, which the
// next showing selects.
void TLmitDlg::AxisLimitClick(int axis, int item) {
    if (SuppressClicks) return;
    const Page& page = PageOf(LimitDlgMode);
    const CmdResult result = (api_.*page.calls[item])(axis);
    state_.LastResult = result;
    log_.ShowCardError(result);
    log_.LogCallInt(result, page.names[item], axis);
    if (result == 0) (state_.values.*page.remembered)[axis - 1] = item;
}

// Returns false when the entry is rejected, which keeps the dialog open on OK; a level the card
// refuses still returns true.
bool TLmitDlg::ELimtValExit() {
    // Only a level the user typed goes out: the one the dialog filled in is the level last sent,
    // which a command file may have changed since.
    if (!ELimtVal->isModified()) return true;
    auto refuse = [this] {
        dialogs_.ShowPlain(InLanguage(kTexts.errorInput));
        return false;
    };
    // Comes before ReadInteger, so an empty field gets this dialog's own message.
    if (ELimtVal->text().isEmpty()) return refuse();
    const std::optional<int32_t> level = ReadInteger(*ELimtVal, dialogs_);
    if (!level) return false;
    // Both ends are allowed: 0 and 255 are sent, 256 is refused.
    if (*level < 0 || *level > kLargestLimitLevel) return refuse();
    state_.values.LimitLevel = static_cast<uint16_t>(*level);
    const CmdResult result = api_.QV_LmtSns(*level);
    state_.LastResult = result;
    log_.ShowCardError(result);
    log_.LogCallInt(result, "QV_LmtSns", *level);
    // Once the card has taken the level, leaving the field again sends nothing. After a failure
    // the mark stays, so the next leave sends it again.
    if (result == 0) ELimtVal->setModified(false);
    return true;
}

// The button takes no focus, so clicking it would not leave the level field by itself; it is left
// here, and a rejected level keeps the dialog open.
void TLmitDlg::BEnterClick() {
    if (NumberEdit::LeaveFocusedField(*this)) accept();
}
