// Auto-reset events and the wait for any of them: the wake-up signals between
// the window thread, the link readers and the calculator thread. A mutex and
// a condition variable shared by all events stand in for the platform's
// event objects, so one wait can cover several events.
#pragma once

#include <cstdint>

class CHalEvent {
public:
    CHalEvent() = default;
    CHalEvent(const CHalEvent&) = delete;
    CHalEvent& operator=(const CHalEvent&) = delete;

    // Signals the event, waking one waiter; stays signalled until taken.
    void Set();
    // Clears a pending signal.
    void Reset();
    // Takes a pending signal without waiting; true when there was one.
    bool TryTake();

private:
    friend int HalWaitAny(CHalEvent* const* events, int count, std::int64_t timeoutMs);
    bool m_signalled = false;  // guarded by the shared mutex
};

// Waits until one of the events is signalled, takes its signal (the first in
// array order when several are) and returns its position; -1 when
// `timeoutMs` passed first. A negative time-out waits without limit; one
// above a day ends after a day.
int HalWaitAny(CHalEvent* const* events, int count, std::int64_t timeoutMs);
