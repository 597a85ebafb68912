// One peer after another on the real socket, with the calculator thread serving the link as
// the pump does: what one peer sent, half sent or was answered never reaches the next, and
// the next is never turned away for what the one before left behind.

#include <atomic>
#include <thread>

#include "link/link_port.h"
#include "link/tests/served_socket.h"

namespace {

using link_test::TServedSocket;
using Bytes = std::vector<std::uint8_t>;

constexpr int k_handovers = 200;

class PeerHandover : public TServedSocket {
protected:
    // The calculator thread: handles packets as they come, like the pump.
    std::atomic<bool> m_stop{false};
    std::thread m_pump;

    void StartPump() {
        m_pump = std::thread([this] {
            while (!m_stop) {
                if (LinkBytesAvailable(0) <= 0 || !LinkProcessPacket()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    }
    ~PeerHandover() override {
        m_stop = true;
        if (m_pump.joinable()) m_pump.join();
    }

    // Each trial: the first peer sends `leaving` and leaves at once; the next pings. Returns
    // the trials in which the next peer's first byte was not its own answer (another's reply,
    // or its connection ended).
    int Handovers(const Bytes& leaving) {
        int wrong = 0;
        for (int trial = 0; trial < k_handovers; ++trial) {
            int first = Connect();
            EXPECT_GE(first, 0) << trial;
            if (first < 0) return k_handovers;
            Put(first, leaving);
            ::close(first);
            int next = Connect();
            EXPECT_GE(next, 0) << trial;
            if (next < 0) return k_handovers;
            EXPECT_TRUE(Put(next, {255})) << "turned away in trial " << trial;
            Bytes reply = Take(next, 1);
            if (reply != Bytes{0xBC}) ++wrong;
            ::close(next);
        }
        return wrong;
    }
};

// Identity requests in flight when their peer leaves: their replies are dropped, not sent to
// whoever is served by the time they are made.
TEST_F(PeerHandover, RepliesToAPeerThatLeftAreDropped) {
    StartPump();
    EXPECT_EQ(Handovers(Bytes(400, 250)), 0);
}

// A peer that leaves halfway through a packet: the next one is served from a clean reader,
// its ping neither taken into the old packet nor cause to drop it.
TEST_F(PeerHandover, APeerAfterOneThatLeftMidPacketIsServed) {
    StartPump();
    EXPECT_EQ(Handovers({247, 1, 0, 0, 0, 20, 5}), 0);
}

}  // namespace
