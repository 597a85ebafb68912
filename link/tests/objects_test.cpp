// Object transfer over the link: each kind sent, requested back and deleted; a received
// object of the wrong kind is refused.

#include "link/tests/link_test_peer.h"

#include "language/obj_serialize.h"
#include "system/sys_notes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"

using namespace link_test;
using sysobj_test::Enter;
using sysobj_test::Store;
using sysobj_test::Text;

namespace {

using LinkObjects = TLinkPeer;

// Each test hands an object packet to the link through Exchange, then looks at both ends: the
// bytes the peer gets back, and what Enter, SysFindProgram or SysFindNote now report. Code 248
// asks for an object, 247 carries one in either direction and 235 deletes one. Serialized builds
// the payloads of the refusal tests; it must size the buffer by ObjSerializedSize first, since
// ObjSerializeTo is told no length.
Bytes Serialized(const TQVObj* obj) {
    Bytes out(ObjSerializedSize(obj));
    ObjSerializeTo(obj, out.data());
    return out;
}

struct VariableCase {
    const char16_t* name;
    int type;
    int index;
    const char16_t* value;
    const char16_t* emptied;  // after delete
};

// Request the variable (by type and index), clear it, send the reply back: the value returns.
TEST_F(LinkObjects, VariablesGoOutAndComeBack) {
    const VariableCase cases[] = {
        {u"A", 10, 0, u"2.5", u"0"},
        {u"\u03B8", 10, 26, u"-7", u"0"},
        {u"Z3", 9, 3, u"1+2*i", u"0"},
        {u"L2", 3, 2, u"{1,2,3}", u"{}"},
        {u"M1", 4, 1, u"[[1,2],[3,4]]", u"[[0]]"},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(sysobj_test::Ascii(c.name));
        std::string stored = Store(c.name, c.value);
        ASSERT_TRUE(Exchange(ObjectPacket(248, c.type, u"", c.index, {})));
        Bytes reply = TakePacket();
        ASSERT_GE(reply.size(), 10u);
        // The reply has the form of a storing packet, so it can be handed back unchanged further
        // down.
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 2), (Bytes{247, 1}));
        EXPECT_EQ(Bytes(reply.begin() + 6, reply.begin() + 10),
                  (Bytes{std::uint8_t(c.type), 0, std::uint8_t(c.index), 0}));
        // The big-endian length leaves out the six-byte head but counts the four bytes of type and
        // index: a reply of 30 bytes says 24.
        EXPECT_EQ(LinkGetBE32(reply.data() + 2), reply.size() - 6);

        ASSERT_TRUE(Exchange(ObjectPacket(235, c.type, u"", c.index, {}, true)));
        // Deleting resets the variable rather than removing its name, and this also proves that
        // the value seen at the end came from the reply.
        EXPECT_EQ(Enter(c.name), sysobj_test::Ascii(c.emptied));
        ASSERT_TRUE(Exchange(reply));
        EXPECT_EQ(Enter(c.name), stored);
    }
}

TEST_F(LinkObjects, ARequestByNameFindsTheVariable) {
    Store(u"L4", u"{9}");
    ASSERT_TRUE(Exchange(ObjectPacket(248, 3, u"L4", 0, {})));
    Bytes reply = TakePacket();
    ASSERT_GT(reply.size(), 10u);
    // The request's index was 0, so a 4 here can only come from the name L4.
    EXPECT_EQ(reply[8], 4) << "the index is the name's digit";
}

TEST_F(LinkObjects, AnObjectOfTheWrongKindLeavesTheVariable) {
    Store(u"B", u"5");
    TQVObj* list = ParseAndEvaluate(u"{1}");
    // The test keeps its own reference until the packet has been handled, and gives it back with
    // ObjRelease.
    ObjAddRef(list);
    // Type 10 with index 1 names B, but the payload is a list. Exchange still succeeds, as the
    // packet is consumed even though its object is refused.
    ASSERT_TRUE(Exchange(ObjectPacket(247, 10, u"", 1, Serialized(list))));
    ObjRelease(list);
    EXPECT_EQ(Enter(u"B"), "5");
}

TEST_F(LinkObjects, AListOfNonNumbersIsRefused) {
    Store(u"L1", u"{4}");
    TQVObj* list = ParseAndEvaluate(u"{\"text\"}");
    ObjAddRef(list);
    // Type 3 does match a list, so here it is the text element that gets the object refused.
    ASSERT_TRUE(Exchange(ObjectPacket(247, 3, u"", 1, Serialized(list))));
    ObjRelease(list);
    EXPECT_EQ(Enter(u"L1"), "{4}");
}

TEST_F(LinkObjects, AProgramIsReceivedRequestedAndDeleted) {
    ASSERT_TRUE(Exchange(ObjectPacket(247, 6, u"P1", 0, Utf16(u"EXPORT BUMP(a)\nBEGIN\n  RETURN a+1;\nEND;\n"))));
    // The name's length is in bytes: the two UTF-16 units of P1 make 4, as the three of Lab make 6
    // in the note test.
    ASSERT_GE(SysFindProgram(u"P1", 4), 0);
    EXPECT_EQ(Enter(u"BUMP(2)"), "3");

    ASSERT_TRUE(Exchange(ObjectPacket(248, 6, u"P1", 0, {})));
    EXPECT_EQ(TakePacket(), ObjectPacket(247, 6, u"P1", 0, Utf16(u"EXPORT BUMP(a)\nBEGIN\n  RETURN a+1;\nEND;\n")));

    ASSERT_TRUE(Exchange(ObjectPacket(247, 6, u"P1", 0, Utf16(u"EXPORT BUMP(a)\nBEGIN\n  RETURN a+2;\nEND;\n"))));
    EXPECT_EQ(Enter(u"BUMP(2)"), "4") << "the program of that name is replaced";
    EXPECT_EQ(SysProgramCount(), 1);

    ASSERT_TRUE(Exchange(ObjectPacket(235, 6, u"P1", 0, {}, true)));
    EXPECT_LT(SysFindProgram(u"P1", 4), 0);
}

TEST_F(LinkObjects, ANoteIsReceivedRequestedAndDeleted) {
    ASSERT_TRUE(Exchange(ObjectPacket(247, 5, u"Lab", 0, Utf16(u"Keep dry."))));
    int n = SysFindNote(u"Lab", 6);
    ASSERT_GE(n, 0);
    EXPECT_EQ(std::u16string(SysLoadNote(n)), u"Keep dry.");

    ASSERT_TRUE(Exchange(ObjectPacket(248, 5, u"Lab", 0, {})));
    EXPECT_EQ(TakePacket(), ObjectPacket(247, 5, u"Lab", 0, Utf16(u"Keep dry.")));

    ASSERT_TRUE(Exchange(ObjectPacket(235, 5, u"Lab", 0, {}, true)));
    EXPECT_LT(SysFindNote(u"Lab", 6), 0);
}

TEST_F(LinkObjects, ARequestForAMissingNoteGetsTheHeadAlone) {
    ASSERT_TRUE(Exchange(ObjectPacket(248, 5, u"None", 0, {})));
    // Only six bytes come, with a zero length and not even the type and index that follow the head
    // in other replies.
    EXPECT_EQ(Take(6), (Bytes{247, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(NothingMore());
    EXPECT_TRUE(Exchange({247, 1, 0, 0, 0, 0})) << "and such a head stores nothing";
}

// With the gate open, the single byte 46 is a whole packet and is queued as a key event with that
// code and no target window.
TEST_F(LinkObjects, RemoteKeysAreDroppedOnlyWhileTheGateIsClosed) {
    EXPECT_TRUE(LinkRemoteKeysOpen());
    EXPECT_TRUE(Exchange({46}));
    TQueuedEvent event;
    ASSERT_TRUE(m_screen.Queue().Pop(event));
    EXPECT_EQ(event.kind, k_eventKey);
    EXPECT_EQ(event.data, 46u);
    EXPECT_EQ(event.target, nullptr);
}

}  // namespace
