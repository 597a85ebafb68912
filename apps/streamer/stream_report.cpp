// The reader thread's entry into the protocol: one report from the ring, dispatched under the
// global mutex while the experiment exists.

#include <mutex>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_link.h"
#include "apps/streamer/stream_transport.h"

void ProcessStreamerReport(void*) {
    // The check that the experiment exists and the work on it happen under one hold of the
    // mutex: closing the app frees the experiment under the same mutex.
    std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
    TStreamExperiment* e = g_streamExperiment;
    if (!e) return;
    const TStreamTransport& t = StreamTransport();
    if (t.available() == 0) return;
    TStreamLink& link = e->Link();
    link.reportTick = StreamNow();
    std::uint8_t report[k_streamReportBytes] = {};
    if (t.read(report, k_streamReportBytes) == 0) return;
    link.DispatchReport(report);
    e->heard = true;
    if (e->running && e->startTime && !e->Record(e->CurrentRecord()).wrapped)
        e->lastSampleTime = StreamNow();
}
