// Peers that send slowly, stop halfway, never read, or leave with bytes unread: the
// calculator thread is never held waiting for them, a packet is finished over several
// passes or given up at its limits, replies wait in a bounded queue, and nothing of one peer
// reaches the next.

#include <atomic>
#include <chrono>
#include <thread>

#include "link/tests/link_test_peer.h"
#include "system/sys_notes.h"

using namespace link_test;

namespace {

using Clock = std::chrono::steady_clock;

// Half the second that each byte of a slow packet, or each reply to a peer that does not
// read, used to hold the calculator thread; room enough for a loaded machine.
constexpr auto k_passBound = std::chrono::milliseconds(500);

std::atomic<std::uint64_t> g_now{0};

class StalledPeer : public TLinkPeer {
protected:
    StalledPeer() { g_now = 1000; }
    ~StalledPeer() override { LinkSetClock(nullptr); }

    // The packet limits run on a clock of the test's own.
    void UseTestClock() {
        LinkSetClock([] { return g_now.load(); });
    }

    // One pass of the pump over the link, and how long it held the thread.
    bool Pass(Clock::duration& took) {
        auto start = Clock::now();
        bool handled = LinkProcessPacket();
        took = Clock::now() - start;
        return handled;
    }

    // Replaces the peer by a fresh one; the old one's socket is closed.
    void NewPeer() {
        ::close(m_peer);
        m_peer = -1;
        Connect();
    }

    static Bytes NotePacket(const std::u16string& name, const std::u16string& text) {
        return ObjectPacket(247, 5, name, 0, Utf16(text));
    }
    static bool HasNote(const std::u16string& name) {
        return SysFindNote(name.c_str(), 2 * name.size()) >= 0;
    }
};

// A real trickle on a thread of its own: every pass returns at once, and the packet is
// handled when its last byte is in.
TEST_F(StalledPeer, ATricklingPeerNeverHoldsThePump) {
    const Bytes packet = NotePacket(u"Slow", u"one byte at a time");
    std::atomic<bool> sent{false};
    std::thread trickle([&] {
        for (std::uint8_t byte : packet) {
            ::send(m_peer, &byte, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        sent = true;
    });
    Clock::duration longest{};
    int handled = 0;
    int passes = 0;
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while ((!sent || handled == 0) && Clock::now() < deadline) {
        Clock::duration took;
        if (Pass(took)) ++handled;
        longest = std::max(longest, took);
        ++passes;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    trickle.join();
    EXPECT_EQ(handled, 1);
    EXPECT_GT(passes, int(packet.size())) << "finished over many passes";
    EXPECT_LT(longest, k_passBound);
    EXPECT_TRUE(HasNote(u"Slow"));
    EXPECT_FALSE(LinkPacketUnderWay());
}

// The hostile trickle: one byte every 0.9 s keeps each gap short, so only the total limit
// ends it; the bytes waiting then are dropped with it.
TEST_F(StalledPeer, ATrickleIsGivenUpAtTheTotalLimit) {
    UseTestClock();
    const Bytes packet = NotePacket(u"Never", std::u16string(40, u'*'));  // '*' is no key
    std::size_t at = 0;
    while (g_now < 1000 + k_linkPacketDeadlineMs && at < packet.size()) {
        Put({packet[at++]});
        Clock::duration took;
        EXPECT_FALSE(Pass(took));
        EXPECT_LT(took, k_passBound);
        g_now += 900;
    }
    ASSERT_LT(at, packet.size()) << "the limit came before the packet's end";
    Put({packet[at++]});
    EXPECT_FALSE(LinkProcessPacket()) << "given up";
    EXPECT_FALSE(LinkPacketUnderWay());
    Put(Bytes(packet.begin() + std::ptrdiff_t(at), packet.end()));
    Put({42});
    g_now += 1;
    // Handled as fresh commands now, the rest of the packet would post keys (its payload
    // holds bytes below 209) or fail as a packet; nothing of it may become a note.
    for (int i = 0; i < 100 && LinkBytesAvailable(0) > 0; ++i) LinkProcessPacket();
    EXPECT_FALSE(HasNote(u"Never"));
    EXPECT_EQ(SysNoteCount(), 0);
    TQueuedEvent drop;
    while (m_screen.Queue().Pop(drop)) {
    }
}

// While a packet is under way its sender is slow: the pump's poll does not sit waiting for
// its next byte with the global mutex held (the link event tells of it).
TEST_F(StalledPeer, ThePollDoesNotWaitForAPacketUnderWay) {
    EXPECT_FALSE(Exchange({247, 1, 0, 0, 0, 20, 5}));
    ASSERT_TRUE(LinkPacketUnderWay());
    auto start = Clock::now();
    EXPECT_EQ(LinkBytesAvailable(64 * 1024), 0) << "64 s allowed";
    EXPECT_LT(Clock::now() - start, k_passBound);
}

// A packet whose bytes stop coming is given up once a gap passes; a command sent after that
// is read as a command.
TEST_F(StalledPeer, APacketStoppedHalfwayIsGivenUpAfterAGap) {
    UseTestClock();
    EXPECT_FALSE(Exchange({247, 1, 0, 0, 0, 20, 5, 0, 0, 0}));
    EXPECT_TRUE(LinkPacketUnderWay());
    g_now += k_linkPacketGapMs - 1;
    EXPECT_FALSE(LinkProcessPacket());
    EXPECT_TRUE(LinkPacketUnderWay()) << "not yet";
    g_now += 1;
    EXPECT_FALSE(LinkProcessPacket());
    EXPECT_FALSE(LinkPacketUnderWay());
    Put({42});  // arrives later: a fresh command
    EXPECT_TRUE(LinkProcessPacket());
    TQueuedEvent event;
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.data, 42u);
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
}

// Each byte of a head on a pass of its own: the forms are told apart as their bytes come.
TEST_F(StalledPeer, EveryFormIsFinishedAcrossPasses) {
    UseTestClock();
    const Bytes packets[] = {
        {255},                               // one byte: ping
        {237, 3},                            // two bytes: settings
        LengthPacket(209, {}),               // no payload
        NotePacket(u"Parts", u"in pieces"),  // a payload
    };
    for (const Bytes& packet : packets) {
        for (std::size_t i = 0; i < packet.size(); ++i) {
            Put({packet[i]});
            g_now += 100;
            EXPECT_EQ(LinkProcessPacket(), i + 1 == packet.size())
                << int(packet[0]) << " byte " << i;
        }
    }
    EXPECT_EQ(Take(1), Bytes{0xBC});
    EXPECT_EQ(SysSettings().m_digits, 3u);
    EXPECT_TRUE(HasNote(u"Parts"));
}

// The first peer's request sits read into the receive buffer behind another when it leaves:
// the next peer gets no answer to it.
TEST_F(StalledPeer, ANewPeerGetsNothingOfTheOldPeers) {
    Put({250, 255});
    EXPECT_TRUE(LinkProcessPacket());  // the identity; the ping waits in the buffer
    NewPeer();
    EXPECT_FALSE(LinkProcessPacket());
    EXPECT_TRUE(NothingMore()) << "no ping answer for the new peer";

    // Nor does it finish the old peer's packet.
    Put({247, 1, 0, 0, 0, 12});
    EXPECT_FALSE(LinkProcessPacket());
    NewPeer();
    Put({42});
    EXPECT_TRUE(LinkProcessPacket());
    TQueuedEvent event;
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.data, 42u);

    // Nor the replies the old peer left untaken.
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(Exchange({252}));
    ASSERT_GT(LinkPipeQueuedBytes(), 0u) << "more than the socket holds";
    NewPeer();
    EXPECT_EQ(LinkPipeQueuedBytes(), 0u);
    EXPECT_TRUE(Exchange({255}));
    EXPECT_EQ(Take(1), Bytes{0xBC}) << "its own answer first";
}

// Replies the socket has no room for wait in the peer's queue, whole and in order.
TEST_F(StalledPeer, RepliesAPeerIsSlowToTakeArriveWholeInOrder) {
    m_screen.RunUntilIdle();
    constexpr int k_dumps = 60;  // about 650 KB, more than the socket holds
    for (int i = 0; i < k_dumps; ++i) {
        Clock::duration took;
        Put({252});
        EXPECT_TRUE(Pass(took));
        EXPECT_LT(took, k_passBound) << i;
    }
    EXPECT_TRUE(Exchange({255}));
    ASSERT_GT(LinkPipeQueuedBytes(), 0u);
    // The peer reads now; the pump's polls move the queue on.
    std::atomic<bool> reading{true};
    std::thread pump([&] {
        while (reading) {
            LinkBytesAvailable(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < k_dumps; ++i) {
        Bytes reply = Take(5 + 10922);
        ASSERT_EQ(reply.size(), 5u + 10922u) << i;
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{252, 0x00, 0x00, 0x2A, 0xAA}));
        EXPECT_TRUE(std::equal(reply.begin() + 5, reply.end(), m_screen.Desktop().Buffer())) << i;
    }
    EXPECT_EQ(Take(1), Bytes{0xBC});
    reading = false;
    pump.join();
    EXPECT_EQ(LinkPipeQueuedBytes(), 0u);
}

// A peer that asks and never reads: no request waits for room, and once its queue would pass
// the bound the peer is dropped.
TEST_F(StalledPeer, APeerThatNeverReadsIsDropped) {
    Clock::duration longest{};
    int requests = 0;
    std::size_t mostQueued = 0;
    while (LinkIsPipeConnected() && requests < 4000) {
        Clock::duration took;
        Put({252});
        Pass(took);
        longest = std::max(longest, took);
        mostQueued = std::max(mostQueued, LinkPipeQueuedBytes());
        ++requests;
    }
    EXPECT_FALSE(LinkIsPipeConnected());
    EXPECT_GT(requests, int(k_linkSendQueueBytes / 10927)) << "the bound, not an earlier stall";
    EXPECT_LE(mostQueued, k_linkSendQueueBytes);
    EXPECT_LT(longest, k_passBound);
    EXPECT_EQ(LinkBytesAvailable(0), -1);
}

}  // namespace
