#include "RecordingDialogs.h"

#include <QDialog>

using qvcmd::MessageAnswer;

MessageAnswer RecordingDialogs::ShowMessage(const qvcmd::Message& message) {
    records.push_back(
        {DialogRecord::Box, message.icon, message.buttons, CaptionOf(message), QString::fromStdString(message.text)});
    if (onBox) onBox(records.back());
    if (message.buttons == qvcmd::MessageButtons::Ok) return MessageAnswer::Ok;
    if (message.buttons == qvcmd::MessageButtons::Yes) return MessageAnswer::Yes;
    if (answers.empty()) return MessageAnswer::Cancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> RecordingDialogs::AskFileName(FileDialogKind kind, int filterIndex) {
    DialogRecord record;
    record.kind = kind == FileDialogKind::Open ? DialogRecord::OpenFile : DialogRecord::SaveFile;
    record.filterIndex = filterIndex;
    records.push_back(record);
    if (fileAnswers.empty()) return std::nullopt;
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer.isNull()) return std::nullopt;
    return answer;
}

void RecordingDialogs::ShowModal(QDialog& window) {
    DialogRecord record;
    record.kind = DialogRecord::Modal;
    record.caption = window.windowTitle();
    record.text = window.objectName();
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
