#pragma once
// The option dialog: what the next start opens, and the language of runs and file dialogs.
#include "common/PanelForm.h"

#include "qvcmd/settings.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

class TOptionForm : public PanelForm {
    Q_OBJECT
public:
    explicit TOptionForm(qvcmd::Workbench& wb);

    // The start choice 0..4 checked, 0 when none is.
    int CheckedStartChoice() const;
    // Checks the start choice; any other value checks none.
    void SetStartChoice(int choice);
    bool NewDocumentChecked() const;
    void SetNewDocumentChecked(bool checked);
    // Checks the language radio of a Compiler select value (1 or 2).
    void SetLanguageChoice(int compilerSelect);

protected:
    void showEvent(QShowEvent* event) override;

private:
    qvcmd::Workbench& wb_;
    std::array<QRadioButton*, 5> startChoices_{};
    QButtonGroup* startGroup_;
    QCheckBox* Cb_DocNew_;
    QRadioButton* Rb_Compiler1_;
    QRadioButton* Rb_Compiler2_;
};
