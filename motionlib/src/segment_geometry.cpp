#include "segment_geometry.h"

#include "coord_state.h"
#include "qv720/coord_commands.h"

#include <algorithm>
#include <cmath>

namespace qv {

const ArcPlane kPlaneXY{0, 1, qv720::kCmdArcXY, false};
const ArcPlane kPlaneYZ{1, 2, qv720::kCmdArcYZ, false};
const ArcPlane kPlaneZX{2, 0, qv720::kCmdArcZX, true};

namespace {

// The card's own constants, kept as they are so that host and card agree to the last bit.
constexpr double kRadiansPerDegree = 0.017453292222222222;
constexpr double kFullTurn = 6.2831852;
constexpr double kAngleUp = 1.5707963;
constexpr double kAngleDown = 4.7123889;
constexpr double kFullCircleDegrees = 360.0;
constexpr int kChordCheckRounds = 33;

double ZeroIfTiny(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }

}  // namespace

double LineLength(const double* start, const double* end, int axes) {
    double sum = 0;
    for (int i = 0; i < axes; ++i) sum += (end[i] - start[i]) * (end[i] - start[i]);
    return std::sqrt(sum);
}

CmdResult ArcByCentre(const ArcPlane& plane, const double* start, double c1, double c2, double angle, Arc* arc) {
    const double s1 = start[plane.first], s2 = start[plane.second];
    const double r = std::sqrt((c1 - s1) * (c1 - s1) + (c2 - s2) * (c2 - s2));
    if (!std::isfinite(r)) return ResultParamError;
    if (r < kTiny) return ResultArcRadius;
    arc->radius = r;
    arc->length = std::fabs(angle) * r * kRadiansPerDegree;
    arc->curvature = (angle < 0) != plane.xFirst ? -1.0 / r : 1.0 / r;
    arc->centre[0] = c1;
    arc->centre[1] = c2;
    if (kFullCircleDegrees - std::fabs(angle) < kTiny) {
        arc->end[0] = s1;
        arc->end[1] = s2;
        return ResultOk;
    }
    const double u = s1 - c1;
    double startAngle;
    if (std::fabs(u) >= kTiny)
        startAngle = std::atan2(s2 - c2, u);
    else
        startAngle = s2 - c2 > 0 ? kAngleUp : kAngleDown;
    const double endAngle = startAngle + angle * kRadiansPerDegree;
    arc->end[0] = ZeroIfTiny(c1 + r * std::cos(endAngle));
    arc->end[1] = ZeroIfTiny(c2 + r * std::sin(endAngle));
    return ResultOk;
}

CmdResult ArcByRadius(const ArcPlane& plane, const double* start, double e1, double e2, double r, int dir, Arc* arc) {
    const double s1 = start[plane.first], s2 = start[plane.second];
    const double radius = std::fabs(r);
    if (radius < kTiny) return ResultArcRadius;
    const double chord = std::sqrt((e1 - s1) * (e1 - s1) + (e2 - s2) * (e2 - s2));
    if (!std::isfinite(chord)) return ResultParamError;
    if (chord < kTiny) return ResultArcRadius;
    if (chord - 2 * radius > kTiny) return ResultArcEnd;
    const double a = (e1 - s1) / chord, b = (e2 - s2) / chord;
    // A chord up to 1e-12 longer than the diameter is accepted: the root and the arc sine are
    // held at their limits there instead of turning into NaN.
    const double side = (dir == 1 ? 1.0 : -1.0) * (r >= 0 ? 1.0 : -1.0);
    const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4)) * side;
    arc->centre[0] = (s1 + e1) / 2 - h * b;
    arc->centre[1] = (s2 + e2) / 2 + h * a;
    double length = 2 * radius * std::asin(std::min(1.0, chord / (2 * radius)));
    if (r < 0) length = kFullTurn * radius - length;
    arc->length = length;
    arc->radius = radius;
    arc->curvature = (dir == -1) != plane.xFirst ? -1.0 / radius : 1.0 / radius;
    arc->end[0] = e1;
    arc->end[1] = e2;
    return ResultOk;
}

bool ChordCheckPasses(double length, double radius, double velocity, double maxError) {
    // Without a usable velocity there is nothing to bound: the check passes.
    if (!(velocity > 0) || !std::isfinite(velocity)) return true;
    double v = velocity;
    for (int round = 0; round < kChordCheckRounds; ++round) {
        const double halfPeriods = std::trunc(length / v * 0.5);
        // So many periods only come of a velocity far too small to leave the chord.
        if (!std::isfinite(halfPeriods)) return true;
        const double count = std::fmod(halfPeriods, 4294967296.0);  // the low 32 bits
        const double t = 1 + std::pow(v / radius, 4) / 4;
        const double error = (std::pow(t, count) - 1) * radius;
        if (error < maxError) return true;
        v *= 0.5;
    }
    return false;
}

}  // namespace qv
