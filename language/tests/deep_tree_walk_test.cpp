// Deep object trees through every walker: equality, clone, containment, the display-flag
// walks, the developer dump, the printer, and the parser's limit that keeps every parsed
// tree within what the stored form reads back. Trees far deeper than the machine stack
// could follow recursively must give a result or the calculator's error, never a crash.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "language/cmd_table.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "language/obj_serialize.h"
#include "language/ops_routines.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

class DeepTree : public ObjTest {};

constexpr int k_deep = 100000;
constexpr int k_stackError = 36;

const TCmdRecord* Row(const char16_t* name) {
    const TCmdRecord* record = CmdFindByName(name);
    EXPECT_NE(record, nullptr);
    return record;
}

// `leaf` wrapped in n one-argument calls of the row.
TQVObj* UnaryChain(const char16_t* row, int n, TQVObj* leaf) {
    const TCmdRecord* record = Row(row);
    TQVObj* top = leaf;
    for (int i = 0; i < n; ++i) top = ObjNewCall(record, &top, 1);
    return top;
}

// 1+1+...+1 of n terms, grouped from the left as the parser groups it.
TQVObj* LeftSum(int n) {
    const TCmdRecord* plus = Row(u"+");
    TQVObj* top = ObjStaticOne();
    for (int i = 1; i < n; ++i) top = ObjNewCall2(plus, top, ObjStaticOne());
    return top;
}

std::u16string Repeat(const std::u16string& unit, int n) {
    std::u16string s;
    s.reserve(unit.size() * size_t(n));
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

std::u16string Print(const TQVObj* o) {
    size_t n = 0;
    char16_t* text = ObjToText(o, -1, -1, -1, &n);
    EXPECT_NE(text, nullptr);
    std::u16string s = text ? std::u16string(text, n) : u"<null>";
    ObjFreeText(text);
    return s;
}

bool IsParenCall(const TQVObj* o) { return ObjIsCall(o) && ObjCallRecord(o) == Row(u"("); }

// Structural equality without recursion, independent of ObjEqual: kinds, header bytes (the
// heap flag and count aside), scalar bodies byte for byte, call records, auxiliary objects,
// arguments and items. With `skipParens`, calls of the `(` row on either side are looked
// through: a printed tree reads back with the parentheses its text needed.
bool SameTree(const TQVObj* a, const TQVObj* b, bool skipParens) {
    std::vector<std::pair<const TQVObj*, const TQVObj*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        while (skipParens && IsParenCall(x)) x = ObjCallArgs(x)[0];
        while (skipParens && IsParenCall(y)) y = ObjCallArgs(y)[0];
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (x->m_type != y->m_type || x->m_extra != y->m_extra ||
            (x->m_flags | k_objFlagHeap) != (y->m_flags | k_objFlagHeap)) {
            return false;
        }
        TObjChildSlots cx = ObjChildSlots(x), cy = ObjChildSlots(y);
        if (ObjIsCall(x)) {
            if (ObjCallRecord(x) != ObjCallRecord(y)) return false;
            pending.emplace_back(ObjCallAux(x), ObjCallAux(y));
        } else if (cx.m_count == 0 && !ObjIsUnit(x) && !ObjIsUserFunction(x)) {
            size_t size = ObjBodySize(x);
            if (size != ObjBodySize(y) || std::memcmp(x->Bytes() + 4, y->Bytes() + 4, size - 4)) {
                return false;
            }
        }
        if (cx.m_count != cy.m_count) return false;
        for (int i = 0; i < cx.m_count; ++i) pending.emplace_back(cx.m_first[i], cy.m_first[i]);
    }
    return true;
}

TQVObj* Parse(const std::u16string& text) {
    return ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
}

bool IsErrorCode(const TQVObj* o, int code) { return ObjIsError(o) && ObjErrorCode(o) == code; }

// The reproducer: 1 followed by 100,000 squares, compared with itself, cloned, searched,
// printed and dumped.
TEST_F(DeepTree, WalkersTakeAChainOfAHundredThousandSquares) {
    TQVObj* leaf = ObjNewRealFromInt(1);
    Held chain(UnaryChain(u"\u00B2", k_deep, leaf));
    ASSERT_FALSE(ObjIsError(chain.get()));
    EXPECT_EQ(ObjEqual(chain.get(), chain.get()), 1);

    Held copy(ObjClone(chain.get()));
    ASSERT_FALSE(ObjIsError(copy.get()));
    EXPECT_NE(copy.get(), chain.get());
    EXPECT_EQ(ObjEqual(chain.get(), copy.get()), 1);
    EXPECT_TRUE(SameTree(chain.get(), copy.get(), false));

    EXPECT_TRUE(ObjContains(chain.get(), leaf));
    EXPECT_FALSE(ObjContains(copy.get(), leaf)) << "the clone holds copies, not the originals";
    EXPECT_FALSE(ObjContains(leaf, chain.get()));

    // One different leaf at the bottom makes the trees unequal.
    Held other(UnaryChain(u"\u00B2", k_deep, ObjStaticTwo()));
    EXPECT_EQ(ObjEqual(chain.get(), other.get()), 0);
    // A chain one square shorter meets a call against a real at the bottom: kinds that do
    // not compare give "Bad argument type".
    Held shorter(UnaryChain(u"\u00B2", k_deep - 1, ObjNewRealFromInt(1)));
    EXPECT_EQ(ObjEqual(chain.get(), shorter.get()), -int(k_errBadArgumentType));

    EXPECT_EQ(Print(chain.get()), u"1" + Repeat(u"\u00B2", k_deep));
    EXPECT_EQ(ObjDebugDumpCount(chain.get()), 20000u) << "the dump fills its buffer and stops";
}

// The first difference or error met in a walk in order is the answer, at any depth.
TEST_F(DeepTree, EqualityAnswersTheFirstErrorDeepDown) {
    Held a(UnaryChain(u"\u00B2", k_deep, ObjNewList(1)));
    Held b(UnaryChain(u"\u00B2", k_deep, ObjNewList(1)));
    EXPECT_EQ(ObjEqual(a.get(), b.get()), -int(k_errBadArgumentType)) << "lists do not compare";
    // An earlier difference, before the lists are reached, wins.
    const TCmdRecord* plus = Row(u"+");
    Held left(ObjNewCall2(plus, ObjStaticOne(), a.get()));
    Held right(ObjNewCall2(plus, ObjStaticTwo(), b.get()));
    EXPECT_EQ(ObjEqual(left.get(), right.get()), 0);
}

TEST_F(DeepTree, CloneOfADeepTreeFailsWholeOnAnEvaluatorKind) {
    // A type the clone refuses, at the bottom of a deep chain: error 24 and no partial copy.
    TQVObj* carrier = ObjAlloc(8);
    carrier->m_type = k_objEvalCarrier;
    Held chain(UnaryChain(u"\u00B2", k_deep, carrier));
    size_t before = ObjTrackCount();
    EXPECT_TRUE(IsErrorCode(ObjClone(chain.get()), k_errInvalidInput));
    EXPECT_EQ(ObjTrackCount(), before);
}

TEST_F(DeepTree, FlagWalksReachTheBottomOfADeepTree) {
    TQVObj* leaf = ObjNewRealFromInt(5);
    Held chain(UnaryChain(u"NEG", k_deep, leaf));
    EXPECT_FALSE(ObjSetDmsFlagDeep(chain.get(), k_flagTest));
    EXPECT_FALSE(ObjSetDmsFlagDeep(chain.get(), k_flagToggle)) << "none flagged: all set";
    EXPECT_NE(leaf->m_flags & k_objFlagDms, 0);
    EXPECT_TRUE(ObjSetDmsFlagDeep(chain.get(), k_flagTest));
    EXPECT_TRUE(ObjSetDmsFlagDeep(chain.get(), k_flagToggle)) << "one flagged: all cleared";
    EXPECT_EQ(leaf->m_flags & k_objFlagDms, 0);
}

// Stores that would make a container hold itself store a clone instead, also when the
// container or the stored object lies at the bottom of a deep chain.
TEST_F(DeepTree, CycleFreeStoreSearchesDeepTrees) {
    // The stored chain holds the list at its bottom.
    TQVObj* list = ObjNewList(1);
    Held held(list);
    TQVObj* chain = UnaryChain(u"\u00B2", k_deep, list);
    TQVObj* stored = ObjSetItemNoCycle(list, 0, chain);
    ASSERT_FALSE(ObjIsError(stored));
    EXPECT_NE(stored, chain) << "the chain holds the list: a clone is stored";
    EXPECT_FALSE(ObjContains(stored, list));
    // The list holds, deep down, the object stored into it.
    TQVObj* leaf = ObjNewRealFromInt(7);
    Held outer(ObjNewList(2));
    ObjSetItemRelease(outer.get(), 0, UnaryChain(u"\u00B2", k_deep, leaf));
    TQVObj* again = ObjSetItemNoCycle(outer.get(), 1, leaf);
    EXPECT_NE(again, leaf) << "already inside: a clone is stored";
    EXPECT_EQ(ObjEqual(again, leaf), 1);
}

std::string Ascii(const TDumpText& t) {
    std::string s;
    for (size_t i = 0; i < t.m_length; ++i) s += char(t.m_text[i] < 128 ? t.m_text[i] : '?');
    return s;
}

std::string Hex(const void* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%llx",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

// Nested containers: each object one level deeper, each closing mark right after the last
// line of its children.
TEST_F(DeepTree, DumpNestsLinesAndClosesContainersInOrder) {
    TQVObj* two = ObjNewRealFromInt(2);
    TQVObj* inner = ObjNewListFrom(&two, 1);
    TQVObj* one = ObjNewRealFromInt(1);
    TQVObj* items[2] = {inner, one};
    Held outer(ObjNewListFrom(items, 2));
    TDumpText out;
    ObjDebugDumpTree(outer.get(), out, 0, nullptr);
    std::string expected = "\n" + Hex(outer.get()) + " Lst f:1 e:1 2 {" +  //
                           "\n " + Hex(inner) + " Lst f:1 e:1 1 {" +       //
                           "\n  " + Hex(two) + " Rea f:1 e:1 2E0}" +       //
                           "\n " + Hex(one) + " Rea f:1 e:1 1E0}";
    EXPECT_EQ(Ascii(out), expected);
}

// The printer writes every tree whole: 1,000 and 300,000 terms, chains and wide lists.
TEST_F(DeepTree, LongTreesPrintWhole) {
    struct {
        int terms;
    } cases[] = {{1000}, {300000}};
    for (const auto& c : cases) {
        Held sum(LeftSum(c.terms));
        EXPECT_EQ(Print(sum.get()), u"1" + Repeat(u"+1", c.terms - 1)) << c.terms;
    }
    // Right-grouped powers need no parentheses; left-grouped ones need one pair each.
    const TCmdRecord* power = Row(u"^");
    TQVObj* right = ObjStaticTwo();
    TQVObj* left = ObjStaticTwo();
    for (int i = 0; i < 2000; ++i) {
        right = ObjNewCall2(power, ObjStaticTwo(), right);
        left = ObjNewCall2(power, left, ObjStaticTwo());
    }
    Held r(right), l(left);
    EXPECT_EQ(Print(r.get()), u"2" + Repeat(u"^2", 2000));
    EXPECT_EQ(Print(l.get()), Repeat(u"(", 1999) + u"2^2" + Repeat(u")^2", 1999));
    // A wide tree the parser accepts: 999 items of 300 terms each.
    std::u16string item = u"1" + Repeat(u"+1", 299);
    std::u16string text = u"{" + item + Repeat(u"," + item, 998) + u"}";
    Held wide(Parse(text));
    ASSERT_FALSE(ObjIsError(wide.get()));
    EXPECT_EQ(Print(wide.get()), text);
}

// Whatever parses can be saved and read back: the parser accepts exactly the depth the
// stored-form reader accepts, and refuses deeper chains with "ER: Stack".
TEST_F(DeepTree, ParserAcceptsTheDepthTheReaderAccepts) {
    // Programs do not compare by ObjEqual (their trees are compared whole instead).
    struct {
        std::u16string text;
        bool accepted;
        bool comparable = true;
    } cases[] = {
        // 1 and n squares: n + 1 levels.
        {u"1" + Repeat(u"\u00B2", k_objReadMaxDepth - 1), true},
        {u"1" + Repeat(u"\u00B2", k_objReadMaxDepth), false},
        // n terms grouped from the left: n levels.
        {u"1" + Repeat(u"+1", k_objReadMaxDepth - 1), true},
        {u"1" + Repeat(u"+1", k_objReadMaxDepth), false},
        // Powers group from the right: 2^2^...^2 of n terms is n levels as well.
        {u"2" + Repeat(u"^2", k_objReadMaxDepth - 1), true},
        {u"2" + Repeat(u"^2", k_objReadMaxDepth), false},
        // A statement around the chain counts: IF(1, <chain>) is two levels more.
        {u"IF 1 THEN 1" + Repeat(u"+1", k_objReadMaxDepth - 3) + u" END", true, false},
        {u"IF 1 THEN 1" + Repeat(u"+1", k_objReadMaxDepth - 2) + u" END", false},
        {u"1" + Repeat(u"!", k_deep), false},
    };
    for (const auto& c : cases) {
        const char16_t* where = nullptr;
        Held tree(ParseText(c.text.c_str(), &where, false, nullptr, nullptr));
        if (!c.accepted) {
            EXPECT_TRUE(IsErrorCode(tree.get(), k_stackError)) << c.text.size();
            continue;
        }
        ASSERT_FALSE(ObjIsError(tree.get())) << c.text.size();
        EXPECT_TRUE(ObjDepthWithin(tree.get(), k_objReadMaxDepth));
        EXPECT_FALSE(ObjDepthWithin(tree.get(), k_objReadMaxDepth - 1));
        size_t size = 0;
        uint8_t* bytes = ObjSerializeToBuffer(tree.get(), &size);
        ASSERT_NE(bytes, nullptr);
        const uint8_t* cursor = bytes;
        Held back(ObjReadFromStream(&size, &cursor));
        std::free(bytes);
        ASSERT_FALSE(ObjIsError(back.get())) << "a parsed tree reads back";
        EXPECT_TRUE(SameTree(tree.get(), back.get(), false));
        if (c.comparable) {
            EXPECT_EQ(ObjEqual(tree.get(), back.get()), 1);
        }
    }
}

// The reported crash, as typed: QUOTE(d)==QUOTE(d) with d a chain of 100,000 squares is a
// stack error now, and at the deepest accepted depth the comparison answers 1.
TEST_F(DeepTree, QuotedDeepChainsCompareOrAreRefused) {
    std::u16string deep = u"1" + Repeat(u"\u00B2", k_deep);
    Held refused(ParseAndEvaluate((u"QUOTE(" + deep + u")==QUOTE(" + deep + u")").c_str()));
    EXPECT_TRUE(IsErrorCode(refused.get(), k_stackError));
    // QUOTE and == add two levels above the chain.
    std::u16string d = u"1" + Repeat(u"\u00B2", k_objReadMaxDepth - 3);
    Held equal(ParseAndEvaluate((u"QUOTE(" + d + u")==QUOTE(" + d + u")").c_str()));
    ASSERT_TRUE(ObjIsReal(equal.get()))
        << (ObjIsError(equal.get()) ? ObjErrorCode(equal.get()) : -1);
    EXPECT_EQ(Print(equal.get()), u"1");
}

// Trees of random shape: a spine of random operators, each with a small random sibling on
// a random side. Whatever the depth, equality, clone and printing work; the printed text
// reads back to the same tree (up to the parentheses it needed) or, for a tree whose text
// nests deeper than the parser takes, is refused with "ER: Stack".
class TRandomTree {
public:
    explicit TRandomTree(uint32_t seed) : m_random(seed) {}

    TQVObj* Make(int height) {
        TQVObj* top = Leaf();
        for (int level = 1; level < height; ++level) {
            const Op& op = k_ops[Pick(int(std::size(k_ops)))];
            const TCmdRecord* record = Row(op.name);
            if (op.arity == 1) {
                top = ObjNewCall(record, &top, 1);
            } else if (Pick(2)) {
                top = ObjNewCall2(record, top, Small());
            } else {
                top = ObjNewCall2(record, Small(), top);
            }
        }
        return top;
    }

private:
    struct Op {
        const char16_t* name;
        int arity;
    };
    static constexpr Op k_ops[] = {
        {u"+", 2},      {u"-", 2}, {u"*", 2},   {u"/", 2},       {u"^", 2},   {u"MOD", 2},
        {u"AND", 2},    {u"<", 2}, {u"==", 2},  {u"NTHROOT", 2}, {u"NEG", 1}, {u"\u221A", 1},
        {u"\u00B2", 1}, {u"!", 1}, {u"NOT", 1}, {u"SIN", 1},     {u"(", 1},
    };

    int Pick(int n) { return int(m_random() % uint32_t(n)); }

    TQVObj* Leaf() {
        switch (Pick(5)) {
            case 0:
                return ObjNewRealFromInt(Pick(1000) + 1);
            case 1:
                return ObjNewCall(Row(Pick(2) ? u"A" : u"X"), nullptr, 0);
            case 2:
                return ObjNewInt64(Pick(100));
            case 3:
                return ObjNewStringFromText(u"s", 1, false);
            default:
                return ObjStaticTwo();
        }
    }

    TQVObj* Small() {
        if (Pick(3)) return Leaf();
        TQVObj* a = Leaf();
        return ObjNewCall2(Row(Pick(2) ? u"*" : u"+"), a, Leaf());
    }

    std::mt19937 m_random;
};

TEST_F(DeepTree, RandomShapesCompareCloneAndReadBack) {
    TRandomTree maker(20261217);
    struct {
        int height;
        int count;
        bool mustReadBack;
    } cases[] = {
        {8, 300, true}, {40, 100, true}, {400, 20, false}, {3000, 10, false}, {k_deep, 2, false}};
    for (const auto& c : cases) {
        int readBack = 0;
        for (int n = 0; n < c.count; ++n) {
            Held tree(maker.Make(c.height));
            ASSERT_FALSE(ObjIsError(tree.get()));
            Held copy(ObjClone(tree.get()));
            ASSERT_FALSE(ObjIsError(copy.get()));
            EXPECT_EQ(ObjEqual(tree.get(), copy.get()), 1);
            EXPECT_TRUE(SameTree(tree.get(), copy.get(), false));
            std::u16string text = Print(tree.get());
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(Print(copy.get()), text);
            const char16_t* where = nullptr;
            Held again(ParseText(text.c_str(), &where, false, nullptr, nullptr));
            if (ObjIsError(again.get())) {
                EXPECT_FALSE(c.mustReadBack) << U8(text);
                EXPECT_EQ(ObjErrorCode(again.get()), k_stackError) << U8(text);
                continue;
            }
            EXPECT_TRUE(SameTree(tree.get(), again.get(), true)) << U8(text);
            EXPECT_EQ(Print(again.get()), text);
            ++readBack;
        }
        if (c.mustReadBack) {
            EXPECT_EQ(readBack, c.count) << c.height;
        }
    }
}

}  // namespace
