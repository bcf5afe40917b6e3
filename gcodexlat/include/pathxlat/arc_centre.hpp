// Centre of a circular arc in a plane from its start point, end point and signed radius.
#pragma once

namespace pathxlat {

// (x1, y1) start, (x2, y2) end, r signed radius: r > 0 puts the centre right of the direction
// of travel (clockwise arc of at most half a circle), r < 0 left of it. A chord longer than 2|r|
// widens |r| once by 0.01; if that is still too short, the centre is the chord's midpoint.
// r = 0 gives the midpoint, except for coinciding points, where cx and cy are left unchanged.
void CalcArcCentre(double x1, double y1, double x2, double y2, double r, double& cx, double& cy);

inline constexpr double kArcVerticalChord = 1e-6;  // |x1 - x2| below this: chord taken as vertical
inline constexpr double kArcRadiusWidening = 0.01;

}  // namespace pathxlat
