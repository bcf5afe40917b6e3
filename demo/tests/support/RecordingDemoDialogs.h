#pragma once
// The dialog service of window tests: it keeps every box and modal window the program asked
// for and gives the answers the test queued. A modal window is shown and made active, so that
// "the user" (onModal) can type into it, move between its fields and press its buttons; it
// counts as closed with OK only when its result says so.
#include "DemoDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class RecordingDemoDialogs : public DemoDialogs {
public:
    QStringList BoxTexts() const;
    void Clear() { boxes.clear(); }

    std::vector<Box> boxes;
    std::deque<BoxAnswer> answers;                // for questions; Cancel when none is queued
    std::deque<std::optional<ChosenFile>> files;  // for the save dialog; cancelled when none
    std::deque<QString> openFiles;                // for the open dialog; cancelled when none
    std::function<void(QDialog&)> onModal;        // what "the user" does in a modal window
    std::function<void(const Box&)> onBox;        // what happens while a box is shown
    int modalWindows = 0;

protected:
    BoxAnswer DoShowBox(const Box& box) override;
    bool DoShowModal(QDialog& window) override;
    std::optional<ChosenFile> DoAskSaveFile(const QString& filters) override;
    std::optional<QString> DoAskOpenFile(const QString& filters) override;
};
