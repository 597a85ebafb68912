// The link protocol against a peer on a socketpair: ping, identity, dumps, remote keys,
// typed text, settings, the input stream and the directory.

#include "link/tests/link_test_peer.h"
#include "platform/hal_keys.h"
#include "platform/hal_language_file.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"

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

TCasModeWords g_casWords{};
int g_casSyncs = 0;
void RecordCasSync(const TCasModeWords& words) {
    g_casWords = words;
    ++g_casSyncs;
}

// Fixed with the argument's digits, at most 11; 0 is Standard (the digits kept). Each time
// the CAS is given the new words.
TEST_F(LinkProtocol, SettingsForAPartner) {
    SysSetCasSyncHook(RecordCasSync);
    struct TCase {
        std::uint8_t argument;
        std::uint32_t format, digits;
    } const cases[] = {{4, 1, 4}, {11, 1, 11}, {12, 1, 11}, {255, 1, 11}, {0, 0, 11}};
    for (const TCase& c : cases) {
        SysSettings().m_decimalComma = 1;
        SysSettings().m_angleMode = 0;
        g_casSyncs = 0;
        EXPECT_TRUE(Exchange({237, c.argument}));
        EXPECT_EQ(SysSettings().m_angleMode, 1u) << int(c.argument);
        EXPECT_EQ(SysSettings().m_decimalComma, 0u) << int(c.argument);
        EXPECT_EQ(SysSettings().m_numberFormat, c.format) << int(c.argument);
        EXPECT_EQ(SysSettings().m_digits, c.digits) << int(c.argument);
        EXPECT_EQ(g_casSyncs, 1) << int(c.argument);
        EXPECT_FALSE(g_casWords.m_radian) << "degrees reach the CAS";
    }
    SysSetCasSyncHook(nullptr);
}

// The last remote key is one byte like the others; the next command byte carries a length.
TEST_F(LinkProtocol, KeyCodesUpTo208AreOneBytePackets) {
    for (std::uint8_t key : {0, 207, 208}) {
        EXPECT_TRUE(Exchange({key})) << int(key);
        TQueuedEvent event;
        ASSERT_TRUE(m_screen.Queue().Pop(event)) << int(key);
        EXPECT_EQ(event.data, key);
    }
    EXPECT_FALSE(Exchange({209})) << "a head follows";
    EXPECT_TRUE(Exchange({1, 0, 0, 0, 0}));
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
}

// The app's index goes to the scratch word for key 220, its key is pressed and let go; with
// the queue full, the queue is run once and the start is posted then.
TEST_F(LinkProtocol, StartAppPostsKey220WithTheIndexEvenOnAFullQueue) {
    for (int filler : {0, TEventQueue::k_slots - 1}) {
        for (int i = 0; i < filler; ++i) {
            ASSERT_TRUE(m_screen.Queue().Post(nullptr, TEvent{k_eventCancelled, 0}));
        }
        m_system->m_scratchWord = 0;
        EXPECT_TRUE(Exchange({240, 5}));
        EXPECT_EQ(m_system->m_scratchWord, 5u) << filler;
        EXPECT_FALSE(HalIsKeyDown(5)) << filler;
        TQueuedEvent event;
        ASSERT_TRUE(m_screen.Queue().Pop(event)) << filler;
        EXPECT_EQ(event.kind, std::uint32_t(k_eventKey)) << filler;
        EXPECT_EQ(event.data, std::uintptr_t(k_keyStartLinkApp)) << filler;
        EXPECT_TRUE(m_screen.Queue().IsEmpty()) << filler;
    }
}

// Both dumps leave the screen to direct drawing, so that the next key repaints it whole.
TEST_F(LinkProtocol, DumpsSetDirectDrawingAfterwards) {
    m_screen.RunUntilIdle();
    for (std::uint8_t dump : {251, 252}) {
        m_screen.Desktop().SetFlags(m_screen.Desktop().Flags() & ~CDesktop::k_directDrawing);
        EXPECT_TRUE(Exchange({dump}));
        EXPECT_TRUE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing) << int(dump);
        Take(dump == 251 ? 5 : 5 + 10922);
    }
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

// An item cut short by the payload's end is not run with the bytes after it (the buffer's
// spare zeros would make 237 Standard and 240 start app 0); a text item takes what is there.
TEST_F(LinkProtocol, InputStreamItemsCutShortReadNothingBeyondThePayload) {
    struct TCase {
        Bytes payload;
        std::u16string text;  // what the focused window holds after
    } const cases[] = {
        {{237}, u""}, {{240}, u""}, {{238}, u""}, {{238, 200, 'a'}, u"a"}, {{42, 237}, u"1"},
    };
    for (const TCase& c : cases) {
        SysSettings().m_numberFormat = 1;
        SysSettings().m_digits = 5;
        m_system->m_scratchWord = 77;
        EXPECT_TRUE(Exchange(LengthPacket(236, c.payload)));
        EXPECT_EQ(SysSettings().m_numberFormat, 1u) << c.payload.size();
        EXPECT_EQ(m_system->m_scratchWord, 77u) << c.payload.size();
        EXPECT_TRUE(m_screen.Queue().IsEmpty()) << c.payload.size();
        EXPECT_TRUE(Exchange({251}));
        Bytes head = Take(5);
        ASSERT_EQ(head.size(), 5u);
        Bytes text = Take(LinkGetBE32(head.data() + 1));
        EXPECT_EQ(text, Utf16(c.text)) << c.payload.size();
        m_screen.CommandLine().SetText(u"");
    }
}

// Items in order: a text item ends where its count says, and a key is run before the items
// after it (the text dump then shows what it typed).
TEST_F(LinkProtocol, InputStreamItemsRunInOrder) {
    struct TCase {
        Bytes payload;
        std::u16string text;
        std::uint32_t digits;
    } const cases[] = {
        {{238, 2, 'a', 'b', 237, 3, 251}, u"ab", 3},
        {{238, 0, 237, 4, 251}, u"", 4},
        {{42, 43, 251, 237, 6}, u"12", 6},
        {{238, 1, 237, 42, 251}, u"\u00ED1", 11},  // the text's byte is no settings item
    };
    for (const TCase& c : cases) {
        SysSettings().m_digits = 11;
        EXPECT_TRUE(Exchange(LengthPacket(236, c.payload)));
        Bytes head = Take(5);
        ASSERT_EQ(head.size(), 5u);
        Bytes text = Take(LinkGetBE32(head.data() + 1));
        EXPECT_EQ(text, Utf16(c.text)) << c.payload.size();
        EXPECT_EQ(SysSettings().m_digits, c.digits) << c.payload.size();
        EXPECT_TRUE(NothingMore());
        m_screen.CommandLine().SetText(u"");
    }
}

// A peer's keys can mark text on a long line (copy mode, then ALL or nothing) and send ENTER,
// which takes the line's text away and leaves it a fresh short buffer: the repaint for the dump
// that follows measures no mark beyond the text (the marks go with the text).
TEST_F(LinkProtocol, MarksOfALineTakenByEnterGoWithItsText) {
    const std::u16string longLine(40, u'7');
    for (const Bytes& keys : {Bytes{79, 50}, Bytes{79, 3, 50}, Bytes{79, 10, 0, 50}}) {
        ASSERT_TRUE(Exchange(LengthPacket(238, Utf16(longLine))));
        Bytes stream = keys;
        stream.push_back(251);
        EXPECT_TRUE(Exchange(LengthPacket(236, stream)));
        Bytes head = Take(5);
        ASSERT_EQ(head.size(), 5u);
        Take(LinkGetBE32(head.data() + 1));
        int first = 0, last = 0;
        EXPECT_FALSE(m_screen.CommandLine().Selection(first, last)) << int(keys.size());
        m_screen.Press(46);
        m_screen.CommandLine().SetText(u"");
    }
}

// A shorter name replaces the whole old one, in the settings and the "language" file.
TEST_F(LinkProtocol, TheCalculatorNameIsStoredAndWritten) {
    EXPECT_TRUE(Exchange(ObjectPacket(244, 0, u"Lab 3 long name", 0, {}, true)));
    EXPECT_TRUE(Exchange(ObjectPacket(244, 0, u"Lab", 0, {}, true)));
    const std::u16string whole(SysSettings().m_name, std::size(SysSettings().m_name));
    EXPECT_EQ(whole, std::u16string(u"Lab") + std::u16string(whole.size() - 3, u'\0'));
    EXPECT_TRUE(m_folder.Exists("language"));
    char16_t stored[64] = {};
    HalReadLanguageFile(stored);
    EXPECT_EQ(std::u16string(stored), u"Lab");
}

// Renamed while the Home modes form shows the old name: Home is shown instead.
TEST_F(LinkProtocol, ARenameLeavesTheHomeModesForm) {
    static const TViewRecord k_modes = [] {
        TViewRecord r;
        r.m_enter = [](const TViewRecord*) {};
        r.m_viewNumber = k_viewHomeModes;
        return r;
    }();
    SysRegisterSystemView(k_viewHomeModes, &k_modes);
    SysSetView(&k_modes);
    ASSERT_EQ(m_system->m_currentView, &k_modes);
    EXPECT_TRUE(Exchange(ObjectPacket(244, 0, u"New", 0, {}, true)));
    EXPECT_EQ(m_system->m_currentView, SysSystemView(k_viewHome));
    // Elsewhere the view stays.
    SysSetView(&k_modes);
    SysRegisterSystemView(k_viewHomeModes, nullptr);
    EXPECT_TRUE(Exchange(ObjectPacket(244, 0, u"Other", 0, {}, true)));
    EXPECT_EQ(m_system->m_currentView, &k_modes);
    SysShowHomeView();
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

// A directory request with another packet right behind it is answered; only the end packet's
// own shape (1, a zero length) is taken for the end.
TEST_F(LinkProtocol, ARequestFollowedByAnotherPacketIsNoDirectoryEnd) {
    const Bytes behind[] = {
        {255},
        {1, 0, 0, 0, 5, 0, 0, 0, 0},
        {42, 0, 0, 0, 0, 0, 0, 0, 0},
        {238, 1, 0, 0, 0, 2, 'x', 0, 42},
    };
    for (const Bytes& next : behind) {
        Bytes packets = {249};
        packets.insert(packets.end(), next.begin(), next.end());
        EXPECT_TRUE(Exchange(packets));
        for (int i = 0; i < 57; ++i) EXPECT_EQ(TakePacket().at(0), 247) << int(next[0]) << " " << i;
        EXPECT_EQ(Take(10), (Bytes{249, 1, 0, 0, 0, 0, 0, 0, 0, 0})) << int(next[0]);
        for (int i = 0; i < 20 && LinkBytesAvailable(0) > 0; ++i) LinkProcessPacket();
        Take(next[0] == 255 ? 1 : 0);
        TQueuedEvent drop;
        while (m_screen.Queue().Pop(drop)) {
        }
        m_screen.CommandLine().SetText(u"");
    }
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
