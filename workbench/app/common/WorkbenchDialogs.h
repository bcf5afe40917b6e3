#pragma once
// Every box, file dialog and modal window of the workbench goes through this service: the
// program shows real ones (QtDialogs), window tests install a recorder that keeps what was
// asked and gives the answer. It widens the core's message service by the captions, the
// file dialogs and the modal windows.
//
// Each of them is placed above the window that asked for it: parented to that window, modal to
// the whole program, and kept on top while a stay-on-top panel is shown, so no panel covers
// its buttons.
#include "qvcmd/dialog_service.h"

#include <QPointer>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

enum class FileDialogKind { Open, Save };

// Where a box or dialog shows.
struct DialogPlacement {
    QWidget* owner = nullptr;  // its parent window; none before any window is shown
    bool stayOnTop = false;    // above the stay-on-top panels that are shown
};

class WorkbenchDialogs : public qvcmd::DialogService {
public:
    // The caption a box of this icon carries.
    static QString CaptionFor(qvcmd::MessageIcon icon);
    // The caption the box shows: its own, else that of its icon.
    static QString CaptionOf(const qvcmd::Message& message);

    // What stands for the program when none of its windows is active: the main window.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // Where a box asked for by `asker` (a widget of the window that asks, or nullptr) shows: above
    // the asker's window while that is shown; else above the modal window in progress, the
    // active window or the main window, the first of them there is.
    DialogPlacement PlaceFor(QWidget* asker) const;

    // A box; asker nullptr: the window the user works in asks.
    qvcmd::MessageAnswer Show(QWidget* asker, qvcmd::MessageIcon icon, const QString& text,
                              qvcmd::MessageButtons buttons = qvcmd::MessageButtons::Ok);
    qvcmd::MessageAnswer Show(qvcmd::MessageIcon icon, const QString& text,
                              qvcmd::MessageButtons buttons = qvcmd::MessageButtons::Ok) {
        return Show(nullptr, icon, text, buttons);
    }
    // The core's boxes (the settings files' warnings), above the window the user works in.
    qvcmd::MessageAnswer ShowMessage(const qvcmd::Message& message) final;

    // The document file dialogs: filters of command, G-code, text, ini and all files, the
    // given filter chosen (1 for the first), default extension "cmd", starting in ".".
    // nullopt when cancelled.
    std::optional<QString> AskFileName(QWidget* asker, FileDialogKind kind, int filterIndex);
    // Shows the window modally to the whole program and returns when it has closed.
    void ShowModal(QDialog& window, QWidget* asker = nullptr);

    // A box with a caption of its own and an OK button.
    void ShowCaptioned(qvcmd::MessageIcon icon, const QString& caption, const QString& text) {
        ShowMessage({icon, qvcmd::MessageButtons::Ok, text.toStdString(), caption.toStdString()});
    }

protected:
    virtual qvcmd::MessageAnswer ShowMessageAt(const DialogPlacement& place, const qvcmd::Message& message) = 0;
    virtual std::optional<QString> AskFileNameAt(const DialogPlacement& place, FileDialogKind kind,
                                                 int filterIndex) = 0;
    virtual void ShowModalAt(const DialogPlacement& place, QDialog& window) = 0;

private:
    QPointer<QWidget> mainWindow_;
};
