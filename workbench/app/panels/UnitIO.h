#pragma once
// The I/O panel: sets the card's 16 general outputs one bit at a time and shows the 16 general
// inputs that the status display reads while the panel is shown. The outputs are never read
// back: the panel keeps its own copy of the word and sends the whole of it on each change.
#include "common/PanelForm.h"

#include "qvcmd/settings.h"

#include <array>
#include <cstdint>

class Indicator;
class PanelKit;
class QLabel;
class QRadioButton;

class TIoForm : public PanelForm {
    Q_OBJECT
public:
    static constexpr int kBitCount = 16;

    TIoForm(qvcmd::Workbench& wb, PanelKit& kit);

    // The output word last accepted by the card through this panel.
    uint16_t IoOutputShadow() const { return IoOutputShadow_; }
    // Sets one output to 0 or 1 and sends the word; the copy changes only when the card accepts.
    // True when it did.
    bool SetOutputBit(int bit, int value);
    // Colours the input lamps by the input word.
    void ShowInputs(uint16_t inputs);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A radio button's click: sends only when the choice really changes.
    void Rb_BitClick(int bit, int value);

    qvcmd::Workbench& wb_;
    PanelKit& kit_;
    uint16_t IoOutputShadow_ = 0xFFFF;
    std::array<int, kBitCount> chosen_{};
    std::array<std::array<QRadioButton*, 2>, kBitCount> buttons_{};  // per output, by value
    std::array<Indicator*, kBitCount> inputs_{};
};
