// Events and the event queue: an 8-slot ring (at most 7 events) posted to by
// any thread under the queue's own lock and run by the calculator thread.
#pragma once

#include <cstdint>
#include <mutex>

class Cwindow;

enum : uint32_t {
    k_eventCancelled = 0,
    k_eventKey = 1,
    k_eventText = 7,
};

struct TEvent {
    uint32_t kind = 0;
    uintptr_t data = 0;  // key code, packed position, or a const char16_t* text
    const char16_t* Text() const { return reinterpret_cast<const char16_t*>(data); }
    int KeyCode() const { return static_cast<int>(data & 0xFF); }
};

// Step callback of key auto-repeat: (window, a, b) -> 0 stop, 1 default
// delays, other: next delay in ms.
using TRepeatFn = uint32_t (*)(Cwindow* window, uintptr_t a, uintptr_t b);

struct TKeyEvent : TEvent {
    bool IsViewKey() const;
    bool IsTypingKey() const;
    bool IsFormPassKey() const;
    // Starts auto-repeat of this event's physical key for `window`.
    bool StartRepeat(Cwindow* window, TRepeatFn callback, uintptr_t a) const;
};

// The physical key (0..50) of a key code in any of the four layers.
int PhysicalKey(int code);

struct TQueuedEvent {
    Cwindow* target = nullptr;  // null: the focused window when the event runs
    uint32_t kind = 0;
    uintptr_t data = 0;
    uint32_t spare = 0;
};

using TPreHandler = bool (*)(TQueuedEvent& event);
using TFallback = bool (*)(TQueuedEvent& event);

class TEventQueue {
public:
    static constexpr int k_slots = 8;

    bool Post(Cwindow* target, const TEvent& event);
    // Copies of the oldest entry; false when empty.
    bool Peek(TQueuedEvent& out);
    bool Pop(TQueuedEvent& out);
    void CancelKey(int keyCode);
    // Whether a key event of that code waits in the queue.
    bool HasKey(int keyCode);
    void CancelTarget(Cwindow* window);
    bool Run(TFallback fallback);
    void SetPreHandler(TPreHandler handler) { m_preHandler = handler; }
    TPreHandler PreHandler() const { return m_preHandler; }
    bool IsEmpty();

private:
    std::mutex m_lock;
    TQueuedEvent m_slots[k_slots];
    uint8_t m_head = 0;  // next slot to fill
    uint8_t m_tail = 0;  // next slot to take
    TPreHandler m_preHandler = nullptr;
};

extern TEventQueue* g_eventQueue;
