/*
 * Shows one number read from the motion library and keeps it current while the window is visible.
 * FormShow sets the texts, takes the first reading and starts the timer; each timeout then reads
 * into the same number_ and rewrites the field. Only the first reading goes into LastResult, so
 * the polling leaves that shared value alone.
 */
#include "MtnNo.h"

#include "DemoState.h"
#include "Language.h"
#include "TrajApi.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kRefreshMs = 70;
constexpr Text kTitle = {"GetMtnNm", "执行段号"};
constexpr Text kLabel = {"the current executer num", "缓冲区当前执行段号"};

}  // namespace

TGetMtnNo::TGetMtnNo(const TrajApi& api, DemoState& state, QWidget* parent)
    : PreparedDialog(parent), api_(api), state_(state) {
    setObjectName(QStringLiteral("GetMtnNo"));
    setFixedSize(kSize);
    Label1 = NamedLabel(QStringLiteral("Label1"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEnabled(false);
    buttons_ = MakeDialogButtons(this, "Button1", nullptr);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(buttons_.ok, 1, 1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &TGetMtnNo::Timer1Timer);
    connect(buttons_.ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TGetMtnNo::FormShow() {
    setWindowTitle(InLanguage(kTitle));
    Label1->setText(InLanguage(kLabel));
    CaptionDialogButtons(buttons_);
    state_.LastResult = api_.QV_GetMtnNm(&number_);
    // A failed first read shows 0, not number_, which may still hold a value from an earlier
    // showing.
    Edit1->setText(state_.LastResult == 0 ? QString::number(number_) : QStringLiteral("0"));
    Timer1->start();
}

void TGetMtnNo::Timer1Timer() {
    api_.QV_GetMtnNm(&number_);
    Edit1->setText(QString::number(number_));
}

void TGetMtnNo::hideEvent(QHideEvent* event) {
    // Hiding covers OK, Escape and closing alike; the next FormShow starts the timer again.
    Timer1->stop();
    PreparedDialog::hideEvent(event);
}
