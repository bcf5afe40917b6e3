/*
 * Shows the card's state on two tab pages, one for the axes and one for the coordinate system. The
 * constructor builds the lamps and labels from the constant tables below and keeps pointers to
 * those that change. A timer tick then reads the card, passes the axis status to the table limit
 * supervision, and refreshes the page that the Workbench record names as shown. Copies of what was
 * last drawn let a tick skip widgets whose values are unchanged. Card calls work on the axis
 * selected last, so the tick selects an axis before it reads one and ends by selecting the current
 * axis again.
 */
#include "FrmSts.h"

#include "common/Forms.h"
#include "common/MainStatusBar.h"
#include "panels/Indicator.h"
#include "panels/UnitIO.h"
#include "widgets/ClipAnimation.h"

#include "QVDll.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>

namespace {

constexpr int kLampPixels = 14;
constexpr int kClipStopFrame = 180;

// The name becomes the caption's object name and, with the axis number appended, that of a lamp:
// "Lb_AxisOn" gives "Lb_AxisOn1" for axis 1. The caption is only marked for translation here; tr()
// looks it up when the page is built, so its text must match the translation source character for
// character.
struct Row {
    const char* name;
    const char* caption;
};

// The status-bit rows of the axis page, by bit; the profile rows stand between bits 11 and 14.
struct BitRow : Row {
    int bit;
};
// The order of the entries is the order of the rows on the page, while the bit alone decides what
// a lamp shows.
constexpr BitRow kUpperBitRows[] = {
    {{"Lb_MtnDone", QT_TRANSLATE_NOOP("TStatusFrm", "Motion Done")}, 0},
    {{"Lb_ServoAlm", QT_TRANSLATE_NOOP("TStatusFrm", "Servo Alarm")}, 1},
    {{"Lb_BrkReached", QT_TRANSLATE_NOOP("TStatusFrm", "Brk Pnt Reached")}, 2},
    {{"Lb_Captured", QT_TRANSLATE_NOOP("TStatusFrm", "Pos Captured")}, 3},
    {{"Lb_MtnErr", QT_TRANSLATE_NOOP("TStatusFrm", "Motion Error")}, 4},
    {{"Lb_PosLmtTriggered", QT_TRANSLATE_NOOP("TStatusFrm", "Pos Lmt Trig")}, 5},
    {{"Lb_NegLmtTriggered", QT_TRANSLATE_NOOP("TStatusFrm", "Neg Lmt Trig")}, 6},
    {{"Lb_HostCmdErr", QT_TRANSLATE_NOOP("TStatusFrm", "Host Cmd Err")}, 7},
    {{"Lb_LoopClosed", QT_TRANSLATE_NOOP("TStatusFrm", "Loop Closed")}, 8},
    {{"Lb_AxisOn", QT_TRANSLATE_NOOP("TStatusFrm", "Axis On")}, 9},
    {{"Lb_InMtn", QT_TRANSLATE_NOOP("TStatusFrm", "Axis In Motion")}, 10},
    {{"Lb_LmtOn", QT_TRANSLATE_NOOP("TStatusFrm", "Lmt Enabled")}, 11},
};
constexpr BitRow kLowerBitRows[] = {
    {{"Lb_HomeCapt", QT_TRANSLATE_NOOP("TStatusFrm", "Home Capture")}, 14},
    {{"Lb_IndexCapt", QT_TRANSLATE_NOOP("TStatusFrm", "Index Capture")}, 15},
};
// In the order of TStatusFrm::ProfileRow.
constexpr Row kProfileRows[] = {
    {"Lb_PrflT", QT_TRANSLATE_NOOP("TStatusFrm", "T Curve")},
    {"Lb_PrflS", QT_TRANSLATE_NOOP("TStatusFrm", "S Curve")},
    {"Lb_PrflV", QT_TRANSLATE_NOOP("TStatusFrm", "Vel Contouring")},
    {"Lb_PrflG", QT_TRANSLATE_NOOP("TStatusFrm", "G Mode")},
    {"Lb_PrflC", QT_TRANSLATE_NOOP("TStatusFrm", "Crd Mode")},
};
constexpr const char* kAxisPositionCaptions[] = {
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis 1："),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis 2:"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis 3："),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis 4："),
};
// By bit 0..10.
constexpr const char* kCrdBitCaptions[] = {
    QT_TRANSLATE_NOOP("TStatusFrm", "All Motion done or no cmd"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Interp input finish"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Sample time too small"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Crd command error"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Single segment finished"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Max acc exceeded"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Auto stop enabled"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Immediately Interp mode"),
    QT_TRANSLATE_NOOP("TStatusFrm", "No crd projections CMD"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis error"),
    QT_TRANSLATE_NOOP("TStatusFrm", "Crd Motion error"),
};
constexpr const char* kCrdAxisNames[] = {"X", "Y", "Z", "A"};
constexpr const char* kCrdPositionCaptions[] = {
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis X："),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis Y："),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis Z："),
    QT_TRANSLATE_NOOP("TStatusFrm", "Axis A："),
};
// The profile mode each lamp stands for, by TStatusFrm::ProfileRow; other modes show none.
constexpr uint16_t kProfileModeOf[] = {0, 2, 1, 3, 5};

// The tick reads the axes in this order; the limit supervision needs 1..3 of the same tick.
constexpr int kReadOrder[] = {2, 3, 4, 1};

QLabel* Caption(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The name is both the lamp's object name and the handle by which it can be found; the caller
// keeps the pointer, and the parent widget owns the lamp.
Indicator* Lamp(const QString& name, QWidget* parent) {
    return new Indicator(name, QStringLiteral("Arial Black"), kLampPixels, parent);
}

// Sets the label to format(value) unless it shows that value already: a tick mostly reads what
// the last one read, and formatting and setting the same text again was most of its cost.
// `shown` is the value the label shows (none before the first).
template <typename Format>
void ShowValue(QLabel& label, std::optional<int64_t>& shown, int64_t value, Format format) {
    // An empty optional equals no value, so the first call sets the text even when the value is 0.
    if (shown == value) return;
    shown = value;
    label.setText(format(value));
}

QWidget* Clip(QWidget* parent) {
    auto* clip = new ClipAnimation(parent);
    clip->setStopFrame(kClipStopFrame);
    clip->Play();
    return clip;
}

}  // namespace

// The pages are created without a parent and pass to the tab widget through addTab. Both are built
// here, so the lamp and label pointers are set before a tick or a ShowServoCardControls call can
// use them. The timer gets its 30 ms interval but is not started here.
TStatusFrm::TStatusFrm(WorkbenchApp& app, MainStatusBar& statusBar, QWidget* parent)
    : QFrame(parent), app_(app), statusBar_(statusBar), PageControl1_(new QTabWidget(this)), axisPage_(new QWidget),
      crdPage_(new QWidget) {
    setObjectName("StatusFrm1");
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(30);
    PageControl1_->setObjectName("PageControl1");
    axisPage_->setObjectName("TabSheet_AxisSts");
    crdPage_->setObjectName("TabSheet_CrdSts");
    PageControl1_->addTab(axisPage_, tr("Axis Status"));
    PageControl1_->addTab(crdPage_, tr("Crd Status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1_);
    BuildAxisPage();
    BuildCrdPage();
}

// Grid row 0 holds the axis numbers and column 0 the captions, so an axis number is also its
// column. `line` runs on through the three groups: bits 0 to 11 take rows 1 to 12, the profile
// rows start at 13, and bits 14 and 15 follow them.
void TStatusFrm::BuildAxisPage() {
    auto* page = new QVBoxLayout(axisPage_);
    auto* grid = new QGridLayout;
    page->addLayout(grid);
    const char* headerNames[] = {"Lb_Axis11", "Lb_Axis22", "Lb_Axis33", "Lb_Axis44"};
    for (int axis = 1; axis <= kAxisCount; ++axis)
        grid->addWidget(Caption(QString::fromLatin1(headerNames[axis - 1]), tr(" %1").arg(axis), axisPage_), 0, axis,
                        Qt::AlignHCenter);
    int line = 1;
    auto addBitRow = [&](const BitRow& row) {
        QLabel* caption = Caption(QString::fromLatin1(row.name), tr(row.caption), axisPage_);
        // The caption of bit 8 is kept because its wording depends on the card type and is
        // replaced later.
        if (row.bit == 8) loopClosed_ = caption;
        grid->addWidget(caption, line, 0);
        // The lamps are filled in through this reference before the next row is added, as adding a
        // row may move the earlier ones.
        StatusRow& shown = statusRows_.emplace_back(StatusRow{row.bit, {}});
        for (int axis = 1; axis <= kAxisCount; ++axis) {
            shown.lamps[size_t(axis - 1)] = Lamp(QString::fromLatin1(row.name) + QString::number(axis), axisPage_);
            grid->addWidget(shown.lamps[size_t(axis - 1)], line, axis, Qt::AlignHCenter);
        }
        ++line;
    };
    for (const BitRow& row : kUpperBitRows) addBitRow(row);
    for (int profile = 0; profile < ProfileRowCount; ++profile, ++line) {
        const Row& row = kProfileRows[profile];
        grid->addWidget(Caption(QString::fromLatin1(row.name), tr(row.caption), axisPage_), line, 0);
        for (int axis = 1; axis <= kAxisCount; ++axis) {
            Indicator* lamp = Lamp(QString::fromLatin1(row.name) + QString::number(axis), axisPage_);
            // Indexed by axis first, unlike the status rows, so that ShowProfileMode can be given
            // the lamps of one axis as a single array.
            profileLamps_[size_t(axis - 1)][size_t(profile)] = lamp;
            grid->addWidget(lamp, line, axis, Qt::AlignHCenter);
        }
    }
    for (const BitRow& row : kLowerBitRows) addBitRow(row);

    auto* positions = new QGroupBox(tr("Axis Position"), axisPage_);
    positions->setObjectName("GroupBox_AxisPos");
    auto* positionGrid = new QGridLayout(positions);
    for (int axis = 1; axis <= kAxisCount; ++axis) {
        const QString number = QString::number(axis);
        positionGrid->addWidget(Caption("Lb_Axis" + number, tr(kAxisPositionCaptions[axis - 1]), positions), axis - 1,
                                0);
        // This text stands until the first tick on the axis page, which replaces it with the
        // position as a whole number.
        QLabel* value = Caption("Lb_Pos" + number, QStringLiteral("0.000000"), positions);
        axisPositions_[size_t(axis - 1)] = value;
        positionGrid->addWidget(value, axis - 1, 1);
    }
    page->addWidget(positions);
    page->addWidget(Clip(axisPage_), 0, Qt::AlignHCenter);
    page->addStretch();
}

// The bit number is also the grid row and the index into crdLamps_, so the captions must stay in
// bit order.
void TStatusFrm::BuildCrdPage() {
    auto* page = new QVBoxLayout(crdPage_);
    auto* grid = new QGridLayout;
    page->addLayout(grid);
    for (int bit = 0; bit < kCrdBitCount; ++bit) {
        const QString number = QString::number(bit);
        grid->addWidget(Caption("Lb_CrdStsBit" + number, tr(kCrdBitCaptions[bit]), crdPage_), bit, 0);
        crdLamps_[size_t(bit)] = Lamp("Lb_CrdStsShowBit" + number, crdPage_);
        grid->addWidget(crdLamps_[size_t(bit)], bit, 1, Qt::AlignHCenter);
    }
    auto* positions = new QGroupBox(tr("Crd Position"), crdPage_);
    positions->setObjectName("GroupBox_CrdPos");
    auto* positionGrid = new QGridLayout(positions);
    for (int index = 0; index < 4; ++index) {
        positionGrid->addWidget(new QLabel(tr(kCrdPositionCaptions[index]), positions), index, 0);
        QLabel* value = Caption(QStringLiteral("Lb_Pos") + QLatin1String(kCrdAxisNames[index]),
                                QStringLiteral("0.00000000000"), positions);
        crdPositions_[size_t(index)] = value;
        positionGrid->addWidget(value, index, 1);
    }
    page->addWidget(positions);
    page->addWidget(Clip(crdPage_), 0, Qt::AlignHCenter);
    page->addStretch();
}

void TStatusFrm::ShowServoCardControls() { loopClosed_->setText(tr("Loop closed")); }

// The second argument of tr() is a disambiguation: it lets this text have a translation of its
// own, apart from the same words in the row table.
void TStatusFrm::ShowStepperCardControls() { loopClosed_->setText(tr("Loop Closed", "step/direction card")); }

// Reads status_, so the tick must have filled it first. For bit 9, a status of 0x0200 shifted
// right by 9 leaves 1 and lights the lamp.
void TStatusFrm::ShowStatusBit(const StatusRow& row) {
    for (size_t axis = 0; axis < kAxisCount; ++axis) row.lamps[axis]->Show((status_[axis] >> row.bit) & 1u);
}

// Picks the profile field out of the mode word and lights the one lamp that stands for it. A field
// of 2 is found at index 1, so the "S Curve" lamp goes on and the others go off; a field of 4 is
// not in the table.
void TStatusFrm::ShowProfileMode(uint16_t mode, const std::array<Indicator*, ProfileRowCount>& lamps) {
    const uint16_t field = (mode & QV_MODE_PRFL_FIELD) >> QV_MODE_PRFL_SHIFT;
    const uint16_t* const known = std::find(std::begin(kProfileModeOf), std::end(kProfileModeOf), field);
    // A mode with no lamp of its own leaves the lamps as they were.
    if (known == std::end(kProfileModeOf)) return;
    for (size_t row = 0; row < ProfileRowCount; ++row) lamps[row]->Show(kProfileModeOf[row] == field);
}

void TStatusFrm::ShowInterruptPanels() {
    // The card's interrupts are not followed: both values stay 0, and so do the texts.
    constexpr int interruptStatus = 0;
    constexpr int interruptCounter = 0;
    // The texts are null only until the first tick has built them, so translation and formatting
    // run once and later ticks reuse the strings.
    if (intrStatusText_.isNull()) {
        intrStatusText_ = tr("Intr stauts:") + QString::number(interruptStatus);
        intrCounterText_ = tr("Intr counter") + QString::number(interruptCounter);
    }
    statusBar_.SetText(MainStatusBar::IntrStatusPanel, intrStatusText_);
    statusBar_.SetText(MainStatusBar::IntrCounterPanel, intrCounterText_);
}

// One refresh of the display. Status and mode are read for the axes whichever page is shown,
// because the limit supervision needs the status; positions and coordinate data are read only for
// the page that is shown.
void TStatusFrm::Timer1Timer() {
    qvcmd::Workbench& wb = app_.wb;
    // QV_GetSts and QV_GetMode take no axis number, so QV_Axis has to come first in each round.
    // The results are stored by axis number less one, whatever the reading order.
    for (int axis : kReadOrder) {
        QV_Axis(int16_t(axis));
        QV_GetSts(&status_[size_t(axis - 1)]);
        QV_GetMode(&mode_[size_t(axis - 1)]);
    }
    // Runs before the drawing and outside the page test, so the limits are supervised on either
    // page. It is skipped while no function is set.
    if (SuperviseTableLimits) SuperviseTableLimits(status_[0], status_[1], status_[2]);
    if (wb.AxisPageShown) {
        // The comparison covers the axes together, so a change on one axis redraws the rows for
        // all of them. The copy is updated only here: a change that comes while the other page is
        // shown is still seen as a difference, and drawn, on the first tick after the return.
        if (shownStatus_ != status_) {
            for (const StatusRow& row : statusRows_) ShowStatusBit(row);
            shownStatus_ = status_;
        }
        if (shownMode_ != mode_) {
            for (size_t axis = 0; axis < kAxisCount; ++axis) ShowProfileMode(mode_[axis], profileLamps_[axis]);
            shownMode_ = mode_;
        }
        // The axes are selected again because the first loop has left axis 1 selected.
        for (int axis = 1; axis <= kAxisCount; ++axis) {
            const size_t index = size_t(axis - 1);
            QV_Axis(int16_t(axis));
            QV_GetAtlPos(&position_[index]);
            ShowValue(*axisPositions_[index], shownPositions_[index], int64_t{position_[index]},
                      [](int64_t position) { return QString::number(position); });
        }
    } else {
        uint16_t crdStatus = 0;
        QV_GetCrdSts(&crdStatus);
        if (shownCrdStatus_ != crdStatus) {
            for (int bit = 0; bit < kCrdBitCount; ++bit) crdLamps_[size_t(bit)]->Show((crdStatus >> bit) & 1u);
            shownCrdStatus_ = crdStatus;
        }
        double point[4] = {};
        QV_GetPrfPnt(point);
        // The doubles are compared by their bit patterns. A NaN therefore equals itself and is not
        // formatted again on each tick, as it would be with a floating-point comparison. The
        // formatter ignores its argument and takes the double from `point`, since the argument
        // holds only the bits.
        for (size_t index = 0; index < 4; ++index)
            ShowValue(*crdPositions_[index], shownPoint_[index], std::bit_cast<int64_t>(point[index]),
                      [&](int64_t) { return QString::asprintf("%.3f", point[index]); });
    }
    // The inputs are read only while the I/O panel is shown, and the pointer is tested because the
    // form may not exist.
    if (wb.IoPanelShown && app_.forms.IoForm) {
        uint16_t inputs = 0;
        QV_ExInpt(&inputs);
        app_.forms.IoForm->ShowInputs(inputs);
    }
    ShowInterruptPanels();
    // The loops leave another axis selected: axis 1 after the coordinate page, the last axis after
    // the axis page. Selecting the current axis again keeps later calls that rely on the selection
    // from reaching the wrong one, so this must stay the last card call of the tick.
    QV_Axis(int16_t(wb.Card().CurrentAxis));
}
