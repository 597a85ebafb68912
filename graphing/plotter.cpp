// The plotter's common part: the plot-flags word and the stop keys read during a plot.

#include "graphing/plotter.h"

#include <chrono>
#include <thread>

#include "platform/hal_clock.h"
#include "platform/hal_keys.h"
#include "system/cmd_interactive.h"
#include "toolkit/event_queue.h"

namespace {

// The longest wait for the stop key to come up after a stopped plot: a key that stays down
// (or a lost key-up) must not freeze the calculator.
constexpr uint64_t k_ackWaitLimitMs = 2000;
constexpr uint32_t k_ackPollMs = 5;

// Bit 1 ON, bit 0 the sixth soft key: held down now.
uint8_t StopKeysDown() {
    return static_cast<uint8_t>((HalIsKeyDown(k_plotCancelKey) ? 2 : 0) |
                                (HalIsKeyDown(k_plotStopKey) ? 1 : 0));
}

// The same bits for a press whose key event still waits: the calculator was busy when the
// key went down (a press shorter than one long step of a sample, or made before the plot
// began), so it was meant for what runs now.
uint8_t StopKeysQueued() {
    if (!g_eventQueue) return 0;
    return static_cast<uint8_t>((g_eventQueue->HasKey(k_plotCancelKey) ? 2 : 0) |
                                (g_eventQueue->HasKey(k_plotStopKey) ? 1 : 0));
}

// Sleeps without the global mutex when the host registered its sleep.
void SleepReleased(uint32_t ms) {
    if (CmdInteractiveHost().sleepReleased) {
        CmdInteractiveHost().sleepReleased(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

}  // namespace

uint32_t GraphPlotFlagsFromOptions(uint32_t options, bool split) {
    uint32_t both = options | options << 11;
    uint32_t flags = both | (both & 0x801) << 9;
    if (split) flags &= ~uint32_t(0x1002);
    return flags;
}

ABCPlotter::ABCPlotter(const TPlotWindow* window, Cbitmap* target, uint32_t plotFlags)
    : m_window(window),
      m_target(target),
      m_plotFlags(plotFlags),
      m_interrupt(GraphInitInterrupt()) {}

uint8_t GraphInitInterrupt() { return static_cast<uint8_t>((StopKeysDown() ^ 3) << 2); }

bool GraphPollInterrupt(uint8_t& state) {
    uint8_t down = StopKeysDown();
    state =
        static_cast<uint8_t>(state | ((state >> 2) & down) | ((down ^ 3) << 2) | StopKeysQueued());
    // A press seen once stays seen: the evaluator may have caught it inside a long sample and
    // the key may be up again by the time the sample is over.
    return (state & 3) != 0;
}

bool GraphStopTest(void* state) { return GraphPollInterrupt(*static_cast<uint8_t*>(state)); }

namespace {

// The press that stopped the plot is spent: it must not reach the view afterwards.
void CancelPresses(uint8_t pressed) {
    if (!g_eventQueue) return;
    if (pressed & 1) g_eventQueue->CancelKey(k_plotStopKey);
    if (pressed & 2) g_eventQueue->CancelKey(k_plotCancelKey);
}

}  // namespace

void GraphAckInterrupt(uint8_t& state) {
    uint8_t pressed = state & 3;
    CancelPresses(pressed);
    uint64_t start = HalGetTicks();
    while ((StopKeysDown() & pressed) != 0 && HalGetTicks() - start < k_ackWaitLimitMs) {
        SleepReleased(k_ackPollMs);
    }
    CancelPresses(pressed);
    state = 12;
}
