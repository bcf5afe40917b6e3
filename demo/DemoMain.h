#pragma once
// Tdemoform (module DemoMain): the demo's one window, with the buttons of every library
// function on five pages, the two logs, the position display and the status pages, and the
// dialogs its buttons show.
#include <QSize>
#include <QWidget>

#include <array>
#include <memory>

class CallLog;
class CommandFiles;
class StatusDisplay;
class JogControl;
class PreparedDialog;
class DemoButtons;
class DemoDialogs;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TAxisControl;
class TDataDlgfrm;
class TDataFrm;
class TGetMtnNo;
class TIoControlFrm;
class TLmitDlg;
struct DemoState;
struct TrajApi;

class Tdemoform : public QWidget {
    Q_OBJECT
public:
    Tdemoform(const TrajApi& api, DemoState& state, DemoDialogs& dialogs);

    // The window's own size, whatever the fonts.
    static constexpr QSize kSize{789, 411};
    ~Tdemoform() override;

    // The window's start state: title, file name, memo page, captions and remembered values.
    // It runs when the window is created and again after a successful hardware reset.
    void FormCreate();
    // Every caption in the language of LanguageMode.
    void XChangeLanguage();
    // Arranges the dialog that the button of this code shows, and gives it.
    PreparedDialog& ActiveButton(int code);
    // The close: asks to save a changed command log, then closes the card. False keeps the
    // window open.
    bool FormClose();
    // The save dialog, then the command log written to the chosen file; false when nothing
    // was written.
    bool SaveCommandLog();
    CommandFiles& Files() { return *files_; }
    StatusDisplay& Status() { return *status_; }
    JogControl& Jog() { return *jog_; }

    CallLog& Log() { return *log_; }

    TDataFrm* DataFrm;
    TLmitDlg* LmitDlg;
    TDataDlgfrm* DataDlgfrm;
    TAxisControl* AxisControl;
    TIoControlFrm* IoControlFrm;
    TGetMtnNo* GetMtnNo;

    QPushButton* btnOpenFile;
    QPushButton* btnSaveFile;
    QPushButton* btnEditFile;
    QPushButton* btnExit;
    QTabWidget* PGMemo;
    QPlainTextEdit* CmdMemo;
    QPlainTextEdit* FileMemo;
    QGroupBox* AxisPosition;
    std::array<QLabel*, 3> Lb_Pos;
    QTabWidget* MotionPage;
    QTabWidget* PageControl1;
    QPlainTextEdit* CmdStsMemo;
    QPushButton* btnSaveCmd;
    QPushButton* btnClearCmd;
    // The status refresh, running from the start (StatusDisplay), and the jog repeat (JogControl).
    QTimer* GetStsTimer;
    QTimer* Timer2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildLeftColumn();
    QWidget* BuildCentre();
    QWidget* BuildStatusPages();

    const TrajApi& api_;
    DemoState& state_;
    DemoDialogs& dialogs_;
    std::unique_ptr<CallLog> log_;
    std::unique_ptr<DemoButtons> buttons_;
    std::unique_ptr<CommandFiles> files_;
    std::unique_ptr<StatusDisplay> status_;
    std::unique_ptr<JogControl> jog_;
};
