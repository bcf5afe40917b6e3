#pragma once
// The waits of the XY table window: every loop that waits for the card runs on the
// user-interface thread, lets the windows process their events on every pass (which also
// repaints what has changed, the main window included) and sleeps 1 ms
// through the platform's Sleep (so that tests on the manual clock move on). No wait lasts for
// ever: it also ends when the program is closing, when the window asks its waits to end (it is
// closing), or when the card cannot be read (after one box).
#include <cstdint>
#include <functional>

enum class WaitEnd { Done, Abandoned, CardLost };

class TableWait {
public:
    // programClosing: whether the program is on its way out. cardLost: reports an unreadable card.
    TableWait(std::function<bool()> programClosing, std::function<void()> cardLost);

    // Marks a long operation for its lifetime; when the last one ends after RequestEnd, what
    // was asked to follow runs.
    class Scope {
    public:
        explicit Scope(TableWait& wait);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TableWait& wait_;
    };

    // Long operations are under way.
    bool Busy() const { return depth_ > 0; }
    // The waits under way end at their next pass; `afterwards` runs when the last has ended.
    void RequestEnd(std::function<void()> afterwards);
    // The waits must end now.
    bool Abandoned() const;

    // One pass: the windows process their events, then 1 ms passes. False when the wait must end.
    bool Pass();
    // Reads the coordinate status, then waits until `bit` is set in it; `last` gets the status
    // read last.
    WaitEnd UntilCrdBit(uint16_t bit, uint16_t* last = nullptr);
    // The same until `done` says so of the coordinate status read.
    WaitEnd UntilCrdStatus(const std::function<bool(uint16_t)>& done, uint16_t* last = nullptr);

private:
    std::function<bool()> programClosing_;
    std::function<void()> cardLost_;
    int depth_ = 0;
    bool ending_ = false;
    std::function<void()> afterwards_;
};
