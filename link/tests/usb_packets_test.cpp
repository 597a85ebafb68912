// Packets from a calculator on USB (a fake device), read whole once the partner's last
// report is in: a head of an incompatible partner or a length beyond the largest payload is
// refused and nothing behind it is run as commands; the largest payload itself is taken.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "link/link_packet.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "link/tests/fake_hid.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

using namespace link_test;

namespace {

class UsbPackets : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    sysobj_test::TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(),
                                         &m_screen.Terminal()};
    std::unique_ptr<THidLink> m_link;

    UsbPackets() {
        g_state = std::make_shared<TFakeState>();
        m_link = std::make_unique<THidLink>(OpenFake, nullptr);
        m_link->Start();
        g_state->Deliver({1, 0xFF, 0x00});  // the partner took the hello
        WaitFor([&] { return !m_link->IsBusy(); });
        LinkSetHidLink(m_link.get());
    }
    ~UsbPackets() override {
        for (int i = 0; i < 4; ++i) SysMessageBoxOk(nullptr, 0);
        LinkSetHidLink(nullptr);
        m_link.reset();
        g_state.reset();
    }

    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }

    // The packet in reports of 63 payload bytes, the last one marked 0xFF, then handled.
    bool Arrive(const Bytes& packet) {
        const std::size_t piece = g_state->outLength - 2;
        for (std::size_t at = 0; at < packet.size(); at += piece) {
            const bool last = at + piece >= packet.size();
            Bytes report = {1, std::uint8_t(last ? 0xFF : 1 + at / piece)};
            report.insert(report.end(), packet.begin() + std::ptrdiff_t(at),
                          packet.begin() + std::ptrdiff_t(std::min(packet.size(), at + piece)));
            g_state->Deliver(report);
        }
        EXPECT_TRUE(WaitFor([&] { return m_link->DataPending(); }));
        return LinkProcessPacket();
    }

    bool MessageShown() {
        return dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()) != nullptr;
    }
};

// Remote keys 42 and 43 ride behind each refused head in the same report.
TEST_F(UsbPackets, RefusedHeadsRunNothingBehindThem) {
    struct TCase {
        const char* what;
        Bytes packet;
        bool message;
    } const cases[] = {
        {"incompatible", {238, 2, 0, 0, 0, 2, 42, 43}, true},
        {"beyond the largest payload", {238, 1, 0x01, 0x00, 0x00, 0x01, 42, 43}, false},
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(Arrive(c.packet)) << c.what;
        EXPECT_EQ(MessageShown(), c.message) << c.what;
        EXPECT_EQ(m_link->Ring().Count(), 0u) << c.what << ": dropped";
        EXPECT_FALSE(m_link->DataPending()) << c.what;
        EXPECT_TRUE(m_screen.Queue().IsEmpty()) << c.what;
        SysMessageBoxOk(nullptr, 0);
    }
    EXPECT_TRUE(Arrive({42})) << "the next packet is read";
    TQueuedEvent event;
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.data, 42u);
}

// The receive buffer grows to exactly the largest payload and no further.
TEST(LinkPacket, TheLargestPayloadIsTakenAndNoMore) {
    struct TCase {
        std::uint32_t n;
        bool grown;
        std::size_t size;
    } const cases[] = {
        {56, true, k_linkFirstBuffer},
        {57, true, 63},
        {k_linkMaxPayload, true, k_linkHeadBytes + k_linkMaxPayload},
        {k_linkMaxPayload + 1, false, k_linkFirstBuffer},
        {0xFFFFFFFFu, false, k_linkFirstBuffer},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> packet(k_linkFirstBuffer, 7);
        EXPECT_EQ(LinkGrowPacket(packet, c.n), c.grown) << c.n;
        EXPECT_EQ(packet.size(), c.size) << c.n;
        EXPECT_EQ(packet[61], 7) << c.n << ": the first bytes kept";
    }
}

}  // namespace
