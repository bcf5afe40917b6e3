/*
 * Puts the test in the user's place: each override appends a record to `records` first and only
 * then runs the test's hook or takes the next queued answer. Answers leave their queues from the
 * front, so a test queues them in the order the questions will come. The queries at the end copy
 * from `records` and change nothing.
 */
#include "RecordingDialogs.h"

#include <QDialog>

using qvcmd::MessageAnswer;

MessageAnswer RecordingDialogs::ShowMessageAt(const DialogPlacement& place, const qvcmd::Message& message) {
    records.push_back({DialogRecord::Box, message.icon, message.buttons, CaptionOf(message),
                       QString::fromStdString(message.text), 0, place.owner, place.stayOnTop});
    if (onBox) onBox(records.back());
    // One-button boxes return before the queue is touched, so a queued answer stays for the next
    // real question.
    if (message.buttons == qvcmd::MessageButtons::Ok) return MessageAnswer::Ok;
    if (message.buttons == qvcmd::MessageButtons::Yes) return MessageAnswer::Yes;
    if (answers.empty()) return MessageAnswer::Cancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> RecordingDialogs::AskFileNameAt(const DialogPlacement& place, FileDialogKind kind,
                                                       int filterIndex) {
    DialogRecord record;
    record.kind = kind == FileDialogKind::Open ? DialogRecord::OpenFile : DialogRecord::SaveFile;
    record.filterIndex = filterIndex;
    record.owner = place.owner;
    record.stayOnTop = place.stayOnTop;
    records.push_back(record);
    if (fileAnswers.empty()) return std::nullopt;
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    // Only a null text cancels; a queued "" is not null and is returned as the answer.
    if (answer.isNull()) return std::nullopt;
    return answer;
}

void RecordingDialogs::ShowModalAt(const DialogPlacement& place, QDialog& window) {
    DialogRecord record;
    record.kind = DialogRecord::Modal;
    record.caption = window.windowTitle();
    record.text = window.objectName();
    record.owner = place.owner;
    record.stayOnTop = place.stayOnTop;
    // Recorded before the hook runs, so the caption is the title at opening even if the hook
    // changes it. Without a hook the window is never shown.
    records.push_back(record);
    if (onModal) onModal(window);
}

QStringList RecordingDialogs::BoxTexts() const {
    QStringList texts;
    for (const DialogRecord& r : records)
        if (r.kind == DialogRecord::Box) texts << r.text;
    return texts;
}

std::vector<DialogRecord> RecordingDialogs::Of(DialogRecord::Kind kind) const {
    std::vector<DialogRecord> found;
    for (const DialogRecord& r : records)
        if (r.kind == kind) found.push_back(r);
    return found;
}
