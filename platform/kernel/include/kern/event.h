#pragma once
// Kernel events and waits. Time-outs run on the platform clock: on the manual clock a wait
// that is not satisfied at once moves the clock to its deadline (recorded as a sleep of the
// remaining time), so a 15 s time-out costs no real time; a wait without time-out blocks
// until another thread sets the event.
#include "kern/status.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kern {

enum EVENT_TYPE { NotificationEvent, SynchronizationEvent };

struct KEVENT {
    std::mutex mutex;
    std::condition_variable changed;
    bool signaled = false;
    bool autoReset = false;
};

inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

void KeInitializeEvent(KEVENT* event, EVENT_TYPE type, bool state);
void KeSetEvent(KEVENT* event);
void KeClearEvent(KEVENT* event);
bool KeReadStateEvent(KEVENT* event);
// STATUS_SUCCESS when the event was set, STATUS_TIMEOUT when timeoutMs passed first.
NTSTATUS KeWaitForSingleObject(KEVENT* event, uint32_t timeoutMs = kWaitForever);

}  // namespace kern
