/*
 * Feeds a program's steps to the card through repeated calls of Next, which keeps its place in
 * next_ between calls. Each feeding call reads the card's status and segment number, deals with a
 * stop if the list was closed, then converts steps to card coordinates and queues them. count_ and
 * sent_ tie the card's segment numbers to steps, so a stop can be traced back to the step it hit.
 * at_ follows the end of what was handed over and is the start point for arc checks and sweeps.
 * Errors pass through Fail, which ends the feeding for good.
 */
#include "feeder.h"

#include "QVDll.h"
#include "machine.h"
#include "messages.h"
#include "plat/clock.h"

#include <algorithm>
#include <cmath>

namespace qvcnc {
namespace {

constexpr int16_t kMore = 1;
constexpr int16_t kFed = 0;
constexpr int16_t kFailed = -1;
constexpr int kSegmentsPerCall = 4;
constexpr int kStepsPerSimulatedCall = 256;
constexpr uint16_t kLookAhead = 8;       // segments on the card not yet begun
constexpr long kLongestDelayMs = 32767;  // one buffered delay of the card

// Card segment numbers wrap at 16 bits.
bool Before(uint16_t a, uint16_t b) { return static_cast<int16_t>(a - b) < 0; }

// An arc that ended where the table stood when stopped was finished before the stop; the
// library computes arc ends from angles, a little off the programmed point.
constexpr double kArcEndTolerance = 1e-6;

// Centre coordinates go in the plane's own order, as in AxesOf: for ZX that is Z before X. The
// angle is signed in that same order, so swapping them would mirror the arc.
CmdResult SendArc(Plane plane, const Point3& centre, double angle) {
    switch (plane) {
    case Plane::YZ: return QV_ArcYZ(centre[1], centre[2], angle);
    case Plane::ZX: return QV_ArcZX(centre[2], centre[0], angle);
    case Plane::XY: break;
    }
    return QV_ArcXY(centre[0], centre[1], angle);
}

}  // namespace

int16_t Feeder::Next(FeedError& error) {
    // Tested before done_, because Fail also sets done_ through Release; the other order would
    // report a failed feeding as finished.
    if (failed_) return error = lastError_, kFailed;
    if (done_) return kFed;
    if (program_.steps.empty()) return done_ = true, kFed;
    if (simulation_) return Simulate(error);
    queued_ = false;
    if (!started_ && !Begin(error)) return kFailed;
    uint16_t status = 0, number = 0;
    if (QV_GetCrdSts(&status) != ResultOk || QV_GetMtnNm(&number) != ResultOk)
        return Fail(error, text::kCardSilent, LineAt(next_)), kFailed;
    if (status & CrdListEnd) {
        // A stop closed the list: wait until the caller opens it again.
        if (!interrupted_) Interrupted(number);
        plat::SleepMillis(kPollMillis);
        return kMore;
    }
    if (interrupted_ && !Resume(error)) return kFailed;
    while (!sent_.empty() && Before(sent_.front().first, number)) sent_.pop_front();

    // This status predates whatever the call queues, so idle counts as being at rest only while
    // queued_ is false.
    const bool idle = (status & CrdMtnDone) != 0;
    for (int handed = 0; next_ < program_.steps.size() && handed < kSegmentsPerCall;) {
        const Step& step = program_.steps[next_];
        if (step.kind == Step::Kind::Dwell) {
            if (!SendDwell(step, error)) return kFailed;
            queued_ = true;
            ++handed;
            ++next_;
            continue;
        }
        const bool setZero = step.kind == Step::Kind::SetZero;
        const bool newVelocity = !setZero && Velocity(step) != velocity_;
        // A new rate would reach the segments still running; a new zero needs the table at rest.
        if ((setZero || newVelocity) && !(idle && !queued_)) break;
        if (setZero) {
            if (!SetZero(step, error)) return kFailed;
            ++next_;
            continue;
        }
        if (newVelocity) {
            if (QV_SetSynVel(Velocity(step)) != ResultOk) return Fail(error, text::kCardSilent, step.line), kFailed;
            velocity_ = Velocity(step);
        }
        // The 16-bit difference stays right across the wrap: with count_ 3 and the card at 65534
        // it is 5, so another segment may go.
        if (static_cast<uint16_t>(count_ - number) >= kLookAhead) break;
        bool skipped = false;
        if (!Send(step, skipped, error)) return kFailed;
        // A skipped step gets no card segment, so count_ must stay put or later numbers would no
        // longer match the card's.
        if (!skipped) {
            sent_.emplace_back(++count_, next_);
            queued_ = true;
            ++handed;
        }
        ++next_;
    }
    if (queued_) {
        if (QV_EndList() != ResultOk || QV_StrtMtn() != ResultOk || QV_AddList() != ResultOk)
            return Fail(error, text::kCardSilent, LineAt(next_)), kFailed;
        return kMore;
    }
    // Reached only when this call queued nothing, so idle here covers every segment handed over.
    if (next_ == program_.steps.size() && idle) {
        QV_EndList();
        done_ = true;
        return kFed;
    }
    plat::SleepMillis(kPollMillis);
    return kMore;
}

int16_t Feeder::Simulate(FeedError& error) {
    if (!started_) {
        double point[4];
        if (QV_GetPrfPnt(point) != ResultOk) return Fail(error, text::kCardSilent, LineAt(0)), kFailed;
        at_ = {point[0], point[1], point[2]};
        started_ = true;
    }
    for (int checked = 0; next_ < program_.steps.size() && checked < kStepsPerSimulatedCall; ++checked, ++next_) {
        const Step& step = program_.steps[next_];
        switch (step.kind) {
        case Step::Kind::SetZero:
            // With the table at card X30, a G92 X10 puts the origin at 20, and a later X15 then
            // means card X35.
            for (int i = 0; i < 3; ++i) zero_[i] = at_[i] - step.end[i];
            break;
        case Step::Kind::Arc: {
            Step arc = step;
            arc.end = OnCard(step.end);
            arc.centre = OnCard(step.centre);
            if (const char* fault = ArcFault(arc, at_)) return Fail(error, fault, step.line), kFailed;
            at_ = arc.end;
            break;
        }
        case Step::Kind::Line: at_ = OnCard(step.end); break;
        case Step::Kind::Dwell: break;
        }
    }
    if (next_ < program_.steps.size()) return kMore;
    done_ = true;
    return kFed;
}

// Also ends the feeding: with done_ set, Next returns 0 and hands over nothing more, unless it
// failed.
void Feeder::Release() {
    if (started_ && !done_ && !simulation_) QV_EndList();
    done_ = true;
}

int32_t Feeder::Line() const { return LineAt(next_); }

// The servo period must be read first, since velocity and acceleration are computed from it.
// started_ is set as soon as the list opens, so that a failure after that makes Release close it.
bool Feeder::Begin(FeedError& error) {
    double point[4];
    if (QV_GetSmplTm(&servoMicros_) != ResultOk || QV_GetPrfPnt(point) != ResultOk)
        return Fail(error, text::kCardSilent, LineAt(0));
    at_ = {point[0], point[1], point[2]};
    if (QV_StrtList() != ResultOk) return Fail(error, text::kCardSilent, LineAt(0));
    started_ = true;
    if (QV_SetSynAcc(PerPeriodSquared(kPathAcceleration, servoMicros_)) != ResultOk)
        return Fail(error, text::kCardSilent, LineAt(0));
    return SyncStart(error);
}

// In list mode the motion library starts a segment at the end of the one before; the first
// one of a list, or after a stop, must start where the table stands.
bool Feeder::SyncStart(FeedError& error) {
    const CmdResult result = QV_LnXYZ(at_[0], at_[1], at_[2]);
    if (result == ResultZeroLength) return true;
    if (result != ResultOk) return Fail(error, text::kCardRefused + std::to_string(result), LineAt(next_));
    // The positioning segment is recorded under the step that follows it, so a stop during it
    // resumes at that step.
    sent_.emplace_back(++count_, next_);
    queued_ = true;
    return true;
}

void Feeder::Interrupted(uint16_t cardNumber) {
    interrupted_ = true;
    // The segment the card was running when stopped, or the first one it had not begun.
    std::size_t resend = next_;
    // If sent_ holds segment 5 for step 10 and 6 for step 11, a stop at 6 sets next_ to 11. With
    // no such entry next_ stays as it is.
    for (const auto& [number, step] : sent_)
        if (!Before(number, cardNumber)) {
            resend = step;
            break;
        }
    next_ = resend;
    resending_ = true;
    count_ = cardNumber;
    sent_.clear();
}

// The stop may have left the table in the middle of a segment, so at_ is read anew; the rest of an
// arc is then swept from there.
bool Feeder::Resume(FeedError& error) {
    double point[4];
    if (QV_GetPrfPnt(point) != ResultOk) return Fail(error, text::kCardSilent, LineAt(next_));
    at_ = {point[0], point[1], point[2]};
    interrupted_ = false;
    return SyncStart(error);
}

bool Feeder::Send(const Step& step, bool& skipped, FeedError& error) {
    const Point3 end = OnCard(step.end);
    // The exchange clears the flag whatever the step's kind, so the test applies just to the first
    // step sent after a stop.
    const bool finishedBeforeStop = std::exchange(resending_, false) && Near(end, at_, kArcEndTolerance);
    CmdResult result = ResultOk;
    if (step.kind == Step::Kind::Line) {
        result = QV_LnXYZ(end[0], end[1], end[2]);
        skipped = result == ResultZeroLength;
    } else if (finishedBeforeStop) {
        skipped = true;
    } else {
        Step arc = step;
        arc.end = end;
        arc.centre = OnCard(step.centre);
        if (const char* fault = ArcFault(arc, at_)) return Fail(error, fault, step.line);
        result = SendArc(arc.plane, arc.centre, ArcSweepDegrees(arc, at_));
    }
    if (skipped) return true;
    if (result != ResultOk) return Fail(error, text::kCardRefused + std::to_string(result), step.line);
    at_ = end;
    return true;
}

bool Feeder::SendDwell(const Step& step, FeedError& error) {
    // A 70 s dwell goes out as delays of 32767, 32767 and 4466 ms; one that rounds to 0 ms sends
    // nothing.
    for (long ms = std::lround(step.dwellSeconds * 1000.0); ms > 0; ms -= kLongestDelayMs) {
        const CmdResult result = QV_Delay(static_cast<int32_t>(std::min(ms, kLongestDelayMs)));
        if (result != ResultOk) return Fail(error, text::kCardRefused + std::to_string(result), step.line);
    }
    return true;
}

bool Feeder::SetZero(const Step& step, FeedError& error) {
    double point[4];
    if (QV_GetPrfPnt(point) != ResultOk) return Fail(error, text::kCardSilent, step.line);
    for (int i = 0; i < 3; ++i) zero_[i] = point[i] - step.end[i];
    at_ = {point[0], point[1], point[2]};
    // Steps before the new zero must not be resent, as OnCard would now shift them by the wrong
    // origin.
    sent_.clear();
    return true;
}

// Returns false so that bool methods can return its result directly.
bool Feeder::Fail(FeedError& error, const std::string& message, int32_t line) {
    error = lastError_ = {message, static_cast<uint32_t>(line)};
    Release();
    failed_ = true;
    return false;
}

Point3 Feeder::OnCard(const Point3& p) const { return {p[0] + zero_[0], p[1] + zero_[1], p[2] + zero_[2]}; }

// 600 mm/min at a 1000 microsecond period gives 0.01 mm per period.
double Feeder::Velocity(const Step& step) const { return PerPeriod(step.feed, servoMicros_); }

int32_t Feeder::LineAt(std::size_t index) const {
    // An empty program has no last step to clamp to, and size() - 1 would wrap.
    if (program_.steps.empty()) return 0;
    return program_.steps[std::min(index, program_.steps.size() - 1)].line;
}

}  // namespace qvcnc
