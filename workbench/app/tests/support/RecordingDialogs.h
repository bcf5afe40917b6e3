#pragma once
// The dialog service of window tests: it keeps every box, file dialog and modal window the
// program asked for and gives the answers the test queued (OK, Cancel or a cancelled file
// dialog when none is queued).
#include "common/WorkbenchDialogs.h"

#include <QPointer>
#include <QWidget>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct DialogRecord {
    enum Kind { Box, OpenFile, SaveFile, Modal } kind = Box;
    qvcmd::MessageIcon icon = qvcmd::MessageIcon::None;
    qvcmd::MessageButtons buttons = qvcmd::MessageButtons::Ok;  // boxes
    QString caption;                                            // the box's caption, or the modal window's title
    QString text;
    int filterIndex = 0;      // file dialogs
    QPointer<QWidget> owner;  // the window it was placed above
    bool stayOnTop = false;   // placed above the stay-on-top panels shown
};

class RecordingDialogs : public WorkbenchDialogs {
public:
    // The texts of the boxes shown, in order.
    QStringList BoxTexts() const;
    // The records of one kind.
    std::vector<DialogRecord> Of(DialogRecord::Kind kind) const;
    void Clear() { records.clear(); }

    std::vector<DialogRecord> records;
    std::deque<qvcmd::MessageAnswer> answers;        // for questions
    std::deque<QString> fileAnswers;                 // for file dialogs; a null text cancels
    std::function<void(QDialog&)> onModal;           // what "the user" does in a modal window
    std::function<void(const DialogRecord&)> onBox;  // what happens while a box is shown

protected:
    qvcmd::MessageAnswer ShowMessageAt(const DialogPlacement& place, const qvcmd::Message& message) override;
    std::optional<QString> AskFileNameAt(const DialogPlacement& place, FileDialogKind kind, int filterIndex) override;
    void ShowModalAt(const DialogPlacement& place, QDialog& window) override;
};
