/*
 * Builds the table window around a checkable Run button and records in the shared workbench
 * whether the window is open.
 */
#include "UnitTable.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TTableForm::TTableForm(qvcmd::Workbench& wb)
    : PanelForm(QStringLiteral("TableForm"), QString::fromUtf8("XY平台控制"), true), wb_(wb),
      BT_Run_(new QPushButton(QStringLiteral("Run"), this)) {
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
    // A spontaneous hide comes from the window system, as when minimising, and leaves the window
    // counted as open.
    if (!event->spontaneous()) wb_.TableWindowOpen = false;
    PanelForm::hideEvent(event);
}
