#pragma once
// The coordinate system of the simulated firmware: the axis maps, the segment list, and the
// synthesized motion that carries the coordinate point along segments on the clock, with the
// mapped axes following it.
//
// A mapped axis with its limits enabled never runs into a closed limit switch: the coordinate
// motion halts at once and reports an axis error. With the automatic stop armed, a limit
// tripped on any mapped axis stops the coordinate motion (the emergency stop) in the same way,
// whatever the direction.
#include "qv720/coord_commands.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

class Firmware;
struct Command;

// A point of the coordinate system X, Y, Z, A.
using CoordPoint = std::array<double, 4>;

struct AxisMapRecord {
    std::array<double, 4> coefficients{};  // of X, Y, Z, A
    int32_t offset = 0;
    bool set = false;
};

// A buffered command as the card carried it out.
struct BufferedCommand {
    uint16_t code = 0;
    std::vector<uint16_t> words;
};

// One piece of the coordinate system's work, in the order it runs.
struct CoordItem {
    enum class Kind { Line, Arc, Move, Buffered };
    Kind kind = Kind::Line;
    CoordPoint end{};
    uint8_t named = 0;  // bit i: the item moves coordinate i to end[i]; others stay
    // Arcs: the plane's coordinates in the card's word order, centre, radius, path length and
    // direction (+1 from the first coordinate toward the second).
    int plane1 = 0, plane2 = 1;
    double centre1 = 0.0, centre2 = 0.0, radius = 0.0, arcLength = 0.0, direction = 1.0;
    // Moves run at their own velocity and acceleration.
    double velocity = 0.0, acceleration = 0.0;
    // Buffered commands take effect when their turn comes; a delay holds the items after it.
    BufferedCommand buffered;
    int64_t waitPeriods = 1;
    // A rapid line runs at the G0 rate instead of the override.
    bool rapid = false;
    // Marked by the host's deceleration flag: the segment slows to the start velocity at its
    // end. Every segment of this card comes to rest at its end, so the mark is kept for the
    // host to see and changes nothing further.
    bool slowToStart = false;
    // The rest of a segment interrupted by a stop, run again on a restore: it keeps its number.
    bool resumed = false;
};

class CoordSystem {
public:
    // CrdSts.
    uint16_t status() const { return status_; }

    CoordPoint point{};       // the profile point
    CoordPoint breakPoint{};  // the target of the last move
    std::array<AxisMapRecord, 4> maps{};
    CoordPoint accLimits{16384.0, 16384.0, 16384.0, 16384.0};
    double synVel = 0.0, synAcc = 0.0, override = 1.0;
    // The velocity envelope: a segment starts at the start velocity and never slows below it
    // before its end; no segment runs faster than the maximum velocity (0: no maximum); the
    // emergency stop slows down at the stop deceleration (0: it stops at once).
    double overrideG0 = 1.0, startVel = 0.0, maxVel = 0.0, stopAcc = 0.0;
    double arcRadiusErrorLimit = 0.0;
    uint16_t motionNumber = 0;              // segments started since the list was opened
    std::vector<BufferedCommand> executed;  // buffered commands carried out, oldest first

    // Host commands.
    void Map(Firmware& fw, int axis, const AxisMapRecord& map, const CoordPoint& at, const CoordPoint& limits);
    void OpenList(bool fresh);
    void CloseList();
    // An item runs at once, or joins the list while one is open.
    void Submit(const CoordItem& item);
    void SetPendingMove(const CoordItem& move);
    // Starts the pending move, then the closed list.
    void Start();
    void Stop(bool abrupt);
    // Runs again what the last smooth stop interrupted; false while the coordinate system is
    // still moving.
    bool Restore();
    // Marks the segment programmed last with the deceleration flag.
    void MarkDeceleration();
    void SetAutoStop(bool on);
    bool listOpen() const { return listOpen_; }
    bool running() const { return !running_.empty(); }
    std::size_t listLength() const { return list_.size(); }
    // The path velocity of this period, and the end point of the segment being run (the
    // profile point when none runs).
    double pathVelocity() const { return velocity_; }
    CoordPoint segmentEnd() const;
    // The segment programmed last: the list's last, else the queue's; none when both are empty.
    const CoordItem* lastProgrammed() const;

    // One servo period.
    void Tick(Firmware& fw);

private:
    void Begin(CoordItem& item);
    void Finish();
    // The motion ends at once for an axis error: nothing is kept for a restore.
    void Halt();
    // A limit tripped on a mapped axis, as its status word shows it.
    bool LimitTripped(const Firmware& fw) const;
    // A mapped axis would run into a closed limit switch by going to `next`.
    bool RunsIntoLimit(const Firmware& fw, const CoordPoint& next) const;
    void HoldRest(const CoordItem& item);
    // Distance along the current item to go this period.
    double Step(const CoordItem& item, double remaining) const;
    void MoveTo(const CoordItem& item, double travelled);
    void DriveAxes(Firmware& fw);
    void UpdateStatus();

    uint16_t status_ = qv720::kCrdMotionDone | qv720::kCrdListClosed | qv720::kCrdImmediate | qv720::kCrdNoMap;
    bool listOpen_ = false;
    bool autoStop_ = false;
    std::deque<CoordItem> list_;
    std::optional<CoordItem> pendingMove_;
    std::deque<CoordItem> running_;
    std::deque<CoordItem> held_;  // what a smooth stop interrupted, for a restore
    // The item at the front of running_, once begun.
    bool begun_ = false;
    CoordPoint start_{};
    double length_ = 0.0, travelled_ = 0.0, velocity_ = 0.0, startAngle_ = 0.0;
    int64_t waited_ = 0;
    bool stopping_ = false;
    bool emergency_ = false;    // the stop slowing down is the emergency stop
    bool segmentDone_ = false;  // the segment run last has ended (finished or stopped)
    bool axisError_ = false;    // the last motion ended for an axis error
};

// A line from the words of a line command with `axes` axes (count word, length, its inverse
// twice, end point); nothing when the words do not fit.
std::optional<CoordItem> LineSegment(const Command& c, unsigned axes);

}  // namespace sim
