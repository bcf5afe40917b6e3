#include "UnitTable.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TTableForm::TTableForm(WorkbenchApp& app)
    : PanelForm(QStringLiteral("TableForm"), QString::fromUtf8("XY平台控制"), true), wb_(app.wb),
      BT_Run_(new QPushButton(QStringLiteral("Run"), this)) {
    app.table = qvcmd::LoadTableSettings(app.dialogs, app.wb.edition, app.programDir);
    BT_Run_->setObjectName("BT_Run");
    BT_Run_->setCheckable(true);
    connect(BT_Run_, &QPushButton::clicked, this, &TTableForm::BT_RunClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BT_Run_);
}

void TTableForm::BT_RunClick() {}

void TTableForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    wb_.TableWindowOpen = true;
}

void TTableForm::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) wb_.TableWindowOpen = false;
    PanelForm::hideEvent(event);
}
