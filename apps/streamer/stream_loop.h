// RunStreamerSamplingLoop: the data streamer's own turn of the event pump while its plot has
// the focus: timers, link packets, key and text events, and the experiment's refresh at its
// period (62 ms waits when no timer is due).
#pragma once

#include <cstdint>

// What the loop needs of the pump, the desktop and the host. Null members do nothing (the
// wait then returns a time-out at once).
struct TStreamLoopHooks {
    // Fires the due timers; the milliseconds to the next one, or -1 when none is set.
    std::int32_t (*fireTimers)() = nullptr;
    // The link bytes pending after waiting up to units/1024 s, and the packet handler.
    int (*bytesAvailable)(int units) = nullptr;
    void (*processPacket)() = nullptr;
    // Waits for the key (0), link (1) or text (2) event with the global mutex released; -1 on
    // a time-out.
    int (*waitReleased)(std::int64_t timeoutMs) = nullptr;
    // Runs the queued events through the system's pre-handler (when any are queued).
    void (*runQueue)() = nullptr;
    void (*repaintDesktop)() = nullptr;
    void (*repaintSoftKeys)() = nullptr;
};

inline constexpr std::int64_t k_streamLoopWaitMs = 62;

void StreamSetLoopHooks(const TStreamLoopHooks& hooks);

// Whether the loop is the system's deferred action (the plot has the focus).
void StreamSetLoopInstalled(bool installed);
bool StreamLoopInstalled();

// The deferred action: runs until the plot loses the focus.
void RunStreamerSamplingLoop(void* argument);
