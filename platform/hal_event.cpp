// Auto-reset events over one process-wide mutex and condition variable.

#include "platform/hal_event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex s_mutex;
std::condition_variable s_changed;

}  // namespace

void CHalEvent::Set() {
    {
        std::lock_guard lock(s_mutex);
        m_signalled = true;
    }
    s_changed.notify_all();
}

void CHalEvent::Reset() {
    std::lock_guard lock(s_mutex);
    m_signalled = false;
}

bool CHalEvent::TryTake() {
    std::lock_guard lock(s_mutex);
    const bool was = m_signalled;
    m_signalled = false;
    return was;
}

int HalWaitAny(CHalEvent* const* events, int count, std::int64_t timeoutMs) {
    // Longer time-outs are cut to a day, which keeps the deadline in range;
    // a pump that wakes early just waits again.
    constexpr std::int64_t k_longestWaitMs = 24 * 60 * 60 * 1000;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::min(timeoutMs, k_longestWaitMs));
    auto takeFirst = [&] {
        for (int i = 0; i < count; ++i) {
            if (events[i]->m_signalled) {
                events[i]->m_signalled = false;
                return i;
            }
        }
        return -1;
    };
    std::unique_lock lock(s_mutex);
    for (;;) {
        if (const int taken = takeFirst(); taken >= 0) return taken;
        if (timeoutMs < 0) {
            s_changed.wait(lock);
        } else if (s_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            return takeFirst();  // a signal may have come with the time-out
        }
    }
}
