#pragma once
// The host geometry of the coordinate segments: line lengths, arcs by centre and angle or by
// end point and radius, and the chord-error check of the arc velocity.
#include "qvdll/types.h"

#include <cstdint>

namespace qv {

// One arc plane: its first and second coordinate (angles grow from the first toward the
// second) and its command. The Z-X plane travels with X first, so its curvature sign turns.
struct ArcPlane {
    int first;
    int second;
    uint16_t code;
    bool xFirst;
};
extern const ArcPlane kPlaneXY, kPlaneYZ, kPlaneZX;

// An arc as the card takes it, in the plane's first/second order.
struct Arc {
    double length = 0;
    double curvature = 0;  // 1/radius, signed by the direction in the plane's orientation
    double end[2] = {};
    double centre[2] = {};
    double radius = 0;
};

// Euclidean distance over the first `axes` coordinates (infinite when it overflows).
double LineLength(const double* start, const double* end, int axes);

// Arc by centre and angle in degrees, from `start` (a point of four coordinates): 0, 2 when
// the radius is below 1e-12, 7 when it overflows. The angle has been checked.
CmdResult ArcByCentre(const ArcPlane& plane, const double* start, double c1, double c2, double angle, Arc* arc);

// Arc by end point and signed radius, dir +1 or -1: 0, 2 (radius or chord below 1e-12), 5
// (the end out of reach of the radius) or 7 (the chord overflows).
CmdResult ArcByRadius(const ArcPlane& plane, const double* start, double e1, double e2, double r, int dir, Arc* arc);

// Whether the remembered synthesized velocity, halved up to 32 times, keeps the chord error
// of an arc of `length` and `radius` below `maxError`.
bool ChordCheckPasses(double length, double radius, double velocity, double maxError);

}  // namespace qv
