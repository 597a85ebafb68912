// The sampling loop's pace with a fake clock: 62 ms waits without timers, the next timer's
// delay with one, the refresh period, and the way out when the plot loses the focus.

#include <gtest/gtest.h>

#include <vector>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_loop.h"
#include "apps/streamer/tests/fake_transport.h"

using namespace stream_test;

namespace {

struct TLoopLog {
    std::vector<std::int64_t> waits;
    std::vector<std::uint64_t> refreshes;
    std::int32_t timer = -1;
    int turns = 0;
    int keyAt = -1;
    int keys = 0;
};
TLoopLog g_log;

// Returns 0 for a key on turn keyAt and -1 for a time-out. The clock moves by the full wait in
// both cases.
int FakeWait(std::int64_t ms) {
    g_log.waits.push_back(ms);
    g_fake.now += std::uint64_t(ms);
    if (++g_log.turns >= 20) StreamSetLoopInstalled(false);
    return g_log.turns == g_log.keyAt ? 0 : -1;
}
std::int32_t FakeTimers() { return g_log.timer; }
void CountKeys() { ++g_log.keys; }
void NoteRefresh(TStreamExperiment*) { g_log.refreshes.push_back(g_fake.now); }

class StreamLoopTest : public ::testing::Test {
protected:
    StreamLoopTest() {
        InstallFake();
        g_log = TLoopLog{};
        TStreamLoopHooks h;
        h.waitReleased = FakeWait;
        h.fireTimers = FakeTimers;
        h.runQueue = CountKeys;
        StreamSetLoopHooks(h);
        g_streamExperiment = new TStreamExperiment;
        g_streamExperiment->mode = 1;
        g_streamExperiment->channelCount = 1;
        g_streamExperiment->repaint = NoteRefresh;
    }
    ~StreamLoopTest() override {
        delete g_streamExperiment;
        g_streamExperiment = nullptr;
        StreamSetLoopHooks(TStreamLoopHooks{});
        RemoveFake();
    }
    void Run() {
        // Must be set again before each run, since the fake wait cleared it to end the last one.
        StreamSetLoopInstalled(true);
        RunStreamerSamplingLoop(nullptr);
    }
};

TEST_F(StreamLoopTest, WithoutTimersItRefreshesEvery62Ms) {
    std::uint64_t start = g_fake.now;
    Run();
    ASSERT_EQ(g_log.waits.size(), 20u);
    for (std::int64_t w : g_log.waits) EXPECT_EQ(w, 62);
    ASSERT_EQ(g_log.refreshes.size(), 20u) << "every time-out, the last one before the loop ends";
    for (std::size_t i = 0; i < g_log.refreshes.size(); ++i)
        EXPECT_EQ(g_log.refreshes[i], start + 62 * (i + 1));
}

TEST_F(StreamLoopTest, ADueTimerShortensTheWait) {
    g_log.timer = 20;
    Run();
    for (std::int64_t w : g_log.waits) EXPECT_EQ(w, 20);
}

TEST_F(StreamLoopTest, TheRefreshPeriodSpacesRefreshes) {
    g_streamExperiment->refreshPeriod = 250;
    Run();
    // Requested once at entry, then each time more than 250 ms have passed: 62 x 5 = 310.
    ASSERT_GE(g_log.refreshes.size(), 3u);
    // Four waits make only 248 ms, which is not past 250, so the fifth one brings the refresh.
    for (std::size_t i = 1; i < g_log.refreshes.size(); ++i)
        EXPECT_EQ(g_log.refreshes[i] - g_log.refreshes[i - 1], 310u);
}

TEST_F(StreamLoopTest, KeysRunTheQueueAndTheLoopEndsWithTheFocus) {
    // The third wait reports a key and the other 19 time out, so the queue runs exactly once.
    g_log.keyAt = 3;
    Run();
    EXPECT_EQ(g_log.keys, 1);
    EXPECT_FALSE(StreamLoopInstalled());
    EXPECT_EQ(g_log.waits.size(), 20u);
}

}  // namespace
