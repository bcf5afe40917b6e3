/*
 * Checks CalcArcCentre, which finds an arc's centre from two end points and a signed radius,
 * against a table of worked cases. Each ArcCase row becomes one test, whose shared body calls the
 * function and compares both coordinates within 1e-12. A separate test covers coinciding points
 * with zero radius, where the outputs must keep their old values.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "pathxlat/arc_centre.hpp"

namespace pathxlat {
namespace {

struct ArcCase {
    const char* name;
    double x1, y1, x2, y2, r;
    double cx, cy;  // expected centre
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcCentre : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcCentre, FindsTheCentre) {
    const ArcCase& c = GetParam();
    // Starting from NaN makes a case fail if the function leaves an output unset, as NaN is within
    // no tolerance.
    double cx = std::numeric_limits<double>::quiet_NaN();
    double cy = cx;
    CalcArcCentre(c.x1, c.y1, c.x2, c.y2, c.r, cx, cy);
    EXPECT_NEAR(cx, c.cx, 1e-12);
    EXPECT_NEAR(cy, c.cy, 1e-12);
}

const double kSqrt2 = std::sqrt(2.0);
// r = 0.999 over a chord of 2 is widened to 1.009: the centre is below the chord by this much.
const double kWidenedDrop = std::sqrt(1.009 * 1.009 - 1.0);

// A positive radius puts the centre right of the travel direction, a negative one left: from (0,0)
// to (2,0) with r = sqrt(2) it lies sqrt(2 - 1) = 1 from the midpoint (1,0), at (1,-1).
const ArcCase kArcs[] = {
    {"RightOfTravel", 0, 0, 2, 0, kSqrt2, 1, -1},
    {"LeftOfTravel", 0, 0, 2, 0, -kSqrt2, 1, 1},
    {"RightOfTravelLeftwards", 2, 0, 0, 0, kSqrt2, 1, 1},
    {"LeftOfTravelLeftwards", 2, 0, 0, 0, -kSqrt2, 1, -1},
    {"HalfCircle", 0, 0, 10, 0, 5, 5, 0},
    {"VerticalChordUp", 0, 0, 0, 2, kSqrt2, 1, 1},
    {"VerticalChordUpLeft", 0, 0, 0, 2, -kSqrt2, -1, 1},
    {"VerticalChordDown", 0, 2, 0, 0, kSqrt2, -1, 1},
    {"VerticalChordDownLeft", 0, 2, 0, 0, -kSqrt2, 1, 1},
    {"VerticalChordIsTheDiameter", 0, 0, 0, 2, 1, 0, 1},
    {"AlmostVerticalChordTakenAsVertical", 5e-7, 0, 0, 2, kSqrt2, 1 + 5e-7, 1},
    {"ShortRadiusWidened", 0, 0, 2, 0, 0.999, 1, -kWidenedDrop},
    {"ShortRadiusWidenedLeft", 0, 0, 2, 0, -0.999, 1, kWidenedDrop},
    {"FarTooShortRadiusGivesTheMidpoint", 0, 0, 2, 0, 0.9, 1, 0},
    {"FarTooShortRadiusOnAVerticalChord", 0, 0, 0, 4, 1, 0, 2},
    {"ZeroRadiusGivesTheMidpoint", 0, 0, 2, 2, 0, 1, 1},
    {"ZeroRadiusOnAVerticalChord", 3, 0, 3, 4, 0, 3, 2},
    {"WholeCircleWithRadius", 5, 5, 5, 5, 2, 7, 5},
};

// Row names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ArcCentre, testing::ValuesIn(kArcs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcCentreZeroRadius, CoincidingPointsLeaveTheCentreAlone) {
    double cx = 12.5, cy = -3.0;
    CalcArcCentre(5, 5, 5, 5, 0, cx, cy);
    EXPECT_EQ(cx, 12.5);
    EXPECT_EQ(cy, -3.0);
}

}  // namespace
}  // namespace pathxlat
