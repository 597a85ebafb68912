// The data-streamer device against a fake: unnumbered input reports into the ring, output
// reports of id 0 with zero fill, a failed read that closes the device and a search that
// finds it again, the polling thread calling the report handler, and the first look the
// program's start-up puts off by a period.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "link/link_streamer.h"
#include "link/tests/fake_hid.h"

using namespace link_test;

namespace {

class LinkStreamer : public ::testing::Test {
protected:
    LinkStreamer() {
        g_state = std::make_shared<TFakeState>();
        g_state->autoAck = false;
        g_state->numbered = false;
        g_state->outLength = 9;
        g_state->inLength = 8;
    }
    ~LinkStreamer() override {
        LinkSetStreamer(nullptr);
        g_state.reset();
    }
};

TEST_F(LinkStreamer, ReportsInGoToTheRingAndOutGoInPieces) {
    TStreamerDevice device(OpenFake, false);
    ASSERT_TRUE(device.Open());
    LinkSetStreamer(&device);
    g_state->Deliver({10, 11, 12});
    EXPECT_EQ(device.ReadReport(), 1);
    EXPECT_EQ(LinkStreamerAvailable(), 8u) << "a whole report of 8";
    std::uint8_t got[3];
    EXPECT_EQ(LinkStreamerRead(got, 3), 3u);
    EXPECT_EQ(Bytes(got, got + 3), (Bytes{10, 11, 12}));

    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(LinkStreamerWrite(data.data(), data.size()), 18u);
    ASSERT_EQ(g_state->written.size(), 2u);
    EXPECT_EQ(g_state->written[0], (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(g_state->written[1], (Bytes{0, 9, 10, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LinkStreamer, AFailedReadClosesTheDeviceUntilItIsFoundAgain) {
    TStreamerDevice device(OpenFake, false);
    ASSERT_TRUE(device.Open());
    g_state->SetGone(true);
    EXPECT_EQ(device.ReadReport(), -1);
    EXPECT_FALSE(device.IsConnected());
    g_state->SetGone(false);
    EXPECT_TRUE(device.Open());
}

TEST_F(LinkStreamer, AFailedWriteClosesTheDevice) {
    TStreamerDevice device(OpenFake, false);
    ASSERT_TRUE(device.Open());
    LinkSetStreamer(&device);
    g_state->failAfter = 0;
    std::uint8_t b = 1;
    EXPECT_EQ(LinkStreamerWrite(&b, 1), 0u);
    EXPECT_FALSE(LinkStreamerIsConnected());
    EXPECT_EQ(LinkStreamerAvailable(), 0u);
}

std::atomic<int> g_reports{0};
void CountReport(void*) { ++g_reports; }

TEST_F(LinkStreamer, ThePollingThreadHandsEveryReportToTheHandler) {
    g_reports = 0;
    {
        TStreamerDevice polled(OpenFake);
        polled.SetReportHandler(CountReport, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) g_state->Deliver({std::uint8_t(i)});
        for (int i = 0; i < 200 && g_reports < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(g_reports.load(), 3);
    }  // the thread stops with the device
}

using TClock = std::chrono::steady_clock;
std::atomic<int> g_looks{0};
std::atomic<TClock::rep> g_firstLook{0};

std::unique_ptr<THidDevice> OpenCounted(std::uint16_t vendor, std::uint16_t product) {
    if (g_looks++ == 0) g_firstLook = TClock::now().time_since_epoch().count();
    return OpenFake(vendor, product);
}

// Started as the program starts it, the polling thread makes its first look only after the
// given period (so no USB library loads during the window's start-up), then finds the box;
// ended before its first look, it never looks and ends without waiting the period out.
TEST_F(LinkStreamer, ADelayedFirstLookComesAfterItsPeriodOrNotAtAll) {
    g_looks = 0;
    { TStreamerDevice never(OpenCounted, true, 60 * 60 * 1000); }
    EXPECT_EQ(g_looks.load(), 0);

    constexpr std::chrono::milliseconds k_delay{200};
    const TClock::time_point start = TClock::now();
    TStreamerDevice delayed(OpenCounted, true, int(k_delay.count()));
    for (int i = 0; i < 1000 && !delayed.IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(delayed.IsConnected());
    EXPECT_EQ(g_looks.load(), 1) << "found at the first look";
    EXPECT_GE(TClock::time_point(TClock::duration(g_firstLook.load())) - start, k_delay);
}

}  // namespace
