// Support routines: item stores, name stack, separators, unit prefix and name recognition,
// programs.

#include "language/obj_new.h"
#include "language/obj_support.h"
#include "obj_test_support.h"

namespace {

// The count tests below depend on exact numbers of holders; the fixture adds the check that the
// last holder really frees the object.
class ObjSupport : public ObjTest {};

TEST_F(ObjSupport, SetItemKeepsOldItemSetItemReleaseDropsIt) {
    Held list(ObjNewList(2));
    TQVObj* a = ObjNewRealFromInt(1);
    TQVObj* b = ObjNewRealFromInt(2);
    // Without this hold, replacing the item would free a, and reading its count afterwards would
    // touch freed memory.
    ObjAddRef(a);  // the test's own hold on a
    ObjSetItem(list.get(), 0, a);
    EXPECT_EQ(ObjRefCount(a), 2u);
    ObjSetItemRelease(list.get(), 0, b);
    EXPECT_EQ(ObjRefCount(a), 1u);
    EXPECT_EQ(ObjRefCount(b), 1u);
    ObjSetItemRelease(list.get(), 0, b);  // storing the item already there keeps it
    EXPECT_EQ(ObjRefCount(b), 1u);
    ObjRelease(a);
}

TEST_F(ObjSupport, NameStack) {
    TNameStack stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    Held x(ObjNewIdentifier(u"X", -1));
    Held other(ObjNewIdentifier(u"P.X", -1));
    Held y(ObjNewIdentifier(u"Y", -1));
    // Sixteen entries fill the first block exactly, and repeats of one name are kept. The
    // seventeenth push doubles the capacity.
    for (int i = 0; i < 16; ++i) stack.Push(y.get());
    EXPECT_EQ(stack.Capacity(), 16);
    stack.Push(x.get());
    EXPECT_EQ(stack.Capacity(), 32);
    // P.X matches the stacked X because the part before the dot is left out of the comparison.
    EXPECT_TRUE(stack.Contains(other.get())) << "the name parts are compared";
    EXPECT_EQ(stack.Pop(), x.get());
    EXPECT_FALSE(stack.Contains(x.get()));
}

// At file scope, so that the lambda below can read it without a capture and still convert to a
// plain function pointer.
bool s_comma = false;

TEST_F(ObjSupport, ListSeparatorFollowsDecimalMark) {
    CmdSetDecimalCommaQuery(nullptr);
    EXPECT_EQ(CmdListSeparator(), u',');
    CmdSetDecimalCommaQuery([] { return s_comma; });
    EXPECT_EQ(CmdListSeparator(), u',');
    // The installed query is asked on each call, so changing the variable is enough to change the
    // separator.
    s_comma = true;
    EXPECT_EQ(CmdListSeparator(), u';');
    // The query is global and would otherwise stay installed for later tests.
    CmdSetDecimalCommaQuery(nullptr);
}

TEST_F(ObjSupport, PrefixLetters) {
    struct Case {
        const char16_t* text;
        uint32_t result;
    } cases[] = {{u"K", 7}, {u"\u00B5", 13}, {u"Y", 0}, {u"y", 19}, {u"X", 0xFF}, {u"", 0xFF}};
    // Only the low byte of the result is compared. 0xFF there means no prefix, and the text
    // pointer then stays put; a match moves it by one character. Case matters: Y gives 0 and y
    // gives 19.
    for (const Case& c : cases) {
        const char16_t* at = c.text;
        EXPECT_EQ(ParsePrefixLetter(&at) & 0xFF, c.result);
        EXPECT_EQ(at, c.result == 0xFF ? c.text : c.text + 1);
    }
}

TEST_F(ObjSupport, UnitNames) {
    // The result is the index in this table. Entries marked 1 are passed over, and the empty name
    // ends the table, so the x behind it is not found. A name must not run on into another letter,
    // which is why "mx" fails although m is listed.
    const TUnitNameEntry table[] = {
        {u"m", 0}, {u"inH2O", 0}, {u"(m\u00B2)", 1}, {u"Kg", 1}, {u"\u00B0C", 0}, {u"", 0}, {u"x", 0}};
    struct Case {
        const char16_t* text;
        uint32_t result;
        int advance;
    } cases[] = {{u"inH2O+1", 1, 5}, {u"m", 0, 1}, {u"mx", 0xFF, 0}, {u"Kg", 0xFF, 0},
                 {u"\u00B0C)", 4, 2}, {u"x", 0xFF, 0}, {u"(m\u00B2)", 0xFF, 0}};
    for (const Case& c : cases) {
        const char16_t* at = c.text;
        EXPECT_EQ(ParseUnitName(&at, table) & 0xFF, c.result);
        EXPECT_EQ(at, c.text + c.advance);
    }
}

TEST_F(ObjSupport, ProgramsAndBits) {
    TQVObj* s = ObjNewRealFromInt(3);
    Held p(ObjNewProgramFrom(&s, 1));
    EXPECT_TRUE(ObjIsProgram(p.get()));
    EXPECT_EQ(ObjItems(p.get())[0], s);
    EXPECT_EQ(ObjLowestSetBit(0x80000000u), 31u);
    EXPECT_EQ(ObjLowestSetBit(0x00000006u), 1u);
    // m_next is an index into the array. Both -1 and an index past the end, here 7 of 3, finish
    // the chain.
    struct Node {
        int m_next;
    } chain[3] = {{2}, {-1}, {7}};
    EXPECT_EQ(ParseNodeNext(chain, 3, &chain[0]), &chain[2]);
    EXPECT_EQ(ParseNodeNext(chain, 3, &chain[1]), nullptr);
    EXPECT_EQ(ParseNodeNext(chain, 3, &chain[2]), nullptr) << "an index past the array ends it";
}

}  // namespace
