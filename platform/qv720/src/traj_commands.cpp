// The firmware's side of the trajectory edition's further commands: rapid lines, the G0 rate,
// the restore after a stop, the deceleration flag, the velocity envelope and two reads.
#include "qv720/traj_commands.h"
#include "sim/firmware.h"

#include <optional>

namespace sim {
namespace {

CoordSystem& Coord(Firmware& fw) { return fw.coord; }

Outcome RapidLine(Firmware& fw, const Command& c) {
    // Both rapid line commands share this routine; the code decides between two and three axes. A
    // segment that cannot be built is rejected before anything is queued.
    std::optional<CoordItem> item = LineSegment(c, c.code == qv720::kCmdLineXYG0 ? 2u : 3u);
    if (!item) return Outcome::Rejected;
    // Makes Step scale the velocity by overrideG0 instead of override.
    item->rapid = true;
    Coord(fw).Submit(*item);
    return Outcome::Accepted;
}

Outcome OverrideG0(Firmware& fw, const Command& c) { return Coord(fw).overrideG0 = c.CardFloat(0), Outcome::Accepted; }

Outcome Restore(Firmware& fw, const Command&) { return Coord(fw).Restore() ? Outcome::Accepted : Outcome::Rejected; }

Outcome DecelerationFlag(Firmware& fw, const Command&) {
    Coord(fw).MarkDeceleration();
    return Outcome::Accepted;
}

// A velocity or deceleration the envelope takes: a card float, not negative.
template <double CoordSystem::*Value>
Outcome SetEnvelope(Firmware& fw, const Command& c) {
    const double value = c.CardFloat(0);
    // The negated comparison also refuses a NaN. Zero is accepted and has a meaning: no cap for
    // maxVel, and an emergency stop without braking for stopAcc.
    if (c.argCount != 3 || !(value >= 0)) return Outcome::Rejected;
    Coord(fw).*Value = value;
    return Outcome::Accepted;
}

Outcome Velocities(Firmware& fw, const Command& c) {
    c.SetCardFloat(0, Coord(fw).pathVelocity());
    // A card float takes three words: the path velocity fills words 0 to 2, and axes 0 to 2 start
    // at words 3, 6 and 9.
    for (unsigned i = 0; i < 3; ++i) c.SetCardFloat(3 * (i + 1), fw.axes.axis[i].profileVelocity);
    return Outcome::Answered;
}

Outcome SegmentPoint(Firmware& fw, const Command& c) {
    // With no segment under way this is the current point, so the read has an answer at rest too.
    const CoordPoint end = Coord(fw).segmentEnd();
    for (unsigned i = 0; i < 4; ++i) c.SetCardFloat(3 * i, end[i]);
    return Outcome::Answered;
}

void RegisterTrajectoryCommands(CommandTable& t) {
    t.Set(qv720::kCmdLineXYG0, &RapidLine);
    t.Set(qv720::kCmdLineXYZG0, &RapidLine);
    t.Set(qv720::kCmdOverrideG0, &OverrideG0);
    t.Set(qv720::kCmdRestoreMotion, &Restore);
    t.Set(qv720::kCmdDecelerationFlag, &DecelerationFlag);
    t.Set(qv720::kCmdStartVelocity, &SetEnvelope<&CoordSystem::startVel>);
    t.Set(qv720::kCmdMaxVelocity, &SetEnvelope<&CoordSystem::maxVel>);
    t.Set(qv720::kCmdStopDeceleration, &SetEnvelope<&CoordSystem::stopAcc>);
    t.Set(qv720::kReadVelocities, &Velocities);
    t.Set(qv720::kReadSegmentPoint, &SegmentPoint);
}

const CommandRegistration kTrajectory(&RegisterTrajectoryCommands);

}  // namespace
}  // namespace sim
