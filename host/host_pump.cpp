// The event pump, the key wait and the wake-up events of the calculator thread.

#include "host/host_pump.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include "host/host_exit_save.h"
#include "platform/hal_event.h"
#include "platform/hal_keys.h"
#include "system/key_handler.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/timer_list.h"

namespace {

// Wait results: the index of the event that ended the wait, or a time-out.
enum : int { k_wakeKey = 0, k_wakeLink = 1, k_wakeText = 2, k_wakeTimeOut = -1 };

constexpr int k_ONKey = 46;
// After a packet the link is polled a while before the pump blocks, so that the next
// packet of a transfer is taken at once.
constexpr auto k_linkBusyWindow = std::chrono::nanoseconds(1'000'000'000 / 16);
constexpr int k_linkBusyPollUnits = 500;

std::atomic<uint8_t> s_casInterrupt{0};
CHalEvent s_linkEvent;
CHalEvent s_textEvent;

std::mutex s_hooksLock;
THostLinkHooks s_linkHooks;

// Idleness bookkeeping for HostWaitIdle.
std::mutex s_idleLock;
std::condition_variable s_idleChanged;
uint64_t s_wakeRequests = 0;  // HostWaitIdle calls so far
uint64_t s_wakesTaken = 0;    // requests made before the calculator's latest wake
bool s_waiting = false;

THostLinkHooks LinkHooks() {
    std::lock_guard lock(s_hooksLock);
    return s_linkHooks;
}

// Releases the global mutex around one wait for any of the three events. An idle wait
// (the pump's and the key wait's) is reported to HostWaitIdle.
int WaitReleased(int64_t timeoutMs, bool idle) {
    CHalEvent* events[3] = {&HalKeyEvent(), &s_linkEvent, &s_textEvent};
    if (idle) {
        std::lock_guard lock(s_idleLock);
        s_waiting = true;
    }
    if (idle) s_idleChanged.notify_all();
    HostGlobalMutex().unlock();
    const int woken = HalWaitAny(events, 3, timeoutMs);
    if (idle) {
        std::lock_guard lock(s_idleLock);
        s_waiting = false;
        s_wakesTaken = s_wakeRequests;
    }
    HostGlobalMutex().lock();
    return woken;
}

// Set when input was handled since the last repaint (calculator thread only).
bool s_dispatched = false;

void RunQueue() {
    if (!g_eventQueue) return;
    HostTakeExitSnapshot();
    HostBeginDispatch();
    g_eventQueue->Run(SysOnKey);
}

// The repaint of a pass. After input the window tree is drawn and published even where the
// blinking cursor has drawn straight into the frame buffer since (the cursor goes back on
// top); only a held frame (FREEZE) stays as it is.
void RepaintPass() {
    CDesktop* d = g_desktop;
    const bool afterInput = s_dispatched;
    s_dispatched = false;
    if (!d) return;
    if (!afterInput || !(d->Flags() & CDesktop::k_directDrawing) || d->FrameHeld()) {
        d->Repaint(false);
        return;
    }
    const bool cursorShown = (d->Flags() & CDesktop::k_cursorDrawn) && d->BlinkTimer() != 0;
    if (cursorShown) d->SetCursorVisible(false);
    d->Repaint(true);
    if (cursorShown) {
        d->SetCursorVisible(true);
        d->PublishFrame();
    }
}

}  // namespace

std::recursive_mutex& HostGlobalMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<uint8_t>& HostCasInterruptFlag() { return s_casInterrupt; }

int32_t HostFireDueTimers() {
    if (!g_timerList) return -1;
    int32_t wait = g_timerList->NextDue();
    while (g_timerList->NextDueWord() < 0) {
        g_timerList->Fire(-g_timerList->NextDueWord());
        wait = g_timerList->NextDue();
    }
    return wait;
}

void HostBeginDispatch() {
    s_dispatched = true;
    if (g_desktop) {
        g_desktop->ClearDirectDrawing();
        // Shown while the calculator works: the frame as it stands, with the busy sign.
        g_desktop->SetAnnunciatorBits(k_annBusy);
        g_desktop->PublishFrame();
    }
}

void HostSetLinkHooks(const THostLinkHooks& hooks) {
    std::lock_guard lock(s_hooksLock);
    s_linkHooks = hooks;
}

THostLinkHooks HostLinkHooks() { return LinkHooks(); }

int HostWaitReleased(int64_t timeoutMs) {
    const int woken = WaitReleased(timeoutMs, true);
    s_casInterrupt.store(0);
    SysCasClearInterrupt();
    return woken;
}

void HostRunEventPump(volatile uint8_t* stop) {
    using Clock = std::chrono::steady_clock;
    if (stop) *stop = 0;
    Clock::time_point linkDeadline{};
    for (;;) {
        if (stop && *stop) return;
        SysRunDeferredAction();
        RepaintPass();
        const int32_t wait = HostFireDueTimers();
        if (g_desktop) {
            // The frame the window shows while the calculator waits: not busy, and with what
            // the timers drew (the cursor's blink).
            g_desktop->ClearAnnunciatorBits(k_annBusy);
            g_desktop->PublishFrame();
        }
        // A timer or the deferred action may have closed the modal window: waiting now
        // would hold the caller until the next input.
        if (stop && *stop) return;

        const THostLinkHooks link = LinkHooks();
        const int pollUnits = Clock::now() < linkDeadline ? k_linkBusyPollUnits : 0;
        int woken = k_wakeLink;
        if (!link.bytesAvailable || link.bytesAvailable(pollUnits) <= 0) {
            woken = HostWaitReleased(wait);
        }

        switch (woken) {
            case k_wakeLink:
                // What arrives may start a computation that an exit cannot wait for.
                HostTakeExitSnapshot();
                if (link.processPacket) link.processPacket();
                linkDeadline = Clock::now() + k_linkBusyWindow;
                [[fallthrough]];
            case k_wakeKey:
                if (g_eventQueue && !g_eventQueue->IsEmpty()) RunQueue();
                break;
            case k_wakeText:
                RunQueue();
                break;
            default:
                break;  // time-out: the next pass fires the timers
        }
    }
}

int HostWaitForKey(bool blocking) {
    if (blocking) {
        while (WaitReleased(-1, true) != k_wakeKey) {
        }
    } else {
        WaitReleased(0, false);
    }
    TQueuedEvent event;
    if (!g_eventQueue || !g_eventQueue->Pop(event)) return -1;
    if (event.kind != k_eventKey) return -1;
    return static_cast<int>(event.data & 0xFF);
}

void HostSleepReleased(uint32_t ms) {
    HostGlobalMutex().unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    HostGlobalMutex().lock();
}

void HostNoteKeyDown(int code) {
    if (code == k_ONKey) {
        s_casInterrupt.store(1);
        SysCasRequestInterrupt();
    }
    HalSetKeyDown(code);
}

void HostSignalLinkEvent(int /*reason*/) { s_linkEvent.Set(); }

void HostSignalTextEvent() { s_textEvent.Set(); }

void HostClearWakeSignals() {
    HalKeyEvent().Reset();
    s_linkEvent.Reset();
    s_textEvent.Reset();
}

namespace {

// Asks the calculator to wake and waits until it is waiting again, up to `deadline` (none:
// no limit).
bool WaitIdleUntil(const std::chrono::steady_clock::time_point* deadline) {
    uint64_t ticket;
    {
        std::lock_guard lock(s_idleLock);
        ticket = ++s_wakeRequests;
    }
    // The link event wakes the pump without touching the screen's state (a text wake would
    // end FREEZE) and wakes the key wait without ending it.
    s_linkEvent.Set();
    std::unique_lock lock(s_idleLock);
    // A wake-up dropped by the calculator's start-up (which clears stale signals) is made
    // again while the calculator waits without having seen it.
    while (!(s_waiting && s_wakesTaken >= ticket)) {
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
        if (s_waiting) s_linkEvent.Set();
        s_idleChanged.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

void HostWaitIdle() { WaitIdleUntil(nullptr); }

bool HostWaitIdleFor(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return WaitIdleUntil(&deadline);
}
