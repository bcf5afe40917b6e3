/*
 * Builds the demo's window and ties its parts together. The constructor creates the widgets in
 * three columns, then the call log, the dialogs and the helpers that get the whole window, and
 * ends with FormCreate; the later steps use what the earlier ones made. Controls carry object
 * names, by which XChangeLanguage finds them and sets their text from the caption tables.
 * CmdMemoChanged in the shared DemoState links the command log to the close: a text change sets
 * it, and FormClose asks about saving while it is set.
 */
#include "DemoMain.h"

#include "CallLog.h"
#include "CommandFiles.h"
#include "DataDlg.h"
#include "DataDlg1.h"
#include "DemoButtons.h"
#include "DemoDialogs.h"
#include "DialogParts.h"
#include "DemoMainTexts.h"
#include "IoControl.h"
#include "Jog.h"
#include "MtnNo.h"
#include "DemoState.h"
#include "LmtData.h"
#include "SinAxis.h"
#include "StatusDisplay.h"
#include "TrajApi.h"

#include "gui/wheel_guard.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kStatusRefreshMs = 50;
constexpr int kJogRepeatMs = 100;

// The widest text a position shows, and room beside it.
const QString kWidestPosition = QString::number(std::numeric_limits<int32_t>::min());
constexpr int kPositionMargin = 4;

// The extensions the save appends, by the save dialog's filter index.
const std::array<const char*, 4> kSaveExtensions = {".cmd", ".nc", ".txt", ".ini"};

// A status indicator: the letter "x", bold, gray for 0 and red for 1.
QLabel* Indicator(const QString& name, QWidget* parent) {
    QLabel* label = NamedLabel(name, parent, QStringLiteral("x"));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(14);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: gray"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A page control whose tabs all show at once: no scroll arrows hide some of them; where the
// fonts are too wide for the window, the captions are shortened instead.
QTabWidget* PageControl(const char* name, QWidget* parent) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QString::fromLatin1(name));
    pages->setUsesScrollButtons(false);
    pages->setElideMode(Qt::ElideRight);
    return pages;
}

QPlainTextEdit* Memo(const char* name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    return memo;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so just the listed ones are asked for;
// there is no maximize button, which suits the fixed size.
Tdemoform::Tdemoform(const TrajApi& api, DemoState& state, DemoDialogs& dialogs)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      api_(api), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("demoform"));
    setFixedSize(kSize);
    // The small font of the original's forms, in which every caption fits the fixed size.
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSize(8);
    // Set before any child is made: children inherit the family, and BuildCentre measures the
    // position font once to fix a minimum width.
    setFont(windowFont);
    // Narrow tabs, so that every page's tab shows on the fixed-size window.
    setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 5px; }"));
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->addWidget(BuildLeftColumn(), 22);
    columns->addWidget(BuildCentre(), 46);
    columns->addWidget(BuildStatusPages(), 32);

    // Setting the interval does not start a timer. Both must exist before status_ and jog_ are
    // made, as those get the whole window.
    GetStsTimer = new QTimer(this);
    GetStsTimer->setObjectName(QStringLiteral("GetStsTimer"));
    GetStsTimer->setInterval(kStatusRefreshMs);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kJogRepeatMs);

    // Needs the two memos and PageControl1, so it comes after the Build calls, and before LmitDlg
    // and IoControlFrm, which are given the log.
    log_ = std::make_unique<CallLog>(*CmdMemo, *CmdStsMemo, *PageControl1, dialogs_);
    DataFrm = new TDataFrm(dialogs_, this);
    LmitDlg = new TLmitDlg(api_, state_, *log_, dialogs_, this);
    DataDlgfrm = new TDataDlgfrm(state_.values, dialogs_, this);
    AxisControl = new TAxisControl(dialogs_, this);
    IoControlFrm = new TIoControlFrm(api_, state_, *log_, dialogs_, this);
    GetMtnNo = new TGetMtnNo(api_, state_, this);
    // Their choices decide what their buttons send: the wheel chooses none of them.
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{DataFrm, LmitDlg, DataDlgfrm, AxisControl, IoControlFrm, GetMtnNo})
        gui::RefuseWheelOnChoices(*dialog);
    buttons_ = std::make_unique<DemoButtons>(*this, api_, state_, dialogs_);
    files_ = std::make_unique<CommandFiles>(*this, api_, state_, dialogs_);
    status_ = std::make_unique<StatusDisplay>(*this, api_, state_);
    jog_ = std::make_unique<JogControl>(*this, api_, state_, dialogs_);

    // Any change of the text counts, typed or added by the program; FormClose reads the flag.
    connect(CmdMemo, &QPlainTextEdit::textChanged, this, [this] { state_.CmdMemoChanged = true; });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    FormCreate();
}

// Defined here because the unique_ptr members need the complete types. They go in reverse order,
// jog_ first and log_ last, all before the QWidget base deletes the child widgets, so the helpers'
// destructors still find the controls alive.
Tdemoform::~Tdemoform() = default;

QWidget* Tdemoform::BuildLeftColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* files = new QGridLayout;
    btnOpenFile = NamedButton(QStringLiteral("btnOpenFile"), column);
    btnSaveFile = NamedButton(QStringLiteral("btnSaveFile"), column);
    btnEditFile = NamedButton(QStringLiteral("btnEditFile"), column);
    btnExit = NamedButton(QStringLiteral("btnExit"), column);
    files->addWidget(btnOpenFile, 0, 0);
    files->addWidget(btnSaveFile, 0, 1);
    files->addWidget(btnEditFile, 1, 0);
    files->addWidget(btnExit, 1, 1);
    layout->addLayout(files);
    PGMemo = PageControl("PGMemo", column);
    PGMemo->setTabPosition(QTabWidget::South);
    CmdMemo = Memo("CmdMemo", PGMemo);
    CmdMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FileMemo = Memo("FileMemo", PGMemo);
    FileMemo->setReadOnly(true);
    FileMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The order of these calls fixes the page numbers used elsewhere: CmdMemo is 0, which
    // FormCreate selects, and FileMemo is 1. The caption table names the tabs by the same numbers,
    // and their text stays empty until XChangeLanguage.
    PGMemo->addTab(CmdMemo, QString());
    PGMemo->addTab(FileMemo, QString());
    layout->addWidget(PGMemo, 1);
    return column;
}

QWidget* Tdemoform::BuildCentre() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    AxisPosition = new QGroupBox(column);
    AxisPosition->setObjectName(QStringLiteral("AxisPosition"));
    // One row per axis; each value is wide enough for any 32-bit position and kept to the
    // right, so that a longer value neither is cut nor moves its neighbours.
    auto* positions = new QGridLayout(AxisPosition);
    positions->setVerticalSpacing(0);
    // Indexes count from 0 and names from 1: i = 0 makes Axis1 and Lb_Pos1 and fills Lb_Pos[0].
    for (int i = 0; i < 3; ++i) {
        positions->addWidget(NamedLabel(QStringLiteral("Axis%1").arg(i + 1), AxisPosition), i, 0);
        Lb_Pos[i] = NamedLabel(QStringLiteral("Lb_Pos%1").arg(i + 1), AxisPosition, QStringLiteral("0"));
        QFont font = Lb_Pos[i]->font();
        font.setBold(true);
        font.setPointSize(14);
        Lb_Pos[i]->setFont(font);
        Lb_Pos[i]->setStyleSheet(QStringLiteral("color: blue"));
        Lb_Pos[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Measured with the bold 14 point font set above, not with the window's. The widest text
        // is -2147483648, eleven characters with the sign.
        Lb_Pos[i]->setMinimumWidth(QFontMetrics(font).horizontalAdvance(kWidestPosition) + kPositionMargin);
        positions->addWidget(Lb_Pos[i], i, 1);
    }
    positions->setColumnStretch(2, 1);
    layout->addWidget(AxisPosition);
    MotionPage = PageControl("MotionPage", column);
    constexpr int kColumns = 3;
    // Pages are added in index order, so the tab number equals the page number of PageButtons and
    // of the MotionPage captions.
    for (int page = 0; page < kMotionPages; ++page) {
        auto* sheet = new QWidget(MotionPage);
        auto* grid = new QGridLayout(sheet);
        int index = 0;
        for (const Caption& button : PageButtons(page)) {
            QPushButton* b = NamedButton(QString::fromLatin1(button.control), sheet);
            // Filled row by row: the fifth button has index 4 and lands in row 4 / 3 = 1, column 4
            // % 3 = 1.
            grid->addWidget(b, index / kColumns, index % kColumns);
            ++index;
        }
        // An empty row below the buttons takes the spare height and pushes them up. Twelve buttons
        // use rows 0 to 3 and stretch row 5; eleven use the same rows and stretch row 4.
        grid->setRowStretch(index / kColumns + 1, 1);
        MotionPage->addTab(sheet, QString());
    }
    layout->addWidget(MotionPage, 1);
    return column;
}

QWidget* Tdemoform::BuildStatusPages() {
    PageControl1 = PageControl("PageControl1", this);

    auto* axisPage = new QWidget(PageControl1);
    auto* axisGrid = new QGridLayout(axisPage);
    axisGrid->setVerticalSpacing(0);
    for (int axis = 1; axis <= 3; ++axis)
        axisGrid->addWidget(NamedLabel(QStringLiteral("LbAxisHead%1").arg(axis), axisPage,
                                       QStringLiteral(" %1").arg(axis)),
                            0, axis);
    int row = 1;
    for (const StatusRow& status : AxisStatusRows()) {
        const QString name = QString::fromLatin1(status.control);
        axisGrid->addWidget(NamedLabel(name, axisPage), row, 0);
        // The indicators take the row's name plus the axis, such as Lb_MtnDoneAxis2; the caption
        // lookup uses the bare name, so it leaves their letter alone.
        for (int axis = 1; axis <= 3; ++axis)
            axisGrid->addWidget(Indicator(name + QStringLiteral("Axis%1").arg(axis), axisPage), row, axis);
        ++row;
    }
    QLabel* axisNote = NamedLabel(QStringLiteral("LbAxisStsNote"), axisPage);
    axisNote->setWordWrap(true);
    axisGrid->addWidget(axisNote, row, 0, 1, 4);
    PageControl1->addTab(axisPage, QString());

    auto* crdPage = new QWidget(PageControl1);
    auto* crdGrid = new QGridLayout(crdPage);
    crdGrid->setVerticalSpacing(0);
    row = 0;
    for (const StatusRow& status : CrdStatusRows()) {
        crdGrid->addWidget(NamedLabel(QString::fromLatin1(status.control), crdPage), row, 0);
        // Named by bit, not by row, so moving a table entry moves the indicator without renaming
        // it.
        crdGrid->addWidget(Indicator(QStringLiteral("Lb_CrdStsShowBit%1").arg(status.bit), crdPage), row, 1);
        ++row;
    }
    QLabel* crdNote = NamedLabel(QStringLiteral("LbCrdStsNote"), crdPage);
    crdNote->setWordWrap(true);
    crdGrid->addWidget(crdNote, row, 0, 1, 2);
    PageControl1->addTab(crdPage, QString());

    auto* commandPage = new QWidget(PageControl1);
    auto* commandLayout = new QGridLayout(commandPage);
    CmdStsMemo = Memo("CmdStsMemo", commandPage);
    CmdStsMemo->setReadOnly(true);
    btnSaveCmd = NamedButton(QStringLiteral("btnSaveCmd"), commandPage);
    btnClearCmd = NamedButton(QStringLiteral("btnClearCmd"), commandPage);
    commandLayout->addWidget(CmdStsMemo, 0, 0, 1, 2);
    commandLayout->addWidget(btnSaveCmd, 1, 0);
    commandLayout->addWidget(btnClearCmd, 1, 1);
    PageControl1->addTab(commandPage, QString());
    return PageControl1;
}

// Also runs on a window already in use, so it sets state back instead of assuming fresh values; it
// leaves the text of both memos alone.
void Tdemoform::FormCreate() {
    state_.DemoTitle = InLanguage(kDemoTitle);
    state_.CardOpened = false;
    setWindowTitle(state_.DemoTitle);
    state_.CurrentFileName.clear();
    CmdMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CmdMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PGMemo->setCurrentIndex(0);
    btnOpenFile->setEnabled(false);
    XChangeLanguage();
    // The changed flag of the command log is kept: a hard reset must not let lines that were
    // never saved go without the question at the close.
    state_.values.Reset();
    // Entry 0 is .cmd, although ChosenFile counts its filters from 1. The copy needs
    // SaveExtensions to have at least four places.
    for (size_t i = 0; i < kSaveExtensions.size(); ++i)
        state_.SaveExtensions[i] = QString::fromLatin1(kSaveExtensions[i]);
    state_.IoOutputShadow = 0xFFFF;
}

void Tdemoform::XChangeLanguage() {
    // findChild searches the whole window by object name, so names must be unique or just one of
    // the namesakes gets the text. page counts only for a tab widget. If nothing is found, every
    // cast of the null pointer gives null and the entry is passed over without a message.
    auto setCaption = [this](const char* control, int page, const Text& text) {
        QWidget* widget = findChild<QWidget*>(QString::fromLatin1(control));
        if (auto* pages = qobject_cast<QTabWidget*>(widget))
            pages->setTabText(page, InLanguage(text));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(InLanguage(text));
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setText(InLanguage(text));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(InLanguage(text));
    };
    for (const Caption& c : MainCaptions()) setCaption(c.control, c.page, c.text);
    for (int page = 0; page < kMotionPages; ++page)
        for (const Caption& c : PageButtons(page)) setCaption(c.control, c.page, c.text);
    for (const StatusRow& r : AxisStatusRows()) setCaption(r.control, -1, r.text);
    for (const StatusRow& r : CrdStatusRows()) setCaption(r.control, -1, r.text);
}

// Picks by code: 105 gives DataDlgfrm, 302 gives AxisControl, and anything not listed falls to
// DataFrm. Each dialog is one object reused for several codes, so it has to be arranged at every
// call, and an earlier returned reference shows the latest arrangement.
PreparedDialog& Tdemoform::ActiveButton(int code) {
    if ((code >= 101 && code <= 112) || code == 501) {
        DataDlgfrm->Arrange(code);
        return *DataDlgfrm;
    }
    if (code == 3 || (code >= 301 && code <= 305)) {
        AxisControl->Arrange(code);
        return *AxisControl;
    }
    DataFrm->Arrange(code);
    return *DataFrm;
}

bool Tdemoform::FormClose() {
    if (state_.CmdMemoChanged) {
        const BoxAnswer answer = dialogs_.ShowBox(
            {BoxIcon::None, BoxButtons::YesNoCancel, QStringLiteral("Information"), InLanguage(kCloseQuestion)});
        if (answer == BoxAnswer::Cancel) return false;
        // A save that was cancelled or failed keeps the window, and the log, for another try.
        if (answer == BoxAnswer::Yes && !SaveCommandLog()) return false;
    }
    // Reached on each path that lets the window close, whether or not CardOpened is set; the
    // result does not keep the window open.
    api_.QV_Close();
    return true;
}

bool Tdemoform::SaveCommandLog() { return files_->SaveCommandLog(); }

void Tdemoform::closeEvent(QCloseEvent* event) {
    // Comes first so that a jog does not run on while the question waits, nor past QV_Close. This
    // happens even if the close is then refused.
    jog_->EndJog();
    if (FormClose())
        event->accept();
    else
        event->ignore();
}
