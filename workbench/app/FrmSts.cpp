/*
 * Builds the status frame with its two tabs and gives the refresh timer its interval without
 * starting it.
 */
#include "FrmSts.h"

#include <QTabWidget>
#include <QVBoxLayout>

TStatusFrm::TStatusFrm(QWidget* parent)
    : QFrame(parent), PageControl1_(new QTabWidget(this)), axisPage_(new QWidget), crdPage_(new QWidget) {
    setObjectName("StatusFrm1");
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(30);
    PageControl1_->setObjectName("PageControl1");
    axisPage_->setObjectName("TabSheet_AxisSts");
    crdPage_->setObjectName("TabSheet_CrdSts");
    // addTab gives the page a parent, so the pages, created without one, are owned by the tab
    // widget from here on.
    PageControl1_->addTab(axisPage_, tr("Axis Status"));
    PageControl1_->addTab(crdPage_, tr("Crd Status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1_);
}

void TStatusFrm::Timer1Timer() {}
