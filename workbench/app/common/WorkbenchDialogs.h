#pragma once
// Every box, file dialog and modal window of the workbench goes through this service: the
// program shows real ones (QtDialogs), window tests install a recorder that keeps what was
// asked and gives the answer. It widens the core's message service by the captions, the
// file dialogs and the modal windows.
#include "qvcmd/dialog_service.h"

#include <QString>

#include <optional>

class QDialog;

enum class FileDialogKind { Open, Save };

class WorkbenchDialogs : public qvcmd::DialogService {
public:
    // The caption a box of this icon carries.
    static QString CaptionFor(qvcmd::MessageIcon icon);
    // The caption the box shows: its own, else that of its icon.
    static QString CaptionOf(const qvcmd::Message& message);

    // The document file dialogs: filters of command, G-code, text, ini and all files, the
    // given filter chosen (1 for the first), default extension "cmd", starting in ".".
    // nullopt when cancelled.
    virtual std::optional<QString> AskFileName(FileDialogKind kind, int filterIndex) = 0;
    // Shows the window modally and returns when it has closed.
    virtual void ShowModal(QDialog& window) = 0;

    qvcmd::MessageAnswer Show(qvcmd::MessageIcon icon, const QString& text,
                              qvcmd::MessageButtons buttons = qvcmd::MessageButtons::Ok) {
        return ShowMessage({icon, buttons, text.toStdString()});
    }
    // A box with a caption of its own and an OK button.
    void ShowCaptioned(qvcmd::MessageIcon icon, const QString& caption, const QString& text) {
        ShowMessage({icon, qvcmd::MessageButtons::Ok, text.toStdString(), caption.toStdString()});
    }
};
