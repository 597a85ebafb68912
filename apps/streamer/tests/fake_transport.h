// A fake transport and clock for the streamer's protocol tests: records every packet written,
// hands out queued reports, and lets a test move time.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "apps/streamer/stream_transport.h"

namespace stream_test {

using Bytes = std::vector<std::uint8_t>;
using Report = std::array<std::uint8_t, 64>;

struct TFakeLink {
    bool connected = true;
    std::vector<Bytes> written;
    std::deque<Report> inbox;
    std::uint64_t now = 100000;
};

inline TFakeLink g_fake;

inline bool FakeConnected() { return g_fake.connected; }
inline std::size_t FakeWrite(const std::uint8_t* b, std::size_t n) {
    if (!g_fake.connected) return 0;
    g_fake.written.emplace_back(b, b + n);
    return n;
}
inline std::size_t FakeAvailable() { return g_fake.connected ? g_fake.inbox.size() * 64 : 0; }
inline std::size_t FakeRead(std::uint8_t* buffer, std::size_t n) {
    if (g_fake.inbox.empty()) return 0;
    std::size_t take = n < 64 ? n : 64;
    std::memcpy(buffer, g_fake.inbox.front().data(), take);
    g_fake.inbox.pop_front();
    return take;
}
inline std::uint64_t FakeTicks() { return g_fake.now; }

inline void InstallFake() {
    g_fake = TFakeLink{};
    TStreamTransport t;
    t.isConnected = FakeConnected;
    t.read = FakeRead;
    t.write = FakeWrite;
    t.available = FakeAvailable;
    t.ticks = FakeTicks;
    StreamSetTransport(t);
}
inline void RemoveFake() { StreamSetTransport(TStreamTransport{}); }

// A report of a type, bytes 5-12 holding the four channels' identification values; the
// template bytes around them carry a recognisable pattern.
inline Report StatusReport(int type, std::array<int, 4> ids) {
    Report r{};
    for (int i = 0; i < 64; ++i) r[i] = std::uint8_t(0xA0 + i);
    r[3] = std::uint8_t(type);
    for (int c = 0; c < 4; ++c) {
        r[5 + 2 * c] = std::uint8_t((r[5 + 2 * c] & 0xF0) | ((ids[c] >> 8) & 0x0F));
        r[6 + 2 * c] = std::uint8_t(ids[c] & 0xFF);
    }
    return r;
}

inline Report TypeReport(int type) {
    Report r{};
    r[3] = std::uint8_t(type);
    return r;
}

}  // namespace stream_test
