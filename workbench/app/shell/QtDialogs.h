#pragma once
// The workbench's dialog service with real boxes and dialogs.
#include "common/WorkbenchDialogs.h"

#include <QStringList>

class QWidget;

class QtDialogs final : public WorkbenchDialogs {
public:
    qvcmd::MessageAnswer ShowMessage(const qvcmd::Message& message) override;
    std::optional<QString> AskFileName(FileDialogKind kind, int filterIndex) override;
    void ShowModal(QDialog& window) override;

    // The filters of the document file dialogs, in their order.
    static QStringList DocumentFilters();
};
