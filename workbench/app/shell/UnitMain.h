#pragma once
// The main window: the frame of the editor documents with its menus, toolbars, status bar and
// status display; it opens and sets up the card when first shown and resets and closes it
// when it closes.
#include "CommandFileRun.h"
#include "Documents.h"
#include "panels/PanelKit.h"

#include <QFont>
#include <QMainWindow>
#include <QTimer>

#include <optional>

class MainStatusBar;
class QAction;
class QMdiArea;
class QToolBar;
class TStatusFrm;
class WorkbenchApp;
struct Forms;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: the records get their defaults and QVCmd.ini.
    explicit TMainForm(WorkbenchApp& app);
    ~TMainForm() override;

    // Ties the toolbar items to the windows created after this one.
    void ConnectForms();
    // The same for the coordinate, axis and I/O panels alone, when they were created anew;
    // these also get the fonts the show sequence gave the first ones.
    void ConnectControlPanels();

    MainStatusBar& StatusBar() const { return *StatusBar1_; }
    DocumentManager& Documents() { return documents_; }
    PanelKit& Kit() { return kit_; }
    TStatusFrm* StatusFrm1() const { return StatusFrm1_; }
    QMdiArea* MDIClient() const { return MDIClient_; }
    // The one-shot start-up step, 200 ms after the show sequence.
    QTimer StartTimer;

    // The show sequence: opens the card of the current record, sets it up, warns of alarms
    // and starts the start-up step; a card that does not open ends the program.
    void FormShow();
    // The card-type layout of the panels, by the current record's card type or by the given one.
    void ApplyCardTypeLayout();
    void ApplyCardTypeLayout(uint8_t cardType);
    // AxisPageShown as the status display's shown page has it.
    void FollowStatusPage();

signals:
    // The main window has closed and the card is reset and closed: the program ends.
    void ShutdownDone();

public slots:
    void StartTimerTimer();
    void StatusFrm1Timer1Timer();
    void Tb_NewClick();
    void Tb_OpenClick();
    void Tb_SaveClick();
    void Tb_SaveAsClick();
    void Tb_AxisClick();
    void Tb_CrdClick();
    void Tb_IoClick();
    void Tb_BaseClick();
    void Tb_OptionClick();
    void Tb_StageControlClick();
    void Tb_PIDClick();
    void Tb_RunClick();
    void Tb_AboutClick();
    void Tb_ExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A quit of the application closes this window first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    QAction* Action(const char* name, const QString& text, const QString& hint = {});
    QToolBar* ToolBar(const char* name, const QString& title, std::initializer_list<QAction*> items);
    // A toolbar item that shows or hides a panel; refused while the XY table window is open.
    void TogglePanel(QAction* item, QWidget& panel);
    void ShowPanel(QAction* item, QWidget& panel);
    void ApplyStartupFonts();
    void RunGCode();
    void Shutdown();
    void TileDocuments(Qt::Orientation orientation);
    void ShowCaret(class TMDIChild* child);

    WorkbenchApp& app_;
    Forms& forms_;
    QMdiArea* MDIClient_;
    MainStatusBar* StatusBar1_;
    TStatusFrm* StatusFrm1_;
    DocumentManager documents_;
    PanelKit kit_;
    CommandFileRun run_;
    bool shown_ = false;
    // The panels' font since the show sequence set it.
    std::optional<QFont> panelFont_;

    QAction *Tb_New, *Tb_Open, *Tb_Save, *Tb_SaveAs, *Tb_Cut, *Tb_Copy, *Tb_Paste;
    QAction *Tb_WindowC, *Tb_WindowV, *Tb_WindowH;
    QAction *Tb_Axis, *Tb_Crd, *Tb_Io, *Tb_Base, *Tb_Option, *Tb_StageControl, *Tb_PID, *Tb_Run;
    QAction *Tb_Exit, *Tb_About;
    QToolBar *TBToolbar1, *TBToolbar2, *TBToolbar3;
};
