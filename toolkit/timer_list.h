// TTimerList: five millisecond timers of the calculator thread (key repeat,
// cursor blink), and the time the event pump may sleep.
#pragma once

#include <cstdint>

// Timer callback (id, user) -> 0 free the timer, 1 keep the period, other:
// the new period in ms.
using TTimerFn = uint32_t (*)(int id, uintptr_t user);

class TTimerList {
public:
    static constexpr int k_entries = 5;

    int Add(uint32_t period, TTimerFn callback, uintptr_t user);
    void Remove(int id);
    int32_t NextDue();
    void Fire(int id);
    int NextDueWord() const { return m_nextDue; }

private:
    struct Entry {
        uint32_t period = 0;  // 0 = free
        uint32_t due = 0;
        TTimerFn callback = nullptr;
        uintptr_t user = 0;
    };
    Entry m_entries[k_entries];
    int m_nextDue = 0;
};

extern TTimerList* g_timerList;
