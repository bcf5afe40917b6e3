/*
 * Builds the option dialog and moves its settings between the widgets and the shared Workbench
 * record. Showing the dialog loads the widgets from the record. From then on a change of language
 * is written to the record at once, while the start choice and the new-file box stay in the
 * widgets and are handed out through the getters. The OK button only closes the window.
 */
#include "UnitOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The radio is created without a parent; adding it to a layout already installed on a group box
// makes that box its parent and owner.
QRadioButton* Radio(const QString& name, const QString& text, QLayout* layout) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    layout->addWidget(radio);
    return radio;
}

}  // namespace

TOptionForm::TOptionForm(qvcmd::Workbench& wb)
    : PanelForm(QStringLiteral("OptionForm"), tr("Option"), true), wb_(wb), startGroup_(new QButtonGroup(this)) {
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* startBox = new QGroupBox(tr("When Start"), this);
    auto* startLayout = new QVBoxLayout(startBox);
    const std::array<QString, 5> startTexts{tr("No Control Dialog Open"), tr("Open Axis Control Dialog"),
                                            tr("Open Crd Control Dialog"), tr("Open I/O Control Dialog"),
                                            tr("Open XY Table  Dialog")};
    for (int i = 0; i < 5; ++i) {
        startChoices_[size_t(i)] = Radio(QStringLiteral("Rb_StartOption%1").arg(i), startTexts[size_t(i)], startLayout);
        // The button's id is the start choice itself, so checkedId() needs no lookup.
        startGroup_->addButton(startChoices_[size_t(i)], i);
    }
    Cb_DocNew_ = new QCheckBox(tr("Create A New File"), startBox);
    Cb_DocNew_->setObjectName("Cb_DocNew");
    startLayout->addWidget(Cb_DocNew_);

    auto* languageBox = new QGroupBox(tr("Interpeter Select"), this);
    auto* languageLayout = new QVBoxLayout(languageBox);
    Rb_Compiler1_ = Radio(QStringLiteral("Rb_Compiler1"), tr("QV Command"), languageLayout);
    Rb_Compiler2_ = Radio(QStringLiteral("Rb_Compiler2"), tr("G Code "), languageLayout);
    // Only the radio that goes on writes: a change of language toggles both radios, and the one
    // switched off must not store its own value.
    connect(Rb_Compiler1_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) wb_.CompilerSelect = qvcmd::CommandLanguage;
    });
    connect(Rb_Compiler2_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) wb_.CompilerSelect = qvcmd::GCode;
    });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("Bt_OK");
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(startBox);
    layout->addWidget(languageBox);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// checkedId() is -1 while no button is checked, and max turns that into 0. After
// SetStartChoice(7), for example, no radio is checked and this returns 0.
int TOptionForm::CheckedStartChoice() const { return std::max(startGroup_->checkedId(), 0); }

void TOptionForm::SetStartChoice(int choice) {
    // An exclusive group cannot uncheck its last button; a value outside 0..4 checks none.
    startGroup_->setExclusive(false);
    for (int i = 0; i < int(startChoices_.size()); ++i) startChoices_[size_t(i)]->setChecked(i == choice);
    startGroup_->setExclusive(true);
}

bool TOptionForm::NewDocumentChecked() const { return Cb_DocNew_->isChecked(); }

void TOptionForm::SetNewDocumentChecked(bool checked) { Cb_DocNew_->setChecked(checked); }

// Checking one radio unchecks its sibling in the same box; a value that matches neither constant
// leaves both as they were.
void TOptionForm::SetLanguageChoice(int compilerSelect) {
    if (compilerSelect == qvcmd::CommandLanguage) Rb_Compiler1_->setChecked(true);
    if (compilerSelect == qvcmd::GCode) Rb_Compiler2_->setChecked(true);
}

void TOptionForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    SetLanguageChoice(wb_.CompilerSelect);
    SetNewDocumentChecked(wb_.NewDocument != 0);
    SetStartChoice(wb_.DlgStart);
}
