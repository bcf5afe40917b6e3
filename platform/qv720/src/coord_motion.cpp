// The coordinate system's motion: items run one after another, each from standstill to
// standstill, at the synthesized velocity (a move at its own) scaled by the override.
#include "sim/coord.h"

#include "sim/firmware.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr uint16_t kCoordinatedMode = static_cast<uint16_t>(qv720::ProfileMode::Coordinated)
                                      << qv720::kModeProfileShift;

}  // namespace

// Maps one axis, but point and accLimits belong to the whole system, so each call replaces them
// and the last axis mapped decides both. The mode's profile field is cleared before the
// coordinated value goes in, since OR alone would mix it with the old profile; the other mode bits
// stay.
void CoordSystem::Map(Firmware& fw, int axis, const AxisMapRecord& map, const CoordPoint& at,
                      const CoordPoint& limits) {
    maps[axis] = map;
    maps[axis].set = true;
    point = at;
    accLimits = limits;
    status_ &= static_cast<uint16_t>(~qv720::kCrdNoMap);
    AxisState& a = fw.axes.axis[axis];
    a.coordinated = true;
    a.mode = static_cast<uint16_t>((a.mode & ~qv720::kModeProfileField) | kCoordinatedMode);
}

void CoordSystem::OpenList(bool fresh) {
    if (fresh) {
        list_.clear();
        motionNumber = 0;
    }
    listOpen_ = true;
    UpdateStatus();
}

void CoordSystem::CloseList() {
    listOpen_ = false;
    UpdateStatus();
}

void CoordSystem::Submit(const CoordItem& item) {
    held_.clear();  // new work gives up what a stop interrupted
    axisError_ = false;
    // Work that goes straight to the running queue clears the flag at once. A listed item is not
    // running yet and a buffered one is no segment, so both leave it alone.
    if (!listOpen_ && item.kind != CoordItem::Kind::Buffered) segmentDone_ = false;
    (listOpen_ ? list_ : running_).push_back(item);
    UpdateStatus();
}

void CoordSystem::SetPendingMove(const CoordItem& move) {
    held_.clear();
    pendingMove_ = move;
    // Axes the move does not name read zero here: with named = 0b0101, entries 0 and 2 take the
    // end point while 1 and 3 stay 0.
    breakPoint = {};
    for (int i = 0; i < 4; ++i)
        if (move.named & (1u << i)) breakPoint[i] = move.end[i];
}

// The pending move goes ahead of the list, behind whatever is already running. While the list is
// open the move alone starts and the list keeps collecting.
void CoordSystem::Start() {
    axisError_ = false;
    if (pendingMove_) running_.push_back(*pendingMove_);
    pendingMove_.reset();
    if (!listOpen_) {
        running_.insert(running_.end(), list_.begin(), list_.end());
        list_.clear();
    }
    UpdateStatus();
}

void CoordSystem::Stop(bool abrupt) {
    // A stop ends the program: what is listed or pending is dropped, and an open list closes.
    // A smooth stop keeps what it interrupts for a restore; the emergency stop keeps nothing.
    list_.clear();
    pendingMove_.reset();
    listOpen_ = false;
    held_.clear();
    // A segment under way is left out here: if it brakes to rest, HoldRest puts its remainder in
    // front of these items.
    if (!abrupt) held_.assign(running_.begin() + (begun_ ? 1 : 0), running_.end());
    // An emergency stop with stopAcc at zero could never slow down in Step, so it ends at once
    // like a stop at standstill.
    const bool braking = begun_ && running_.front().kind != CoordItem::Kind::Buffered && (!abrupt || stopAcc > 0);
    if (braking) {
        // The front segment stays queued so that Tick can brake along its path.
        running_.erase(running_.begin() + 1, running_.end());
        stopping_ = true;
        emergency_ = abrupt;
    } else {
        if (begun_ && running_.front().kind != CoordItem::Kind::Buffered) segmentDone_ = true;
        running_.clear();
        begun_ = false;
        stopping_ = false;
        velocity_ = 0.0;
    }
    UpdateStatus();
}

// Stops dead, without braking and with nothing held for Restore. The axis error stays up until the
// next Submit or Start clears it.
void CoordSystem::Halt() {
    list_.clear();
    pendingMove_.reset();
    listOpen_ = false;
    held_.clear();
    running_.clear();
    begun_ = false;
    stopping_ = false;
    emergency_ = false;
    velocity_ = 0.0;
    segmentDone_ = true;
    axisError_ = true;
    UpdateStatus();
}

bool CoordSystem::LimitTripped(const Firmware& fw) const {
    for (int i = 0; i < 4; ++i) {
        const AxisState& a = fw.axes.axis[i];
        if (a.coordinated && maps[i].set && (a.status & qv720::kStsLimits)) return true;
    }
    return false;
}

// Checks the axis positions that a path point would give. It has to run before DriveAxes, because
// the step is measured from the previous period's profilePosition. The sign is the axis's own, not
// the path's: with coefficient -1 and offset 0, a point moving from 8 to 10 takes the axis from -8
// to -10, a negative step. An axis that does not move is passed over.
bool CoordSystem::RunsIntoLimit(const Firmware& fw, const CoordPoint& next) const {
    for (int i = 0; i < 4; ++i) {
        const AxisState& a = fw.axes.axis[i];
        if (!a.coordinated || !maps[i].set || !(a.status & qv720::kStsLimitsOn)) continue;
        double position = maps[i].offset;
        for (int j = 0; j < 4; ++j) position += maps[i].coefficients[j] * next[j];
        const double step = position - a.profilePosition;
        if (step != 0.0 && fw.axes.LimitTripped(unsigned(i), step > 0)) return true;
    }
    return false;
}

// Refuses while anything runs; with nothing held it still succeeds and leaves the queue empty.
bool CoordSystem::Restore() {
    if (!running_.empty()) return false;
    running_.assign(held_.begin(), held_.end());
    held_.clear();
    UpdateStatus();
    return true;
}

void CoordSystem::MarkDeceleration() {
    if (!list_.empty())
        list_.back().slowToStart = true;
    else if (!running_.empty())
        running_.back().slowToStart = true;
}

// The pointer leads into the queue itself, so do not keep it across calls that change the queues.
const CoordItem* CoordSystem::lastProgrammed() const {
    if (!list_.empty()) return &list_.back();
    if (!running_.empty()) return &running_.back();
    return nullptr;
}

// Once begun, a segment has its unnamed axes filled in by Begin, so its end is complete. Otherwise
// the current point stands in.
CoordPoint CoordSystem::segmentEnd() const {
    if (begun_ && running_.front().kind != CoordItem::Kind::Buffered) return running_.front().end;
    return point;
}

void CoordSystem::SetAutoStop(bool on) {
    autoStop_ = on;
    UpdateStatus();
}

// Derives these bits from the flags and queues, so whoever changes one of those has to call it
// afterwards. Motion-done follows the running queue, which means a buffered item also holds it
// off.
void CoordSystem::UpdateStatus() {
    auto set = [&](uint16_t bit, bool on) { status_ = static_cast<uint16_t>(on ? status_ | bit : status_ & ~bit); };
    set(qv720::kCrdMotionDone, running_.empty());
    set(qv720::kCrdListClosed, !listOpen_);
    set(qv720::kCrdImmediate, !listOpen_);
    set(qv720::kCrdAutoStop, autoStop_);
    set(qv720::kCrdSegmentDone, segmentDone_);
    set(qv720::kCrdAxisError, axisError_);
}

void CoordSystem::Begin(CoordItem& item) {
    begun_ = true;
    start_ = point;
    travelled_ = 0.0;
    velocity_ = 0.0;
    waited_ = 0;
    if (item.kind != CoordItem::Kind::Buffered) {
        segmentDone_ = false;
        UpdateStatus();
    }
    // A segment resumed after a stop was counted when it first began.
    if (item.kind != CoordItem::Kind::Buffered && !item.resumed) ++motionNumber;
    // Unnamed axes get the start coordinate and so stand still. This has to wait until now,
    // because the items before this one decide where it starts.
    for (int i = 0; i < 4; ++i)
        if (!(item.named & (1u << i))) item.end[i] = start_[i];
    if (item.kind == CoordItem::Kind::Arc) {
        startAngle_ = std::atan2(start_[item.plane2] - item.centre2, start_[item.plane1] - item.centre1);
        length_ = item.arcLength;
    } else {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += (item.end[i] - start_[i]) * (item.end[i] - start_[i]);
        length_ = std::sqrt(sum);
    }
}

void CoordSystem::Finish() {
    if (running_.front().kind != CoordItem::Kind::Buffered) segmentDone_ = true;
    running_.pop_front();
    begun_ = false;
    stopping_ = false;
    emergency_ = false;
    velocity_ = 0.0;
    UpdateStatus();
}

// Call it before Finish, which removes the item. An arc stopped after 30 of 100 keeps a length of
// 70, and Begin takes its new start angle from the point where it halted. A line needs no change
// because its end is absolute.
void CoordSystem::HoldRest(const CoordItem& item) {
    CoordItem rest = item;
    rest.resumed = true;
    if (rest.kind == CoordItem::Kind::Arc) rest.arcLength = length_ - travelled_;
    held_.push_front(rest);
}

// Gives the distance to cover in this period. A stop takes a fixed amount off the last velocity;
// otherwise the velocity rises by acc until the top or the braking curve holds it back.
double CoordSystem::Step(const CoordItem& item, double remaining) const {
    const bool move = item.kind == CoordItem::Kind::Move;
    const double acc = std::fabs(move ? item.acceleration : synAcc);
    if (stopping_) return std::max(0.0, velocity_ - (emergency_ ? stopAcc : acc));
    double top = (move ? item.velocity : synVel) * (item.rapid ? overrideG0 : override);
    // A maxVel of zero means no cap.
    if (maxVel > 0) top = std::min(top, maxVel);
    const double floor = std::min(startVel, top);
    // The root is the highest velocity from which acc can still stop within the remaining
    // distance. With acc 2, remaining 9, top 10 and velocity 5 the candidates are 10, 7 and 6, so
    // 6 is taken. The floor lifts slow starts and endings to startVel, but never above top.
    return std::max({floor, 0.0, std::min({top, velocity_ + acc, std::sqrt(2.0 * acc * remaining)})});
}

void CoordSystem::MoveTo(const CoordItem& item, double travelled) {
    if (item.kind != CoordItem::Kind::Arc) {
        const double f = length_ > 0 ? travelled / length_ : 1.0;
        for (int i = 0; i < 4; ++i) point[i] = start_[i] + (item.end[i] - start_[i]) * f;
        return;
    }
    // Worked out from the start angle each time, so rounding does not add up over the periods.
    // Travelling 5 on a radius of 10 turns 0.5 rad.
    const double angle = startAngle_ + item.direction * travelled / item.radius;
    point[item.plane1] = item.centre1 + item.radius * std::cos(angle);
    point[item.plane2] = item.centre2 + item.radius * std::sin(angle);
}

void CoordSystem::Tick(Firmware& fw) {
    if (!running_.empty() && autoStop_ && LimitTripped(fw)) {
        Stop(true);
        axisError_ = true;
        // Stop has already updated the status, but before the error flag was set.
        UpdateStatus();
    }
    const CoordPoint before = point;
    if (!running_.empty()) {
        CoordItem& item = running_.front();
        if (!begun_) Begin(item);
        if (item.kind == CoordItem::Kind::Buffered) {
            // Recorded once, in the item's first period. A waitPeriods of 0 or 1 finishes in that
            // same period; 3 takes three.
            if (waited_ == 0) executed.push_back(item.buffered);
            if (++waited_ >= item.waitPeriods) Finish();
        } else {
            const double remaining = length_ - travelled_;
            velocity_ = Step(item, remaining);
            if (stopping_ && velocity_ <= 0.0) {
                if (!emergency_) HoldRest(item);
                // Work queued during the braking is dropped as well.
                running_.erase(running_.begin() + 1, running_.end());
                Finish();
            } else if (velocity_ >= remaining) {
                // Lands exactly on the programmed end instead of a computed point. If this happens
                // while braking, the segment counts as finished and leaves no remainder to hold.
                point = item.end;
                Finish();
            } else {
                travelled_ += velocity_;
                MoveTo(item, travelled_);
            }
        }
    }
    if (point != before && RunsIntoLimit(fw, point)) {
        // Undone before DriveAxes runs, so the axes never receive the position that runs into the
        // switch.
        point = before;
        Halt();
    }
    // Runs at rest too, which brings the axis velocities back to zero in the period after the last
    // step.
    DriveAxes(fw);
}

void CoordSystem::DriveAxes(Firmware& fw) {
    const bool moving = !running_.empty();
    for (int i = 0; i < 4; ++i) {
        AxisState& a = fw.axes.axis[i];
        if (!a.coordinated || !maps[i].set) continue;
        double position = maps[i].offset;
        for (int j = 0; j < 4; ++j) position += maps[i].coefficients[j] * point[j];
        // Velocity and acceleration are differences to the previous period, so both are taken
        // before the old values are overwritten. With offset 100, coefficient 2 and point 10 the
        // position is 120; coming from 116 at velocity 3, the velocity is 4 and the acceleration
        // 1.
        const double velocity = position - a.profilePosition;
        a.profileAcceleration = velocity - a.profileVelocity;
        a.profileVelocity = velocity;
        a.profilePosition = position;
        a.status = static_cast<uint16_t>(moving ? (a.status & ~qv720::kStsMotionDone) | qv720::kStsInMotion
                                                : (a.status | qv720::kStsMotionDone) & ~qv720::kStsInMotion);
    }
}

}  // namespace sim
