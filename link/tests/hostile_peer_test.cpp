// A hostile peer: names that would leave the data folder, lengths that would exhaust memory
// or wrap, and random bytes. Nothing outside the data folder is touched,
// nothing crashes, and what follows a broken packet is never run as commands.

#include "link/tests/link_test_peer.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "system/sys_notes.h"
#include "toolkit/toolkit_links.h"
#include "system/sys_program_list.h"

using namespace link_test;

namespace {

namespace fs = std::filesystem;

class HostilePeer : public TLinkPeer {
protected:
    // Every file below the temporary root lies in the data folder.
    void ExpectOnlyTheDataFolder() {
        fs::path root = m_folder.Folder().parent_path();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string rel = fs::relative(entry.path(), root).string();
            EXPECT_EQ(rel.rfind("QVTavrin", 0), 0u) << rel;
            EXPECT_EQ(rel.find("evil"), std::string::npos) << rel;
        }
    }
};

const std::u16string k_badNames[] = {
    u"../evil",     u"../../evil", u"a/evil", u"evil\\x", u"..",
    u".evil",       std::u16string(u"ev\0il", 5), u"",
    std::u16string(40, u'e'),  // longer than a name may be
    u"txt\u202Eexe", u"a\u2066b", u"a\uFFFF", u"\uFDD0a", u"a\u0085b",  // reorder, non-characters
};

TEST_F(HostilePeer, NamesThatWouldLeaveTheFolderWriteAndDeleteNothing) {
    fs::create_directories(m_folder.Folder());
    std::ofstream(m_folder.Folder().parent_path() / "evil.qvnote") << "x";  // a victim outside
    for (const std::u16string& name : k_badNames) {
        for (int type : {2, 5, 6}) {
            Bytes body = type == 2 ? Bytes{0, 0, 0, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0} : Utf16(u"x");
            EXPECT_TRUE(Exchange(ObjectPacket(247, type, name, 0, body)) || name.size() > 31);
            Exchange(ObjectPacket(235, type, name, 0, {}, true));
        }
    }
    EXPECT_EQ(SysNoteCount(), 0);
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_TRUE(fs::exists(m_folder.Folder().parent_path() / "evil.qvnote")) << "not deleted";
    fs::remove(m_folder.Folder().parent_path() / "evil.qvnote");
    ExpectOnlyTheDataFolder();
}

TEST_F(HostilePeer, HugeLengthsAreRefusedAndWhatFollowsIsDropped) {
    const Bytes heads[] = {
        {247, 1, 0x80, 0x00, 0x00, 0x00},  // 2^31
        {247, 1, 0xFF, 0xFF, 0xFF, 0xFF},  // 2^32 - 1
        {236, 1, 0xFF, 0xFF, 0xFF, 0xFA},  // 6 + N wraps in 32 bits
        {238, 2, 0x00, 0x00, 0x00, 0x02},  // not the value 1: incompatible
    };
    for (const Bytes& head : heads) {
        Bytes packet = head;
        packet.insert(packet.end(), {42, 42, 42});  // would be remote keys
        EXPECT_FALSE(Exchange(packet));
        EXPECT_FALSE(LinkProcessPacket());
        EXPECT_TRUE(m_screen.Queue().IsEmpty());
        for (int i = 0; i < 2; ++i) SysMessageBoxOk(nullptr, 0);
    }
}

TEST_F(HostilePeer, ObjectHeadsShorterThanTheirNamesStoreNothing) {
    EXPECT_TRUE(Exchange(LengthPacket(247, {6, 60, 0, 0, 'P', 0})));
    EXPECT_TRUE(Exchange(LengthPacket(247, {6})));
    EXPECT_TRUE(Exchange(LengthPacket(235, {10, 0, 200, 0})));  // index beyond the variables
    EXPECT_TRUE(Exchange(LengthPacket(248, {4, 0, 99, 0})));
    EXPECT_TRUE(Exchange(LengthPacket(247, {3, 0, 10, 0, 1, 2, 3})));
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_TRUE(NothingMore());
}

// Random packets, read from a closed peer so that nothing waits for bytes that never come.
// QV_LINK_FUZZ_ROUNDS runs it longer by hand, QV_LINK_FUZZ_SEED elsewhere.
TEST_F(HostilePeer, RandomPacketsNeitherCrashNorLeaveTheFolder) {
    const char* rounds = std::getenv("QV_LINK_FUZZ_ROUNDS");
    int count = rounds ? std::atoi(rounds) : 120;
    // Random keys beep often; the beep's flash sleeps, which the fuzz does not need.
    auto beep = ToolkitLinks().beep;
    ToolkitLinks().beep = [] {};
    const char* seed = std::getenv("QV_LINK_FUZZ_SEED");
    std::mt19937 random(seed ? std::uint32_t(std::strtoul(seed, nullptr, 10)) : 20261217u);
    static const std::uint8_t k_commands[] = {235, 236, 237, 238, 240, 244, 245, 246, 247, 248, 250, 255};
    for (int round = 0; round < count; ++round) {
        Bytes bytes(1 + random() % 200);
        for (auto& b : bytes) b = std::uint8_t(random());
        if (round % 2) {  // a plausible head with a fitting length
            bytes[0] = k_commands[random() % std::size(k_commands)];
            if (bytes.size() > 6) {
                bytes[1] = 1;
                LinkPutBE32(bytes.data() + 2, std::uint32_t(bytes.size() - 6 + random() % 3));
                if (bytes.size() > 7) bytes[6] = std::uint8_t("\x02\x03\x04\x05\x06\x09\x0a"[random() % 7]);
                if (bytes.size() > 8) bytes[7] = std::uint8_t(random() % 12);
            }
        }
        // Shifted ON would ask the program to end.
        for (auto& b : bytes) {
            if (b == 97) b = 255;
        }
        Put(bytes);
        ::close(m_peer);  // replies fail at once; what was sent is still read
        m_peer = -1;
        for (int guard = 0; guard < 400 && LinkBytesAvailable(0) > 0; ++guard) LinkProcessPacket();
        TQueuedEvent drop;
        while (m_screen.Queue().Pop(drop)) {
        }
        for (int i = 0; i < 4; ++i) SysMessageBoxOk(nullptr, 0);
        Connect();
    }
    ToolkitLinks().beep = beep;
    ExpectOnlyTheDataFolder();
}

}  // namespace

namespace {

// A head announcing exactly the largest payload starts a packet (the bytes behind it are its
// payload, not keys); one byte more is refused at once.
TEST_F(HostilePeer, TheLargestPayloadIsAwaitedAndOneMoreRefused) {
    EXPECT_FALSE(Exchange({209, 1, 0x01, 0x00, 0x00, 0x00, 42, 42}));
    EXPECT_TRUE(LinkPacketUnderWay());
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
    ::close(m_peer);
    Connect();
    EXPECT_FALSE(LinkProcessPacket());
    EXPECT_FALSE(Exchange({209, 1, 0x01, 0x00, 0x00, 0x01, 42, 42}));
    EXPECT_FALSE(LinkPacketUnderWay());
    EXPECT_FALSE(LinkProcessPacket());
    EXPECT_TRUE(m_screen.Queue().IsEmpty());
}

}  // namespace
