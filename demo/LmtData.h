#pragma once
// TLmitDlg (module LmtData): the per-axis switches of axes 1..3 on four pages (limits, drive,
// output mode, alarm) and the limit level. It has no Cancel: each choice is sent at once.
#include "DialogParts.h"

#include <array>

class CallLog;
class DemoDialogs;
class NumberEdit;
class QButtonGroup;
class QGroupBox;
class QLabel;
struct DemoState;
struct TrajApi;

class TLmitDlg : public PreparedDialog {
    Q_OBJECT
public:
    TLmitDlg(const TrajApi& api, DemoState& state, CallLog& log, DemoDialogs& dialogs, QWidget* parent = nullptr);

    void FormShow() override;

    // The page: 0 limits, 1 drive, 2 output mode, 3 alarm; set before the dialog is shown.
    int LimitDlgMode = 0;
    // Set while FormShow selects the remembered items, so that selecting sends nothing.
    bool SuppressClicks = false;

    std::array<QGroupBox*, 3> AxisLimit;  // Axis1Limit..Axis3Limit
    NumberEdit* ELimtVal;

private:
    void AxisLimitClick(int axis, int item);
    bool ELimtValExit();
    void BEnterClick();

    const TrajApi& api_;
    DemoState& state_;
    CallLog& log_;
    DemoDialogs& dialogs_;
    std::array<QButtonGroup*, 3> groups_;
    QLabel* LLmitSns;
    DialogButtons buttons_;  // BEnter
};
