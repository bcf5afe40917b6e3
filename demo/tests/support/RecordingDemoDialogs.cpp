/*
 * Stands in for the user: boxes are logged and questions answered from a queue, file dialogs take
 * queued choices, and a modal window is shown and handed to a callback instead of waiting for
 * input. The queues are used up from the front.
 */
#include "RecordingDemoDialogs.h"

#include <QApplication>
#include <QDialog>

BoxAnswer RecordingDemoDialogs::DoShowBox(const Box& box) {
    boxes.push_back(box);
    if (onBox) onBox(box);
    // A box with just an OK button takes nothing from the queue, so tests queue answers for real
    // questions only.
    if (box.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    if (answers.empty()) return BoxAnswer::Cancel;
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool RecordingDemoDialogs::DoShowModal(QDialog& window) {
    ++modalWindows;
    // Set before the callback runs, so a window that nobody closes counts as cancelled.
    window.setResult(QDialog::Rejected);
    window.show();
    QApplication::setActiveWindow(&window);
    if (onModal) onModal(window);
    const bool accepted = window.result() == QDialog::Accepted;
    window.hide();
    return accepted;
}

std::optional<ChosenFile> RecordingDemoDialogs::DoAskSaveFile(const QString&) {
    if (files.empty()) return std::nullopt;
    const std::optional<ChosenFile> answer = std::move(files.front());
    files.pop_front();
    return answer;
}

std::optional<QString> RecordingDemoDialogs::DoAskOpenFile(const QString&) {
    if (openFiles.empty()) return std::nullopt;
    const QString answer = openFiles.front();
    openFiles.pop_front();
    return answer;
}

QStringList RecordingDemoDialogs::BoxTexts() const {
    QStringList texts;
    for (const Box& box : boxes) texts << box.text;
    return texts;
}
