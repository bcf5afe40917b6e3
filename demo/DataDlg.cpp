/*
 * One dialog with three uses, chosen by the code given to Arrange: opening the card (0), a yes or
 * no question, or the entry of a single value. Arrange looks the code up in the two tables, shows
 * the widgets of that use and fills in their texts; it has to run before input is checked, because
 * CheckField applies a stricter rule to the open use. The number fields are checked through their
 * onExit callbacks, and the enter button accepts the dialog only when the field with the focus can
 * be left. Cancel leaves without a check.
 */
#include "DataDlg.h"

#include "DemoDialogs.h"
#include "DialogParts.h"
#include "Language.h"
#include "NumberEdit.h"

#include "w32/number_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Neither table may hold this code: Arrange looks in both before it tells the uses apart.
constexpr int kOpenCode = 0;

// Title, first line, second line and help of the confirmations.
struct Confirmation {
    int code;
    Text title, line1, line2, help;
};

// One-value uses: the title, which is also the field's label, and the help.
struct OneValue {
    int code;
    Text title, help;
};

// The array sizes must match the number of entries. A spare element would be filled with code 0,
// and ForCode would then find it for the open use and show the question lines there.
struct Texts {
    Text errorInput;
    Text openTitle, busLabel, addressLabel, irqLabel, openHelp;
    Confirmation confirmations[8];
    OneValue values[3];
};

// The texts are matched to the members of Texts by position, so a new label must be put at the
// same place in both.
constexpr Texts kTexts = {
    {"Error input.", "输入值错误，重新输入。"},
    {"Open the Motion Cotrol", "打开运动控制器"},
    {"Bus Type：", "运动控制器总线："},
    {"Base Address：", "运动控制器基地址："},
    {"Interrupt No：", "运动控制器中断号："},
    {"QV_Open() Open the Motion Control。", "QV_Open()打开运动控制。"},
    {
        {1,
         {"Close the Motion Control", "关闭运动控制器"},
         {"Close the Motion Control?", "确认关闭运动控制器吗？"},
         {"Confirm for Yes ,or Cancel for No.", "关闭运动控制器请点确定；否则请点取消。"},
         {"To call QV_Close(): Close the Motion Control.", "QV_Close()关闭运动控制器设备。 "}},
        {2,
         {"Reset the Motion Control", "复位运动控制器"},
         {"Reset the Motion Control?", "确认复位运动控制器吗？"},
         {"Confirm for Yes ,or Cancel for No.", "复位运动控制器请点确定；否则请点取消。"},
         {"To call QV_HardRst()to reset all control register.", "QV_HardRst()重新设置所有的控制寄存器的初始化状态。 "}},
        {4,
         {"Reset the Motion Control", "软复位运动控制器"},
         {"Reset the Motion Control?", "确认软复位运动控制器吗？"},
         {"Confirm for Yes ,or Cancel for No.", "软复位运动控制器请点确定；否则请点取消。"},
         {"To call QV_Reset() to Reset the Motion Control ", "QV_Reset()以主机命令形式使运动控制复位。 "}},
        {113,
         {"Set flag of deaccelerate point", "设置减速点标志"},
         {"Need to set flag of deaccelerate point?", "需设置减速点标志？"},
         {"Confirm for yes,or Cancel for No.", "需要请点确定；否则请点取消。"},
         {"To call QV_SetDccFlag()",
          "QV_SetDccFlag()设置控制卡的减速标志。用户可在需要减速到启动速度的轨迹段发送该指令，通知运动控制器在该段的终点将速度降到启动速度。"}},
        {231,
         {"Open buffer command ", "打开并清空缓冲区"},
         {"Open buffer Command?", "开始缓冲区命令输入状态吗？"},
         {"Confirm for Yes ,or Cancel for No.", "开始缓冲区命令输入状态请点确定；否则请点取消。"},
         {"To Call QV_StrtList()",
          "QV_StrtList()打开缓冲区，若缓冲区内有未执行的命令，则清空缓冲区。该命令在缓冲区处于关闭状态时有效。此函数后必须紧接定位缓冲区坐标起点位置命令（QV_MvXY、QV_MvXYZ）。"}},
        {232,
         {"Close buffer command", "关闭缓冲区"},
         {"If you wan to close buffer command?", "关闭缓冲区命令输入状态吗？"},
         {"Confirm for Yes ,or Cancel for No.", "关闭缓冲区命令输入状态请点确定；否则请点取消。"},
         {"To call QV_EndList()", "QV_EndList()关闭缓冲区，结束对缓冲区的操作。该命令在缓冲区处于打开状态下有效。"}},
        {233,
         {"Reopen buffer command", "再次打开缓冲区"},
         {"If you want to repoen buffer command?", "再次打开缓冲区命令输入状态吗？"},
         {"Confirm for Yes ,or Cancel for No.", "再次打开缓冲区命令输入状态请点确定；否则请点取消。"},
         {"To call QV_AddList()", "QV_AddList()打开已经关闭的缓冲区，向缓冲区增加新的连续轨迹命令。"}},
        {234,
         {"Start buffer command", "启动缓冲区"},
         {"if you want to start buffer command?", "启动缓冲区中坐标系命令吗？"},
         {"Confirm for yes,or Cancel for No.", "启动缓冲区请点确定；否则请点取消。"},
         {"To call QV_StrtMtn()",
          "调用QV_StrtMtn()在启动缓冲区中命令之前，用户必须确定运动控制器的缓冲区内有运动轨迹描述命令可以被执行，也就是说在此之前主机已调用过QV_StrtList()和QV_MvXY（QV_MvXYZ）命令。"}},
    },
    {
        {7,
         {"set start frequency", "设置起跳频率"},
         {"to call QV_SetStrtVel() unit：pulse/ST",
          "QV_SetStrtVel()设定系统的启动速度,该值和电机特性机械系统特性有直接关系，单位：脉冲/控制周期。"}},
        {8,
         {"set stop acceleration", "设置停止加速度"},
         {"to call QV_SetStpAcc() unit：pulse/(ST*ST)",
          "QV_SetStpAcc()设定系统的紧急停止的加速度，通常为正常加速度的2-3倍，单位：脉冲/控制周期＊控制周期。"}},
        {9,
         {"set max velocity ", "设置最大速度"},
         {"to call QV_SetMaxVel() unit：pulse/ST",
          "QV_SetMaxVel()设定系统的最高运行速度,用户设定速度大于此速度时按此速度运行，单位：脉冲/控制周期。"}},
    },
};

// Takes either table, as both entry types have a code member. A null result is how Arrange learns
// that a code is not of that kind.
template <class Entry, size_t N>
const Entry* ForCode(const Entry (&entries)[N], int code) {
    for (const Entry& e : entries)
        if (e.code == code) return &e;
    return nullptr;
}

// Decimal text, because the open use has the field read by ParseDecimalInt; 768 is 0x300.
const QString kPciAddress = QStringLiteral("65535");
const QString kIsaAddress = QStringLiteral("768");

}  // namespace

TDataFrm::TDataFrm(DemoDialogs& dialogs, QWidget* parent) : PreparedDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("DataFrm"));
    // The title bar gets no close button, so the dialog is left by its buttons or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kSize);
    LBusTypeSel = NamedLabel(QStringLiteral("LBusTypeSel"), this);
    CBusTypeSel = new QComboBox(this);
    CBusTypeSel->setObjectName(QStringLiteral("CBusTypeSel"));
    CBusTypeSel->addItems({QStringLiteral("PCI"), QStringLiteral("ISA")});
    LAddress = NamedLabel(QStringLiteral("LAddress"), this);
    Address = new NumberEdit(QStringLiteral("Address"), this);
    LIrq = NamedLabel(QStringLiteral("LIrq"), this);
    Irq = new NumberEdit(QStringLiteral("Irq"), this);
    LClose1 = NamedLabel(QStringLiteral("LClose1"), this);
    LClose2 = NamedLabel(QStringLiteral("LClose2"), this);
    LMessage = NamedLabel(QStringLiteral("LMessage"), this);
    LMessage->setWordWrap(true);
    buttons_ = MakeDialogButtons(this, "btnEnter", "btnCancel");

    // The uses share one grid, since a hidden widget takes no room in it: fields in rows 0 to 2,
    // question lines in rows 3 and 4, help in row 5, which takes the spare height.
    auto* grid = new QGridLayout(this);
    grid->addWidget(LBusTypeSel, 0, 0);
    grid->addWidget(CBusTypeSel, 0, 1, 1, 2);
    grid->addWidget(LAddress, 1, 0);
    grid->addWidget(Address, 1, 1, 1, 2);
    grid->addWidget(LIrq, 2, 0);
    grid->addWidget(Irq, 2, 1, 1, 2);
    grid->addWidget(LClose1, 3, 0, 1, 3);
    grid->addWidget(LClose2, 4, 0, 1, 3);
    grid->addWidget(LMessage, 5, 0, 1, 3);
    grid->addWidget(buttons_.ok, 6, 1);
    grid->addWidget(buttons_.cancel, 6, 2);
    grid->setRowStretch(5, 1);

    // Connected after addItems, whose first entry already changes the current index; the slot
    // therefore does not run while the dialog is being built.
    connect(CBusTypeSel, &QComboBox::currentIndexChanged, this, &TDataFrm::CBusTypeSelChange);
    // The callback's answer tells the field whether its content is accepted.
    Address->onExit = [this] { return AddressExit(); };
    Irq->onExit = [this] { return IrqExit(); };
    connect(buttons_.ok, &QPushButton::clicked, this, &TDataFrm::btnEnterClick);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDataFrm::Arrange(int code) {
    // Kept for CheckField, which runs later, when a field is left.
    code_ = code;
    const bool open = code == kOpenCode;
    const OneValue* value = ForCode(kTexts.values, code);
    const Confirmation* confirmation = ForCode(kTexts.confirmations, code);
    for (QWidget* w : {static_cast<QWidget*>(LBusTypeSel), static_cast<QWidget*>(CBusTypeSel),
                       static_cast<QWidget*>(LIrq), static_cast<QWidget*>(Irq)})
        w->setVisible(open);
    // The address field doubles as the entry of the one-value uses, so it is hidden only when
    // there is nothing to type.
    LAddress->setVisible(open || value);
    Address->setVisible(open || value);
    LClose1->setVisible(confirmation);
    LClose2->setVisible(confirmation);
    if (open) {
        setWindowTitle(InLanguage(kTexts.openTitle));
        LBusTypeSel->setText(InLanguage(kTexts.busLabel));
        LAddress->setText(InLanguage(kTexts.addressLabel));
        LIrq->setText(InLanguage(kTexts.irqLabel));
        LMessage->setText(InLanguage(kTexts.openHelp));
        // This runs CBusTypeSelChange only if ISA was selected before. With PCI still selected no
        // signal comes, so the address and its locked state are set here as well; a one-value use
        // may have left another text and an enabled field.
        CBusTypeSel->setCurrentIndex(0);
        Address->setText(kPciAddress);
        Address->setEnabled(false);
        Irq->setText(QStringLiteral("0"));
    } else if (confirmation) {
        setWindowTitle(InLanguage(confirmation->title));
        LClose1->setText(InLanguage(confirmation->line1));
        LClose2->setText(InLanguage(confirmation->line2));
        LMessage->setText(InLanguage(confirmation->help));
    } else if (value) {
        setWindowTitle(InLanguage(value->title));
        LAddress->setText(InLanguage(value->title));
        LMessage->setText(InLanguage(value->help));
        // An earlier open use may have left the field disabled for PCI. Its text is not set here
        // and stays what it was.
        Address->setEnabled(true);
    }
}

void TDataFrm::FormShow() { CaptionDialogButtons(buttons_); }

void TDataFrm::CBusTypeSelChange() {
    // Index 1 is ISA by the order given to addItems. Each change of the bus puts that bus's
    // default address back, so a typed address is lost; only ISA lets the user edit it.
    const bool isa = CBusTypeSel->currentIndex() == 1;
    Address->setEnabled(isa);
    Address->setText(isa ? kIsaAddress : kPciAddress);
}

bool TDataFrm::AddressExit() { return CheckField(*Address); }
bool TDataFrm::IrqExit() { return CheckField(*Irq); }

bool TDataFrm::CheckField(const NumberEdit& field) {
    // Shows the message and returns false, so that a check can refuse and leave in one statement.
    auto refuse = [this] {
        dialogs_.ShowPlain(InLanguage(kTexts.errorInput));
        return false;
    };
    if (field.text().isEmpty()) return refuse();
    // ReadReal is handed the dialogs itself, so a failure here returns without the message of
    // refuse, which would be a second box.
    const std::optional<double> value = ReadReal(field, dialogs_);
    if (!value) return false;
    // Zero passes and -1 does not. For code 7, 8 or 9 this is the last test, so a fraction such as
    // 1.5 is accepted there.
    if (*value < 0) return refuse();
    // The bus address and the interrupt number must also be whole decimal numbers that
    // ParseDecimalInt can read.
    if (code_ == kOpenCode && !w32::ParseDecimalInt(field.text().toStdString())) return refuse();
    return true;
}

void TDataFrm::btnEnterClick() {
    // The field with the focus may not have been checked yet, as when the button is triggered from
    // the keyboard. If it refuses its content, the dialog stays open.
    if (NumberEdit::LeaveFocusedField(*this)) accept();
}
