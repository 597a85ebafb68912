// The simulated sensor box behind the real transport (polling thread, receive ring): connect,
// identify, start, capture and stop, with reports handed over under the global mutex.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
