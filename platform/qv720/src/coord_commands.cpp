// The coordinate system's commands: axis maps, the segment list, segments and moves, motion
// control and the coordinate and axis points.
#include "qv720/coord_commands.h"
#include "sim/firmware.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace sim {
namespace {

using qv720::kCmdArcXY;
using qv720::kCmdLineXY;

// Commands that carry a count word must carry exactly that many words after it.
bool CountMatches(const Command& c) { return c.argCount >= 1 && c.Word(0) == c.argCount - 1; }

CoordSystem& Coord(Firmware& fw) { return fw.coord; }

// A whole number of pulses, as the card reports positions.
int32_t Pulses(double position) {
    // Held within int32_t before the conversion, which is undefined for values outside it.
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::round(position), lo, hi));
}

Outcome MapAxis(Firmware& fw, const Command& c) {
    constexpr unsigned kWords = 39;
    // The layout fills the 39 words: the axis, 0 to 3, then four coefficients from word 1, the
    // offset at 13, the point from 15 and the limits from 27, each card float taking three words.
    if (c.argCount != kWords || c.Word(0) > 3) return Outcome::Rejected;
    AxisMapRecord map;
    CoordPoint at, limits;
    for (unsigned i = 0; i < 4; ++i) {
        map.coefficients[i] = c.CardFloat(1 + 3 * i);
        at[i] = c.CardFloat(15 + 3 * i);
        limits[i] = c.CardFloat(27 + 3 * i);
    }
    map.offset = c.Long(13);
    Coord(fw).Map(fw, c.Word(0), map, at, limits);
    return Outcome::Accepted;
}

Outcome Line(Firmware& fw, const Command& c) {
    // The axis count comes from the code itself, 2 for kCmdLineXY and one more for each code after
    // it, so these codes must stay consecutive.
    std::optional<CoordItem> item = LineSegment(c, c.code - kCmdLineXY + 2u);
    if (!item) return Outcome::Rejected;
    Coord(fw).Submit(*item);
    return Outcome::Accepted;
}

// The plane's coordinates in the order the words carry them.
constexpr int kArcPlanes[3][2] = {{0, 1}, {1, 2}, {0, 2}};

Outcome ArcSegment(Firmware& fw, const Command& c) {
    if (!CountMatches(c) || c.argCount != 25) return Outcome::Rejected;
    CoordItem item;
    item.kind = CoordItem::Kind::Arc;
    // The row is picked by the distance from kCmdArcXY, so the arc codes must stay consecutive and
    // in the order of the table.
    item.plane1 = kArcPlanes[c.code - kCmdArcXY][0];
    item.plane2 = kArcPlanes[c.code - kCmdArcXY][1];
    item.arcLength = c.CardFloat(1);
    item.direction = c.CardFloat(7) < 0 ? -1.0 : 1.0;
    item.end[item.plane1] = c.CardFloat(10);
    item.centre1 = c.CardFloat(13);
    item.end[item.plane2] = c.CardFloat(16);
    item.centre2 = c.CardFloat(19);
    item.radius = c.CardFloat(22);
    // One bit per coordinate named: the second plane, 1 and 2, gives 6.
    item.named = static_cast<uint8_t>((1u << item.plane1) | (1u << item.plane2));
    // Checked before Submit, so a refused arc leaves the coordinate system as it was.
    if (!(item.radius > 0) || !(item.arcLength > 0)) return Outcome::Rejected;
    Coord(fw).Submit(item);
    return Outcome::Accepted;
}

Outcome Move(Firmware& fw, const Command& c) {
    // Thirteen words come before the end point and each axis adds three, so 19, 22 and 25 words
    // are moves of two, three and four axes.
    if (!CountMatches(c) || c.argCount < 19 || c.argCount > 25 || (c.argCount - 13) % 3 != 0) return Outcome::Rejected;
    CoordItem move;
    move.kind = CoordItem::Kind::Move;
    move.acceleration = c.CardFloat(1);
    move.velocity = c.CardFloat(7);
    const unsigned axes = (c.argCount - 13u) / 3u;
    for (unsigned i = 0; i < axes; ++i) move.end[i] = c.CardFloat(13 + 3 * i);
    move.named = static_cast<uint8_t>((1u << axes) - 1);
    // Programmed into an open list, the move also sets the path velocity and acceleration the
    // list's segments run at.
    if (Coord(fw).listOpen()) {
        Coord(fw).synVel = move.velocity;
        Coord(fw).synAcc = move.acceleration;
    }
    // Unlike a segment, a move does not go through Submit but is set as the pending move, whether
    // or not a list is open.
    Coord(fw).SetPendingMove(move);
    return Outcome::Accepted;
}

// The selected axis's position set (zeroed): the axis stays where it stands, its actual and
// profile positions move together, so its position error is kept; for a mapped axis the host
// sends the coordinate point that goes with it.
Outcome AxisPosition(Firmware& fw, const Command& c) {
    constexpr unsigned kPlain = 3, kWithPoint = 15;
    if (!CountMatches(c) || (c.argCount != kPlain && c.argCount != kWithPoint)) return Outcome::Rejected;
    AxisState& a = fw.axes.Selected();
    // With the actual position at 100.5, the profile at 103.5 and a new position of 0, the shift
    // is -100.5: the actual becomes 0, the profile 3, and the error of 3 remains.
    const double shift = c.Long(1) - a.actualPosition;
    a.actualPosition += shift;
    a.profilePosition += shift;
    // The point's four card floats follow the count word and the position, in words 3 to 14.
    if (c.argCount == kWithPoint)
        for (unsigned i = 0; i < 4; ++i) Coord(fw).point[i] = c.CardFloat(3 + 3 * i);
    return Outcome::Accepted;
}

// Buffered commands join the list like segments; a delay holds it for its milliseconds.
Outcome Buffered(Firmware& fw, const Command& c) {
    CoordItem item;
    item.kind = CoordItem::Kind::Buffered;
    item.buffered = {c.code, {c.args, c.args + c.argCount}};
    if (c.code == qv720::kCmdBufDelay) {
        // Widened before multiplying, so that a long delay does not overflow.
        const int64_t micros = int64_t(c.Long(0)) * 1000;
        // At least 1, as it divides below.
        const int64_t period = std::max<int64_t>(1, fw.servoPeriodMicros);
        // Rounds up to whole servo periods: 1 ms at 300 microseconds is (1000 + 299) / 300 = 4
        // periods. A zero or negative delay still waits one.
        item.waitPeriods = std::max<int64_t>(1, (micros + period - 1) / period);
    }
    Coord(fw).Submit(item);
    return Outcome::Accepted;
}

// Here and below the comma runs the call first and returns the outcome after it. StartList and
// AddList differ only in the flag they give OpenList.
Outcome StartList(Firmware& fw, const Command&) { return Coord(fw).OpenList(true), Outcome::Accepted; }
Outcome AddList(Firmware& fw, const Command&) { return Coord(fw).OpenList(false), Outcome::Accepted; }
Outcome EndList(Firmware& fw, const Command&) { return Coord(fw).CloseList(), Outcome::Accepted; }
Outcome StartMotion(Firmware& fw, const Command&) { return Coord(fw).Start(), Outcome::Accepted; }
Outcome StopMotion(Firmware& fw, const Command&) { return Coord(fw).Stop(false), Outcome::Accepted; }
Outcome EmergencyStop(Firmware& fw, const Command&) { return Coord(fw).Stop(true), Outcome::Accepted; }
Outcome AutoStop(Firmware& fw, const Command& c) { return Coord(fw).SetAutoStop(c.Long(0) != 0), Outcome::Accepted; }

// Values sent beside their inverse: the value is the first card float.
Outcome SynVel(Firmware& fw, const Command& c) { return Coord(fw).synVel = c.CardFloat(0), Outcome::Accepted; }
Outcome SynAcc(Firmware& fw, const Command& c) { return Coord(fw).synAcc = c.CardFloat(0), Outcome::Accepted; }
Outcome Override(Firmware& fw, const Command& c) { return Coord(fw).override = c.CardFloat(0), Outcome::Accepted; }
Outcome ArcRadiusError(Firmware& fw, const Command& c) {
    return Coord(fw).arcRadiusErrorLimit = c.CardFloat(0), Outcome::Accepted;
}

// Reads return Answered once the result words are filled; the commands above return Accepted.
Outcome Status(Firmware& fw, const Command& c) { return c.SetWord(0, Coord(fw).status()), Outcome::Answered; }
Outcome MotionNumber(Firmware& fw, const Command& c) { return c.SetWord(0, Coord(fw).motionNumber), Outcome::Answered; }

Outcome Points(const Command& c, const CoordPoint& p) {
    for (unsigned i = 0; i < 4; ++i) c.SetCardFloat(3 * i, p[i]);
    return Outcome::Answered;
}
Outcome ProfilePoint(Firmware& fw, const Command& c) { return Points(c, Coord(fw).point); }
Outcome BreakPoint(Firmware& fw, const Command& c) { return Points(c, Coord(fw).breakPoint); }

// Axis positions with their fraction: fraction word, then the whole pulses below.
Outcome AxisPoint(Firmware& fw, const Command& c) {
    for (unsigned i = 0; i < 4; ++i) {
        const double p = fw.axes.axis[i].profilePosition;
        // Rounding down keeps the fraction from going negative: -1.25 becomes -2 and 0.75, sent as
        // 49152.
        const int32_t whole = Pulses(std::floor(p));
        // The top limit keeps the fraction word from reaching 65536, which would wrap to 0. Both
        // limits also matter when Pulses has held the whole part at its bound.
        const double fraction = std::clamp(p - whole, 0.0, 65535.0 / 65536.0);
        c.SetWord(3 * i, static_cast<uint16_t>(fraction * 65536.0));
        c.SetLong(3 * i + 1, whole);
    }
    return Outcome::Answered;
}

// The member pointer chooses the actual or the profile position at compile time, giving one
// handler for each. Positions are rounded to the nearest pulse, where AxisPoint rounds down.
template <double AxisState::*Position>
Outcome AxisPositions(Firmware& fw, const Command& c) {
    for (unsigned i = 0; i < 4; ++i) c.SetLong(2 * i, Pulses(fw.axes.axis[i].*Position));
    return Outcome::Answered;
}

void RegisterCoordCommands(CommandTable& t) {
    t.Set(qv720::kCmdMapAxis, &MapAxis);
    for (uint16_t code = kCmdLineXY; code <= qv720::kCmdLineXYZA; ++code) t.Set(code, &Line);
    for (uint16_t code : {qv720::kCmdArcXY, qv720::kCmdArcYZ, qv720::kCmdArcZX}) t.Set(code, &ArcSegment);
    t.Set(qv720::kCmdMove, &Move);
    t.Set(qv720::kCmdZeroPos, &AxisPosition);
    t.Set(qv720::kCmdSetActualPos, &AxisPosition);
    for (uint16_t code : {qv720::kCmdBufSetTime, qv720::kCmdBufProfileVG, qv720::kCmdBufProfileT, qv720::kCmdBufDelay})
        t.Set(code, &Buffered);
    t.Set(qv720::kCmdStartList, &StartList);
    t.Set(qv720::kCmdAddList, &AddList);
    t.Set(qv720::kCmdEndList, &EndList);
    t.Set(qv720::kCmdStartMotion, &StartMotion);
    t.Set(qv720::kCmdStopMotion, &StopMotion);
    t.Set(qv720::kCmdEmergencyStop, &EmergencyStop);
    t.Set(qv720::kCmdCrdAutoStop, &AutoStop);
    t.Set(qv720::kCmdSynVel, &SynVel);
    t.Set(qv720::kCmdSynAcc, &SynAcc);
    t.Set(qv720::kCmdOverride, &Override);
    t.Set(qv720::kCmdArcRadiusErrorLimit, &ArcRadiusError);
    t.Set(qv720::kReadCrdStatus, &Status);
    t.Set(qv720::kReadMotionNumber, &MotionNumber);
    t.Set(qv720::kReadProfilePoint, &ProfilePoint);
    t.Set(qv720::kReadBreakPoint, &BreakPoint);
    t.Set(qv720::kReadAxisPoint, &AxisPoint);
    t.Set(qv720::kReadAxisActualPoint, &AxisPositions<&AxisState::actualPosition>);
    t.Set(qv720::kReadAxisProfilePoint, &AxisPositions<&AxisState::profilePosition>);
    // Answered exactly like kReadAxisProfilePoint.
    t.Set(qv720::kReadProfilePositions, &AxisPositions<&AxisState::profilePosition>);
}

// Its constructor runs during static initialisation and adds the function to the list that
// CommandRegistrars returns.
const CommandRegistration kCoord(&RegisterCoordCommands);

}  // namespace

// Ten words come before the end point and each axis adds three, so two axes need 16 words. Words 1
// to 9 are not read here. A wrong count gives an empty result, which Line turns into a rejection.
std::optional<CoordItem> LineSegment(const Command& c, unsigned axes) {
    if (!CountMatches(c) || c.argCount != 3 * axes + 10) return std::nullopt;
    CoordItem item;
    for (unsigned i = 0; i < axes; ++i) item.end[i] = c.CardFloat(10 + 3 * i);
    item.named = static_cast<uint8_t>((1u << axes) - 1);
    return item;
}

}  // namespace sim
