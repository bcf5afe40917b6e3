// Single segments of the XY table: one line or arc given by its parameters and sent with the
// motion library's coordinate functions, or one G-code line written to MDI.nc and run through
// the G-code library. The fields are read and checked before anything is sent; only a segment
// that ran to its end ends with "Current Segment Finished". The manual Stop stays at hand
// while a segment or line runs.
#include "UnitTable.h"

#include "TableTexts.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"

#include "QVCNCLib.h"
#include "QVDll.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

using qvcmd::MessageIcon;

namespace {

constexpr double kAngleLimit = 360;
// The G-code line's file, under its bare name in the current directory.
constexpr char kLineFile[] = "MDI.nc";
constexpr char kLineShownAfter[] = "N10 ";
// The coordinate status of a motion the card ended before its end.
constexpr uint16_t kCutShort = CrdAxisErr | CrdMtnErr;
// The card stopped a G-code line being fed: the list that the feeding keeps open is closed.
constexpr uint16_t kLineStopped = kCutShort | CrdListEnd;

// A motion mode: the fields it reads, in their order, and whether it takes the arc's direction.
struct SegmentMode {
    std::vector<int> reads;
    bool direction = false;
};

const SegmentMode& Mode(int index) {
    using enum TTableForm::SegmentField;
    static const SegmentMode modes[TTableForm::kSegmentModeCount] = {
        {{Xe, Ye}},        {{Ze, Ye}},
        {{Ze, Xe}},        {{Ze, Xe, Ye}},
        {{Xc, Yc, Angle}}, {{Ye, Xe, Radius}, true},
        {{Zc, Yc, Angle}}, {{Ye, Ze, Radius}, true},
        {{Xc, Zc, Angle}}, {{Ze, Xe, Radius}, true},
    };
    return modes[index];
}

}  // namespace

void TTableForm::CmbMoveModeSelectChange(int index) {
    for (int f = 0; f < kSegmentFieldCount; ++f) {
        segmentLabels_[size_t(f)]->setEnabled(false);
        segmentFields_[size_t(f)]->setEnabled(false);
    }
    Lb_ArcDir->setEnabled(false);
    Ed_ArcDir->setEnabled(false);
    if (index < 0 || index >= kSegmentModeCount) return;
    for (int f : Mode(index).reads) {
        segmentLabels_[size_t(f)]->setEnabled(true);
        segmentFields_[size_t(f)]->setEnabled(true);
    }
    Lb_ArcDir->setEnabled(Mode(index).direction);
    Ed_ArcDir->setEnabled(Mode(index).direction);
}

void TTableForm::btnRunClick() {
    if (!wb_.TableWindowOpen || TableMoving()) return;
    if (RB_NCInput1->isChecked())
        RunGCodeLine();
    else
        RunParameterSegment();
}

void TTableForm::BeginSegment() {
    flags_.ManualBusy = true;
    segmentStopped_ = false;
    btnRun->setEnabled(false);
    SetAutoGroupEnabled(false);
    SetTableControlsEnabled(false);
    // The manual group stays, with its controls off but its Stop.
    FlatGroupBox4->setEnabled(true);
    Bt_StopManual->setEnabled(true);
    QV_CrdAuStpOn();
}

void TTableForm::EndSegment() {
    Bt_StopManual->setEnabled(false);
    SetAutoGroupEnabled(true);
    SetTableControlsEnabled(true);
    btnRun->setEnabled(true);
    flags_.ManualBusy = false;
}

bool TTableForm::SegmentReachedItsEnd(uint16_t status) const { return !segmentStopped_ && !(status & kCutShort); }

void TTableForm::SegmentEnded(uint16_t status) {
    if (segmentStopped_) return;
    if (SegmentReachedItsEnd(status))
        app_.dialogs.Show(MessageIcon::None, tr("Current Segment Finished"));
    else
        ShowCmdExecError();
}

bool TTableForm::LineCutShort() {
    uint16_t status = 0;
    if (QV_GetCrdSts(&status) == 0 && !(status & kLineStopped) && !TableLimitTripped()) return false;
    ShowCmdExecError();
    return true;
}

void TTableForm::RunParameterSegment() {
    const int mode = CmbMoveModeSelect->currentIndex();
    std::array<double, kSegmentFieldCount> v{};
    if (mode >= 0 && mode < kSegmentModeCount)
        for (int f : Mode(mode).reads) {
            QLineEdit* field = segmentFields_[size_t(f)];
            if (!app_.Kit().ReadEditFloat(field, v[size_t(f)])) return;
            if (f == Angle && !app_.Kit().CheckFloatRange(-kAngleLimit, kAngleLimit, v[size_t(f)])) {
                field->setFocus();
                return;
            }
        }
    TableWait::Scope busy(wait_);
    BeginSegment();
    const double speed = RB_NCSpeed1->isChecked() ? table_.RapidSpeed : table_.CutSpeed;
    double p[4] = {};
    uint16_t status = 0;
    // A segment from a point that could not be read would go anywhere: nothing is sent then.
    bool sent = QV_GetPrfPnt(p) == 0;
    if (sent) {
        QV_GetCrdSts(&status);
        QV_EndList();
        sent = QV_SetSynVel(FeedPerCycle(speed / 60)) == 0;
    }
    if (sent && mode >= 0 && mode < kSegmentModeCount) {
        const int16_t dir = Ed_ArcDir->currentIndex() == 0 ? 1 : -1;
        const double x = v[Xe], y = v[Ye], z = v[Ze], xc = v[Xc], yc = v[Yc], zc = v[Zc], angle = v[Angle],
                     radius = v[Radius];
        CmdResult result = 0;
        switch (mode) {
        case 0: result = QV_LnXYZ(x, y, p[2]); break;
        case 1: result = QV_LnXYZ(p[0], y, z); break;
        case 2: result = QV_LnXYZ(x, p[1], z); break;
        case 3: result = QV_LnXYZ(x, y, z); break;
        case 4: result = QV_ArcXY(xc, yc, angle); break;
        case 5: result = QV_ArcXYP(x, y, radius, dir); break;
        case 6: result = QV_ArcYZ(yc, zc, angle); break;
        case 7: result = QV_ArcYZP(y, z, radius, dir); break;
        case 8: result = QV_ArcZX(zc, xc, angle); break;
        case 9: result = QV_ArcZXP(z, x, radius, dir); break;
        }
        sent = result == 0;
        uint16_t status = 0;
        if (sent && wait_.UntilCrdBit(CrdMtnDone, &status) == WaitEnd::Done) SegmentEnded(status);
    }
    if (!sent) ShowCmdExecError();
    EndSegment();
}

void TTableForm::RunGCodeLine() {
    TableWait::Scope busy(wait_);
    BeginSegment();
    const QString line = edtNCCode->text();
    if (!line.isEmpty() && WriteProgram(QString::fromLatin1(kLineFile), line)) {
        flags_.FileFed = false;
        if (PreCompile(kLineFile, 1) == 0) {
            ShowLibraryError(QString::fromUtf8("预编译错误"));
        } else {
            for (;;) {
                const int16_t fed = ReadCurrent(0);
                // The manual Stop ends the line, whatever the library answered.
                if (segmentStopped_) {
                    FreeNodes();
                    break;
                }
                if (fed == QVCNC_FEED_ERROR) {
                    ShowLibraryError(QString::fromUtf8("编译错误"));
                    FreeNodes();
                    break;
                }
                if (fed == QVCNC_FED) {
                    flags_.FileFed = true;
                    uint16_t status = 0;
                    if (wait_.UntilCrdBit(CrdMtnDone, &status) == WaitEnd::Done) {
                        if (SegmentReachedItsEnd(status)) edtNCCode->setText(QString::fromLatin1(kLineShownAfter));
                        SegmentEnded(status);
                    }
                    break;
                }
                // A line the card stopped would be fed for ever.
                if (LineCutShort() || !wait_.Pass()) {
                    FreeNodes();
                    break;
                }
            }
        }
    }
    EndSegment();
}
