// The streamer's transport seam and its defaults.

#include "apps/streamer/stream_transport.h"

#include "link/link_streamer.h"
#include "platform/hal_clock.h"

namespace {

TStreamTransport Defaults() {
    TStreamTransport t;
    t.isConnected = LinkStreamerIsConnected;
    t.read = LinkStreamerRead;
    t.write = LinkStreamerWrite;
    t.available = LinkStreamerAvailable;
    t.ticks = HalGetTicks;
    return t;
}

TStreamTransport s_transport = Defaults();

}  // namespace

// A null member takes the host default, not the call installed before: a record with only ticks
// set also puts the host's read and write back.
void StreamSetTransport(const TStreamTransport& transport) {
    TStreamTransport d = Defaults();
    s_transport.isConnected = transport.isConnected ? transport.isConnected : d.isConnected;
    s_transport.read = transport.read ? transport.read : d.read;
    s_transport.write = transport.write ? transport.write : d.write;
    s_transport.available = transport.available ? transport.available : d.available;
    s_transport.ticks = transport.ticks ? transport.ticks : d.ticks;
}

// The reference is to the one shared record, so a caller that keeps it sees later installs.
const TStreamTransport& StreamTransport() { return s_transport; }

std::uint64_t StreamNow() { return s_transport.ticks(); }

void StreamClearRing() {
    std::uint8_t sink[64];
    // The bound of 65536 reads, at most 4 MiB, ends the loop even when data arrives as fast as it
    // is drained.
    for (int guard = 0; guard < 1 << 16 && s_transport.read(sink, sizeof sink) > 0; ++guard) {
    }
}
