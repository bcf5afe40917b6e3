/*
 * Turns radio button clicks into output words for the card and paints an input word on a row of
 * lamps. A click goes through Rb_BitClick to SetOutputBit, which builds the new word from the
 * shadow copy, sends it and keeps it only on a zero result; Rb_BitClick then records the choice or
 * moves the buttons back. Input words are handed in through ShowInputs, while the show, hide and
 * close events keep the shared workbench state in step with the window.
 */
#include "UnitIO.h"

#include "Indicator.h"
#include "PanelKit.h"

#include "QVDll.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kGroupsPerRow = 4;
constexpr int kInputLampPixels = 20;

}  // namespace

TIoForm::TIoForm(qvcmd::Workbench& wb, PanelKit& kit)
    : PanelForm(QStringLiteral("IoForm"), tr("I/O control"), true), wb_(wb), kit_(kit) {
    // Must agree with the shadow word's start value 0xFFFF and with the buttons checked below: all
    // outputs begin as 1, and nothing is sent to the card here.
    chosen_.fill(1);
    auto* layout = new QVBoxLayout(this);

    auto* outputsTitle = new QLabel(tr("Output Status (1--high，0--low)："), this);
    outputsTitle->setObjectName("Label20");
    layout->addWidget(outputsTitle);
    auto* outputs = new QGridLayout;
    for (int bit = 0; bit < kBitCount; ++bit) {
        auto* group = new QGroupBox(tr("Bit %1").arg(bit), this);
        group->setObjectName(QStringLiteral("FlatGroupBox%1").arg(bit + 3));
        auto* row = new QHBoxLayout(group);
        auto* exclusive = new QButtonGroup(group);
        for (int value = 0; value < 2; ++value) {
            auto* button = new QRadioButton(QString::number(value), group);
            button->setObjectName(QStringLiteral("Rb_Bit%1%2").arg(bit).arg(value));
            button->setChecked(value == 1);
            buttons_[size_t(bit)][size_t(value)] = button;
            exclusive->addButton(button);
            row->addWidget(button);
            // clicked comes from the user, not from setChecked, so presetting or restoring a
            // button in code sends nothing.
            connect(button, &QRadioButton::clicked, this, [this, bit, value] { Rb_BitClick(bit, value); });
        }
        outputs->addWidget(group, bit / kGroupsPerRow, bit % kGroupsPerRow);
    }
    layout->addLayout(outputs);

    auto* inputsTitle = new QLabel(tr("Input Status(Red---1，high；Gray---0，low)："), this);
    inputsTitle->setObjectName("Label18");
    layout->addWidget(inputsTitle);
    auto* lamps = new QGridLayout;
    auto* bitTitle = new QLabel(tr("Bit："), this);
    bitTitle->setObjectName("Label1");
    lamps->addWidget(bitTitle, 0, 0);
    // The lamps are numbered from 1: "1" stands above input 0.
    for (int bit = 0; bit < kBitCount; ++bit) {
        auto* number = new QLabel(QString::number(bit + 1), this);
        // Bits 0 to 15 take the names Label2 to Label17, between the titles Label1 and Label18.
        number->setObjectName(QStringLiteral("Label%1").arg(bit + 2));
        lamps->addWidget(number, 0, bit + 1, Qt::AlignHCenter);
        inputs_[size_t(bit)] =
            new Indicator(QStringLiteral("Lb_Inbit%1").arg(bit), QStringLiteral("Arial"), kInputLampPixels, this);
        lamps->addWidget(inputs_[size_t(bit)], 1, bit + 1, Qt::AlignHCenter);
    }
    layout->addLayout(lamps);
    layout->addStretch();
}

bool TIoForm::SetOutputBit(int bit, int value) {
    const auto mask = uint16_t(1u << bit);
    // Clearing bit 3 of 0xFFFF gives mask 0x0008 and word 0xFFF7; the other 15 outputs are sent
    // again unchanged.
    const auto word = uint16_t(value != 0 ? (IoOutputShadow_ | mask) : (IoOutputShadow_ & ~mask));
    const int16_t result = QV_ExOpt(word);
    if (result == 0) IoOutputShadow_ = word;
    kit_.LogCallInt(result, "QV_ExOpt", word);
    return result == 0;
}

void TIoForm::Rb_BitClick(int bit, int value) {
    // A click on the button that is already checked also arrives here and must not send the word
    // again.
    if (chosen_[size_t(bit)] == value) return;
    if (SetOutputBit(bit, value)) {
        chosen_[size_t(bit)] = value;
        return;
    }
    // Refused: the group shows the output the card has, and a click on the new choice tries again.
    const int held = (IoOutputShadow_ >> bit) & 1;
    chosen_[size_t(bit)] = held;
    buttons_[size_t(bit)][size_t(held)]->setChecked(true);
}

void TIoForm::ShowInputs(uint16_t inputs) {
    // Bit 0 is the lowest: for 0x0005 the lamps numbered 1 and 3 show as on.
    for (int bit = 0; bit < kBitCount; ++bit) inputs_[size_t(bit)]->Show((inputs >> bit) & 1u);
}

void TIoForm::showEvent(QShowEvent* event) {
    PanelForm::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimising, and
    // must not resize or move the window again.
    if (event->spontaneous()) return;
    SetWindowSize(*this, kPanelWidth, kPanelHeight);
    PlaceByScreenWidth(*this, wb_.ScreenWidth);
    wb_.ActivePanel = qvcmd::IoPanel;
    wb_.IoPanelShown = true;
}

void TIoForm::hideEvent(QHideEvent* event) {
    PanelForm::hideEvent(event);
    if (!event->spontaneous()) wb_.IoPanelShown = false;
}

void TIoForm::closeEvent(QCloseEvent* event) {
    PanelForm::closeEvent(event);
    wb_.ActivePanel = qvcmd::NoPanel;
}
