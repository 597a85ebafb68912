// Object model: constructors and their limits, reference counting, the pools, the static
// objects, numeric access, clones, cycle-free stores and the deep display-flag walks.

#include <vector>

#include "language/cmd_table.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "obj_test_support.h"

namespace {

class ObjModel : public ObjTest {};

// The code is read only once the object is known to be an error, so any other kind simply answers
// false.
bool IsErrorCode(const TQVObj* o, int code) { return ObjIsError(o) && ObjErrorCode(o) == code; }

// A list holds at most 999 items: 1000 answers an error object, not null, while a negative size
// such as -5 is taken as an empty list.
TEST_F(ObjModel, ListLimits) {
    struct Case {
        int n;
        int items;  // -1: error 38
    } cases[] = {{999, 999}, {1000, -1}, {0, 0}, {-5, 0}, {1, 1}};
    for (const Case& c : cases) {
        TQVObj* l = ObjNewList(c.n);
        if (c.items < 0) {
            EXPECT_TRUE(IsErrorCode(l, k_errInsufficientMemory)) << c.n;
            // The error needs no release: code 38 is one of the shared objects for codes 0 to 64,
            // which are not on the heap.
            continue;
        }
        ASSERT_TRUE(ObjIsList(l)) << c.n;
        EXPECT_EQ(ObjItemCount(l), c.items);
        // New slots hold the static zero, never null, so a list can be walked or freed before its
        // items are set.
        for (int i = 0; i < c.items; ++i) ASSERT_EQ(ObjItems(l)[i], ObjStaticZero());
        ObjFreeIfUnused(l);
    }
    // The items are all the same static object, so the vector can serve the refused call and then
    // the accepted one without any question of who releases them.
    std::vector<TQVObj*> items(1000, ObjStaticOne());
    EXPECT_TRUE(IsErrorCode(ObjNewListFrom(items.data(), 1000), k_errInsufficientMemory));
    TQVObj* full = ObjNewListFrom(items.data(), 999);
    ASSERT_TRUE(ObjIsList(full));
    ObjFreeIfUnused(full);
}

// The static reals cover -10 to 11. The first values outside on either side, 12 and -11, become
// integer objects that have to be released, hence the guard in the second loop.
TEST_F(ObjModel, IntObjectIsStaticRealOnlyForSmallValues) {
    for (int n = -10; n <= 11; ++n) {
        TQVObj* o = ObjIntObject(n);
        ASSERT_TRUE(ObjIsReal(o)) << n;
        EXPECT_EQ(o->m_flags, 0) << n;
        EXPECT_TRUE(DecEqual(*ObjReal(o), Dec(n))) << n;
        ObjFreeIfUnused(o);  // a static object: nothing happens
    }
    for (int64_t n : {int64_t(12), int64_t(-11), int64_t(1) << 39}) {
        Held o(ObjIntObject(n));
        ASSERT_TRUE(ObjIsInteger(o.get())) << n;
        // 2^39 does not fit a signed 40-bit value, whose largest is 2^39 - 1, so it reads back as
        // -2^39; the two small values return unchanged.
        EXPECT_EQ(ObjIntegerValue(o.get()), n == (int64_t(1) << 39) ? -(int64_t(1) << 39) : n);
    }
}

// Only the low 40 bits are kept and the top one is the sign: 2^40 + 5 leaves 5, 2^40 leaves 0, and
// -2^39 is the lowest value that survives.
TEST_F(ObjModel, IntegersWrapAt40Bits) {
    struct Case {
        int64_t in, out;
    } cases[] = {{0, 0}, {-1, -1}, {(int64_t(1) << 39) - 1, (int64_t(1) << 39) - 1},
                 {int64_t(1) << 40, 0}, {(int64_t(1) << 40) + 5, 5}, {-(int64_t(1) << 39), -(int64_t(1) << 39)}};
    for (const Case& c : cases) {
        Held o(ObjNewInt64(c.in));
        EXPECT_EQ(ObjIntegerValue(o.get()), c.out) << c.in;
        // The conversion keeps the value modulo 256, so -1 expects 255 here and 2^40 + 5 expects
        // 5.
        EXPECT_EQ(o->m_extra, uint8_t(c.out)) << "byte 3 is the value's low byte";
    }
}

// A new object starts at count 0, so 300 added references give exactly 300. A count kept in one
// byte would wrap to 300 - 256 = 44 and the object would be freed while still referenced. Once the
// count falls below the limit, the header byte has to agree with it again.
TEST_F(ObjModel, ReferenceCountsDoNotWrap) {
    TQVObj* o = ObjNewRealFromInt(7);
    for (int i = 0; i < 300; ++i) ObjAddRef(o);
    EXPECT_EQ(ObjRefCount(o), 300u);
    EXPECT_EQ(o->m_refCount, 255) << "the header byte saturates";
    for (int i = 0; i < 299; ++i) ObjRelease(o);
    EXPECT_EQ(ObjRefCount(o), 1u);
    EXPECT_EQ(o->m_refCount, 1);
    ObjRelease(o);  // freed here; the fixture checks the registry
}

TEST_F(ObjModel, PoolOverflowGoesToHeap) {
    size_t before = ObjPoolCellsInUse();
    std::vector<TQVObj*> held;
    // Cells may already be in use, so only the remaining ones are filled; the next allocation then
    // finds the pool full.
    for (size_t i = before; i < k_objPoolCells; ++i) held.push_back(ObjNewRealFromInt(int32_t(i)));
    EXPECT_EQ(ObjPoolCellsInUse(), k_objPoolCells);
    for (TQVObj* o : held) EXPECT_TRUE(ObjIsPoolCell(o));
    TQVObj* extra = ObjNewRealFromInt(1);
    EXPECT_FALSE(ObjIsPoolCell(extra));
    ObjFreeIfUnused(extra);
    for (TQVObj* o : held) ObjFreeIfUnused(o);
    // Freeing the held objects must hand every cell back, which brings the count to where it
    // started.
    EXPECT_EQ(ObjPoolCellsInUse(), before);
    // Bodies above the cell size always come from the heap.
    TQVObj* big = ObjNewString(40);
    EXPECT_FALSE(ObjIsPoolCell(big));
    ObjFreeIfUnused(big);
}

TEST_F(ObjModel, ErrorObjects) {
    // Codes 0 to 64 each have one object outside the heap, so repeated requests return the same
    // pointer; 65 is the first code that gives a new heap object, which the caller has to free.
    for (int code = 0; code <= 64; ++code) {
        TQVObj* e = ObjErrorObject(code);
        ASSERT_TRUE(IsErrorCode(e, code));
        EXPECT_FALSE(ObjIsHeap(e));
        EXPECT_EQ(e, ObjErrorObject(code)) << "one shared object per code";
    }
    TQVObj* a = ObjErrorObject(65);
    TQVObj* b = ObjErrorObject(65);
    EXPECT_TRUE(IsErrorCode(a, 65) && ObjIsHeap(a));
    EXPECT_NE(a, b) << "code 65 is allocated each time";
    EXPECT_FALSE(ObjIsHeap(ObjStaticInterrupted()));
    ObjFreeIfUnused(a);
    ObjFreeIfUnused(b);
}

TEST_F(ObjModel, GetRealAndComplex) {
    TDecComplex plusZero{Dec(3), Dec(0)};
    // Rounding makes a zero positive, so the negative zero is set by hand (as a stored
    // value or an unrounded result can carry it).
    TQVObj* minusZero = ObjNewComplex(plusZero, 0);
    ObjComplex(minusZero)->m_im.m_kind = k_decKindNegative;
    TDecComplex imaginary{Dec(3), Dec(2)};
    struct Case {
        const char* what;
        TQVObj* obj;
        bool real;
        bool complex;
    } cases[] = {
        {"real", ObjNewRealFromInt(3), true, true},
        {"integer", ObjNewInt64(3), true, true},
        {"3+0i", ObjNewComplex(plusZero, 0), true, true},
        {"3-0i", minusZero, false, true},
        {"3+2i", ObjNewComplex(imaginary, 0), false, true},
        {"string", ObjNewStringFromText(u"3", -1, false), false, false},
        {"list", ObjNewList(1), false, false},
    };
    for (const Case& c : cases) {
        Held o(c.obj);
        TDecimal d{};
        EXPECT_EQ(ObjGetReal(o.get(), &d), c.real) << c.what;
        // A null target asks the question alone and must give the same answer as the call that
        // stores the value.
        EXPECT_EQ(ObjGetReal(o.get(), nullptr), c.real) << c.what;
        if (c.real) {
            EXPECT_TRUE(DecEqual(d, Dec(3))) << c.what;
        }
        TDecComplex z{};
        EXPECT_EQ(ObjGetComplex(o.get(), &z), c.complex) << c.what;
    }
}

TEST_F(ObjModel, GetIntegers) {
    // Despite its name this is 1.5: it is refused as an integer unless anyReal is set, and then
    // the fraction is dropped, which gives 1.
    TDecimal half = DecConstTable[k_decConstOneAndHalf];
    TDecimal big = DecMakeConst(1, 12, 0x0300000000000000ULL);  // 3E12
    struct Case {
        TQVObj* obj;
        bool anyReal;
        bool ok64;
        int64_t v64;
        // The 32-bit read is narrower than its type: 2147483646 is accepted, but 2147483647 is
        // refused although an int32_t could hold it. 3E12 fits the 64-bit read only, and a string
        // is refused even with anyReal.
        bool ok32;
    } cases[] = {
        {ObjNewRealFromInt(-42), false, true, -42, true},
        {ObjNewReal(half, 0), false, false, 0, false},
        {ObjNewReal(half, 0), true, true, 1, true},
        {ObjNewReal(big, 0), false, true, 3000000000000, false},
        {ObjNewInt64(2147483647), false, true, 2147483647, false},
        {ObjNewInt64(2147483646), false, true, 2147483646, true},
        {ObjNewReal(DecConstTable[k_decConstUserMax], 0), false, false, 0, false},
        {ObjNewStringFromText(u"1", -1, false), true, false, 0, false},
    };
    for (const Case& c : cases) {
        Held o(c.obj);
        int64_t v = 0;
        ASSERT_EQ(ObjGetInt64(o.get(), &v, c.anyReal), c.ok64) << c.v64;
        if (c.ok64) {
            EXPECT_EQ(v, c.v64);
        }
        int32_t w = 0;
        EXPECT_EQ(ObjGetInt32(o.get(), &w, c.anyReal), c.ok32) << c.v64;
    }
}

TEST_F(ObjModel, StringsAndIdentifiers) {
    // With the last argument true each doubled quote becomes one. With false the text is taken as
    // it stands: the first 3 units of xy""z are xy and a single quote, the second quote being cut
    // off by the length.
    Held s(ObjNewStringFromText(u"a\"\"b\"\"", -1, true));
    EXPECT_EQ(std::u16string(ObjStringText(s.get()), ObjStringLength(s.get())), u"a\"b\"");
    Held t(ObjNewStringFromText(u"xy\"\"z", 3, false));
    EXPECT_EQ(std::u16string(ObjStringText(t.get())), u"xy\"");
    Held joined(ObjNewStringConcat(s.get(), t.get()));
    EXPECT_EQ(std::u16string(ObjStringText(joined.get())), u"a\"b\"xy\"");

    // The split is at the first dot, so the name keeps the later ones: App and Var.X. Without a
    // dot the prefix length is 0, and a given length of 2 cuts ABC to AB.
    Held id(ObjNewIdentifier(u"App.Var.X", -1));
    EXPECT_EQ(std::u16string(ObjIdentPrefix(id.get())), u"App");
    EXPECT_EQ(std::u16string(ObjIdentName(id.get())), u"Var.X");
    Held plain(ObjNewIdentifier(u"ABC", 2));
    EXPECT_EQ(ObjIdentPrefixLength(plain.get()), 0);
    EXPECT_EQ(std::u16string(ObjIdentName(plain.get())), u"AB");
}

TEST_F(ObjModel, CallArgumentCountsAreChecked) {
    const TCmdRecord* plus = CmdFindByName(u"+");
    TQVObj* one = ObjStaticOne();
    TQVObj* args[2] = {one, one};
    // A wrong argument count answers an error object, whereas an unknown command name, further
    // down, answers null; callers have to tell the two apart. Null arguments are left out, so the
    // KILL call ends with none.
    EXPECT_TRUE(IsErrorCode(ObjNewCall(plus, args, 1), k_errBadArgumentCount));
    Held call(ObjNewCall(plus, args, 2));
    ASSERT_TRUE(ObjIsCall(call.get()));
    EXPECT_EQ(ObjCallRecord(call.get()), plus);
    Held byName(ObjNewCall2ByName(u"*", one, one));
    ASSERT_TRUE(ObjIsCall(byName.get()));
    EXPECT_EQ(ObjNewCall2ByName(u"nosuch", one, one), nullptr);
    Held none(ObjNewCall2(CmdFindByName(u"KILL"), nullptr, nullptr));
    EXPECT_EQ(ObjCallArgCount(none.get()), 0);
}

TEST_F(ObjModel, StoreCallHoldsItsValue) {
    TQVObj* value = ObjNewRealFromInt(5);
    TQVObj* index = ObjNewRealFromInt(2);
    // A store call is asked for with the complement of its argument count: ~1 is -2, which no
    // ordinary count can be. It has no command record, and both low flag bits are set on the
    // result.
    TQVObj* call = ObjNewCall(nullptr, &index, ~1);
    ASSERT_TRUE(ObjIsCall(call));
    EXPECT_EQ(call->m_flags & 0x03, 0x03);
    ObjSetStoreValue(call, value);
    EXPECT_EQ(ObjCallStoreValue(call), value);
    // The count of 1 is the call's own reference, so the value must not be freed separately.
    EXPECT_EQ(ObjRefCount(value), 1u);
    ObjFreeIfUnused(call);  // releases the index and the value
}

TEST_F(ObjModel, UnitsDropZeroPowersAndRefuseUnitValues) {
    // The bytes go in groups of three with the power last. The second group has power 0 and is
    // dropped, which leaves 3 of the 6 bytes.
    const uint8_t factors[] = {0xFF, 3, 1, 7, 4, 0};
    TQVObj* value = ObjNewRealFromInt(9);
    Held unit(ObjNewUnit(u"", 0, factors, 6, value));
    ASSERT_TRUE(ObjIsUnit(unit.get()));
    EXPECT_EQ(ObjUnitFactorBytes(unit.get()), 3);
    EXPECT_EQ(ObjUnitValue(unit.get()), value);
    const uint8_t zero[] = {0xFF, 3, 0};
    TQVObj* bare = ObjNewRealFromInt(4);
    // The same pointer comes back, not a copy, so the object is freed once, under its own name.
    EXPECT_EQ(ObjNewUnit(nullptr, 0, zero, 3, bare), bare) << "no factor left: the value itself";
    ObjFreeIfUnused(bare);
    // A unit may not be the value of another unit. A clone is passed because the guard still owns
    // the original; nothing here frees the clone, so the refused call has to release it.
    TQVObj* inner = ObjClone(unit.get());
    EXPECT_TRUE(IsErrorCode(ObjNewUnit(nullptr, 0, factors, 3, inner), k_errInvalidInput));
}

TEST_F(ObjModel, UserFunctions) {
    TQVObj* ids[3] = {ObjNewIdentifier(u"F", -1), ObjNewIdentifier(u"X", -1),
                      ObjNewIdentifier(u"YY", -1)};
    TQVObj* body = ObjNewRealFromInt(1);
    // The first identifier is the function's name, so a count of 2 parameters needs an array of 3.
    Held f(ObjNewUserFunction(ids, 2, u"note", body));
    ASSERT_TRUE(ObjIsUserFunction(f.get()));
    EXPECT_EQ(ObjUfnParamCount(f.get()), 2);
    EXPECT_EQ(std::u16string(ObjUfnName(f.get())), u"F");
    EXPECT_EQ(std::u16string(ObjSkipStrings(f.get(), 0)), u"X");
    EXPECT_EQ(std::u16string(ObjSkipStrings(f.get(), 1)), u"YY");
    EXPECT_EQ(std::u16string(ObjExtraText(f.get())), u"note");
    // The texts take two bytes per character plus a terminator: F and X 4 each, YY 6 and note 10.
    // With the other 16 bytes that makes 40.
    EXPECT_EQ(ObjUserFunctionSize(f.get()), 16u + 4 + 4 + 6 + 10);

    TQVObj* bad[2] = {ObjNewIdentifier(u"F", -1), ObjNewIdentifier(u"P.X", -1)};
    // A parameter name with a prefix, such as P.X, is a syntax error.
    EXPECT_TRUE(IsErrorCode(ObjNewUserFunction(bad, 1, nullptr, ObjStaticZero()), k_errSyntax));
}

TEST_F(ObjModel, CloneOfCallKeepsRecordAndClonesAuxiliary) {
    TQVObj* arg = ObjNewRealFromInt(2);
    Held call(ObjNewNamedCall(ObjNewIdentifier(u"G", -1), &arg, 1));
    // The record is set by hand so that the call carries both a record and an auxiliary; the clone
    // must share the first and copy the second along with the arguments.
    ObjCallRecord(call.get()) = CmdFindByName(u"SIN");
    Held copy(ObjClone(call.get()));
    ASSERT_TRUE(ObjDeepEqual(call.get(), copy.get()));
    EXPECT_EQ(ObjCallRecord(copy.get()), ObjCallRecord(call.get()));
    EXPECT_NE(ObjCallAux(copy.get()), ObjCallAux(call.get()));
    EXPECT_NE(ObjCallArgs(copy.get())[0], arg);
    EXPECT_EQ(ObjRefCount(copy.get()), 1u);
}

TEST_F(ObjModel, CloneRefusesEvaluatorKinds) {
    TQVObj* carrier = ObjAlloc(8);
    carrier->m_type = k_objEvalCarrier;
    EXPECT_TRUE(IsErrorCode(ObjClone(carrier), k_errInvalidInput));
    TQVObj* list = ObjNewList(2);
    ObjSetItem(list, 1, carrier);
    // The refusal comes from the second item, after a first one that can be cloned; the whole
    // clone is given up and the source list stays intact, to be freed with the carrier it holds.
    EXPECT_TRUE(IsErrorCode(ObjClone(list), k_errInvalidInput)) << "no partial clone left";
    ObjFreeIfUnused(list);
}

TEST_F(ObjModel, SetItemNoCycleClonesSelfAndContainedObjects) {
    Held list(ObjNewList(3));
    TQVObj* inner = ObjNewList(1);
    ObjSetItemNoCycle(list.get(), 0, inner);
    // Nothing in the list refers to inner yet, so it is stored as it is.
    EXPECT_EQ(ObjItems(list.get())[0], inner);
    // Storing the list into itself stores a copy.
    ObjSetItemNoCycle(list.get(), 1, list.get());
    EXPECT_NE(ObjItems(list.get())[1], list.get());
    EXPECT_FALSE(ObjContains(ObjItems(list.get())[1], list.get()));
    // An object the list already holds is stored as a copy as well.
    ObjSetItemNoCycle(list.get(), 2, inner);
    EXPECT_NE(ObjItems(list.get())[2], inner);
    // A single reference shows two things: slot 2 holds a copy, and the copy of the whole list in
    // slot 1 has its own clone of inner rather than a shared one.
    EXPECT_EQ(ObjRefCount(inner), 1u);
}

TEST_F(ObjModel, ListInsertSlots) {
    TQVObj* a = ObjNewRealFromInt(1);
    TQVObj* b = ObjNewRealFromInt(2);
    TQVObj* items[2] = {a, b};
    Held list(ObjNewListFrom(items, 2));
    // Arguments 1 and 3 put two zero slots between a and b, so the length goes from 2 to 4 and b
    // moves to index 3. With 0 as the last argument the other one is a number of slots added at
    // the end: 2 + 3 = 5.
    Held inserted(ObjListInsertSlots(list.get(), 1, 3));
    ASSERT_EQ(ObjItemCount(inserted.get()), 4);
    EXPECT_EQ(ObjItems(inserted.get())[0], a);
    EXPECT_EQ(ObjItems(inserted.get())[1], ObjStaticZero());
    EXPECT_EQ(ObjItems(inserted.get())[3], b);
    // The new list shares the items with the old one, which is left unchanged; each list holds one
    // reference.
    EXPECT_EQ(ObjRefCount(a), 2u);
    Held appended(ObjListInsertSlots(list.get(), 3, 0));
    ASSERT_EQ(ObjItemCount(appended.get()), 5);
    EXPECT_EQ(ObjItems(appended.get())[1], b);
    // 2 + 998 = 1000 items would exceed the limit of 999.
    EXPECT_TRUE(IsErrorCode(ObjListInsertSlots(list.get(), 998, 0), k_errInsufficientMemory));
}

TEST_F(ObjModel, DmsToggleWalk) {
    TQVObj* a = ObjNewReal(Dec(1), k_objFlagDms);
    TQVObj* b = ObjNewReal(Dec(2), 0);
    TQVObj* items[3] = {a, b, ObjStaticOne()};
    Held list(ObjNewListFrom(items, 3));
    // The result tells whether any object was flagged before the call, not what the call did. A
    // toggle first decides for the whole tree, so mixed flags end up equal instead of each being
    // inverted.
    EXPECT_TRUE(ObjSetDmsFlagDeep(list.get(), k_flagTest));
    EXPECT_TRUE(ObjSetDmsFlagDeep(list.get(), k_flagToggle)) << "one was flagged: all cleared";
    EXPECT_EQ(a->m_flags & k_objFlagDms, 0);
    EXPECT_EQ(b->m_flags & k_objFlagDms, 0);
    EXPECT_FALSE(ObjSetDmsFlagDeep(list.get(), k_flagToggle)) << "none flagged: all set";
    EXPECT_NE(a->m_flags & k_objFlagDms, 0);
    EXPECT_NE(b->m_flags & k_objFlagDms, 0);
    EXPECT_EQ(ObjStaticOne()->m_flags, 0) << "static objects are never changed";
    // The polar walk acts on complex numbers only.
    EXPECT_FALSE(ObjSetComplexFlagDeep(list.get(), k_flagSet));
    EXPECT_EQ(a->m_flags & k_objFlagPolar, 0);
}

TEST_F(ObjModel, CommonListSizeAndContains) {
    Held two(ObjNewList(2));
    Held two2(ObjNewList(2));
    Held three(ObjNewList(3));
    TQVObj* one = ObjStaticOne();
    TQVObj* none[2] = {one, one};
    TQVObj* same[3] = {two.get(), one, two2.get()};
    TQVObj* differ[2] = {two.get(), three.get()};
    // No list among the objects gives -1 and lists of different sizes give -2. Objects that are
    // not lists are passed over, so the 1 between two lists of size 2 does not disturb the answer
    // 2.
    EXPECT_EQ(ObjCommonListSize(2, none), -1);
    EXPECT_EQ(ObjCommonListSize(3, same), 2);
    EXPECT_EQ(ObjCommonListSize(2, differ), -2);

    TQVObj* aux = ObjNewIdentifier(u"Q", -1);
    TQVObj* call = ObjNewNamedCall(aux, &one, 1);
    ObjSetItem(two.get(), 0, call);
    EXPECT_TRUE(ObjContains(two.get(), call));
    // The search goes down into call arguments: the other slot of the list is the static zero, so
    // the 1 can only be found inside the call.
    EXPECT_TRUE(ObjContains(two.get(), one));
    EXPECT_FALSE(ObjContains(two.get(), aux)) << "call auxiliaries are not searched";
}

TEST_F(ObjModel, SplitEquation) {
    TQVObj* a = ObjNewRealFromInt(1);
    TQVObj* b = ObjNewRealFromInt(2);
    Held eq(ObjNewCall2ByName(u"=", a, b));
    TQVObj *left = nullptr, *right = nullptr;
    // The two sides are the equation's own arguments, the same pointers and not copies, so they
    // are not released here. Only the command = is split; == is refused below.
    EXPECT_TRUE(ObjSplitEquation(eq.get(), &left, &right));
    EXPECT_EQ(left, a);
    EXPECT_EQ(right, b);
    Held eqeq(ObjNewCall2ByName(u"==", a, b));
    EXPECT_FALSE(ObjSplitEquation(eqeq.get(), &left, &right));
}

TEST_F(ObjModel, FromDecResult) {
    // Status 1 still yields the number, while status 4 becomes an error object with code 4 and the
    // value is ignored.
    Held ok(ObjFromDecResult(1, Dec(4)));
    EXPECT_TRUE(ObjIsReal(ok.get()));
    EXPECT_TRUE(IsErrorCode(ObjFromDecResult(4, Dec(4)), 4));
}

// Each round wraps the previous list in a new one, 200000 levels deep. A release that called
// itself per level would need as many stack frames and could overflow the stack; freeing the
// outermost list has to release the whole chain.
TEST_F(ObjModel, FreeingDeepTreesUsesNoRecursion) {
    TQVObj* top = ObjNewList(0);
    for (int i = 0; i < 200000; ++i) {
        TQVObj* outer = ObjNewListFrom(&top, 1);
        top = outer;
    }
    ObjFreeIfUnused(top);
}

}  // namespace
