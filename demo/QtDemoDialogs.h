#pragma once
// The demo's dialog service with real boxes and dialogs.
#include "DemoDialogs.h"

class QtDemoDialogs final : public DemoDialogs {
protected:
    BoxAnswer DoShowBox(const Box& box) override;
    bool DoShowModal(QDialog& window) override;
    std::optional<ChosenFile> DoAskSaveFile(const QString& filters) override;
    std::optional<QString> DoAskOpenFile(const QString& filters) override;
};
