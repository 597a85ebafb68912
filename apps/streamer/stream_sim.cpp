// The simulated sensor box: command answers and paced sample reports.

#include "apps/streamer/stream_sim.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Report = std::array<std::uint8_t, 64>;

constexpr int k_openWaitMs = 1000;

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return std::uint64_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t Now(const TStreamSimState& s) { return s.clock ? s.clock() : SteadyMs(); }

Report Typed(int type) {
    Report r{};
    r[0] = 0x01;
    r[3] = std::uint8_t(type);
    return r;
}

// Types 4, 5 and 250: the channels' identification values in bytes 5-12, the box's own
// bytes around them.
Report Status(const TStreamSimState& s, int type) {
    Report r = Typed(type);
    for (int c = 0; c < 4; ++c) {
        r[5 + 2 * c] = std::uint8_t(0x30 | ((s.ids[c] >> 8) & 0x0F));
        r[6 + 2 * c] = std::uint8_t(s.ids[c] & 0xFF);
    }
    for (int i = 13; i <= 20; ++i) r[i] = std::uint8_t(i);
    return r;
}

// Reads the configuration packet: the channels it enables, frames per report and the pace.
void Configure(TStreamSimState& s, const std::uint8_t* p) {
    s.channels = 0;
    for (int c = 0; c < 4; ++c) {
        s.enabled[c] = !(p[5 + 2 * c] == 0x0F && p[6 + 2 * c] == 0xFF);
        if (s.enabled[c]) ++s.channels;
    }
    s.framesPerReport = p[26] + 1;
    std::uint32_t period =
        std::uint32_t(p[22]) << 24 | std::uint32_t(p[23]) << 16 | std::uint32_t(p[24]) << 8 | p[25];
    if (p[21] == 0) {
        // 567/128 samples per ms over all channels: one frame holds one sample of each.
        s.frameNum = 567;
        s.frameDen = 128 * std::uint64_t(s.channels ? s.channels : 1);
    } else {
        static const struct {
            std::uint8_t clock;
            std::uint32_t period, den;
        } rows[] = {{3, 0x7600, 10},   {4, 0x7600, 20},     {5, 0x7600, 40},
                    {5, 0x19280, 100}, {5, 0x167FFF, 1000}, {5, 0xDC7FFF, 5000}};
        s.frameNum = 1;
        s.frameDen = 1000;
        for (const auto& row : rows)
            if (row.clock == p[21] && row.period == period) s.frameDen = row.den;
    }
}

void Command(TStreamSimState& s, const std::uint8_t* p, std::size_t n) {
    if (n < 4 || p[0] != 0xBC || p[1] != 0x9E) return;
    int code = p[3];
    s.commands.push_back(code);
    switch (code) {
        case 8:
            s.outbox.push_back(Typed(8));
            break;
        case 4:
            s.outbox.push_back(Status(s, 4));
            break;
        case 250:
            if (n >= 34) Configure(s, p);
            s.outbox.push_back(Status(s, 250));
            break;
        case 1:
            s.outbox.push_back(Typed(1));
            s.streaming = true;
            s.streamStart = Now(s);
            s.framesSent = 0;
            break;
        case 2:
            s.streaming = false;
            break;
        case 18:
            s.outbox.push_back(Typed(18));
            break;
        default:
            break;  // 17 and anything else: no answer
    }
}

// Sample reports for every full report's worth of frames that is due; a frame holds a value of
// each channel the configuration turned on (a sensor that identifies as none is off).
void Stream(TStreamSimState& s) {
    if (!s.streaming || s.channels == 0) return;
    std::uint64_t due = (Now(s) - s.streamStart) * s.frameNum / s.frameDen;
    while (s.framesSent + std::uint64_t(s.framesPerReport) <= due && s.outbox.size() < 256) {
        Report r = Typed(9);
        int at = 4;
        for (int f = 0; f < s.framesPerReport; ++f, ++s.framesSent) {
            for (int c = 0; c < 4 && at + 2 <= 64; ++c) {
                if (!s.enabled[c]) continue;
                int v = StreamSimValue(c, s.framesSent);
                r[at++] = std::uint8_t(v >> 8);
                r[at++] = std::uint8_t(v & 0xFF);
            }
        }
        s.outbox.push_back(r);
    }
}

}  // namespace

int StreamSimValue(int channel, std::uint64_t k) {
    int phase = int((k + std::uint64_t(channel) * 250) % 2000);
    return 1000 + (phase < 1000 ? phase : 2000 - phase) * 2;
}

int TStreamSimDevice::Write(const std::uint8_t* report, std::size_t n) {
    std::lock_guard<std::mutex> hold(m_s->lock);
    if (!m_s->present) return -1;
    if (n > 1) Command(*m_s, report + 1, n - 1);
    m_s->changed.notify_all();
    return int(n);
}

int TStreamSimDevice::Read(std::uint8_t* report, std::size_t n, int timeoutMs) {
    std::unique_lock<std::mutex> hold(m_s->lock);
    auto ready = [&] {
        Stream(*m_s);
        return !m_s->present || !m_s->outbox.empty();
    };
    if (!ready()) {
        // Paced: look again at least every few milliseconds while streaming.
        int slice = m_s->streaming ? std::min(timeoutMs, 5) : timeoutMs;
        m_s->changed.wait_for(hold, std::chrono::milliseconds(slice), ready);
    }
    if (!m_s->present) return -1;
    if (m_s->outbox.empty()) return 0;
    Report r = m_s->outbox.front();
    m_s->outbox.pop_front();
    std::size_t take = std::min<std::size_t>(n, r.size());
    std::copy_n(r.begin(), take, report);
    return int(take);
}

std::shared_ptr<TStreamSimState> StreamSimState() {
    static std::shared_ptr<TStreamSimState> state = std::make_shared<TStreamSimState>();
    return state;
}

std::unique_ptr<THidDevice> StreamSimOpen(std::uint16_t vendor, std::uint16_t product) {
    std::shared_ptr<TStreamSimState> s = StreamSimState();
    {
        std::lock_guard<std::mutex> hold(s->lock);
        if (!s->present || vendor != 0x1F0C || product != 0x2000) return nullptr;
    }
    return std::make_unique<TStreamSimDevice>(s);
}

std::unique_ptr<TStreamerDevice> StreamSimMakeBox(const char* spec) {
    std::shared_ptr<TStreamSimState> state = StreamSimState();
    {
        std::lock_guard<std::mutex> hold(state->lock);
        state->ids = {100, 900, 0, 0};
        if (spec && std::strchr(spec, ',')) {
            const char* p = spec;
            for (int c = 0; c < 4; ++c) {
                state->ids[c] = std::atoi(p);
                p = std::strchr(p, ',');
                if (!p) {
                    for (int rest = c + 1; rest < 4; ++rest) state->ids[rest] = 0;
                    break;
                }
                ++p;
            }
        }
    }
    auto box = std::make_unique<TStreamerDevice>(StreamSimOpen);
    // Its polling thread opens it at once. Were it not open when the app first connects, the
    // app would ask it to announce itself only at a later retry and say "Sensor not
    // connected" until then.
    for (int waited = 0; waited < k_openWaitMs && !box->IsConnected(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return box;
}
