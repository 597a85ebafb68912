// The sampling loop.

#include "apps/streamer/stream_loop.h"

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_transport.h"

namespace {

// Replaces the normal event pump while the plot has the focus, reaching the system through the
// hooks. Each turn repaints dirty soft keys, fires timers and waits for link bytes or an event. A
// time-out may refresh the experiment; anything else is handled and followed by a desktop repaint.
// Clearing s_installed ends the loop at its next test.
TStreamLoopHooks s_hooks;
bool s_installed = false;

constexpr int k_linkBusyUnits = 500;
constexpr std::uint64_t k_linkBusyMs = 1000 / 16;

}  // namespace

void StreamSetLoopHooks(const TStreamLoopHooks& hooks) { s_hooks = hooks; }
void StreamSetLoopInstalled(bool installed) { s_installed = installed; }
bool StreamLoopInstalled() { return s_installed; }

void RunStreamerSamplingLoop(void*) {
    const TStreamLoopHooks& h = s_hooks;
    if (h.repaintDesktop) h.repaintDesktop();
    std::uint64_t lastRefresh = StreamNow();
    std::uint64_t linkDeadline = 0;
    if (g_streamExperiment) g_streamExperiment->refreshNow = true;
    while (s_installed) {
        TStreamExperiment* e = g_streamExperiment;
        if (e && e->softKeysDirty && h.repaintSoftKeys) {
            // Cleared before the repaint, so a request raised during it is kept for the next turn.
            e->softKeysDirty = false;
            h.repaintSoftKeys();
        }
        std::int32_t next = h.fireTimers ? h.fireTimers() : -1;
        // For 62 ms after a packet the wait for bytes is up to 500/1024 s; otherwise it only
        // polls.
        int units = StreamNow() < linkDeadline ? k_linkBusyUnits : 0;
        int woken = 1;
        if (!h.bytesAvailable || h.bytesAvailable(units) <= 0) {
            std::int64_t timeout = next >= 0 ? next : k_streamLoopWaitMs;
            woken = h.waitReleased ? h.waitReleased(timeout) : -1;
        }
        // Read again, since timers or the wait may have changed the experiment.
        e = g_streamExperiment;
        if (woken < 0) {
            std::uint64_t now = StreamNow();
            if (e &&
                (e->refreshNow || e->refreshPeriod == 0 || lastRefresh + e->refreshPeriod < now)) {
                e->Refresh();
                lastRefresh = now;
                e->refreshNow = false;
            }
            continue;
        }
        if (woken == 1) {
            if (h.processPacket) h.processPacket();
            linkDeadline = StreamNow() + k_linkBusyMs;
        }
        if (h.runQueue) h.runQueue();
        if (h.repaintDesktop) h.repaintDesktop();
        lastRefresh = StreamNow();
    }
}
