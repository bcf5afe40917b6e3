#pragma once
// The workbench's dialog service with real boxes and dialogs.
#include "common/WorkbenchDialogs.h"

#include <QStringList>

class QtDialogs final : public WorkbenchDialogs {
public:
    // The filters of the document file dialogs, in their order.
    static QStringList DocumentFilters();

protected:
    qvcmd::MessageAnswer ShowMessageAt(const DialogPlacement& place, const qvcmd::Message& message) override;
    std::optional<QString> AskFileNameAt(const DialogPlacement& place, FileDialogKind kind, int filterIndex) override;
    void ShowModalAt(const DialogPlacement& place, QDialog& window) override;
};
