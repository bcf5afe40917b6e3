// Coordinate segments: lines, arcs and point-to-point moves, computed on the host from the
// segment's start point and sent as the card takes them.
#include "qvdll/segments.h"

#include "coord_state.h"
#include "coord_words.h"
#include "library.h"
#include "qv720/coord_commands.h"
#include "qvdll/coord.h"
#include "segment_geometry.h"

#include <cmath>

namespace qv {

namespace {

// Remembers the coordinates a segment ended at, while a list is open.
void RememberInList(int first, double v1, int second, double v2) {
    // Only the plane's two coordinates are written below; the other two keep their earlier values.
    if (!InListMode()) return;
    Shared().endPoint[first] = v1;
    Shared().endPoint[second] = v2;
}

CmdResult SendArc(const ArcPlane& plane, const Arc& arc) {
    // The card takes the X values first in every plane; the Z-X plane's first coordinate is Z.
    const int w1 = plane.xFirst ? 1 : 0, w2 = 1 - w1;
    // For kPlaneZX `w1` is 1, so X, held in end[1] and centre[1], goes out before Z in end[0] and
    // centre[0]; the other planes keep their order.
    CmdResult result = WordList::Counted()
                           .Float(arc.length)
                           .Float(1.0 / arc.length)
                           .Float(arc.curvature)
                           .Float(arc.end[w1])
                           .Float(arc.centre[w1])
                           .Float(arc.end[w2])
                           .Float(arc.centre[w2])
                           .Float(arc.radius)
                           .Send(plane.code);
    // The ends are still in plane order here and are filed by the plane's own indices: for
    // kPlaneZX end[0] goes to coordinate 2 and end[1] to coordinate 0. A failed send leaves the
    // remembered point alone.
    if (result == ResultOk) RememberInList(plane.first, arc.end[0], plane.second, arc.end[1]);
    return result;
}

CmdResult ArcAboutCentre(const ArcPlane& plane, double c1, double c2, double angle) {
    // Written as a negated range so that a NaN angle, for which both comparisons are false, is
    // refused along with zero and anything beyond a full turn.
    if (!(kTiny <= std::fabs(angle) && std::fabs(angle) <= 360.0) || !AllFinite({c1, c2})) return ResultParamError;
    double start[kAxisCount];
    if (CmdResult result = SegmentStart(start); result != ResultOk) return result;
    Arc arc;
    if (CmdResult result = ArcByCentre(plane, start, c1, c2, angle, &arc); result != ResultOk) return result;
    return SendArc(plane, arc);
}

CmdResult ArcToPoint(const ArcPlane& plane, double e1, double e2, double r, int16_t dir) {
    // The sign of `r` picks one of two arcs between the points: from (0, 0) to (1, 1), r = 1 gives
    // the short one of length 1.571 and r = -1 the long one of 4.712.
    if ((dir != 1 && dir != -1) || !AllFinite({e1, e2, r})) return ResultParamError;
    double start[kAxisCount];
    if (CmdResult result = SegmentStart(start); result != ResultOk) return result;
    Arc arc;
    if (CmdResult result = ArcByRadius(plane, start, e1, e2, r, dir, &arc); result != ResultOk) return result;
    // ArcAboutCentre sends without this check. A remembered velocity of zero passes it.
    if (!ChordCheckPasses(arc.length, arc.radius, RememberedSynVel(), Shared().maxChordError)) return ResultParamError;
    return SendArc(plane, arc);
}

CmdResult SendMove(int axes, const double* target, double vel, double acc) {
    for (int i = 0; i < axes; ++i)
        if (!std::isfinite(target[i])) return ResultParamError;
    if (!AllFinite({vel, acc})) return ResultParamError;
    // Negative values end here too, with ResultZeroValue, so both reciprocals below have a divisor
    // of at least kTiny.
    if (vel < kTiny || acc < kTiny) return ResultZeroValue;
    CmdResult result = WordList::Counted()
                           .Float(acc)
                           .Float(1.0 / acc)
                           .Float(vel)
                           .Float(1.0 / vel)
                           .Floats(target, axes)
                           .Send(qv720::kCmdMove);
    if (result != ResultOk) return result;
    // Unlike a line, a move also resets the coordinates it does not name, whether or not a list is
    // open: a QV_MvXY to (5, 7) leaves {5, 7, 0, 0}.
    for (int i = 0; i < kAxisCount; ++i) Shared().endPoint[i] = i < axes ? target[i] : 0.0;
    // Stored as the list velocity whichever mode is active.
    Process().synVelList = vel;
    // QV_StrtMtn takes from this count how many coordinates its distance covers.
    Shared().mvAxisCount = static_cast<uint16_t>(axes);
    return ResultOk;
}

}  // namespace

CmdResult IN_SendLn(int axes, const double* end, uint16_t code) {
    for (int i = 0; i < axes; ++i)
        if (!std::isfinite(end[i])) return ResultParamError;
    double start[kAxisCount];
    if (CmdResult result = SegmentStart(start); result != ResultOk) return result;
    const double length = LineLength(start, end, axes);
    if (length < kTiny) return ResultZeroLength;
    const double inverse = 1.0 / length;
    CmdResult result = WordList::Counted().Float(length).Float(inverse).Float(inverse).Floats(end, axes).Send(code);
    // Coordinates from `axes` on stay as they were: after a two-axis line, Z and A still hold
    // their earlier values.
    if (result == ResultOk && InListMode())
        for (int i = 0; i < axes; ++i) Shared().endPoint[i] = end[i];
    return result;
}

CmdResult QV_LnXY(double x, double y) {
    const double end[] = {x, y};
    return IN_SendLn(2, end, qv720::kCmdLineXY);
}

CmdResult QV_LnXYZ(double x, double y, double z) {
    const double end[] = {x, y, z};
    // The three-axis code is derived as the one after the two-axis code, so the two must stay
    // adjacent.
    return IN_SendLn(3, end, qv720::kCmdLineXY + 1);
}

CmdResult QV_LnXYZA(double x, double y, double z, double a) {
    const double end[] = {x, y, z, a};
    return IN_SendLn(4, end, qv720::kCmdLineXYZA);
}

CmdResult QV_ArcXY(double xCentre, double yCentre, double angle) {
    return ArcAboutCentre(kPlaneXY, xCentre, yCentre, angle);
}

CmdResult QV_ArcYZ(double yCentre, double zCentre, double angle) {
    return ArcAboutCentre(kPlaneYZ, yCentre, zCentre, angle);
}

// Arguments follow the plane's order, Z before X; SendArc turns them round for the card.
CmdResult QV_ArcZX(double zCentre, double xCentre, double angle) {
    return ArcAboutCentre(kPlaneZX, zCentre, xCentre, angle);
}

CmdResult QV_ArcXYP(double x, double y, double radius, int16_t dir) { return ArcToPoint(kPlaneXY, x, y, radius, dir); }

CmdResult QV_ArcYZP(double y, double z, double radius, int16_t dir) { return ArcToPoint(kPlaneYZ, y, z, radius, dir); }

CmdResult QV_ArcZXP(double z, double x, double radius, int16_t dir) { return ArcToPoint(kPlaneZX, z, x, radius, dir); }

// The last argument has no effect in the six screw calls: each sends the plain arc of its QV_Arc
// counterpart.
CmdResult QV_ScrewXY(double xCentre, double yCentre, double angle, double) { return QV_ArcXY(xCentre, yCentre, angle); }

CmdResult QV_ScrewYZ(double yCentre, double zCentre, double angle, double) { return QV_ArcYZ(yCentre, zCentre, angle); }

CmdResult QV_ScrewZX(double zCentre, double xCentre, double angle, double) { return QV_ArcZX(zCentre, xCentre, angle); }

CmdResult QV_ScrewXYP(double x, double y, double radius, int16_t dir, double) { return QV_ArcXYP(x, y, radius, dir); }

CmdResult QV_ScrewYZP(double y, double z, double radius, int16_t dir, double) { return QV_ArcYZP(y, z, radius, dir); }

CmdResult QV_ScrewZXP(double z, double x, double radius, int16_t dir, double) { return QV_ArcZXP(z, x, radius, dir); }

CmdResult QV_MvXY(double x, double y, double vel, double acc) {
    const double target[] = {x, y};
    return SendMove(2, target, vel, acc);
}

CmdResult QV_MvXYZ(double x, double y, double z, double vel, double acc) {
    const double target[] = {x, y, z};
    return SendMove(3, target, vel, acc);
}

CmdResult QV_MvXYZA(double x, double y, double z, double a, double vel, double acc) {
    const double target[] = {x, y, z, a};
    return SendMove(4, target, vel, acc);
}

CmdResult QV_StrtMtn(void) {
    double profile[kAxisCount], target[kAxisCount];
    if (CmdResult result = QV_GetPrfPnt(profile); result != ResultOk) return result;
    if (CmdResult result = QV_GetBrkPnt(target); result != ResultOk) return result;
    // The count comes from the block shared between processes, so it is capped at kAxisCount: a
    // larger one would make LineLength read past both arrays.
    const int axes = Shared().mvAxisCount <= kAxisCount ? Shared().mvAxisCount : kAxisCount;
    const double distance = LineLength(profile, target, axes);
    return WordList().Float(distance).Inverse(distance).Send(qv720::kCmdStartMotion);
}

}  // namespace qv
