/*
 * Edits the card-level values of the current card record and keeps that record, the card and the
 * widgets in step. Leaving a value field leads through the event filter to its exit handler and on
 * to SendField, which parses, checks, calls the QV library, logs, and writes the record once the
 * card accepts. Filling goes the other way, from record to widgets, and sends nothing itself.
 * Opening and closing the device rely on the button states, which also remember whether the card
 * is open. A reset rebuilds records, card and control panels in a fixed order.
 */
#include "UnitBase.h"

#include "PanelKit.h"
#include "UnitAxis.h"
#include "common/CardSetup.h"
#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"

#include "QVDll.h"
#include "w32/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <type_traits>

namespace {

constexpr int kCardNumberCount = 16;
// The list index is the card type minus one: entry 0 is type 1 and entry 3 is type 4, so the order
// must follow the type numbers.
constexpr const char* kCardTypeNames[] = {"QV720-R1", "QV720-R2", "QV720-R3", "QV720-R4"};

// A sense call followed by the pause the card needs after it.
auto WithSensePause(CmdResult (*call)(uint16_t)) {
    // The pause also follows a refused call, and the result is stored before it so that SendField
    // can still log and judge the answer. The cast loses nothing for the 0 to 255 that the sense
    // fields let through.
    return [call](int32_t value) {
        const CmdResult result = call(uint16_t(value));
        w32::Sleep(kSensePauseMs);
        return result;
    };
}

}  // namespace

TBaseForm::TBaseForm(WorkbenchApp& app)
    : PanelForm(QStringLiteral("BaseForm"), tr("Base Parameters Setting"), true), app_(app), wb_(app.wb),
      kit_(app.Kit()) {
    auto* layout = new QVBoxLayout(this);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, Enter in a line edit presses an auto-default button, so confirming a typed
        // value could open, close or reset the card.
        b->setAutoDefault(false);
        return b;
    };
    auto* top = new QHBoxLayout;
    Bt_OpenDevice = button("Bt_OpenDevice", tr("Open QV"));
    Bt_CloseDevice = button("Bt_CloseDevice", tr("Close QV"));
    Bt_HardRst = button("Bt_HardRst", tr("Hardware Reset"));
    Bt_Reset = button("Bt_Reset", tr("Reset"));
    for (QPushButton* b : {Bt_OpenDevice, Bt_CloseDevice, Bt_HardRst, Bt_Reset}) top->addWidget(b);
    layout->addLayout(top);

    auto* parameters = new QGroupBox(tr("Parameters Setting"), this);
    parameters->setObjectName("FlatGroupBox1");
    auto* grid = new QGridLayout(parameters);
    // These texts are starting values until a record is loaded. FillFromRecord replaces them
    // except for the sample time, which LoadBaseForm and the servo layout fill.
    Ed_LmtSns = AddField(*grid, "Lb_LmtSns", tr("Limit Sense ："), "Ed_LmtSns", QStringLiteral("255"));
    Ed_EncSns = AddField(*grid, "Lb_EncSns", tr("Encode Sense："), "Ed_EncSns", QStringLiteral("0"));
    Ed_IntrTm = AddField(*grid, "Lb_Main3", tr("Interrupt Time："), "Ed_IntrTm", QStringLiteral("1000"));
    Ed_IntrTm->setToolTip(QString::fromUtf8("ST:伺服周期"));
    Ed_SmplTm = AddField(*grid, "Lb_Main4", tr("Sample Time(us)："), "Ed_SmplTm", QStringLiteral("162"));
    // AddField returns just the edit, so the labels that are enabled and disabled later are looked
    // up by object name. The names must match those passed to AddField, or the pointers are null.
    Lb_EncSns = parameters->findChild<QLabel*>("Lb_EncSns");
    Lb_Main4 = parameters->findChild<QLabel*>("Lb_Main4");
    Lb_Main4->setEnabled(false);
    Cb_IsTimeIntr = new QCheckBox(tr("Event/Time Interrupt"), parameters);
    Cb_IsTimeIntr->setObjectName("Cb_IsTimeIntr");
    // The press switches and the box shows what the card then does; the keyboard cannot reach it.
    Cb_IsTimeIntr->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(Cb_IsTimeIntr, grid->rowCount(), 0, 1, 2);
    layout->addWidget(parameters);

    auto* controller = new QGroupBox(tr("Controller Card"), this);
    controller->setObjectName("FlatGroupBox2");
    auto* cardGrid = new QGridLayout(controller);
    Label1 = new QLabel(tr("Card No. select："), controller);
    Label1->setObjectName("Label1");
    Cb_CardNoSelect = new QComboBox(controller);
    Cb_CardNoSelect->setObjectName("Cb_CardNoSelect");
    for (int n = 0; n < kCardNumberCount; ++n) Cb_CardNoSelect->addItem(QStringLiteral("Card No: %1").arg(n));
    auto* typeLabel = new QLabel(tr("Card type select："), controller);
    typeLabel->setObjectName("Label2");
    CB_CardType = new QComboBox(controller);
    CB_CardType->setObjectName("CB_CardType");
    for (const char* name : kCardTypeNames) CB_CardType->addItem(QString::fromLatin1(name));
    CB_CardType->setPlaceholderText(QString::fromLatin1(kCardTypeNames[0]));
    // No type counts as chosen until ShowCommonCardControls copies it from the record.
    CB_CardType->setCurrentIndex(-1);
    cardGrid->addWidget(Label1, 0, 0);
    cardGrid->addWidget(Cb_CardNoSelect, 0, 1);
    cardGrid->addWidget(typeLabel, 1, 0);
    cardGrid->addWidget(CB_CardType, 1, 1);
    Gb_1 = new QGroupBox(tr("Address and IRQ"), controller);
    Gb_1->setObjectName("Gb_1");
    auto* addressGrid = new QGridLayout(Gb_1);
    Ed_Address = AddField(*addressGrid, "Lb_Main5", tr("Base address："), "Ed_Address", QStringLiteral("768"));
    Ed_Irq = AddField(*addressGrid, "Lb_Main6", tr("IRQ："), "Ed_Irq", QStringLiteral("0"));
    Lb_Main5 = Gb_1->findChild<QLabel*>("Lb_Main5");
    Lb_Main6 = Gb_1->findChild<QLabel*>("Lb_Main6");
    for (QWidget* w : std::initializer_list<QWidget*>{Lb_Main5, Ed_Address, Lb_Main6, Ed_Irq}) w->setEnabled(false);
    cardGrid->addWidget(Gb_1, 2, 0, 1, 2);
    layout->addWidget(controller);

    Bt_OK = button("Bt_OK", QStringLiteral("OK"));
    layout->addWidget(Bt_OK, 0, Qt::AlignRight);

    // Base address and IRQ are left out because they are read together when the device is opened,
    // not when one of them is left.
    for (QLineEdit* edit : {Ed_LmtSns, Ed_EncSns, Ed_IntrTm, Ed_SmplTm}) edit->installEventFilter(this);
    Cb_IsTimeIntr->installEventFilter(this);
    // activated reports a user's choice and not setCurrentIndex, so ShowCommonCardControls can set
    // the type without running this handler again.
    connect(CB_CardType, &QComboBox::activated, this, &TBaseForm::CB_CardTypeChange);
    connect(Bt_OpenDevice, &QPushButton::clicked, this, &TBaseForm::Bt_OpenDeviceClick);
    connect(Bt_CloseDevice, &QPushButton::clicked, this, &TBaseForm::Bt_CloseDeviceClick);
    connect(Bt_HardRst, &QPushButton::clicked, this, &TBaseForm::Bt_HardRstClick);
    connect(Bt_Reset, &QPushButton::clicked, this, &TBaseForm::Bt_ResetClick);
    connect(Bt_OK, &QPushButton::clicked, this, &QWidget::close);
}

QLineEdit* TBaseForm::AddField(QGridLayout& grid, const char* labelName, const QString& caption, const char* editName,
                               const QString& text) {
    QWidget* owner = grid.parentWidget();
    auto* label = new QLabel(caption, owner);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(text, owner);
    edit->setObjectName(QString::fromLatin1(editName));
    // An empty grid layout already reports one row, so the first field lands in row 1 and the next
    // call finds row 2.
    const int row = grid.rowCount();
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

// setText clears a line edit's modified mark, so SendField will not send these values back to the
// card when the user merely tabs through. The sample time is missing here because the
// step/direction layout must leave it alone.
void TBaseForm::FillFromRecord(const qvcmd::CardSettings& card) {
    Ed_LmtSns->setText(QString::number(card.LimitSense));
    Ed_EncSns->setText(QString::number(card.EncoderSense));
    Ed_IntrTm->setText(QString::number(card.IntrTime));
    Ed_Address->setText(QString::number(card.Address));
    Ed_Irq->setText(QString::number(card.Irq));
    Cb_IsTimeIntr->setChecked(card.TimeIntr == 1);
}

// The index must be a valid card record; it is not checked. Filling from another card does not
// change the current one, so a field edited afterwards is still recorded in wb_.Card().
void TBaseForm::LoadBaseForm(int cardIndex) {
    const qvcmd::CardSettings& card = wb_.cards[size_t(cardIndex)];
    FillFromRecord(card);
    Ed_SmplTm->setText(Shortest(card.SampleTime));
}

void TBaseForm::ShowCommonCardControls() {
    const qvcmd::CardSettings& card = wb_.Card();
    // Types 1 to 4 become list entries 0 to 3. A type of 0 gives -1, which leaves the box without
    // a choice.
    CB_CardType->setCurrentIndex(card.CardType - 1);
    FillFromRecord(card);
    Cb_CardNoSelect->setCurrentIndex(wb_.CurrentCard);
    Lb_EncSns->setEnabled(HasEncoder(card.CardType));
    Ed_EncSns->setEnabled(HasEncoder(card.CardType));
}

void TBaseForm::ShowServoCardControls() {
    ShowCommonCardControls();
    Ed_SmplTm->setText(Shortest(wb_.Card().SampleTime));
    Ed_SmplTm->setEnabled(true);
    Lb_Main4->setEnabled(true);
}

// The sample time keeps its old text but is locked, so it cannot be edited and sent for these
// cards.
void TBaseForm::ShowStepperCardControls() {
    ShowCommonCardControls();
    Ed_SmplTm->setEnabled(false);
    Lb_Main4->setEnabled(false);
}

void TBaseForm::SetAddressFieldsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_Address, Ed_Irq, Gb_1, Lb_Main5, Lb_Main6})
        w->setEnabled(enabled);
}

void TBaseForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Those must not move the window or reset the enabled states.
    if (event->spontaneous()) return;
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    app_.ApplyCardTypeLayout();
    Label1->setEnabled(false);
    Cb_CardNoSelect->setEnabled(false);
    SetAddressFieldsEnabled(true);
}

// A field being left is handled first and the event still goes on to the base class, so the focus
// change itself is not swallowed. Presses and keys on the interrupt box are swallowed, which
// leaves Cb_IsTimeIntrMouseDown as the one place where user input changes it.
bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
    if (LeavesField(*event)) {
        // Not while a refused field takes the focus back: two refused fields would otherwise
        // pull the focus from each other without end.
        if (!leavingField_) {
            leavingField_ = true;
            if (watched == Ed_LmtSns) Ed_LmtSnsExit();
            if (watched == Ed_EncSns) Ed_EncSnsExit();
            if (watched == Ed_IntrTm) Ed_IntrTmExit();
            if (watched == Ed_SmplTm) Ed_SmplTmExit();
            leavingField_ = false;
        }
    } else if (watched == Cb_IsTimeIntr && IsLeftPress(*event)) {
        Cb_IsTimeIntrMouseDown();
        return true;  // the box already shows the outcome; the release must not toggle it
    } else if (watched == Cb_IsTimeIntr && IsKey(*event)) {
        return true;  // a toggle that sends nothing would show what the card does not do
    }
    return PanelForm::eventFilter(watched, event);
}

// Value decides the parser, the range check and the log format: double takes the float branch,
// anything else the integer one. Unreadable or out-of-range text returns before the send, so card
// and record stay as they were and the field remains marked as modified.
template <typename Value, typename Send, typename Keep>
void TBaseForm::SendField(QLineEdit* edit, Value low, Value high, const char* name, Send send, Keep keep) {
    // Only what the user typed since the field was filled: a command file may have set the card
    // since, and tabbing through must not set it back.
    if (!edit->isModified()) return;
    Value value{};
    if constexpr (std::is_same_v<Value, double>) {
        if (!kit_.ReadEditFloat(edit, value)) return;
        if (!kit_.CheckFloatRange(low, high, value)) return edit->setFocus();
    } else {
        if (!kit_.ReadEditInt(edit, value)) return;
        if (!kit_.CheckIntRange(low, high, value)) return edit->setFocus();
    }
    const int16_t result = send(value);
    if constexpr (std::is_same_v<Value, double>)
        kit_.LogCallReal(result, name, value);
    else
        kit_.LogCallInt(result, name, value);
    // After a refusal the record keeps the old value while the field keeps the typed text and its
    // modified mark, so leaving the field again makes another attempt.
    if (result != 0) return;
    edit->setModified(false);
    keep(wb_.Card(), value);
}

// The range of 0 to 255 is what makes the narrowing to the record's 8 bits lossless; a wider range
// would need a wider record field.
void TBaseForm::Ed_LmtSnsExit() {
    SendField<int32_t>(Ed_LmtSns, 0, 255, "QV_LmtSns", WithSensePause(QV_LmtSns),
                       [](qvcmd::CardSettings& card, int32_t v) { card.LimitSense = uint8_t(v); });
}

void TBaseForm::Ed_EncSnsExit() {
    SendField<int32_t>(Ed_EncSns, 0, 255, "QV_EncSns", WithSensePause(QV_EncSns),
                       [](qvcmd::CardSettings& card, int32_t v) { card.EncoderSense = uint8_t(v); });
}

void TBaseForm::Ed_IntrTmExit() {
    SendField<int32_t>(
        Ed_IntrTm, 0, 32767, "QV_SetIntrTm", [](int32_t v) { return QV_SetIntrTm(uint16_t(v)); },
        [](qvcmd::CardSettings& card, int32_t v) { card.IntrTime = v; });
}

// The double type argument selects the float branch of SendField; both limits are in microseconds,
// as the field's label says.
void TBaseForm::Ed_SmplTmExit() {
    SendField<double>(
        Ed_SmplTm, 48.0, 1966.08, "QV_SetSmplTm", [](double v) { return QV_SetSmplTm(v); },
        [](qvcmd::CardSettings& card, double v) { card.SampleTime = v; });
}

// With TimeIntr 1 and the box checked, a press calls QV_EvntIntr: result 0 makes the record 0 and
// clears the box, any other result leaves both at 1. The opposite case works the same way with
// QV_TmrIntr.
void TBaseForm::Cb_IsTimeIntrMouseDown() {
    qvcmd::CardSettings& card = wb_.Card();
    const bool timeInForce = Cb_IsTimeIntr->isChecked();
    // Only a box in step with the record switches; one out of step is only brought back.
    if ((card.TimeIntr == 1) == timeInForce) {
        if (timeInForce) {
            const int16_t result = QV_EvntIntr();
            card.TimeIntr = result == 0 ? 0 : 1;
            kit_.LogCall0(result, "QV_EvntIntr");
        } else {
            const int16_t result = QV_TmrIntr();
            card.TimeIntr = result == 0 ? 1 : 0;
            kit_.LogCall0(result, "QV_TmrIntr");
        }
    }
    Cb_IsTimeIntr->setChecked(card.TimeIntr == 1);
}

// The list entry plus one is the type, so entry 0 gives type 1. The pulse-width field is closed
// before the layout because the layout may open it again, and the axis is selected last, once the
// controls fit the new type. The axis panel may not exist.
void TBaseForm::CB_CardTypeChange(int index) {
    wb_.Card().CardType = uint8_t(index + 1);
    TAxisForm* axisPanel = app_.forms.AxisForm;
    if (axisPanel) axisPanel->DisablePulseWidth();
    app_.ApplyCardTypeLayout();
    if (axisPanel) axisPanel->Cb_AxisSelectChange();
}

void TBaseForm::Bt_OpenDeviceClick() {
    int32_t address = 0;
    int32_t irq = 0;
    // Both numbers are read before anything is closed, so a typing error leaves an open card
    // untouched.
    if (!kit_.ReadEditInt(Ed_Address, address) || !kit_.ReadEditInt(Ed_Irq, irq)) return;
    // The card is open unless it was closed here (the start-up opened it).
    const bool cardWasOpen = Bt_CloseDevice->isEnabled();
    qvcmd::CardSettings& card = wb_.Card();
    // The device handle of an earlier open is released first.
    QV_Close();
    // With a card working at 768 and a failing 800 typed in, the second open goes back to 768 from
    // the record, and the buttons stay as they were. If that fails too, the panel switches to its
    // closed state.
    if (QV_Open(address, irq) != 0) {
        // A wrong address must not cost the working card: it is opened again where it was.
        const bool cardBack = cardWasOpen && QV_Open(card.Address, card.Irq) == 0;
        app_.dialogs.Show(this, qvcmd::MessageIcon::None, tr("QV device open failed!"));
        if (cardWasOpen && !cardBack) ShowCardClosed();
        return;
    }
    // The record takes the new address only after a successful open, since the fallback above
    // depends on it naming the last working one.
    card.Address = address;
    card.Irq = irq;
    SetAddressFieldsEnabled(false);
    Bt_OpenDevice->setEnabled(false);
    Bt_CloseDevice->setEnabled(true);
}

void TBaseForm::Bt_CloseDeviceClick() {
    if (QV_Close() != 0) {
        app_.dialogs.Show(this, qvcmd::MessageIcon::None, tr("QV device close failed!"));
        return;
    }
    ShowCardClosed();
}

// Reached both from a requested close and from a failed open that could not restore the card; it
// changes the widgets only and expects the device to be closed already.
void TBaseForm::ShowCardClosed() {
    app_.dialogs.Show(this, qvcmd::MessageIcon::None,
                      tr("QV device is now closed, to do other operations QV device must be opened again!"));
    Bt_OpenDevice->setEnabled(true);
    Bt_CloseDevice->setEnabled(false);
    SetAddressFieldsEnabled(true);
}

void TBaseForm::Bt_HardRstClick() {
    const int16_t result = QV_HardRst();
    kit_.LogCall0(result, "QV_HardRst");
    if (result == 0) SetUpAgain();
}

void TBaseForm::Bt_ResetClick() {
    if (QV_Reset() == 0) SetUpAgain();
}

// The order matters: the control panels go first, so none is alive while the records are
// rewritten. Defaults come before the loaded settings, which may then overwrite them, and the card
// is set up from the finished records. The panels are created last and so start from those same
// records.
void TBaseForm::SetUpAgain() {
    app_.DestroyControlPanels();
    qvcmd::InitDefaultParams(wb_);
    qvcmd::LoadSettings(wb_, app_.dialogs, app_.programDir);
    app_.FollowStatusPage();
    SetUpCard(wb_.Card(), wb_.axes[wb_.CurrentCard], kResetSetup);
    app_.CreateControlPanels();
}
