/*
 * Shows the table settings as editable fields, checks them, and writes them to the INI file or
 * copies them to the records of card 0. A Binding joins an edit to its section, key, limits and
 * the two functions between field and record. recordOrder_ and fileOrder_ walk the same bindings
 * in different orders, with a null entry for the card type, and the first refused field ends a
 * walk. Fields with limits are also checked when they are left. Hiding the window without Cancel
 * copies app_.table to the card records and refreshes the other panels.
 */
#include "UnitIni.h"

#include "qvcmd/table_settings_keys.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"

#include "cmdline/command_spec.h"
#include "w32/profile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

using qvcmd::TableAxisSettings;
using qvcmd::TableSettings;
using namespace qvcmd::xytable;

namespace {

// The position gives the type number: item 0 is card type 1, item 2 is card type 3. The code that
// moves between list and record adds or takes off one.
constexpr const char* kCardTypeNames[] = {"QV720-R1", "QV720-R2", "QV720-R3"};
constexpr int kIntLimit = 32767;
constexpr double kAccelerationLimitMax = 16384;
// What the library refuses although the field checks admit it: a gain of 16384 or more, an
// acceleration limit of (nearly) zero.
constexpr std::pair<double, double> kCardGainRange{0, 16383};
constexpr std::pair<double, double> kCardAccelerationLimitRange{1e-12, kAccelerationLimitMax};

// A row of four fields, one per axis.
struct AxisRow {
    // Also the base of the object names: "Ed_Kp" gives the edit "Ed_Kp2" for axis 2 and, without
    // its "Ed_", the label "Lb_Kp".
    const char* editPrefix;
    const char* caption;
    const char* initial;
    const char* key;
    bool real;
    double low, high;
    // A row sets just one of the three member pointers, and that one decides how the value is
    // stored. `real` has to agree with it: true together with realMember, false with the other
    // two.
    double TableAxisSettings::*realMember;
    int32_t TableAxisSettings::*intMember;
    uint16_t TableAxisSettings::*wordMember;
    // Narrower limits that CardTakes applies; a row without them is passed over there. A gain of
    // 20000 lies within 0 to 32767 and can be kept in the record, but fails 0 to 16383.
    std::optional<std::pair<double, double>> cardRange = std::nullopt;
};

// In the order of the window; the last row lies outside the filter group. The gains (the rows
// kept in 16 bits) go only to a servo card.
const AxisRow kAxisRows[] = {
    {"Ed_Kp", "比例增益：", "0", kKp, false, 0, kIntLimit, nullptr, nullptr, &TableAxisSettings::Kp, kCardGainRange},
    {"Ed_Ki", "积分增益：", "0", kKi, false, 0, kIntLimit, nullptr, nullptr, &TableAxisSettings::Ki, kCardGainRange},
    {"Ed_Kd", "微分增益：", "0", kKd, false, 0, kIntLimit, nullptr, nullptr, &TableAxisSettings::Kd, kCardGainRange},
    {"Ed_Kvff", "速度前馈增益：", "0", kSpeedFeedforward, false, 0, kIntLimit, nullptr, nullptr,
     &TableAxisSettings::SpeedFeedforward, kCardGainRange},
    {"Ed_Kaff", "加速度前馈增益：", "0", kAccelerationFeedforward, false, 0, kIntLimit, nullptr, nullptr,
     &TableAxisSettings::AccelerationFeedforward, kCardGainRange},
    {"Ed_Ilmt", "误差积分饱和值：", "32767", kIntegralLimit, false, 0, kIntLimit, nullptr,
     &TableAxisSettings::IntegralLimit, nullptr},
    {"Ed_MtrLmt", "输出饱和值：", "32767", kMotorLimit, false, 0, kIntLimit, nullptr, &TableAxisSettings::MotorLimit,
     nullptr},
    {"Ed_MtrBias", "输出零点偏移值：", "0", kMotorBias, false, -kIntLimit, kIntLimit, nullptr,
     &TableAxisSettings::MotorBias, nullptr},
    {"Ed_PosErrLmt", "位置误差极限：", "32767", kPositionErrorLimit, false, 0, kIntLimit, nullptr,
     &TableAxisSettings::PositionErrorLimit, nullptr},
    {"Ed_AccLmt", "加速度极限：", "16384", kAccelerationLimit, true, 0, kAccelerationLimitMax,
     &TableAxisSettings::AccelerationLimit, nullptr, nullptr, kCardAccelerationLimitRange},
};
// Of the ten rows, 0 to 8 go into the filter group and row 9, the acceleration limit, below it. A
// new filter row has to be added before that last one.
constexpr size_t kFilterRows = std::size(kAxisRows) - 1;

// The keys of the record's and of the file's order, the card-wide ones first, then those of each
// axis; nullptr is the card type. The map scales follow the card-wide keys in both.
const char* const kCardKeysInRecord[] = {kLimitSense, kEncoderSense, kServoCycle, nullptr, kAddress, kIrq};
// The order decides which bad field is met first. With both the address and the servo cycle
// unreadable, a walk in this order stops at the address, one in the record's order at the servo
// cycle.
const char* const kCardKeysInFile[] = {kLimitSense, kEncoderSense, nullptr, kAddress, kIrq, kServoCycle};
// clang-format off
const char* const kAxisKeysInRecord[] = {kKp, kKi, kKd, kAccelerationFeedforward, kSpeedFeedforward,
                                         kIntegralLimit, kMotorLimit, kMotorBias, kPositionErrorLimit,
                                         kAccelerationLimit};
// Has to name the same keys as the record's list: a key left out here would still be read into the
// record but not written to the file.
const char* const kAxisKeysInFile[] = {kKp, kKi, kKd, kIntegralLimit, kSpeedFeedforward, kAccelerationFeedforward,
                                       kMotorLimit, kMotorBias, kPositionErrorLimit, kAccelerationLimit};
// clang-format on

constexpr const char* kMapEdits[] = {"Ed_Kx", "Ed_Ky", "Ed_Kz", "Ed_Ka"};
constexpr const char* kMapCaptions[] = {"X轴pulse/mm", "Y轴pulse/mm", "Z轴pulse/mm", "A轴pulse/mm"};

QLineEdit* NewEdit(QWidget* owner, const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), owner);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel* NewLabel(QWidget* owner, const QString& name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), owner);
    label->setObjectName(name);
    return label;
}

// The four column heads "1轴" .. "4轴" over a row of axis fields.
void AddAxisHeads(QGridLayout& grid, QWidget* owner, const char* namePrefix) {
    // Column 0 is left to the row captions, so an axis number is also its column. The number goes
    // into the object name twice: axis 1 under "Lb_Axis" becomes "Lb_Axis11".
    for (int axis = 1; axis <= qvcmd::kAxisCount; ++axis)
        grid.addWidget(NewLabel(owner, QStringLiteral("%1%2%2").arg(QLatin1String(namePrefix)).arg(axis),
                                QStringLiteral("%1轴").arg(axis).toUtf8().constData()),
                       0, axis);
}

}  // namespace

TIniForm::TIniForm(WorkbenchApp& app)
    : PanelForm(QStringLiteral("IniForm"), QString::fromUtf8("生成INI文件"), false), app_(app), kit_(app.Kit()) {
    BuildControls();
    // Has to follow BuildControls: the orders keep addresses of elements of bindings_, and adding
    // a binding later could move those elements and leave the addresses dangling.
    BuildOrders();
    for (const Binding& b : bindings_) b.edit->installEventFilter(this);
    // `activated` comes only from a choice by the user, so the setCurrentIndex in FillFields does
    // not run the handler and write the type back to the record.
    connect(CB_CardType, &QComboBox::activated, this, &TIniForm::CB_CardTypeChange);
    connect(Bt_WriteIni, &QPushButton::clicked, this, &TIniForm::Bt_WriteIniClick);
    connect(Bt_SetPara, &QPushButton::clicked, this, &TIniForm::Bt_SetParaClick);
    connect(Bt_Cancel, &QPushButton::clicked, this, &TIniForm::Bt_CancelClick);
}

void TIniForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewLabel(this, QStringLiteral("Lb_Title"), "The Current QV720 Setting for XT-Table is:"));
    layout->addWidget(NewLabel(this, QStringLiteral("Label7"), "For Card 0"));

    GB_1 = new QGroupBox(QString::fromUtf8("伺服滤波器参数"), this);
    GB_1->setObjectName("GB_1");
    auto* filterGrid = new QGridLayout(GB_1);
    AddAxisHeads(*filterGrid, GB_1, "Lb_Axis");
    layout->addWidget(GB_1);
    auto* accelerationGrid = new QGridLayout;
    layout->addLayout(accelerationGrid);

    for (size_t r = 0; r < std::size(kAxisRows); ++r) {
        const AxisRow& row = kAxisRows[r];
        const bool inFilter = r < kFilterRows;
        QWidget* owner = inFilter ? static_cast<QWidget*>(GB_1) : this;
        QGridLayout& grid = inFilter ? *filterGrid : *accelerationGrid;
        const int line = inFilter ? int(r) + 1 : 0;
        grid.addWidget(NewLabel(owner, QStringLiteral("Lb_%1").arg(QLatin1String(row.editPrefix + 3)), row.caption),
                       line, 0);
        for (int axis = 1; axis <= qvcmd::kAxisCount; ++axis) {
            const std::string name = row.editPrefix + std::to_string(axis);
            QLineEdit* edit = NewEdit(owner, name.c_str(), row.initial);
            grid.addWidget(edit, line, axis);
            const size_t i = size_t(axis - 1);
            // The two functions outlive this loop. They may hold `row` by reference because
            // kAxisRows is static, but the axis index has to be copied.
            bindings_.push_back({edit, AxisSection(axis), row.key, row.real, true, row.low, row.high,
                                 [&row, i](const TableSettings& t) {
                                     const TableAxisSettings& a = t.Axis[i];
                                     return row.realMember  ? a.*row.realMember
                                            : row.intMember ? double(a.*row.intMember)
                                                            : double(a.*row.wordMember);
                                 },
                                 [&row, i](TableSettings& t, double v) {
                                     TableAxisSettings& a = t.Axis[i];
                                     // The fraction is cut off for whole-number members. The
                                     // 16-bit ones go through int32_t first, since converting a
                                     // double straight to an unsigned type is undefined for a
                                     // value out of its range.
                                     if (row.realMember)
                                         a.*row.realMember = v;
                                     else if (row.intMember)
                                         a.*row.intMember = int32_t(v);
                                     else
                                         a.*row.wordMember = uint16_t(int32_t(v));
                                 },
                                 row.cardRange, row.wordMember != nullptr});
        }
    }

    auto* cardGrid = new QGridLayout;
    layout->addLayout(cardGrid);
    auto addField = [&](const char* labelName, const char* caption, const char* editName, const char* text) {
        // Taken before the label is added, because adding it raises rowCount; label and edit would
        // otherwise land on different lines.
        const int line = cardGrid->rowCount();
        cardGrid->addWidget(NewLabel(this, QString::fromLatin1(labelName), caption), line, 0);
        QLineEdit* edit = NewEdit(this, editName, text);
        cardGrid->addWidget(edit, line, 1);
        return edit;
    };
    Ed_LmtSns = addField("Lb_LmtSns", "行程开关触发电平：", "Ed_LmtSns", "255");
    Ed_EncSns = addField("Lb_EncSns", "编码器方向：", "Ed_EncSns", "0");
    // addField hands back only the edit, so the label is fetched by its object name. The two names
    // have to stay equal, as the enabling methods use this pointer untested.
    Lb_EncSns = findChild<QLabel*>("Lb_EncSns");
    const int typeLine = cardGrid->rowCount();
    cardGrid->addWidget(NewLabel(this, QStringLiteral("Lb_CardType"), "运控卡型号选择："), typeLine, 0);
    CB_CardType = new QComboBox(this);
    CB_CardType->setObjectName("CB_CardType");
    for (const char* name : kCardTypeNames) CB_CardType->addItem(QString::fromLatin1(name));
    // Adding the first item to an empty combo box selects it; -1 undoes that, so no type looks
    // chosen before the record has been read.
    CB_CardType->setCurrentIndex(-1);
    cardGrid->addWidget(CB_CardType, typeLine, 1);
    Ed_SmplTm = addField("Lb_SmplTm", "伺服周期(us)：", "Ed_SmplTm", "162");
    Ed_Address = addField("Lb_Address", "运控卡通讯基地址：", "Ed_Address", "768");
    Ed_Irq = addField("Lb_Irq", "运控卡中断号：", "Ed_Irq", "0");

    // Builds the binding of a card-wide member. The limits count only when `checked` is true,
    // which is why the address and the interrupt number can give 0 and 0: they must be whole
    // numbers but have no range.
    auto top = [](QLineEdit* edit, const char* section, const char* key, bool real, bool checked, double low,
                  double high, auto member) {
        return Binding{edit,
                       section,
                       key,
                       real,
                       checked,
                       low,
                       high,
                       [member](const TableSettings& t) { return double(t.*member); },
                       [member](TableSettings& t, double v) {
                           using Value = std::remove_reference_t<decltype(t.*member)>;
                           // The member's own type picks the branch at compile time, so one helper
                           // serves real and whole-number members and a real value keeps its
                           // fraction.
                           if constexpr (std::is_same_v<Value, double>)
                               t.*member = v;
                           else
                               t.*member = Value(int32_t(v));
                       }};
    };
    // The file's order: the card-wide keys, the servo cycle, the scales, then the axes.
    std::vector<Binding> cardWide{
        top(Ed_LmtSns, kInitial, kLimitSense, false, true, 0, 255, &TableSettings::LimitSense),
        top(Ed_EncSns, kInitial, kEncoderSense, false, true, 0, 255, &TableSettings::EncoderSense),
        top(Ed_Address, kInitial, kAddress, false, false, 0, 0, &TableSettings::Address),
        top(Ed_Irq, kInitial, kIrq, false, false, 0, 0, &TableSettings::Irq),
        top(Ed_SmplTm, kDefaults, kServoCycle, true, true, 48, 1966.08, &TableSettings::ServoCycle),
    };
    auto* mapRow = new QHBoxLayout;
    layout->addLayout(mapRow);
    for (size_t i = 0; i < std::size(kMapEdits); ++i) {
        mapRow->addWidget(
            NewLabel(this, QStringLiteral("Lb_%1").arg(QLatin1String(kMapEdits[i] + 3)), kMapCaptions[i]));
        QLineEdit* edit = NewEdit(this, kMapEdits[i], "50");
        mapRow->addWidget(edit);
        // The scale of axis i + 1 sits in that axis's section under its own key: i = 0 is section
        // 1 with kMapKeys[0].
        cardWide.push_back({edit, AxisSection(int(i) + 1), kMapKeys[i], true, true, 0.1, 9999999,
                            [i](const TableSettings& t) { return t.Map[i]; },
                            [i](TableSettings& t, double v) { t.Map[i] = v; }});
    }
    // Put in front of the axis bindings already collected, so loops over bindings_ meet the
    // card-wide fields first. The orders of record and file do not depend on this, as they look
    // fields up by section and key.
    bindings_.insert(bindings_.begin(), cardWide.begin(), cardWide.end());

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a QDialog, pressing Enter in a field would otherwise click an auto-default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    Bt_WriteIni = button("Bt_WriteIni", "将以上所有参数写入INI文件");
    Bt_SetPara = button("Bt_SetPara", "将以上所有参数发送给控制卡");
    Bt_Cancel = button("Bt_Cancel", "Cancel");
}

void TIniForm::BuildOrders() {
    // The section is part of the search because the axis keys repeat: the same gain key exists
    // once for each of the axes.
    auto field = [this](const std::string& section, const char* key) -> const Binding* {
        if (!key) return nullptr;
        for (const Binding& b : bindings_)
            if (b.section == section && qstrcmp(b.key, key) == 0) return &b;
        // A key listed in an order table but bound to no field fails here, while the window is
        // being constructed, and not later as a value silently left out.
        throw std::logic_error(std::string("no field for ") + key);
    };
    auto build = [&](FieldOrder& order, const auto& cardKeys, const auto& axisKeys) {
        for (const char* key : cardKeys) {
            // The servo cycle is the one card-wide key kept in the kDefaults section; looked up
            // under kInitial it would not be found and would throw.
            const bool servoCycle = key && qstrcmp(key, kServoCycle) == 0;
            order.push_back(field(servoCycle ? kDefaults : kInitial, key));
        }
        for (int axis = 1; axis <= qvcmd::kAxisCount; ++axis)
            order.push_back(field(AxisSection(axis), kMapKeys[size_t(axis - 1)]));
        for (int axis = 1; axis <= qvcmd::kAxisCount; ++axis)
            for (const char* key : axisKeys) order.push_back(field(AxisSection(axis), key));
    };
    build(recordOrder_, kCardKeysInRecord, kAxisKeysInRecord);
    build(fileOrder_, kCardKeysInFile, kAxisKeysInFile);
}

void TIniForm::FillFields() {
    const TableSettings& t = app_.table;
    for (const Binding& b : bindings_) {
        const double value = b.load(t);
        // Whole numbers go through int64_t so that they print in full; QString::number given a
        // double keeps six significant digits.
        b.edit->setText(b.real ? Shortest(value) : QString::number(int64_t(value)));
    }
    // A type outside 1 to 3 leaves the list without a choice, and ChosenCardType then falls back
    // on the record's type.
    CB_CardType->setCurrentIndex(t.CardType >= 1 && t.CardType <= std::size(kCardTypeNames) ? t.CardType - 1 : -1);
}

void TIniForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window. Going
    // on would overwrite what the user has typed with the record's values.
    if (event->spontaneous()) return;
    // Puts the window's centre on the screen's: with centres at (959, 539) and (399, 299) the
    // window moves to (560, 240).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    if (app_.table.CardType == qvcmd::kServoCardType)
        EnableIniControlsAll();
    else
        EnableIniControlsByType();
    FillFields();
}

void TIniForm::EnableIniControlsAll() {
    Ed_EncSns->setEnabled(true);
    Lb_EncSns->setEnabled(true);
    GB_1->setEnabled(true);
    GB_1->setVisible(true);
}

void TIniForm::EnableIniControlsByType() {
    // Only type 2 loses the encoder direction; the other types that come here keep it, though
    // their filter group is hidden.
    const bool encoder = app_.table.CardType != 2;
    Ed_EncSns->setEnabled(encoder);
    Lb_EncSns->setEnabled(encoder);
    GB_1->setEnabled(false);
    GB_1->setVisible(false);
}

void TIniForm::CB_CardTypeChange(int index) {
    // Stored before the controls are switched, because EnableIniControlsByType reads the type from
    // the record. The choice therefore reaches app_.table at once, without waiting for a button.
    app_.table.CardType = uint8_t(index + 1);
    if (index == 0)
        EnableIniControlsAll();
    else
        EnableIniControlsByType();
}

uint8_t TIniForm::ChosenCardType() const {
    // A type the list does not offer stays as the record has it.
    const int item = CB_CardType->currentIndex();
    return item >= 0 ? uint8_t(item + 1) : app_.table.CardType;
}

bool TIniForm::Parse(const Binding& b, double& value) {
    // Used when a field is left. Reading for the record or the file goes through Convert, which
    // reports its own error in a box.
    if (b.real) return kit_.ReadEditFloat(b.edit, value);
    int32_t whole = 0;
    if (!kit_.ReadEditInt(b.edit, whole)) return false;
    value = whole;
    return true;
}

void TIniForm::CheckField(const Binding& b) {
    double value = 0;
    if (Parse(b, value)) InRange(b, value, b.low, b.high);
}

bool TIniForm::eventFilter(QObject* watched, QEvent* event) {
    // Not while a refused field takes the focus back: two refused fields would otherwise pull
    // the focus from each other without end.
    if (LeavesField(*event) && !leavingField_) {
        for (const Binding& b : bindings_) {
            // Fields without limits can be left with any text; they are converted only when the
            // fields are read or written.
            if (b.edit != watched || !b.checked) continue;
            leavingField_ = true;
            CheckField(b);
            leavingField_ = false;
        }
    }
    return PanelForm::eventFilter(watched, event);
}

std::optional<double> TIniForm::Convert(const Binding& b) {
    const std::string text = b.edit->text().toStdString();
    try {
        return b.real ? cmdline::ConvertReal(text) : double(cmdline::ConvertInteger(text));
    } catch (const cmdline::ConversionError& error) {
        app_.dialogs.Show(this, qvcmd::MessageIcon::Error, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

bool TIniForm::InRange(const Binding& b, double value, double low, double high) {
    // The limits are parameters because both the field's own range and the card's narrower one are
    // tested here. For whole numbers they are cut to int32_t, so a fractional limit such as 1e-12
    // works only on a real field.
    const bool inRange = b.real ? kit_.CheckFloatRange(low, high, value)
                                : kit_.CheckIntRange(int32_t(low), int32_t(high), int32_t(value));
    if (!inRange) b.edit->setFocus();
    return inRange;
}

std::optional<double> TIniForm::CheckedValue(const Binding& b) {
    const std::optional<double> value = Convert(b);
    // The range is tested only after a successful conversion, so a field that is no number gives
    // one message and not two.
    if (!value || (b.checked && !InRange(b, *value, b.low, b.high))) return std::nullopt;
    return value;
}

bool TIniForm::ReadFields(TableSettings& into) {
    for (const Binding* b : recordOrder_) {
        if (!b) {
            into.CardType = ChosenCardType();
            continue;
        }
        const std::optional<double> value = CheckedValue(*b);
        // Values ahead of the refused field are already stored in `into`, and those after it keep
        // their old content. A caller that needs all or nothing has to pass a copy.
        if (!value) return false;
        b->store(into, *value);
    }
    return true;
}

bool TIniForm::ReadIniFormEdits() { return ReadFields(app_.table); }

bool TIniForm::CardTakes(const TableSettings& values, bool servo) {
    for (const Binding* b : recordOrder_) {
        // Without a servo card the five gains are skipped, whatever they hold, while the
        // acceleration limit is tested for either kind: 0 passes its field check but is refused
        // here.
        if (!b || !b->cardRange || (b->servoOnly && !servo)) continue;
        if (!InRange(*b, b->load(values), b->cardRange->first, b->cardRange->second)) return false;
    }
    return true;
}

void TIniForm::Bt_WriteIniClick() {
    bool written = true;
    try {
        // Inside the try block, so a failure to open the file is reported in the same way as a
        // failed write.
        w32::IniFile ini(qvcmd::ProgramFilePath(app_.programDir, qvcmd::kTableSettingsFileName));
        for (const Binding* b : fileOrder_) {
            if (!b) {
                ini.WriteInteger(kInitial, kCardType, ChosenCardType());
                continue;
            }
            // A field that is no number or out of range stops the writing there.
            const std::optional<double> value = CheckedValue(*b);
            if (!value) {
                written = false;
                break;
            }
            if (b->real)
                ini.WriteFloat(b->section, b->key, *value);
            else
                ini.WriteInteger(b->section, b->key, int32_t(*value));
        }
    } catch (const w32::IniFileError& e) {
        app_.dialogs.Show(this, qvcmd::MessageIcon::Error, QString::fromStdString(e.what()));
        written = false;
    }
    // Runs whether or not the file was written. It reads the edits afresh in the record's order,
    // so app_.table takes the values up to the first refused field.
    ReadIniFormEdits();
    if (written) app_.dialogs.Show(this, qvcmd::MessageIcon::None, tr("Parameters have been saved in to XYTable.ini"));
}

void TIniForm::Bt_CancelClick() {
    // Set before close(), because closing hides the window and hideEvent reads the flag to decide
    // whether to copy the settings.
    GeneratorCancelled = 1;
    close();
}

void TIniForm::hideEvent(QHideEvent* event) {
    // Minimising also hides the window, but spontaneously, and must not count as accepting the
    // settings.
    if (!event->spontaneous() && !GeneratorCancelled) CopyIntoCardRecords();
    PanelForm::hideEvent(event);
}

// The acceleration limit and the map scales are not copied here; they stay in app_.table alone as
// far as this method goes.
void TIniForm::CopyIntoCardRecords() {
    const TableSettings& t = app_.table;
    qvcmd::Workbench& wb = app_.wb;
    qvcmd::CardSettings& card = wb.cards[0];
    card.LimitSense = t.LimitSense;
    card.EncoderSense = t.EncoderSense;
    card.SampleTime = t.ServoCycle;
    card.CardType = t.CardType;
    card.Address = t.Address;
    card.Irq = t.Irq;
    for (size_t i = 0; i < t.Axis.size(); ++i) {
        const TableAxisSettings& from = t.Axis[i];
        qvcmd::AxisSettings& to = wb.axes[0][i];
        to.Kp = from.Kp;
        to.Ki = from.Ki;
        to.Kd = from.Kd;
        to.Kvff = from.SpeedFeedforward;
        to.Kaff = from.AccelerationFeedforward;
        to.ILmt = from.IntegralLimit;
        to.MtrLmt = from.MotorLimit;
        to.MtrBias = from.MotorBias;
        to.PosErr = from.PositionErrorLimit;
    }
    // The panels are reloaded after the records are filled, since they would otherwise show the
    // former values. The axis panel may not exist yet and is then skipped; the base panel has to
    // exist by now.
    if (app_.forms.AxisForm) app_.forms.AxisForm->LoadAxisPanel(wb.Card().CurrentAxis);
    app_.forms.BaseForm->LoadBaseForm(0);
    app_.ApplyCardTypeLayout();
}
