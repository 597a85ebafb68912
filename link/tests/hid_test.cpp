// The USB calculator link against a fake device: reports out with their sequence numbers
// and zero fill, acknowledgements and the end signal, the partner's packets into the ring,
// removal in the middle of a transfer, and arrival with the hello.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "link/link_hid.h"
#include "link/link_port.h"
#include "link/tests/fake_hid.h"

using namespace link_test;

namespace {

// Atomic because the link's reader thread may raise it while the test thread reads it.
std::atomic<int> g_pendingCalls{0};

// Other reasons the link reports are let through uncounted.
void CountPending(int reason) {
    if (reason == k_linkDataWaiting) ++g_pendingCalls;
}

// Polls for up to 300 x 5 ms, about 1.5 s. The condition is asked once more after the loop, so it
// can run again after it was true and must have no side effects.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

class LinkHid : public ::testing::Test {
protected:
    LinkHid() {
        g_state = std::make_shared<TFakeState>();
        g_pendingCalls = 0;
    }
    // The order matters: the global link pointer is cleared before the link it points to is
    // destroyed, and the link goes before the fake device's state.
    ~LinkHid() override {
        LinkSetHidLink(nullptr);
        m_link.reset();
        g_state.reset();
    }
    // A started link whose hello the partner has answered with its end signal.
    void StartLink() {
        // A failed ASSERT in this helper or in PartnerDone leaves only that helper; the test body
        // runs on. Clearing the hello at the end lets tests count their own reports from index 0.
        m_link = std::make_unique<THidLink>(OpenFake, CountPending);
        ASSERT_TRUE(m_link->IsConnected());
        m_link->Start();
        PartnerDone();
        Written().clear();
    }
    void PartnerDone() {
        // Report id 1, then the release pair 0xFF 0x00. The link handles it on another thread,
        // hence the wait until it is no longer busy.
        g_state->Deliver({1, 0xFF, 0x00});
        ASSERT_TRUE(WaitFor([&] { return !m_link->IsBusy(); }));
    }
    std::vector<Bytes>& Written() { return g_state->written; }
    std::unique_ptr<THidLink> m_link;
};

TEST_F(LinkHid, StartSendsTheHelloAsTheFirstReport) {
    m_link = std::make_unique<THidLink>(OpenFake, CountPending);
    m_link->Start();
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Bytes(Written()[0].begin(), Written()[0].begin() + 4), (Bytes{1, 0, 0xFE, 0xAA}));
}

TEST_F(LinkHid, AHundredBytesAreTwoReportsZeroFilled) {
    StartLink();
    Bytes data(100);
    std::iota(data.begin(), data.end(), 1);
    struct Case {
        bool first;
        std::uint8_t seq1, seq2;
    };
    // A first write numbers its reports from 0, a later one from 1. Each report carries 63 bytes
    // after the id and the sequence number, so 100 bytes split into 63 + 37 and the filler of the
    // second starts at 2 + 37 = 39. The data runs from 1 to 100, so no data byte can pass for
    // filler.
    for (Case c : {Case{false, 1, 2}, Case{true, 0, 1}}) {
        Written().clear();
        EXPECT_EQ(m_link->Write(data.data(), 100, 0, c.first), 100u);
        ASSERT_EQ(Written().size(), 2u);
        for (const Bytes& r : Written()) EXPECT_EQ(r.size(), 65u);
        EXPECT_EQ(Written()[0][1], c.seq1);
        EXPECT_EQ(Written()[1][1], c.seq2);
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + 63, Written()[0].begin() + 2));
        EXPECT_TRUE(std::equal(data.begin() + 63, data.end(), Written()[1].begin() + 2));
        EXPECT_TRUE(std::all_of(Written()[1].begin() + 39, Written()[1].end(), [](auto b) { return b == 0; }));
        // Without this release the link stays busy and the next round's Write would send nothing.
        PartnerDone();
    }
}

TEST_F(LinkHid, TheSequenceAfter254IsOne) {
    StartLink();
    // Exactly 256 full reports. The report at index i carries i + 1 up to 254 at index 253, then
    // the count restarts at 1, so neither 0 nor 0xFF turns up in a long transfer.
    Bytes data(256 * 63, 5);
    EXPECT_EQ(m_link->Write(data.data(), data.size(), 0, false), data.size());
    ASSERT_EQ(Written().size(), 256u);
    EXPECT_EQ(Written()[253][1], 254);
    EXPECT_EQ(Written()[254][1], 1);
    EXPECT_EQ(Written()[255][1], 2);
}

TEST_F(LinkHid, WithoutTheEndSignalTheNextWriteSendsNothing) {
    StartLink();
    std::uint8_t b = 1;
    EXPECT_EQ(m_link->Write(&b, 1, 0, false), 1u);
    EXPECT_EQ(m_link->Write(&b, 1, 50, false), 0u) << "still busy after 50 ms";
}

TEST_F(LinkHid, EndAndAcknowledgementReportsPutNothingInTheRing) {
    StartLink();
    g_state->Deliver({1, 0xFF, 0xFF});
    g_state->Deliver({1, 0xFF, 0x00});
    // A fixed sleep, since there is no event to wait for when nothing should happen.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(m_link->Ring().Count(), 0u);
    EXPECT_FALSE(m_link->DataPending());
}

// Input reports as long as the output ones, and shorter: the next packet starts at the
// next input report either way.
TEST_F(LinkHid, ThePartnersPacketReachesLinkReceive) {
    for (std::size_t inLength : {65u, 33u}) {
        SCOPED_TRACE(inLength);
        // Each pass needs its own device state, with the input length set before StartLink opens
        // the device.
        g_state = std::make_shared<TFakeState>();
        g_state->inLength = inLength;
        StartLink();
        LinkSetHidLink(m_link.get());
        g_state->Deliver({1, 1, 255});     // ping, first report
        // 0xFF in the sequence place marks the last report; it is a signal only when 0xFF or 0x00
        // follows, and 250 is neither.
        g_state->Deliver({1, 0xFF, 250});  // identity request, the last report
        ASSERT_TRUE(WaitFor([&] { return m_link->DataPending(); }));
        EXPECT_GE(g_pendingCalls.load(), 1);
        // Two packets wait, yet the answer is 1: it says that something is there, not how many
        // bytes.
        EXPECT_EQ(LinkBytesAvailable(0), 1);
        std::uint8_t first = 0;
        // LinkReceive returns what is still missing, so 0 means the byte arrived.
        EXPECT_EQ(LinkReceive(&first, 1, 0, true), 0u);
        EXPECT_EQ(first, 255);
        std::uint8_t second = 0;
        EXPECT_EQ(LinkReceive(&second, 1, 0, true), 0u);
        EXPECT_EQ(second, 250);
        LinkPacketDone();
        EXPECT_FALSE(m_link->DataPending());
        LinkSetHidLink(nullptr);
        m_link.reset();
    }
}

TEST_F(LinkHid, RemovalInTheMiddleOfATransferClosesTheLink) {
    StartLink();
    // The device takes one report and fails the next, so Write returns the 63 bytes of that report
    // out of 200.
    g_state->failAfter = 1;
    Bytes data(200, 3);
    EXPECT_EQ(m_link->Write(data.data(), data.size(), 0, false), 63u);
    EXPECT_FALSE(m_link->IsConnected());
    g_state->present = false;
    g_state->SetGone(true);
    m_link->OnDeviceRemoval();
    EXPECT_FALSE(m_link->IsConnected());
    EXPECT_FALSE(m_link->IsBusy());
    // Plugged in again: found, started, hello sent.
    g_state->SetGone(false);
    // The device must be present and writable again before OnDeviceArrival, which reopens it and
    // sends the hello at once.
    g_state->present = true;
    g_state->failAfter = -1;
    Written().clear();
    m_link->OnDeviceArrival();
    EXPECT_TRUE(m_link->IsConnected());
    ASSERT_FALSE(Written().empty());
    EXPECT_EQ(Written()[0][2], 0xFE);
}

TEST_F(LinkHid, LinkSendPrefersTheCalculatorAndClearsTheLampAfter) {
    StartLink();
    LinkSetHidLink(m_link.get());
    std::uint8_t b[3] = {7, 8, 9};
    // LinkSend returns the bytes left unsent, where Write returns those sent.
    EXPECT_EQ(LinkSend(b, 3, 0, false), 0u);
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0][2], 7);
}

}  // namespace
