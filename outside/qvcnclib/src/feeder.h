#pragma once
// Hands a precompiled program to the card's segment list, a few segments per call, never more
// than a short way ahead of the card, and picks the program up again after a stop. A simulation
// goes through the program as the feeding would, from the table's point and with the checks the
// feeding makes, and sends the card nothing that moves.
//
// Between calls the list stays open (each batch is closed, started and opened again), so a stop
// shows as a closed list; after the caller reopens it (QV_AddList) and starts the card, the
// feeding resends from the segment the stop interrupted. The feeding is done only when the card
// has run every segment, so a stop after that leaves nothing behind.
#include "program.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace qvcnc {

struct FeedError {
    std::string message;
    uint32_t line = 0;
};

class Feeder {
public:
    // `programZero` is the card point of the program's origin; a G92 step moves it (a
    // simulation moves a copy of its own).
    Feeder(Program program, Point3& programZero, bool simulation)
        : program_(std::move(program)), ownZero_(programZero), zero_(simulation ? ownZero_ : programZero),
          simulation_(simulation) {}

    // 0 everything fed and run, -1 error (in `error`), 1 more to come.
    int16_t Next(FeedError& error);
    // Closes the segment list if the feeding left it open.
    void Release();
    // The source line of the step the feeding is at (of the last step once all are handed over).
    int32_t Line() const;

private:
    int16_t Simulate(FeedError& error);
    bool Begin(FeedError& error);
    void Interrupted(uint16_t cardNumber);
    bool Resume(FeedError& error);
    bool SyncStart(FeedError& error);
    bool Send(const Step& step, bool& skipped, FeedError& error);
    // A dwell: the card's own delay, in the list between the segments.
    bool SendDwell(const Step& step, FeedError& error);
    bool SetZero(const Step& step, FeedError& error);
    bool Fail(FeedError& error, const std::string& message, int32_t line);
    Point3 OnCard(const Point3& p) const;
    double Velocity(const Step& step) const;
    int32_t LineAt(std::size_t index) const;

    Program program_;
    Point3 ownZero_;
    Point3& zero_;
    bool simulation_;
    std::size_t next_ = 0;  // next step to hand over
    Point3 at_{};           // card point where the segments handed over end
    double servoMicros_ = 0.0;
    double velocity_ = -1.0;                             // synthesized velocity sent last
    uint16_t count_ = 0;                                 // segments handed over, as the card numbers them
    std::deque<std::pair<uint16_t, std::size_t>> sent_;  // card number -> step, not yet finished
    bool started_ = false, interrupted_ = false, queued_ = false, done_ = false, failed_ = false;
    bool resending_ = false;
    FeedError lastError_;  // the next step may have been finished before the stop
};

}  // namespace qvcnc
