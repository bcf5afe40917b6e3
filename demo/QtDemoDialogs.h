#pragma once
// The demo's dialog service with real boxes and dialogs.
#include "DemoDialogs.h"

class QtDemoDialogs final : public DemoDialogs {
public:
    BoxAnswer ShowBox(const Box& box) override;
    bool ShowModal(QDialog& window) override;
    std::optional<ChosenFile> AskSaveFile(const QString& filters) override;
    std::optional<QString> AskOpenFile(const QString& filters) override;
};
