/*
 * Runs the main window: its toolbars and menus, the document area, the panels' visibility, and the
 * card from opening to closing. The constructor loads the settings and builds the window,
 * ConnectForms ties in the other forms once they exist, and the first show runs FormShow, which
 * opens the card and starts StartTimer. StartTimerTimer then restores the start choices and starts
 * the status timer; closeEvent ends it all through Shutdown. Menu entries mostly trigger the
 * toolbar actions, so the checked state of those actions tells which panel is open.
 */
#include "UnitMain.h"

#include "TerminationSignal.h"
#include "UnitChild.h"
#include "UnitOption.h"
#include "about/Pictures.h"
#include "about/UnitAbout.h"
#include "common/CardSetup.h"
#include "common/Forms.h"
#include "common/MainStatusBar.h"
#include "common/WorkbenchDialogs.h"
#include "panels/UnitAxis.h"
#include "panels/UnitBase.h"
#include "panels/UnitCord.h"
#include "panels/UnitIO.h"
#include "status/FrmSts.h"
#include "tuning/UnitPID.h"
#include "widgets/ScrollingText.h"
#include "widgets/SideBarMenu.h"
#include "xytable/UnitTable.h"

#include "QVDll.h"
#include "w32/profile.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

using qvcmd::MessageIcon;

namespace {

constexpr int kStartupStepMs = 200;
// An upper limit, so that layouts which keep asking for each other cannot hold up the start for
// good.
constexpr int kMostLayoutRounds = 16;

// Lays the windows out now, in as many rounds as it takes: a layout done may ask for its
// parent's to be done again.
void SettleLayouts() {
    // Installed on the application, it sees the events delivered to the other objects. It counts
    // layout requests and returns false, so each still reaches its receiver.
    struct Counter : QObject {
        int delivered = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest) ++delivered;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int round = 0; round < kMostLayoutRounds; ++round) {
        counter.delivered = 0;
        // A null receiver means any object, and the type limits the delivery to layout requests;
        // other posted events stay queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A round that delivered nothing means all is settled. If a child's layout makes its
        // parent ask again, the first round counts both or leaves the parent's request to the
        // second, and the loop goes on until a round stays empty.
        if (counter.delivered == 0) break;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

}  // namespace

// The other forms do not exist yet while this runs, so the constructor must not reach through
// forms_. CompilerSelect is passed as a function because the user can change it later; a copied
// value would go stale.
TMainForm::TMainForm(WorkbenchApp& app)
    : app_(app), forms_(app.forms), MDIClient_(new QMdiArea(this)), StatusBar1_(new MainStatusBar(this)),
      StatusFrm1_(new TStatusFrm(app, *StatusBar1_)),
      documents_(*MDIClient_, app.dialogs, [this] { return app_.wb.CompilerSelect; }),
      kit_(app.dialogs, *StatusBar1_,
           [this](const QString& line) {
               // The document is looked up for each line, so output follows the active window;
               // with no document open the line is dropped.
               if (TMDIChild* document = documents_.Active()) document->AddLine(line);
           }),
      run_({*this, *StatusBar1_, documents_, app.dialogs, [this] { return app_.wb.CompilerSelect; },
            [this] { RunGCode(); }, &TerminationSignal::Pending}) {
    setObjectName("MainForm");
    qvcmd::Workbench& wb = app_.wb;
    wb.TableWindowOpen = false;
    // Defaults come before the saved settings; the other way round they would overwrite what was
    // just loaded.
    qvcmd::InitDefaultParams(wb);
    qvcmd::LoadSettings(wb, app_.dialogs, app_.programDir);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) wb.ScreenWidth = screen->geometry().width();
    // Taken as true until FormShow finds otherwise. Shutdown reads it to decide whether the start
    // options are saved.
    wb.CardOpenedAtStart = true;
    setWindowTitle(QStringLiteral("QV Ordanix ISA 3.1"));

    MDIClient_->setObjectName("MDIClient");
    MDIClient_->setBackground(QBrush(pictures::BackgroundTile()));
    setCentralWidget(MDIClient_);
    setStatusBar(StatusBar1_);
    auto* dock = new QDockWidget(this);
    dock->setObjectName("StatusDock");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it, and with no dock features set the status
    // area stays fixed at the right.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(StatusFrm1_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    connect(&StatusFrm1_->Timer1, &QTimer::timeout, this, &TMainForm::StatusFrm1Timer1Timer);
    connect(StatusFrm1_->PageControl(), &QTabWidget::currentChanged, this, &TMainForm::FollowStatusPage);

    StartTimer.setObjectName("StartTimer");
    // The start step runs once, 200 ms after FormShow starts the timer.
    StartTimer.setSingleShot(true);
    StartTimer.setInterval(kStartupStepMs);
    connect(&StartTimer, &QTimer::timeout, this, &TMainForm::StartTimerTimer);

    connect(&documents_, &DocumentManager::EditorKeyPressed, this, &TMainForm::ShowCaret);
    // The actions and toolbars must exist before CreateMenus, which reads their texts, icons and
    // pointers.
    CreateActions();
    CreateMenus();
    // On the application rather than a widget, because the quit event handled in eventFilter is
    // sent there.
    QCoreApplication::instance()->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

QAction* TMainForm::Action(const char* name, const QString& text, const QString& hint) {
    // The window is the parent and so owns the action.
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    // A hint "short|long" shows its short part as the button's tool tip. No part goes to the
    // status bar: a status tip would hide its eight panels for as long as the pointer stays.
    action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    return action;
}

QToolBar* TMainForm::ToolBar(const char* name, const QString& title, std::initializer_list<QAction*> items) {
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(QString::fromLatin1(name));
    for (QAction* item : items) bar->addAction(item);
    return bar;
}

void TMainForm::CreateActions() {
    using pictures::Glyph;
    // The first member is a reference to the window's own pointer, so the loop below can fill
    // Tb_New and the others straight from the table.
    struct Item {
        QAction*& action;
        const char* name;
        const char* hint;
        Glyph glyph;
        bool autoCheck;
        void (TMainForm::*handler)();
    };
    // Tb_Exit opens the about dialog and Tb_About ends the program; hint, glyph and handler agree
    // in each row, so go by those and not by the names. Rows with a null handler are connected by
    // hand below the loop.
    const Item items[] = {
        {Tb_New, "Tb_New", "New", Glyph::New, false, &TMainForm::Tb_NewClick},
        {Tb_Open, "Tb_Open", "Open", Glyph::Open, false, &TMainForm::Tb_OpenClick},
        {Tb_Save, "Tb_Save", "Save", Glyph::Save, false, &TMainForm::Tb_SaveClick},
        {Tb_SaveAs, "Tb_SaveAs", "Save as", Glyph::SaveAs, false, &TMainForm::Tb_SaveAsClick},
        {Tb_Cut, "Tb_Cut", "Cut|Cuts the selection and puts it on the Clipboard", Glyph::Cut, false, nullptr},
        {Tb_Copy, "Tb_Copy", "Copy|Copies the selection and puts it on the Clipboard", Glyph::Copy, false, nullptr},
        {Tb_Paste, "Tb_Paste", "Paste|Inserts Clipboard contents", Glyph::Paste, false, nullptr},
        {Tb_WindowC, "Tb_WindowC", "Cascade", Glyph::Cascade, false, nullptr},
        {Tb_WindowV, "Tb_WindowV", "Tile Vertically", Glyph::TileVertical, false, nullptr},
        {Tb_WindowH, "Tb_WindowH", "Tile Horizontally", Glyph::TileHorizontal, false, nullptr},
        {Tb_Axis, "Tb_Axis", "Axis based control", Glyph::Axis, true, &TMainForm::Tb_AxisClick},
        {Tb_Crd, "Tb_Crd", "Coordinate based control", Glyph::Coordinate, true, &TMainForm::Tb_CrdClick},
        {Tb_Io, "Tb_Io", "IO control", Glyph::Io, true, &TMainForm::Tb_IoClick},
        {Tb_Base, "Tb_Base", "Base parameter setting", Glyph::Base, true, &TMainForm::Tb_BaseClick},
        {Tb_Option, "Tb_Option", "Option", Glyph::Option, true, &TMainForm::Tb_OptionClick},
        {Tb_StageControl, "Tb_StageControl", "XY Table Control", Glyph::Table, true, &TMainForm::Tb_StageControlClick},
        {Tb_PID, "Tb_PID", "PID Tuning Assistant", Glyph::Pid, false, &TMainForm::Tb_PIDClick},
        {Tb_Run, "Tb_Run", "Run", Glyph::Run, false, &TMainForm::Tb_RunClick},
        {Tb_Exit, "Tb_Exit", "Currently no help available, only About", Glyph::About, false, &TMainForm::Tb_ExitClick},
        {Tb_About, "Tb_About", "Exit", Glyph::Exit, false, &TMainForm::Tb_AboutClick},
    };
    for (const Item& item : items) {
        item.action = Action(item.name, QString::fromLatin1(item.hint).section(QLatin1Char('|'), 0, 0),
                             QString::fromLatin1(item.hint));
        item.action->setIcon(pictures::Icon(item.glyph));
        item.action->setCheckable(item.autoCheck);
        // Connected to triggered, not toggled: a click or trigger() flips the check mark first and
        // then runs the handler, while setChecked() changes the mark alone. The panel code relies
        // on this to correct a button without running its handler again.
        if (item.handler) connect(item.action, &QAction::triggered, this, item.handler);
    }
    Tb_Run->setText(QStringLiteral(" RUN"));
    // Finds the editor at the moment of the click, since the active document changes; it gives
    // null when none is open, and the edit commands then do nothing.
    auto editor = [this]() -> QPlainTextEdit* {
        TMDIChild* child = documents_.Active();
        return child ? child->RichEdit1() : nullptr;
    };
    connect(Tb_Cut, &QAction::triggered, this, [editor] {
        if (QPlainTextEdit* e = editor()) e->cut();
    });
    connect(Tb_Copy, &QAction::triggered, this, [editor] {
        if (QPlainTextEdit* e = editor()) e->copy();
    });
    connect(Tb_Paste, &QAction::triggered, this, [editor] {
        if (QPlainTextEdit* e = editor()) e->paste();
    });
    connect(Tb_WindowC, &QAction::triggered, MDIClient_, &QMdiArea::cascadeSubWindows);
    // The orientation is the direction in which the windows are lined up: tiling vertically puts
    // them side by side, hence Horizontal.
    connect(Tb_WindowV, &QAction::triggered, this, [this] { TileDocuments(Qt::Horizontal); });
    connect(Tb_WindowH, &QAction::triggered, this, [this] { TileDocuments(Qt::Vertical); });

    TBToolbar1 =
        ToolBar("TBToolbar1", QStringLiteral("General"),
                {Tb_New, Tb_Open, Tb_Save, Tb_SaveAs, Tb_Cut, Tb_Copy, Tb_Paste, Tb_WindowC, Tb_WindowV, Tb_WindowH});
    TBToolbar2 = ToolBar("TBToolbar2", QStringLiteral("Control"),
                         {Tb_Axis, Tb_Crd, Tb_Io, Tb_Base, Tb_Option, Tb_StageControl, Tb_PID, Tb_Run});
    TBToolbar3 = ToolBar("TBToolbar3", QStringLiteral("Help and Exit"), {Tb_Exit, Tb_About});
    // The button exists only after the toolbar has been given the action, so its style is set
    // here.
    if (auto* runButton = qobject_cast<QToolButton*>(TBToolbar2->widgetForAction(Tb_Run)))
        runButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// Builds two kinds of entries: those that press a toolbar action, and plain ones with a slot of
// their own. It needs the actions and the three toolbars that CreateActions makes.
void TMainForm::CreateMenus() {
    auto menu = [this](const QString& title) {
        auto* m = new SideBarMenu(title, QStringLiteral("Welcome"), this);
        menuBar()->addMenu(m);
        return m;
    };
    // A menu item that presses a toolbar item in code.
    auto presses = [this](QMenu* m, const char* name, const QString& text, QAction* item, QKeySequence keys = {}) {
        QAction* entry = Action(name, text, item->toolTip());
        entry->setShortcut(keys);
        entry->setIcon(item->icon());
        // The entry triggers the toolbar action instead of calling its handler, so a checkable
        // item also flips its mark, just as a click on the button would.
        connect(entry, &QAction::triggered, item, &QAction::trigger);
        m->addAction(entry);
        return entry;
    };
    auto plain = [this](QMenu* m, const char* name, const QString& text, QKeySequence keys = {}) {
        QAction* entry = Action(name, text);
        entry->setShortcut(keys);
        m->addAction(entry);
        return entry;
    };

    QMenu* file = menu(QStringLiteral("&File"));
    presses(file, "New1", QStringLiteral("&New"), Tb_New, QKeySequence(Qt::CTRL | Qt::Key_N));
    presses(file, "Open1", QStringLiteral("&Open"), Tb_Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(plain(file, "Close1", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)),
            &QAction::triggered, &documents_, &DocumentManager::CloseActive);
    presses(file, "Save1", QStringLiteral("&Save"), Tb_Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    presses(file, "SaveAs1", QStringLiteral("Save &As"), Tb_SaveAs);
    // Shares its handler with Tb_Run but is an entry of its own, with F9 as its key.
    connect(plain(file, "RunCurrentFile1", QStringLiteral("&Run Current File"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, &TMainForm::Tb_RunClick);
    file->addSeparator();
    // E&xit ends the program, as its name says.
    presses(file, "Exit1", QStringLiteral("E&xit"), Tb_About, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));

    QMenu* edit = menu(QStringLiteral("&Edit"));
    presses(edit, "Cut1", QStringLiteral("Cu&t"), Tb_Cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    presses(edit, "Copy1", QStringLiteral("&Copy"), Tb_Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    presses(edit, "Paste1", QStringLiteral("&Paste"), Tb_Paste, QKeySequence(Qt::CTRL | Qt::Key_V));

    QMenu* view = menu(QStringLiteral("&View"));
    // The panel entries show a panel and never close it: choosing one twice leaves the panel open,
    // where the toolbar button would toggle it. The form pointer is read at each click, because a
    // reset replaces the control panels.
    connect(plain(view, "AxisForm1", QStringLiteral("&Axis Form")), &QAction::triggered, this, [this] {
        ApplyCardTypeLayout();
        ShowPanel(Tb_Axis, *forms_.AxisForm);
    });
    connect(plain(view, "CoordinateForm1", QStringLiteral("&Coordinate Form")), &QAction::triggered, this,
            [this] { ShowPanel(Tb_Crd, *forms_.CordForm); });
    connect(plain(view, "IoForm1", QStringLiteral("&Io Form")), &QAction::triggered, this,
            [this] { ShowPanel(Tb_Io, *forms_.IoForm); });
    connect(plain(view, "BaseForm1", QStringLiteral("&Base Form")), &QAction::triggered, this, [this] {
        ApplyCardTypeLayout();
        ShowPanel(Tb_Base, *forms_.BaseForm);
    });
    connect(plain(view, "OptionForm1", QStringLiteral("&Option Form")), &QAction::triggered, this,
            [this] { ShowPanel(Tb_Option, *forms_.OptionForm); });
    presses(view, "TableControlForm1", QStringLiteral("&Table Control Form"), Tb_StageControl);
    presses(view, "PIDTuningAssistant1", QStringLiteral("&PID Tuning Assistant"), Tb_PID);
    view->addSeparator();
    const std::pair<const char*, std::pair<const char*, QToolBar*>> toolbarItems[] = {
        {"GeneralToolbar1", {"General Toolbar", TBToolbar1}},
        {"ControlToolbar1", {"Control Toolbar", TBToolbar2}},
        {"HelpandExitToolBar1", {"Help and Exit ToolBar", TBToolbar3}},
    };
    for (const auto& [name, item] : toolbarItems) {
        QAction* entry = plain(view, name, QString::fromLatin1(item.first));
        QToolBar* bar = item.second;
        entry->setCheckable(true);
        entry->setChecked(true);
        // triggered carries the new check state, which becomes the toolbar's visibility.
        connect(entry, &QAction::triggered, bar, &QToolBar::setVisible);
        // Also when the toolbar was closed by its own means.
        connect(bar, &QToolBar::visibilityChanged, entry, &QAction::setChecked);
    }

    QMenu* window = menu(QStringLiteral(" &Window "));
    presses(window, "Cascade1", QStringLiteral("&Cascade"), Tb_WindowC);
    presses(window, "TileHorizontally1", QStringLiteral("Tile &Horizontally"), Tb_WindowH);
    presses(window, "TileVertically1", QStringLiteral("Tile &Vertically"), Tb_WindowV);

    QMenu* help = menu(QStringLiteral("&Help"));
    presses(help, "HelpContent1", QStringLiteral("&Help Content"), Tb_Exit);
    // Both help entries lead to the about dialog through Tb_Exit.
    presses(help, "About1", QStringLiteral("&About"), Tb_Exit);
}

namespace {

void ReleaseItemOnClose(QAction* item, PanelForm* panel) {
    // However a panel closes, its button comes up again. setChecked does not emit triggered, so
    // the click handler is not run a second time. With the action as context, the connection ends
    // with either object.
    QObject::connect(panel, &PanelForm::Closed, item, [item] { item->setChecked(false); });
}

}  // namespace

void TMainForm::ConnectForms() {
    // The control panels have their own function because they are connected again after each
    // reset; the panels below are connected once.
    ConnectControlPanels();
    const std::pair<QAction*, PanelForm*> panels[] = {{Tb_Base, forms_.BaseForm},
                                                      {Tb_Option, forms_.OptionForm},
                                                      {Tb_StageControl, forms_.TableForm}};
    for (const auto& [item, panel] : panels) ReleaseItemOnClose(item, panel);
    // The table window gets these functions instead of the main window itself. They look up forms_
    // and the active document when called, not now.
    TableHost table;
    table.statusDisplay = StatusFrm1_;
    table.setPanelsEnabled = [this](bool enabled) {
        // The control panels of the moment: a reset of the base panel creates them anew.
        for (QWidget* panel : std::initializer_list<QWidget*>{forms_.AxisForm, forms_.CordForm, forms_.IoForm,
                                                              forms_.OptionForm, forms_.BaseForm})
            if (panel) panel->setEnabled(enabled);
    };
    // The table passes a card type of its own, so the layout can follow a card other than the one
    // stored as current.
    table.applyCardTypeLayout = [this](uint8_t cardType) { ApplyCardTypeLayout(cardType); };
    table.selectLanguage = [this](int compilerSelect) { forms_.OptionForm->SetLanguageChoice(compilerSelect); };
    // Gives the document a run should use: the active one, or else one the user picks in a file
    // dialog. Cancelling the dialog returns no document.
    table.documentForRun = [this]() -> std::optional<RunDocument> {
        TMDIChild* document = documents_.Active();
        if (!document) {
            const std::optional<QString> path =
                app_.dialogs.AskFileName(forms_.TableForm, FileDialogKind::Open, app_.wb.CompilerSelect);
            if (!path) return std::nullopt;
            document = documents_.OpenFile(*path);
            document->RichEdit1()->setFocus();
            document->SetModified(false);
        }
        // The flag is true when the file on disk holds the text shown: the document has a file and
        // no unsaved change. "NONAME  1" gives false, as does an edited file.
        return RunDocument{document->windowTitle(), !HasNoFile(*document) && !document->Modified()};
    };
    forms_.TableForm->Connect(std::move(table));
}

void TMainForm::ConnectControlPanels() {
    const std::pair<QAction*, PanelForm*> panels[] = {{Tb_Axis, forms_.AxisForm},
                                                      {Tb_Crd, forms_.CordForm},
                                                      {Tb_Io, forms_.IoForm}};
    for (const auto& [item, panel] : panels) {
        // The old connections died with the old panels, so each new panel needs this again. On the
        // first call panelFont_ is still empty, because ConnectForms comes before FormShow, and
        // the fonts then follow in ApplyStartupFonts.
        ReleaseItemOnClose(item, panel);
        // A panel made anew after a reset looks as the first one did: its layout fits its
        // fixed size only in the fonts the show sequence gave.
        if (panelFont_) panel->setFont(*panelFont_);
    }
}

void TMainForm::TileDocuments(Qt::Orientation orientation) {
    const QList<QMdiSubWindow*> windows = MDIClient_->subWindowList();
    if (windows.isEmpty()) return;
    const QRect area = MDIClient_->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // A maximised or minimised window has to return to its normal state before it can take a
        // tile's geometry.
        windows[i]->showNormal();
        // Multiplying before dividing spreads the rounding: with a width of 1000 and three
        // windows, the left edges are 0, 333 and 666, each window is 333 wide and one pixel stays
        // free at the right.
        if (orientation == Qt::Horizontal)
            windows[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
        else
            windows[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
    }
}

void TMainForm::ShowCaret(TMDIChild* child) {
    // A key in a document that is not the active one must not change the position shown.
    if (child != documents_.Active()) return;
    // The signal comes before the editor handles the key, so this is the caret position before the
    // key takes effect. Both numbers count from 0: the first line shows as "Line: 0".
    const QTextCursor cursor = child->RichEdit1()->textCursor();
    StatusBar1_->SetText(MainStatusBar::LinePanel, QStringLiteral("Line: %1").arg(cursor.blockNumber()));
    StatusBar1_->SetText(MainStatusBar::ColumnPanel, QStringLiteral("Column: %1").arg(cursor.positionInBlock()));
}

// Uses the type of the current card in the settings.
void TMainForm::ApplyCardTypeLayout() { ApplyCardTypeLayout(app_.wb.Card().CardType); }

// Brings the base form, the status area and the axis form to the same card type. Types other than
// kServoCardType get the stepper controls.
void TMainForm::ApplyCardTypeLayout(uint8_t cardType) {
    if (cardType == qvcmd::kServoCardType) {
        forms_.BaseForm->ShowServoCardControls();
        StatusFrm1_->ShowServoCardControls();
        // The axis form is missing between DestroyControlPanels and CreateControlPanels; the base
        // form is not part of that reset and needs no test.
        if (forms_.AxisForm) forms_.AxisForm->ShowServoCardControls();
    } else {
        forms_.BaseForm->ShowStepperCardControls();
        StatusFrm1_->ShowStepperCardControls();
        if (forms_.AxisForm) forms_.AxisForm->ShowStepperCardControls();
    }
}

void TMainForm::FollowStatusPage() {
    // Recorded in the workbench so that code without access to this window can tell whether the
    // axis page is in front.
    app_.wb.AxisPageShown = StatusFrm1_->PageControl()->currentWidget() == StatusFrm1_->TabSheet_AxisSts();
}

void TMainForm::ShowPanel(QAction* item, QWidget& panel) {
    panel.show();
    panel.raise();
    // Needed when the panel was opened from the View menu, whose entry does not press the button;
    // after a click on the button the mark is already set.
    item->setChecked(true);
}

void TMainForm::TogglePanel(QAction* item, QWidget& panel) {
    // The click has already flipped the mark, so unchecked here means the user wants the panel
    // closed.
    if (!item->isChecked()) {
        panel.close();
    } else if (app_.wb.TableWindowOpen) {
        app_.dialogs.Show(this, MessageIcon::None, tr("The XY Table Control Window must be closed first"));
        // Takes back the mark the click made, because the panel stays closed.
        item->setChecked(false);
    } else {
        ShowPanel(item, panel);
    }
}

void TMainForm::Tb_NewClick() { documents_.New(); }

void TMainForm::Tb_OpenClick() { documents_.Open(); }

void TMainForm::Tb_SaveClick() {
    // With no document open the command does nothing; the same holds for Save As.
    if (TMDIChild* child = documents_.Active()) documents_.Save(*child);
}

void TMainForm::Tb_SaveAsClick() {
    if (TMDIChild* child = documents_.Active()) documents_.SaveAs(*child);
}

void TMainForm::Tb_AxisClick() {
    // The controls are fitted to the card type before the panel can appear, since the type may
    // have changed since it was last shown.
    ApplyCardTypeLayout();
    TogglePanel(Tb_Axis, *forms_.AxisForm);
}

void TMainForm::Tb_BaseClick() {
    ApplyCardTypeLayout();
    TogglePanel(Tb_Base, *forms_.BaseForm);
}

void TMainForm::Tb_CrdClick() { TogglePanel(Tb_Crd, *forms_.CordForm); }

void TMainForm::Tb_IoClick() { TogglePanel(Tb_Io, *forms_.IoForm); }

void TMainForm::Tb_OptionClick() { TogglePanel(Tb_Option, *forms_.OptionForm); }

void TMainForm::Tb_StageControlClick() {
    // Does not go through TogglePanel: its test for an open table window is meant for the other
    // panels.
    if (Tb_StageControl->isChecked())
        ShowPanel(Tb_StageControl, *forms_.TableForm);
    else
        forms_.TableForm->close();
}

void TMainForm::Tb_PIDClick() {
    // The card type is tested first, so a user with another card gets that reason even while the
    // table window is open.
    if (app_.wb.Card().CardType != qvcmd::kServoCardType)
        app_.dialogs.Show(this, MessageIcon::None,
                          tr("The current card type is not QV720-R1, PID tuning is only "
                             "applicable on QV720-R1 card"));
    else if (app_.wb.TableWindowOpen)
        app_.dialogs.Show(this, MessageIcon::None, tr("The XY Table Control Window must be closed first"));
    else
        app_.dialogs.ShowModal(*forms_.PIDForm, this);
}

void TMainForm::Tb_RunClick() { run_.Run(); }

// Called back by run_, which was given this function in the constructor; the table form does the
// work.
void TMainForm::RunGCode() { forms_.TableForm->RunFromMainWindow(); }

void TMainForm::Tb_AboutClick() {
    // The card is closed once more only when the window did close: a document that refused
    // keeps the program running, with its card.
    if (close()) QV_Close();
}

void TMainForm::Tb_ExitClick() { app_.dialogs.ShowModal(*forms_.AboutForm, this); }

void TMainForm::StatusFrm1Timer1Timer() { StatusFrm1_->Timer1Timer(); }

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window
    // returns. shown_ also covers later shows by the program, so the card is opened by the first
    // show alone.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    FormShow();
}

void TMainForm::ApplyStartupFonts() {
    QFont mainFont(QStringLiteral("Arial"));
    mainFont.setPointSize(10);
    setFont(mainFont);
    // Kept in panelFont_ and not in a local, so that ConnectControlPanels can give the same font
    // to panels built after a reset.
    QFont& panelFont = panelFont_.emplace(QStringLiteral("Arial"));
    panelFont.setPointSize(8);
    for (QWidget* panel :
         std::initializer_list<QWidget*>{forms_.AxisForm, forms_.CordForm, forms_.IoForm, forms_.BaseForm,
                                         forms_.OptionForm, forms_.AboutForm, forms_.TableForm, forms_.PIDForm})
        panel->setFont(panelFont);
    // As a child of the main window the menu bar would otherwise take its 10 point font; here it
    // gets the panels' 8 points.
    menuBar()->setFont(panelFont);
    forms_.AboutForm->ScrollText()->setTextColor(Qt::yellow);
}

void TMainForm::FormShow() {
    qvcmd::Workbench& wb = app_.wb;
    const qvcmd::CardSettings& card = wb.Card();
    const int16_t opened = QV_Open(card.Address, card.Irq);
    // The reset is tried even when opening failed, and both results are judged together below.
    const int16_t reset = QV_Reset();
    if (opened != 0 || reset != 0) {
        app_.dialogs.Show(this, MessageIcon::Error, tr("QV Device open failed(ISA)"));
        // Makes Shutdown skip saving the start options, which were never put into the option form
        // in this run.
        wb.CardOpenedAtStart = false;
        // Closed from the message loop: the window may be in the middle of being shown.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    ApplyStartupFonts();
    // The window takes its size for these fonts now, before it is on screen: a window manager
    // takes a resize after it has maximised the window for the user's, and un-maximises it.
    SettleLayouts();
    // The card is set up with the axis parameters of the current card before its alarms are read.
    SetUpCard(card, wb.axes[wb.CurrentCard], kStartupSetup);
    // The two alarms are independent and may each bring up a box, one after the other.
    const AxisAlarms alarms = ReadAxisAlarms(wb.machine);
    if (alarms.servoAlarm)
        app_.dialogs.Show(this, MessageIcon::Warning,
                          tr("Currently there is(are) axis(axes) in servo alarm, clear "
                             "it(them), or axis(axes) will not run"));
    if (alarms.limitTripped)
        app_.dialogs.Show(this, MessageIcon::Warning,
                          tr("Currently there is(are) axis limit(s) triggered, clear it(them) "
                             "or axis(axes) will not run"));
    // Started last, so the start step waits until the alarm boxes have been answered. On a failed
    // open it is never reached, and no panel opens by itself.
    StartTimer.start();
}

void TMainForm::StartTimerTimer() {
    qvcmd::Workbench& wb = app_.wb;
    TOptionForm& option = *forms_.OptionForm;
    StartTimer.stop();
    // Comes before the start panel is triggered, so the panel appears with the controls of the
    // card in use.
    ApplyCardTypeLayout();
    option.SetLanguageChoice(wb.CompilerSelect);
    // Triggering the action takes the same way as a click on New.
    if (wb.NewDocument != 0) Tb_New->trigger();
    option.SetNewDocumentChecked(wb.NewDocument != 0);
    wb.ActivePanel = wb.DlgStart;
    // Indexed by DlgStart: 1 is the axis panel, 2 the coordinate panel, 3 IO and 4 the table
    // window. The null at 0 stands for no panel.
    QAction* startItems[] = {nullptr, Tb_Axis, Tb_Crd, Tb_Io, Tb_StageControl};
    // The value comes from the settings and is used as an index, so it is checked first; outside
    // the range no panel opens and the option form keeps its choice.
    if (wb.DlgStart >= qvcmd::NoPanel && wb.DlgStart <= qvcmd::TableWindow) {
        // The buttons start unchecked, so trigger() checks the item and its handler shows the
        // panel.
        if (QAction* item = startItems[wb.DlgStart]) item->trigger();
        option.SetStartChoice(wb.DlgStart);
    }
    StatusBar1_->SetText(MainStatusBar::IntrCounterPanel, tr("Intr counter:0"));
    StatusBar1_->SetText(MainStatusBar::IntrStatusPanel, tr("Intr status:0"));
    // The regular status updates begin once the layout and the counters' first texts are in place.
    StatusFrm1_->Timer1.start();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Asked before anything is stopped: if one document must stay open, the timers and the card go
    // on as before.
    if (!documents_.CloseQueryAll()) {
        event->ignore();
        return;
    }
    event->accept();
    Shutdown();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Qt 6 closes every window on a quit (the session ending, say), in an order of its own. This
    // window closes first: its shutdown is then the program's last word to the card (the others'
    // closes send nothing after it), and a document that may not be left keeps the program
    // running, as the close box does.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !app_.ProgramEnding() && !close()) {
        // The window refused to close, so the quit event is marked as refused and returning true
        // keeps the application from handling it.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Ends the work with the card, in a fixed order: timers, start options, reset, close. closeEvent
// calls it once the documents have agreed.
void TMainForm::Shutdown() {
    qvcmd::Workbench& wb = app_.wb;
    // Both timers stop first, because an error box below runs an event loop in which they could
    // still fire, and no tick should come after the card is closed.
    StartTimer.stop();
    StatusFrm1_->Timer1.stop();
    if (wb.CardOpenedAtStart) {
        try {
            qvcmd::SaveStartOptions(wb, forms_.OptionForm->CheckedStartChoice(),
                                    forms_.OptionForm->NewDocumentChecked());
        } catch (const w32::IniFileError& error) {
            // A settings file that cannot be written is reported but does not stop the shutdown;
            // the card must still be reset and closed.
            app_.dialogs.Show(this, MessageIcon::Error, QString::fromStdString(error.what()));
        }
    }
    // Set before the last card calls, so code that looks at it already sees the program closing.
    wb.AppClosing = true;
    // The reset needs the card still open, so it comes before the close.
    QV_Reset();
    QV_Close();
    // Emitted last: receivers can count on the options being dealt with and the card closed.
    emit ShutdownDone();
}
