// The calculator thread's event pump and key wait, the global mutex that the calculator
// thread holds except while it waits, the wake-up events (key, link, text) and the CAS
// interrupt flag. Free of any window toolkit: the desktop window and the link plug in.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The one lock over the whole calculator state. The calculator thread takes it once at its
// start and keeps it, releasing it only inside the waits below and WAIT's timed sleep; the
// window thread takes it to hand text over or read the calculator's state.
std::recursive_mutex& HostGlobalMutex();

// The CAS interrupt flag: set by the window thread when ON goes down, cleared each time
// the pump wakes, polled by long computations.
std::atomic<uint8_t>& HostCasInterruptFlag();
// Fires every due timer; the time until the next one, or -1 when none is active.
int32_t HostFireDueTimers();

// The link's side of the pump. Until the link registers, the poll finds no bytes.
struct THostLinkHooks {
    // Polls the link for up to waitUnits/1024 s; the number of bytes waiting (0: none).
    int (*bytesAvailable)(int waitUnits) = nullptr;
    // Handles the packet whose bytes wait.
    void (*processPacket)() = nullptr;
};
void HostSetLinkHooks(const THostLinkHooks& hooks);
// The hooks as set (a copy), for loops that follow the pump's pattern.
THostLinkHooks HostLinkHooks();
// One idle wait of the pump: the key (0), link (1) or text (2) event, or -1 after timeoutMs
// (-1: no limit), with the global mutex released; clears the CAS interrupt like the pump.
int HostWaitReleased(int64_t timeoutMs);

// Runs the pump until *stop becomes non-zero (written 0 on entry); with null it never
// returns. Called and left with the global mutex held.
void HostRunEventPump(volatile uint8_t* stop);
// Input is about to be handled on the calculator thread (the queue's run, text the window
// delivers): direct drawing ends, the busy sign goes on, and the pump's next repaint
// draws and publishes the window tree.
void HostBeginDispatch();
// The key wait of GETKEY and WAIT: waits for the key event (blocking) or only looks (not
// blocking), then takes the oldest queued event and answers its raw key code, or -1 when
// there was none or it was not a key. Runs no window code.
int HostWaitForKey(bool blocking);
// Sleeps ms milliseconds with the global mutex released (WAIT with a time).
void HostSleepReleased(uint32_t ms);

// Window and link threads' side, none of which waits for the global mutex.
void HostNoteKeyDown(int code);
void HostSignalLinkEvent(int reason);
void HostSignalTextEvent();
// Drops pending key, link and text signals (the calculator's start-up, after which only
// new input wakes it). The event objects stay: a signaller may hold them.
void HostClearWakeSignals();

// The window's side of idleness: the calculator is idle while it waits in the pump or the
// key wait (not in WAIT's timed sleep).
// HostWaitIdle signals the link event (so the link's packet routine must accept finding no
// bytes) and returns once the calculator has woken for it,
// handled what was queued and is waiting again.
void HostWaitIdle();
// The same with a limit of timeoutMs milliseconds; false when the calculator did not come
// back to its wait in time (it is still computing).
bool HostWaitIdleFor(int timeoutMs);
