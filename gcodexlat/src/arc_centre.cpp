#include "pathxlat/arc_centre.hpp"

#include <cmath>

namespace pathxlat {

namespace {

double widened(double r) {
    if (r > 0) return r + kArcRadiusWidening;
    if (r < 0) return r - kArcRadiusWidening;
    return r;
}

}  // namespace

void CalcArcCentre(double x1, double y1, double x2, double y2, double r, double& cx, double& cy) {
    // The centre lies on the chord's perpendicular bisector u*cx + l*cy = A; putting cx from it
    // into the circle around the start point gives D*cy^2 + C*cy + E = 0.
    const double u = 2 * x1 - 2 * x2;
    const double l = 2 * y1 - 2 * y2;
    const double A = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    const double D = l * l + u * u;
    const double C = 2 * x1 * u * l - 2 * A * l - 2 * y1 * u * u;
    auto eTerm = [&](double radius) {
        return u * u * x1 * x1 + A * A - 2 * x1 * u * A + u * u * y1 * y1 - u * u * radius * radius;
    };
    const bool vertical = !(std::fabs(x1 - x2) >= kArcVerticalChord);
    const double midX = (x1 + x2) / 2;
    const double midY = (y1 + y2) / 2;

    double Q = 0;
    // For a vertical chord u is (almost) 0 and Q is rounding noise; its own test follows below.
    if (!vertical) {
        Q = C * C - 4 * D * eTerm(r);
        if (Q < 0) {
            r = widened(r);
            Q = C * C - 4 * D * eTerm(r);
            if (Q < 0) {
                cx = midX;
                cy = midY;
                return;
            }
        }
    }

    if (r == 0) {
        // No side to choose: the midpoint, unless there is no chord at all.
        if (x1 == x2 && y1 == y2) return;
        cx = midX;
        cy = midY;
        return;
    }

    const bool right = r > 0;
    if (!vertical) {
        const double root = std::sqrt(Q);
        const bool upperRoot = (x1 >= x2) == right;
        cy = upperRoot ? (-C + root) / (2 * D) : (-C - root) / (2 * D);
        cx = (A - l * cy) / u;
        return;
    }

    const double halfChord2 = (y2 - y1) * (y2 - y1) / 4;
    double h2 = r * r - halfChord2;
    if (h2 < 0) {
        r = widened(r);
        h2 = r * r - halfChord2;
        if (h2 < 0) {
            cx = midX;
            cy = midY;
            return;
        }
    }
    const double h = std::sqrt(h2);
    cy = midY;
    cx = ((y1 <= y2) == right) ? x1 + h : x1 - h;
}

}  // namespace pathxlat
