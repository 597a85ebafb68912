// A peer on the real socket while the calculator thread is busy (a long computation, a
// program waiting for a key): the link still answers. The identity and the ping are answered
// as usual, requests only the calculator thread can answer get the busy answer, and the
// rest waits for the calculator thread and is handled, in order, when it comes back.

#include <algorithm>
#include <atomic>
#include <thread>

#include "link/link_packet.h"
#include "link/link_port.h"
#include "link/tests/served_socket.h"
#include "system/sys_settings.h"
#include "toolkit/desktop.h"

namespace {

using link_test::TServedSocket;
using Bytes = std::vector<std::uint8_t>;

Bytes Busy(std::uint8_t command) { return {253, 1, 0, 0, 0, 1, command}; }

class BusyCalculator : public TServedSocket {
protected:
    int m_peer = -1;

    BusyCalculator() {
        std::fill(std::begin(SysSettings().m_name), std::end(SysSettings().m_name), u'\0');
        std::copy_n(u"Lab", 3, SysSettings().m_name);
        LinkSetBuildId(0x0102030405060708ull);
        // The pump's last poll before the calculator thread goes busy; from here on this
        // thread does not serve the link until a test says so.
        LinkBytesAvailable(0);
        m_peer = Connect();
    }
    ~BusyCalculator() override {
        if (m_peer >= 0) ::close(m_peer);
        LinkSetBuildId(k_linkDefaultBuildId);
    }

    // The calculator thread is back: it handles what waits.
    void ComeBack() {
        for (int i = 0; i < 50 && (LinkBytesAvailable(0) > 0 || LinkPacketsWaiting()); ++i) {
            LinkProcessPacket();
        }
    }
};

// Each request alone, answered while this thread never serves the link.
TEST_F(BusyCalculator, EachRequestIsAnswered) {
    const Bytes identity = {250, 1, 0,   0, 0, 18, 0, 6, 0, 0, 'L', 0,
                            'a', 0, 'b', 0, 1, 2,  3, 4, 5, 6, 7,   8};
    struct TCase {
        const char* what;
        Bytes request;
        Bytes answer;
    } const cases[] = {
        {"ping", {255}, {0xBC}},
        {"identity", {250}, identity},
        {"screen dump", {252}, Busy(252)},
        {"text dump", {251}, Busy(251)},
        {"directory", {249}, Busy(249)},
        {"request for A", {248, 1, 0, 0, 0, 4, 10, 0, 0, 0}, Busy(248)},
        {"input stream with a dump", {236, 1, 0, 0, 0, 4, 238, 1, 'x', 252}, Busy(236)},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(Put(m_peer, c.request)) << c.what;
        EXPECT_EQ(Take(m_peer, c.answer.size()), c.answer) << c.what;
    }
}

// Keys, settings and a ping in one burst: the ping is answered at once; the keys and the
// settings are not lost but wait for the calculator thread, which handles them in order and
// sends nothing for them.
TEST_F(BusyCalculator, WhatNeedsNoAnswerWaitsForTheCalculatorInOrder) {
    SysSettings().m_digits = 4;
    ASSERT_TRUE(Put(m_peer, {42, 237, 7, 43, 255}));
    EXPECT_EQ(Take(m_peer, 1), Bytes{0xBC});
    EXPECT_TRUE(m_screen.Queue().IsEmpty()) << "not handled by the link's thread";
    EXPECT_EQ(SysSettings().m_digits, 4u);
    ComeBack();
    EXPECT_EQ(SysSettings().m_digits, 7u);
    TQueuedEvent event;
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.data, 42u);
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.data, 43u);
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
    EXPECT_EQ(Take(m_peer, 1, 100), Bytes{}) << "no second answer";
}

// A calculator thread that comes back in time answers itself: the screen dump is the screen.
TEST_F(BusyCalculator, ACalculatorThatComesAnswersItself) {
    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop) {
            if (!LinkProcessPacket()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(Put(m_peer, {252}));
    Bytes reply = Take(m_peer, 5 + k_frameBytes);
    stop = true;
    pump.join();
    ASSERT_EQ(reply.size(), 5u + k_frameBytes);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{252, 0x00, 0x00, 0x2A, 0xAA}));
}

}  // namespace
