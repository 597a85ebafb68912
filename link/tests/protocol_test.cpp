// The link protocol against a peer on a socketpair: ping, identity, dumps, remote keys,
// typed text, settings, the input stream and the directory.

#include "link/tests/link_test_peer.h"

#include "system/key_handler.h"
#include "system/sys_settings.h"

using namespace link_test;

namespace {

using LinkProtocol = TLinkPeer;

TEST_F(LinkProtocol, PingIsAnsweredWithBC) {
    EXPECT_TRUE(Exchange({255}));
    EXPECT_EQ(Take(1), Bytes{0xBC});
    EXPECT_TRUE(NothingMore());
}

TEST_F(LinkProtocol, NothingWaitingHandlesNothing) { EXPECT_FALSE(LinkProcessPacket()); }

TEST_F(LinkProtocol, IdentityCarriesTheNameAndTheBuildIdentifier) {
    std::fill(std::begin(SysSettings().m_name), std::end(SysSettings().m_name), u'\0');
    SysSettings().m_name[0] = u'Q';
    SysSettings().m_name[1] = u'V';
    EXPECT_TRUE(Exchange({250}));
    Bytes expected = {250, 1, 0, 0, 0, 16, 0, 4, 0, 0, 'Q', 0, 'V', 0,
                      0x71, 0x11, 0x02, 0x01, 0x30, 0x00, 0x00, 0x01};
    EXPECT_EQ(TakePacket(), expected);
}

TEST_F(LinkProtocol, ScreenDumpIsTheCountAndTheFrameBuffer) {
    m_screen.RunUntilIdle();
    EXPECT_TRUE(Exchange({252}));
    Bytes reply = Take(5 + 10922);
    ASSERT_EQ(reply.size(), 5u + 10922u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{252, 0x00, 0x00, 0x2A, 0xAA}));
    const std::uint8_t* frame = m_screen.Desktop().Buffer();
    EXPECT_TRUE(std::equal(reply.begin() + 5, reply.end(), frame));
    EXPECT_TRUE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
}

TEST_F(LinkProtocol, RemoteKeysComputeOnePlusTwo) {
    for (std::uint8_t key : {42, 45, 43, 50}) {  // 1 + 2 ENTER
        EXPECT_TRUE(Exchange({key}));
        m_screen.Queue().Run(SysOnKey);
    }
    ASSERT_NE(m_system->m_history[0], nullptr);
    EXPECT_EQ(sysobj_test::Text(m_system->m_history[0]), "3");
}

TEST_F(LinkProtocol, TypedTextComesBackInTheTextDump) {
    EXPECT_TRUE(Exchange(LengthPacket(238, Utf16(u"12+3"))));
    EXPECT_TRUE(Exchange({251}));
    Bytes expected = {251, 0, 0, 0, 8, '1', 0, '2', 0, '+', 0, '3', 0};
    EXPECT_EQ(Take(expected.size()), expected);
}

TEST_F(LinkProtocol, SettingsForAPartner) {
    SysSettings().m_decimalComma = 1;
    EXPECT_TRUE(Exchange({237, 4}));
    EXPECT_EQ(SysSettings().m_angleMode, 1u);
    EXPECT_EQ(SysSettings().m_decimalComma, 0u);
    EXPECT_EQ(SysSettings().m_numberFormat, 1u);
    EXPECT_EQ(SysSettings().m_digits, 4u);
    EXPECT_TRUE(Exchange({237, 0}));
    EXPECT_EQ(SysSettings().m_numberFormat, 0u);
}

TEST_F(LinkProtocol, AnInputStreamOfThreeHundredBytesIsHandledToItsEnd) {
    Bytes payload;
    for (int i = 0; i < 149; ++i) payload.insert(payload.end(), {237, 0});
    payload.insert(payload.end(), {237, 6});
    ASSERT_EQ(payload.size(), 300u);
    EXPECT_TRUE(Exchange(LengthPacket(236, payload)));
    EXPECT_EQ(SysSettings().m_numberFormat, 1u);
    EXPECT_EQ(SysSettings().m_digits, 6u);
}

TEST_F(LinkProtocol, InputStreamItemsCutShortReadNothingBeyondThePayload) {
    for (const Bytes& payload : {Bytes{237}, Bytes{240}, Bytes{238}, Bytes{238, 200, 'a'}}) {
        EXPECT_TRUE(Exchange(LengthPacket(236, payload)));
    }
}

TEST_F(LinkProtocol, TheCalculatorNameIsStoredAndWritten) {
    EXPECT_TRUE(Exchange(ObjectPacket(244, 0, u"Lab 3", 0, {}, true)));
    EXPECT_EQ(std::u16string(SysSettings().m_name), u"Lab 3");
    EXPECT_TRUE(m_folder.Exists("language"));
}

// Each packet of the directory: 57 variables in order, then the end packet.
TEST_F(LinkProtocol, DirectoryOfAnEmptyCalculator) {
    EXPECT_TRUE(Exchange({249}));
    std::vector<int> types;
    for (int i = 0; i < 57; ++i) {
        Bytes packet = TakePacket();
        ASSERT_GE(packet.size(), 10u);
        EXPECT_EQ(packet[0], 247);
        types.push_back(packet[6]);
    }
    EXPECT_EQ(std::count(types.begin(), types.end(), 10), 27);
    EXPECT_EQ(std::count(types.begin(), types.begin() + 37, 9), 10);
    EXPECT_EQ(std::count(types.begin() + 37, types.begin() + 47, 3), 10);
    EXPECT_EQ(std::count(types.begin() + 47, types.end(), 4), 10);
    EXPECT_EQ(Take(10), (Bytes{249, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(NothingMore());
}

TEST_F(LinkProtocol, TheDirectoryEndPacketIsNotTakenForARequest) {
    EXPECT_TRUE(Exchange({249, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(LinkProcessPacket()) << "nothing left to read as keys";
    EXPECT_TRUE(NothingMore());
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
}

TEST_F(LinkProtocol, TheEchoOfTypedTextIsATextPacket) {
    m_system->m_linkEcho = 1;
    LinkMirrorText(u"AB");
    EXPECT_EQ(TakePacket(), (Bytes{238, 1, 0, 0, 0, 4, 'A', 0, 'B', 0}));
    m_system->m_linkEcho = 0;
    LinkMirrorText(u"AB");
    EXPECT_TRUE(NothingMore());
}

}  // namespace
