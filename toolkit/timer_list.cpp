// The five millisecond timers. Due times are compared by signed difference,
// so the clock's wrap after 2^32 ms neither fires timers early nor late.
#include "toolkit/timer_list.h"

#include "toolkit/toolkit_links.h"

TTimerList* g_timerList = nullptr;

namespace {

inline int32_t Until(uint32_t due, uint32_t now) { return static_cast<int32_t>(due - now); }

}  // namespace

int TTimerList::Add(uint32_t period, TTimerFn callback, uintptr_t user) {
    for (int i = 0; i < k_entries; ++i) {
        Entry& e = m_entries[i];
        if (e.period != 0) continue;
        e.period = period == 0 ? 1 : period;
        e.due = TkTicks() + e.period;
        e.callback = callback;
        e.user = user;
        return i + 1;
    }
    return 0;
}

void TTimerList::Remove(int id) {
    if (id < 1 || id > k_entries) return;
    m_entries[id - 1] = Entry{};
    if (m_nextDue == id || m_nextDue == -id) m_nextDue = 0;
}

int32_t TTimerList::NextDue() {
    uint32_t now = TkTicks();
    int best = 0;
    for (int i = 0; i < k_entries; ++i) {
        const Entry& e = m_entries[i];
        if (e.period == 0) continue;
        if (Until(e.due, now) <= 0) {
            m_nextDue = -(i + 1);
            return 0;
        }
        if (best == 0 || Until(e.due, now) <= Until(m_entries[best - 1].due, now)) best = i + 1;
    }
    m_nextDue = best;
    return best == 0 ? -1 : Until(m_entries[best - 1].due, now);
}

void TTimerList::Fire(int id) {
    if (id < 1 || id > k_entries) return;
    Entry& e = m_entries[id - 1];
    if (e.period == 0 || !e.callback) return;
    TTimerFn callback = e.callback;
    uint32_t r = callback(id, e.user);
    // The callback may have removed its own timer (or another took the entry).
    if (e.period == 0 || e.callback != callback) return;
    if (r == 0) {
        Remove(id);
        return;
    }
    if (r != 1) e.period = r;
    e.due = TkTicks() + e.period;
}
