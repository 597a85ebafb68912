// The command table: its rows against the published table, lookups, the routines of `(`,
// `QUOTE` and `+`, and the pooled run-time records.

#include <string>
#include <vector>

#include "language/cmd_registry.h"
#include "language/cmd_routines.h"
#include "language/cmd_table.h"
#include "language/obj_new.h"
#include "obj_test_support.h"

namespace {

class CmdTable : public ObjTest {};

const TCmdRecord& Row(int i) { return k_cmdTable[i]; }

TEST_F(CmdTable, SeparatorAndEndRows) {
    EXPECT_EQ(sizeof(k_cmdTable) / sizeof(k_cmdTable[0]), 342u);
    // Rows count from 0, so 341 is the last of the 342. Both rows have an empty name and no
    // routine.
    for (int row : {327, 341}) {
        EXPECT_EQ(Row(row).m_name[0], 0) << row;
        EXPECT_EQ(Row(row).m_evaluate, nullptr) << row;
    }
    // Counts over the whole table, so an empty name in any row other than these two fails the test
    // as well.
    int empty = 0;
    for (const TCmdRecord& r : k_cmdTable) empty += r.m_name[0] == 0;
    EXPECT_EQ(empty, 2);
}

TEST_F(CmdTable, NonAsciiNamesAreExact) {
    // The cases go by row number because a name need not be unique: END stands in both row 330 and
    // row 333.
    struct Case {
        int row;
        const char16_t* name;
    } cases[] = {{0, u"\u221A"},       {3, u"\uE004"},        {4, u"\u00B2"},      {9, u"\u2212"},
                 {12, u"\u2081\u2080^"}, {15, u"\u25BA"},      {19, u"\u2264"},     {22, u"\u2260"},
                 {25, u"\u2265"},      {30, u"|"},            {43, u"\u2202"},     {44, u"\u222B"},
                 {110, u"\u2206LIST"}, {112, u"\u220FLIST"},  {116, u"\u2211LIST"}, {120, u"\u2211"},
                 {159, u"HMS\u2192"},  {160, u"\u2192HMS"},   {252, u"\uE003"},    {253, u"\u03C0"},
                 {280, u"\u03B8"},     {330, u"END"},         {333, u"END"},       {340, u"VIEW"}};
    for (const Case& c : cases) EXPECT_EQ(std::u16string(Row(c.row).m_name), c.name) << c.row;
}

// A parameter tells apart rows of the same kind. The letters count up from A in row 254, so row
// 280 has 26. For the Z variables it follows the digit in the name and not the position: Z1 in row
// 282 has 1, while Z0 in row 291 has 0. MAX and MIN differ by 0 and 1.
TEST_F(CmdTable, RowFields) {
    struct Case {
        int row;
        const char16_t* name;
        int min, max;
        uint16_t mask;
        intptr_t parameter;
        uint32_t flags;
        intptr_t help;
        uint8_t category, second, syntax;
    } cases[] = {
        {7, u"+", 2, 2, 0x0003, 4, 0x01, 579, 0x1f, 0, 0x01},
        {14, u":=", 2, 2, 0x0002, 10, 0x00, 501, 0x1f, 0, 0x01},
        {31, u"(", 1, 1, 0x0001, 1, 0x10, 571, 0x1f, 0, 0x09},
        {34, u"FOR", 5, 5, 0x000e, 0, 0x02, 458, 0x15, 0, 0x0f},
        {42, u"EXPORT", 2, 16, 0xaaaa, 0, 0x00, 498, 0x18, 0, 0x0f},
        {92, u"ichinrem", 2, 16, 0xffff, 0, 0x01, 279, 0x06, 0, 0x06},
        {108, u"denom", 2, 2, 0x0003, 0, 0x01, 277, 0x06, 0, 0x06},
        {115, u"SIZE", 1, 1, 0x0001, 0, 0x00, 301, 0x07, 0x09, 0x06},
        {163, u"MAX", 1, 16, 0xffff, 0, 0x21, 357, 0x0c, 0, 0x06},
        {164, u"MIN", 1, 16, 0xffff, 1, 0x21, 358, 0x0c, 0, 0x06},
        {172, u"ABS", 1, 1, 0x0001, 0, 0x01, 602, 0x0c, 0x09, 0x0e},
        {189, u"ARC_P", 3, 7, 0xffff, 1, 0x01, 420, 0x13, 0, 0x06},
        {219, u"EDITMAT", 1, 1, 0x0000, 0, 0x01, 485, 0x14, 0x16, 0x06},
        {254, u"A", 0, 0, 0x0000, 0, 0x10, 93, 0x1d, 0, 0x06},
        {280, u"\u03B8", 0, 0, 0x0000, 26, 0x10, 93, 0x1d, 0, 0x06},
        {282, u"Z1", 0, 0, 0x0000, 1, 0x10, 80, 0x19, 0, 0x06},
        {291, u"Z0", 0, 0, 0x0000, 0, 0x10, 80, 0x19, 0, 0x06},
        {301, u"M0", 0, 2, 0x0003, 0, 0x10, 83, 0x1b, 0, 0x06},
        {326, u"Language", 0, 0, 0x0000, 0, 0x10, 89, 0x1c, 0, 0x06},
        {333, u"END", 0, 0, 0x0000, 0, 0x10, 396, 0x11, 0, 0x00},
        {337, u"REPEAT", 0, 0, 0x0000, 0, 0x00, 466, 0x15, 0, 0x00},
    };
    for (const Case& c : cases) {
        const TCmdRecord& r = Row(c.row);
        EXPECT_EQ(std::u16string(r.m_name), c.name) << c.row;
        EXPECT_EQ(r.m_minArgs, c.min) << c.row;
        EXPECT_EQ(r.m_maxArgs, c.max) << c.row;
        EXPECT_EQ(r.m_evaluated, c.mask) << c.row;
        // The parameter and the help field can each be read as a number or as a pointer. These
        // rows hold numbers; the rows of constants hold a pointer in the parameter.
        EXPECT_EQ(r.m_parameter.m_value, c.parameter) << c.row;
        EXPECT_EQ(r.m_flags, c.flags) << c.row;
        EXPECT_EQ(r.m_helpId.m_value, c.help) << c.row;
        EXPECT_EQ(r.Category(), c.category) << c.row;
        EXPECT_EQ(r.SecondCategory(), c.second) << c.row;
        EXPECT_EQ(r.Syntax(), c.syntax) << c.row;
    }
}

TEST_F(CmdTable, ConstantRowsPointAtTheirValues) {
    // The cast is unchecked, so this may be used only on rows whose parameter points at a
    // TDecimal. Rows 251 and 252 point at a TDecComplex and are read separately below.
    auto real = [](int row) { return *static_cast<const TDecimal*>(Row(row).m_parameter.m_pointer); };
    EXPECT_TRUE(DecEqual(real(248), DecConstTable[k_decConstUserMax]));
    EXPECT_TRUE(DecEqual(real(249), DecConstTable[k_decConstUserTiny]));
    EXPECT_TRUE(DecEqual(real(250), DecMakeConst(1, 0, 0x0271828182846000ULL)));
    // The mantissa holds one decimal digit per hex digit, so 0x0314159265359000 reads
    // 3.14159265359, pi to 12 digits.
    EXPECT_TRUE(DecEqual(real(253), DecMakeConst(1, 0, 0x0314159265359000ULL)));
    // Two rows for one value: both names stand for the imaginary unit, with real part 0 and
    // imaginary part 1.
    for (int row : {251, 252}) {
        const auto* i = static_cast<const TDecComplex*>(Row(row).m_parameter.m_pointer);
        EXPECT_TRUE(DecIsZero(i->m_re)) << row;
        EXPECT_TRUE(DecEqual(i->m_im, DecConstTable[k_decConstOne])) << row;
    }
}

TEST_F(CmdTable, RoutinesByRowKind) {
    for (int row = 0; row < k_cmdTableRows; ++row) {
        const TCmdRecord& r = Row(row);
        bool command = row < k_cmdSeparatorRow;
        EXPECT_EQ(r.m_evaluate != nullptr, command) << row;
        // Categories 0x19 to 0x1e are the variables, the rows that can be stored to: A has 0x1d
        // and gets a store routine, + has 0x1f and gets none. The test for a command row is needed
        // as well, because rows from the separator on have no store routine whatever their
        // category.
        bool variable = command && r.Category() >= 0x19 && r.Category() <= 0x1e;
        EXPECT_EQ(r.m_store != nullptr, variable) << row;
    }
    // A row whose command is not written yet answers "Undefined native call".
    int unwritten = 0;
    while (unwritten < k_cmdSeparatorRow && Row(unwritten).m_evaluate != &CmdRegisteredEvaluate) ++unwritten;
    // Without a waiting row the search ends at the separator, whose m_evaluate is null, so the
    // call below must not be reached.
    ASSERT_LT(unwritten, k_cmdSeparatorRow);
    TQVObj* e = Row(unwritten).m_evaluate(&Row(unwritten), nullptr, 1);
    EXPECT_TRUE(ObjIsError(e) && ObjErrorCode(e) == k_errUndefinedNativeCall);
}

TEST_F(CmdTable, Lookups) {
    EXPECT_EQ(CmdFindByName(u"END"), nullptr);
    EXPECT_EQ(CmdFindByName(u"CASE"), nullptr);
    EXPECT_EQ(CmdFindByName(u""), nullptr);
    // CmdFindRecordByName also covers the rows after the separator, which CmdFindByName leaves
    // out. Of the two END rows it answers the first, 330 and not 333.
    EXPECT_EQ(CmdRowIndex(CmdFindRecordByName(u"END")), 330);
    EXPECT_EQ(CmdRowIndex(CmdFindRecordByName(u"VIEW")), 340);
    EXPECT_EQ(CmdFindRecordByName(u""), nullptr) << "the empty rows are never found by name";
    EXPECT_EQ(CmdRowIndex(CmdFindByName(u"\u2264")), 19);
    EXPECT_EQ(CmdFindByName(u"sin"), nullptr) << "names compare exactly";
    // The qualifier before the dot does not take part in the match: App.SIN finds the plain SIN
    // row.
    Held sin(ObjNewIdentifier(u"App.SIN", -1));
    EXPECT_EQ(CmdRowIndex(CmdFindNamedEntry(sin.get())), 77);
    Held plus(ObjNewIdentifier(u"+", -1));
    EXPECT_EQ(CmdFindNamedEntry(plus.get()), nullptr) << "operators and statements are skipped";
    EXPECT_EQ(CmdRowIndex(CmdFindOneLetterName(u'A')), 254);
    EXPECT_EQ(CmdRowIndex(CmdFindOneLetterName(u'i')), 251);
    // Row 7 is named + and is one character long, but this lookup does not answer operators.
    EXPECT_EQ(CmdFindOneLetterName(u'+'), nullptr);
}

TEST_F(CmdTable, QuoteReturnsItsArgumentAsGiven) {
    // The sum is built as a call and never evaluated. The test compares pointers, so an equal copy
    // of the call would fail just as the value 5 would.
    Held sum(ObjNewCall2ByName(u"+", ObjStaticTwo(), ObjNewRealFromInt(3)));
    TQVObj* args[1] = {sum.get()};
    EXPECT_EQ(CmdQuote(CmdFindByName(u"QUOTE"), args, 1), sum.get());
    EXPECT_EQ(CmdFindByName(u"(")->m_evaluate, &CmdQuote);
    EXPECT_EQ(CmdFindByName(u"QUOTE")->m_evaluate, &CmdQuote);
}

struct PlusCase {
    const char* what;
    TQVObj* a;
    TQVObj* b;
    int expectError;  // 0: a value
};

// Passes the operands to CmdPlus directly, without evaluating them first. The caller has to take
// care of the result, through Held or ObjFreeIfUnused.
TQVObj* Plus(TQVObj* a, TQVObj* b) {
    TQVObj* args[2] = {a, b};
    const TCmdRecord* plus = CmdFindByName(u"+");
    return CmdPlus(plus, args, 2);  // the row itself runs the complete sum of the operators
}

TEST_F(CmdTable, PlusByKinds) {
    // The operands are held for the whole test, since several sums use the same objects.
    Held two(ObjNewRealFromInt(2)), three(ObjNewRealFromInt(3));
    Held i3(ObjNewInt64(3)), i4(ObjNewInt64(4));
    Held dms(ObjNewReal(Dec(1), k_objFlagDms));
    Held z(ObjNewComplex(TDecComplex{Dec(1), Dec(2)}, k_objFlagPolar));
    Held sa(ObjNewStringFromText(u"A", -1, false)), sb(ObjNewStringFromText(u"B", -1, false));
    Held list(ObjNewList(2));

    Held sum(Plus(two.get(), three.get()));
    EXPECT_TRUE(ObjIsReal(sum.get()) && DecEqual(*ObjReal(sum.get()), Dec(5)));
    // Two integers stay an integer, 3 + 4 = 7. One real operand on either side makes the result
    // real, as the next two sums show.
    Held ints(Plus(i3.get(), i4.get()));
    EXPECT_TRUE(ObjIsInteger(ints.get()) && ObjIntegerValue(ints.get()) == 7);
    Held mixed(Plus(i3.get(), two.get()));
    EXPECT_TRUE(ObjIsReal(mixed.get()) && DecEqual(*ObjReal(mixed.get()), Dec(5)));
    Held mixed2(Plus(two.get(), i4.get()));
    EXPECT_TRUE(ObjIsReal(mixed2.get()) && DecEqual(*ObjReal(mixed2.get()), Dec(6)));
    // The sum is not symmetric in its flags: with the DMS operand on the left the result is DMS,
    // with it on the right the result is plain.
    Held keepsDms(Plus(dms.get(), two.get()));
    EXPECT_NE(keepsDms->m_flags & k_objFlagDms, 0) << "the left argument's flags";
    Held noDms(Plus(two.get(), dms.get()));
    EXPECT_EQ(noDms->m_flags & k_objFlagDms, 0);
    Held complex(Plus(three.get(), z.get()));
    // An assertion and not an expectation, because the next lines read through the pointer that
    // ObjComplex gives for a complex object.
    ASSERT_TRUE(ObjIsComplex(complex.get()));
    EXPECT_TRUE(DecEqual(ObjComplex(complex.get())->m_re, Dec(4)));
    EXPECT_TRUE(DecEqual(ObjComplex(complex.get())->m_im, Dec(2)));
    Held text(Plus(sa.get(), sb.get()));
    EXPECT_EQ(std::u16string(ObjStringText(text.get())), u"AB");
    TQVObj* inf = Plus(ObjFromDecimal(&DecConstTable[k_decConstPosInf]),
                       ObjFromDecimal(&DecConstTable[k_decConstNegInf]));
    EXPECT_TRUE(ObjIsReal(inf) && ObjReal(inf)->m_kind == k_decKindNaN) << "Inf - Inf is NaN with status 0";
    ObjFreeIfUnused(inf);

    // An error object as operand is not handed through: error 5 plus 2 answers the bad argument
    // type, not 5.
    struct ErrorCase {
        TQVObj* a;
        TQVObj* b;
        int code;
    } errors[] = {{list.get(), two.get(), k_errBadArgumentType},
                  {ObjErrorObject(5), two.get(), k_errBadArgumentType}};
    for (const ErrorCase& c : errors) {
        TQVObj* r = Plus(c.a, c.b);
        EXPECT_TRUE(ObjIsError(r) && ObjErrorCode(r) == c.code) << c.code;
    }
    // A text with any other object joins the object's printed text, on its side.
    Held textFirst(Plus(sa.get(), two.get())), textLast(Plus(two.get(), sa.get()));
    EXPECT_EQ(std::u16string(ObjStringText(textFirst.get())), u"A2");
    EXPECT_EQ(std::u16string(ObjStringText(textLast.get())), u"2A");
}

TEST_F(CmdTable, PooledRecords) {
    size_t before = ObjCmdPoolCellsInUse();
    // These two only lend their addresses, which the record stores as its parameter and its help
    // pointer.
    int owner = 0, target = 0;
    std::vector<TCmdRecord*> records;
    for (int i = 0; i < 10; ++i) {
        records.push_back(ObjNewCmdRecord(u"F", &CmdUndefinedNative, nullptr, 0, 16, &owner, &target));
    }
    // Ten records are alive but only eight pool cells are taken: once the cells run out, the last
    // two records are made without one.
    EXPECT_EQ(ObjCmdPoolCellsInUse(), 8u);
    // The tenth record is one of those made after the pool was full. It carries k_cmdPooled and
    // the same fields all the same, and ObjFreeCmdRecord takes both sorts.
    const TCmdRecord* r = records[9];
    EXPECT_EQ(r->m_flags, k_cmdPooled);
    EXPECT_EQ(r->m_evaluated, 0xFFFF);
    EXPECT_EQ(r->m_parameter.m_pointer, &owner);
    EXPECT_EQ(r->m_helpId.m_pointer, &target);
    EXPECT_EQ(r->m_kind.m_value, 0);
    for (TCmdRecord* p : records) ObjFreeCmdRecord(p);
    EXPECT_EQ(ObjCmdPoolCellsInUse(), before);

    TCmdRecord* copy = ObjCopyCmdRecord(&owner, &Row(77));
    // A copy keeps the flags of its table row and adds the pooled mark. The owner goes into the
    // kind field, which is 0 in a record made from scratch.
    EXPECT_EQ(copy->m_flags, Row(77).m_flags | k_cmdPooled);
    EXPECT_EQ(copy->m_kind.m_pointer, &owner);
    // A list-mapped call gives every element frame its own record; each frame releases one.
    const TCmdRecord* frames[3] = {CmdRecordForFrame(copy), CmdRecordForFrame(copy), copy};
    EXPECT_NE(frames[0], frames[1]);
    for (const TCmdRecord* f : frames) CmdReleaseRecord(f);
    EXPECT_EQ(ObjCmdPoolCellsInUse(), before);
    EXPECT_EQ(CmdRecordForFrame(&Row(7)), &Row(7)) << "table rows are shared, not copied";
    // A frame releases its record without asking where it came from, so the release has to accept
    // a table row too.
    CmdReleaseRecord(&Row(7));
}

}  // namespace
