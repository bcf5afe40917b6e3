// Single segments of the XY table: one line or arc given by its parameters and sent with the
// motion library's coordinate functions, or one G-code line written to MDI.nc and run through
// the G-code library. The fields are read and checked before anything is sent; only a segment
// that ran ends with "Current Segment Finished".
#include "UnitTable.h"

#include "TableTexts.h"

#include "common/Forms.h"
#include "common/WorkbenchDialogs.h"
#include "panels/PanelKit.h"

#include "QVCNCLib.h"
#include "QVDll.h"

#include <QComboBox>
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

// A motion mode: the fields it reads, in their order, and whether it takes the arc's direction.
struct SegmentMode {
    std::vector<int> reads;
    bool direction = false;
};

const SegmentMode& Mode(int index) {
    using enum TTableForm::SegmentField;
    static const SegmentMode modes[TTableForm::kSegmentModeCount] = {
        {{Xe, Ye}},          {{Ze, Ye}},          {{Ze, Xe}},          {{Ze, Xe, Ye}},          {{Xc, Yc, Angle}},
        {{Ye, Xe, Radius}, true}, {{Zc, Yc, Angle}}, {{Ye, Ze, Radius}, true}, {{Xc, Zc, Angle}}, {{Ze, Xe, Radius}, true},
    };
    return modes[index];
}

} // namespace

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
    if (!wb_.TableWindowOpen) return;
    if (RB_NCInput1->isChecked())
        RunGCodeLine();
    else
        RunParameterSegment();
}

void TTableForm::BeginSegment() {
    flags_.ManualBusy = true;
    btnRun->setEnabled(false);
    SetAutoGroupEnabled(false);
    SetTableControlsEnabled(false);
    QV_CrdAuStpOn();
}

void TTableForm::EndSegment() {
    SetAutoGroupEnabled(true);
    SetTableControlsEnabled(true);
    btnRun->setEnabled(true);
    flags_.ManualBusy = false;
}

void TTableForm::ShowSegmentFinished() { app_.dialogs.Show(MessageIcon::None, tr("Current Segment Finished")); }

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
        sent = QV_SetSynVel(speed / 60 * table_.ServoCycle / 1000000) == 0;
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
        if (sent && wait_.UntilCrdBit(CrdMtnDone) == WaitEnd::Done)
            ShowSegmentFinished();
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
                if (fed == QVCNC_FEED_ERROR) {
                    ShowLibraryError(QString::fromUtf8("编译错误"));
                    FreeNodes();
                    break;
                }
                if (fed == QVCNC_FED) {
                    flags_.FileFed = true;
                    if (wait_.UntilCrdBit(CrdMtnDone) == WaitEnd::Done) {
                        edtNCCode->setText(QString::fromLatin1(kLineShownAfter));
                        ShowSegmentFinished();
                    }
                    break;
                }
                // The card stops on a tripped limit; the line's feeding would wait for ever then.
                if (XYLimitTripped()) {
                    ShowLimitEnding();
                    FreeNodes();
                    break;
                }
                if (!wait_.Pass()) {
                    FreeNodes();
                    break;
                }
            }
        }
    }
    EndSegment();
}
