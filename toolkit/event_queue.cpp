// The event ring, its dispatch loop and the key classification. Posting,
// taking and cancelling hold the queue's own lock; handlers run without it,
// so a handler may post.
#include "toolkit/event_queue.h"

#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

// Carries events from the posting threads to one dispatch loop. Post fills the slot at m_head and
// Pop takes the one at m_tail, both stepping modulo 8 under m_lock. Cancelling only marks slots,
// so a cancelled event keeps its place until Run pops and skips it. Run offers a live event to the
// pre-handler, unless the target opts out, then to the target and last to the fallback.
TEventQueue* g_eventQueue = nullptr;

bool TEventQueue::Post(Cwindow* target, const TEvent& event) {
    std::lock_guard<std::mutex> lock(m_lock);
    // One slot stays empty, so m_head == m_tail can only mean an empty ring; with seven events
    // waiting, the new one is refused.
    if ((m_head + 1) % k_slots == m_tail) return false;
    m_slots[m_head] = TQueuedEvent{target, event.kind, event.data, 0};
    m_head = static_cast<uint8_t>((m_head + 1) % k_slots);
    return true;
}

bool TEventQueue::Peek(TQueuedEvent& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_head == m_tail) return false;
    out = m_slots[m_tail];
    return true;
}

bool TEventQueue::Pop(TQueuedEvent& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_head == m_tail) return false;
    out = m_slots[m_tail];
    m_tail = static_cast<uint8_t>((m_tail + 1) % k_slots);
    return true;
}

bool TEventQueue::IsEmpty() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_head == m_tail;
}

void TEventQueue::CancelKey(int keyCode) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Taken slots are swept too, but Post overwrites them later. An event Run has already popped
    // is a copy and is not reached.
    for (TQueuedEvent& e : m_slots) {
        if (e.kind == k_eventKey && static_cast<int>(e.data & 0xFF) == keyCode) e.kind = k_eventCancelled;
    }
}

bool TEventQueue::HasKey(int keyCode) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only waiting slots count, as taken ones keep their old contents.
    for (uint8_t i = m_tail; i != m_head; i = uint8_t((i + 1) % k_slots)) {
        const TQueuedEvent& e = m_slots[i];
        if (e.kind == k_eventKey && static_cast<int>(e.data & 0xFF) == keyCode) return true;
    }
    return false;
}

void TEventQueue::CancelTarget(Cwindow* window) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (TQueuedEvent& e : m_slots) {
        if (e.target == window) {
            e.kind = k_eventCancelled;
            e.target = nullptr;  // never leave a pointer to a window that is going
        }
    }
}

bool TEventQueue::Run(TFallback fallback) {
    bool took = false;
    TQueuedEvent copy;
    while (Pop(copy)) {
        took = true;
        // Goes round again only when the fallback returns true, perhaps having rewritten the
        // event; the target is then chosen afresh.
        while (copy.kind != k_eventCancelled) {
            Cwindow* target = copy.target;
            if (!target) target = g_desktop ? (g_desktop->Focus() ? g_desktop->Focus() : g_desktop) : nullptr;
            if (!target) break;
            if (!(target->Flags() & Cwindow::k_noPreHandler) && m_preHandler && m_preHandler(copy)) break;
            if (copy.kind == k_eventCancelled) break;
            // Built after the pre-handler, so its changes to kind and data reach the window; a
            // changed target does not in this round.
            TEvent e;
            e.kind = copy.kind;
            e.data = copy.data;
            if (target->Dispatch(e)) break;
            if (!fallback || !fallback(copy)) break;
        }
    }
    return took;
}

bool TKeyEvent::IsViewKey() const {
    switch (KeyCode()) {
        case 6: case 7: case 8: case 11: case 12: case 13: case 57: case 58: case 59: case 62:
        case 63: case 82: case 83: case 88: case 93: case 98:
            return true;
        default:
            return false;
    }
}

bool TKeyEvent::IsTypingKey() const {
    int c = KeyCode();
    bool listed = c <= 18 || c == 20 || c == 36 || c == 41 || c == 46 || (c >= 50 && c <= 117) ||
                  c == 122 || c == 138 || c == 143 || c == 148 || (c >= 152 && c <= 168) ||
                  c == 173 || c == 189 || c == 194 || c == 199 || c >= 203;
    // Codes outside the list, such as 19, count without a lookup; listed ones need non-empty text
    // from keyToText.
    if (!listed) return true;
    auto keyToText = ToolkitLinks().keyToText;
    const char16_t* t = keyToText ? keyToText(c) : nullptr;
    return t && t[0];
}

bool TKeyEvent::IsFormPassKey() const {
    int c = KeyCode();
    return c == 16 || c == 17 || c == 67 || c == 68 || c == 80;
}

// One layer is 51 codes; shifted alpha (153 and up) folds like the others.
int PhysicalKey(int code) {
    if (code >= 153) return code - 153;
    if (code >= 102) return code - 102;
    if (code >= 51) return code - 51;
    return code;
}

bool TKeyEvent::StartRepeat(Cwindow* window, TRepeatFn callback, uintptr_t a) const {
    int key = PhysicalKey(KeyCode());
    // Code 110 is physical key 8 and gives mask 0x100. Codes from 217 up fold to 64 or more, too
    // far to shift a 64-bit word, so their mask is 0.
    uint64_t mask = key < 64 ? uint64_t{1} << key : 0;
    return g_desktop && g_desktop->SetFocus(window, callback, a, static_cast<uintptr_t>(KeyCode()), mask);
}
