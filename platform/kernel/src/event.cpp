/*
 * Implements waitable events with a mutex, a condition variable and a signaled flag. A waiter
 * takes the signal under the mutex: an auto-reset event is cleared by the waiter that takes it,
 * while a notification event stays set until it is cleared. Timed waits sleep on the platform
 * clock when the manual clock is enabled.
 */
#include "kern/event.h"

#include "plat/clock.h"

#include <chrono>

namespace kern {
namespace {

// The caller holds the event's mutex; testing and clearing in one locked step keeps two waiters
// from taking the same auto-reset signal.
bool TakeIfSignaled(KEVENT* event) {
    if (!event->signaled) return false;
    if (event->autoReset) event->signaled = false;
    return true;
}

}  // namespace

void KeInitializeEvent(KEVENT* event, EVENT_TYPE type, bool state) {
    std::lock_guard lock(event->mutex);
    event->autoReset = type == SynchronizationEvent;
    event->signaled = state;
}

void KeSetEvent(KEVENT* event) {
    std::lock_guard lock(event->mutex);
    event->signaled = true;
    // Wakes all waiters, but with an auto-reset event the first to get the mutex clears the flag
    // and the others wait on.
    event->changed.notify_all();
}

void KeClearEvent(KEVENT* event) {
    std::lock_guard lock(event->mutex);
    event->signaled = false;
}

bool KeReadStateEvent(KEVENT* event) {
    std::lock_guard lock(event->mutex);
    return event->signaled;
}

NTSTATUS KeWaitForSingleObject(KEVENT* event, uint32_t timeoutMs) {
    std::unique_lock lock(event->mutex);
    if (TakeIfSignaled(event)) return STATUS_SUCCESS;
    if (timeoutMs == kWaitForever) {
        event->changed.wait(lock, [&] { return event->signaled; });
        TakeIfSignaled(event);
        return STATUS_SUCCESS;
    }
    if (plat::ManualClock::Enabled()) {
        // Nothing moves the manual clock while this thread waits, so the time-out is the
        // only way out: take it now instead of spinning.
        lock.unlock();
        plat::SleepMillis(timeoutMs);
        lock.lock();
        return TakeIfSignaled(event) ? STATUS_SUCCESS : STATUS_TIMEOUT;
    }
    bool set = event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return event->signaled; });
    if (!set) return STATUS_TIMEOUT;
    TakeIfSignaled(event);
    return STATUS_SUCCESS;
}

}  // namespace kern
