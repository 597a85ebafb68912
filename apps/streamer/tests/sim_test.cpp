// The simulated sensor box behind the real transport (polling thread, receive ring): connect,
// identify, start, capture and stop, with reports handed over under the global mutex.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_sim.h"
#include "apps/streamer/stream_transport.h"
#include "link/link_streamer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the refresh, as the sampling loop would, until the condition holds or 10 s pass.
template <typename F>
bool RefreshUntil(TStreamExperiment& e, F done) {
    auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        {
            std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
            e.Refresh();
            if (done()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The box streams only the channels its configuration turned on: a sensor that identifies as
// none (3900) is turned off, and its channel sends nothing even though the box sees an id.
TEST(StreamSimulatedBox, StreamsOnlyTheConfiguredChannels) {
    static std::uint64_t now = 0;
    auto state = std::make_shared<TStreamSimState>();
    state->ids = {100, 3900, 0, 0};
    state->clock = [] { return now; };
    TStreamSimDevice box(state);
    // Report id 0, then the command: configuration (250) with channel 0 on (voltage), the
    // others 0F FF, the fast pace (byte 21 = 0) and one frame per report (byte 26 = 0).
    std::vector<std::uint8_t> config(65, 0);
    config[1] = 0xBC;
    config[2] = 0x9E;
    config[3] = 32;
    config[4] = 250;
    const std::uint8_t channels[8] = {0x10, 0x64, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF};
    std::copy(channels, channels + 8, config.begin() + 1 + 5);
    ASSERT_EQ(box.Write(config.data(), config.size()), 65);
    const std::uint8_t start[5] = {0, 0xBC, 0x9E, 3, 1};
    ASSERT_EQ(box.Write(start, sizeof start), 5);
    std::uint8_t report[64];
    // The answers to 250 and 1 first.
    ASSERT_EQ(box.Read(report, 64, 0), 64);
    EXPECT_EQ(report[3], 250);
    ASSERT_EQ(box.Read(report, 64, 0), 64);
    EXPECT_EQ(report[3], 1);
    now = 10;  // 44 frames due at 567/128 per ms
    for (std::uint64_t frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(box.Read(report, 64, 0), 64);
        ASSERT_EQ(report[3], 9);
        const int v = StreamSimValue(0, frame);
        EXPECT_EQ(report[4], v >> 8) << "frame " << frame;
        EXPECT_EQ(report[5], v & 0xFF) << "frame " << frame;
        EXPECT_EQ(report[6], 0) << "frame " << frame << ": no second value in the frame";
        EXPECT_EQ(report[7], 0) << "frame " << frame;
    }
}

// The box the app makes from QV_STREAMER_SIMULATE is open when it is handed over, so that the
// app's first connection, right after, finds it instead of waiting for a retry with "Sensor
// not connected" on the screen. And it carries the sensors the setting names.
TEST(StreamSimulatedBox, OpenWhenMadeWithTheNamedSensors) {
    const struct {
        const char* spec;
        std::array<int, 4> ids;
    } cases[] = {
        {"1", {100, 900, 0, 0}},
        {"1500,0,450,0", {1500, 0, 450, 0}},
        {"1500,450", {1500, 450, 0, 0}},
    };
    std::shared_ptr<TStreamSimState> sim = StreamSimState();
    for (const auto& c : cases) {
        {
            std::lock_guard<std::mutex> hold(sim->lock);
            sim->present = true;
        }
        std::unique_ptr<TStreamerDevice> box = StreamSimMakeBox(c.spec);
        EXPECT_TRUE(box->IsConnected()) << c.spec;
        std::lock_guard<std::mutex> hold(sim->lock);
        EXPECT_EQ(sim->ids, c.ids) << c.spec;
    }
}

TEST(StreamSimulatedBox, ConnectsIdentifiesAndStreams) {
    StreamSetTransport(TStreamTransport{});
    std::shared_ptr<TStreamSimState> sim = StreamSimState();
    {
        std::lock_guard<std::mutex> hold(sim->lock);
        sim->ids = {100, 900, 0, 0};  // voltage and temperature: two fast channels
        sim->present = true;
    }
    TStreamerDevice device(StreamSimOpen);
    LinkSetStreamer(&device);
    device.SetReportHandler(ProcessStreamerReport, nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        g_streamExperiment = new TStreamExperiment;
    }
    TStreamExperiment& e = *g_streamExperiment;
    for (int i = 0; i < 200 && !LinkStreamerIsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(LinkStreamerIsConnected());
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        e.Refresh();  // mode 0: the connect sequence
        e.mode = 1;
    }
    ASSERT_TRUE(RefreshUntil(e, [&] { return e.Link().State() == 7; })) << "identified";
    EXPECT_EQ(e.Link().ConfiguredSensor(0), 0);
    EXPECT_EQ(e.Link().ConfiguredSensor(1), 13);
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        e.StartStop();
    }
    ASSERT_TRUE(RefreshUntil(e, [&] { return e.running && e.StoredCount(1) >= 100; }));
    EXPECT_EQ(e.Link().FramesPerReport(), 14);
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        e.StartStop();
        e.Refresh();
        EXPECT_FALSE(e.running);
        // The box's triangle in order from the first frame on both channels, each stored
        // sample the mean of `factor` frames (the 60 s window of the temperature probe).
        ASSERT_GT(e.factor, 1u);
        for (std::uint32_t k = 0; k < 50; ++k) {
            for (int c = 0; c < 2; ++c) {
                int sum = 0;
                for (std::uint32_t j = 0; j < e.factor; ++j)
                    sum += StreamSimValue(c, k * e.factor + j);
                EXPECT_EQ(e.Stored(c, k), sum / int(e.factor))
                    << "channel " << c << " sample " << k;
            }
        }
    }
    {
        std::lock_guard<std::mutex> hold(sim->lock);
        EXPECT_FALSE(sim->streaming);
        EXPECT_EQ(sim->commands.front(), 17);
    }
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        delete g_streamExperiment;
        g_streamExperiment = nullptr;
    }
    device.SetReportHandler(nullptr, nullptr, nullptr);
    LinkSetStreamer(nullptr);
}

}  // namespace
