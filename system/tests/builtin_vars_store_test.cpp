// The built-in variables through the evaluator: reads, stores, indexing, growth and the
// home settings.

#include "system/builtin_vars.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// A new fixture is built for each test, so variables and settings begin at their defaults; the
// growth test relies on M1 starting as [[0]]. The folder is declared before the system, so it
// exists when the system starts and is removed only after the system is gone.
class BuiltinVars : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TStartedSystem m_system;
};

// Rows run in order against one system, so each sees what earlier rows stored. A refused store
// followed by a row with a null target shows that the old value survived the refusal.
struct TStep {
    const char16_t* target;  // null: only evaluate `value`
    const char16_t* value;
    const char* expected;
};

void RunSteps(const std::vector<TStep>& steps) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // names the target and value of the row that failed.
    for (const TStep& s : steps) {
        std::string got = s.target ? Store(s.target, s.value) : Enter(s.value);
        EXPECT_EQ(got, s.expected) << Ascii(s.target) << " <- " << Ascii(s.value);
    }
}

// What counts is the value, not how it was written: 3+0*i has no imaginary part and is stored as
// 3, while 3+i is refused and leaves that 3 in A.
TEST_F(BuiltinVars, RealVariablesHoldRealsOnly) {
    RunSteps({
        {u"A", u"#5", "5"},
        {nullptr, u"A", "5"},
        {u"A", u"3+0*i", "3"},
        {u"A", u"3+i", "ER: Bad argument type"},
        {u"A", u"\"s\"", "ER: Bad argument type"},
        {nullptr, u"A", "3"},
        {u"\u03B8", u"1/4", ".25"},
        {nullptr, u"\u03B8*4", "1"},
    });
}

TEST_F(BuiltinVars, RealStoreReusesAnObjectOnlyTheSlotHolds) {
    Store(u"B", u"7");
    // Ans now holds 7's object too: the slot must not write over a shared object.
    Enter(u"B");
    // Index 1 is B and index 3 below is D, so A sits at 0. The pointer is kept only to compare
    // identities, never to read through.
    TQVObj* shared = m_system->m_realVars[1];
    Store(u"B", u"#8");
    EXPECT_NE(m_system->m_realVars[1], shared);
    EXPECT_EQ(Enter(u"Ans"), "7");
    // Ans still reads 7, so it does not hold the 8 and the slot is that object's only holder. The
    // next store is therefore expected to write into the same object and keep the pointer.
    TQVObj* own = m_system->m_realVars[1];
    Store(u"B", u"#9");
    EXPECT_EQ(m_system->m_realVars[1], own);
    EXPECT_EQ(Enter(u"B"), "9");
    // A static object in the slot (HComplex reads the shared zero) is never written over.
    Store(u"D", u"HComplex");
    // An ASSERT, because the checks below prove nothing unless the slot really holds the shared
    // zero. Had the 5 been written into that object, HComplex and 0+0 would show 5 as well.
    ASSERT_EQ(m_system->m_realVars[3], ObjStaticZero());
    Store(u"D", u"#5");
    EXPECT_EQ(Enter(u"D"), "5");
    EXPECT_EQ(Enter(u"HComplex"), "0");
    EXPECT_EQ(Enter(u"0+0"), "0");
}

// Z1 accepts a real, which reads back with imaginary part 0, but refuses a list and keeps 1+2*i.
// Ans has no such limit and takes the list.
TEST_F(BuiltinVars, ComplexVariablesAndAns) {
    RunSteps({
        {u"Z1", u"2", "2"},
        {nullptr, u"IM(Z1)", "0"},
        {u"Z1", u"1+2*i", "1+2*i"},
        {u"Z1", u"{1}", "ER: Bad argument type"},
        {nullptr, u"Z1", "1+2*i"},
        {u"Ans", u"{1,2}", "{1,2}"},
        {nullptr, u"Ans", "{1,2}"},
    });
}

// A single positive index picks a row and a negative one a column: in [[1,2],[3,4]], M1(2) is
// [3,4] and M1(-2) is [2,4]. Reading past the edge is an error, but storing there grows the matrix
// with zeros, so M1(3,3):=5 turns 2x2 into 3x3. A vector takes one index, and M2(4):=6 pads [1,2]
// to [1,2,0,6].
TEST_F(BuiltinVars, MatrixIndexingAndGrowth) {
    RunSteps({
        {nullptr, u"M1(0)", "ER: Invalid input"},
        {nullptr, u"M1(65537)", "ER: Invalid input"},
        {nullptr, u"M1(1.5)", "ER: Bad argument type"},
        {u"M1", u"[[1,2],[3,4]]", "[[1,2],[3,4]]"},
        {nullptr, u"M1(-2)", "[2,4]"},
        {nullptr, u"M1(2)", "[3,4]"},
        {nullptr, u"M1(3)", "ER: Invalid input"},
        {nullptr, u"M1(2,1)", "3"},
        {u"M1(3,3)", u"5", "[[1,2,0],[3,4,0],[0,0,5]]"},
        {u"M1(-1)", u"[7,8,9]", "[[7,2,0],[8,4,0],[9,0,5]]"},
        {u"M1(1,1)", u"1+2*i", "[[1+2*i,2,0],[8,4,0],[9,0,5]]"},
        {u"M2", u"[1,2]", "[1,2]"},
        {nullptr, u"M2(2,3)", "ER: Bad argument count"},
        {u"M2(4)", u"6", "[1,2,0,6]"},
        {u"M3", u"4", "[[4]]"},
        // A short line fills the rest of the row or column with zeros.
        {u"M4", u"[[1,2,3],[4,5,6]]", "[[1,2,3],[4,5,6]]"},
        {u"M4(1)", u"[7]", "[[7,0,0],[4,5,6]]"},
        {u"M4(-2)", u"[8]", "[[7,8,0],[4,0,6]]"},
        {u"M4(2)", u"[[1+i]]", "[[7,8,0],[1+i,0,0]]"},
    });
}

// The limit is on the product, not on a side: 30x30 is refused because it needs 900 cells. An
// index of 65537 gets a different error, as it is out of range as an index whatever the size.
TEST_F(BuiltinVars, MatrixGrowthIsBoundedInEachDirection) {
    // At most 512 cells, whichever way the matrix grows; a refused growth changes nothing.
    RunSteps({
        {u"M1(1,513)", u"1", "ER: Insufficient memory"},
        {u"M1(513,1)", u"1", "ER: Insufficient memory"},
        {u"M1(30,30)", u"1", "ER: Insufficient memory"},
        {u"M1(1,65537)", u"1", "ER: Invalid input"},
        {nullptr, u"M1", "[[0]]"},
    });
    // 2 x 256 is exactly 512 cells, the largest size allowed, so this growth must succeed. A third
    // row would need 768 and is refused below.
    Store(u"M1(2,256)", u"1");
    TQVObj* m = m_system->m_matrixVars[1].m_object;
    EXPECT_EQ(m->Rows() * m->Columns(), 512);
    EXPECT_EQ(Store(u"M1(3,1)", u"1"), "ER: Insufficient memory");
    // The object is fetched from the slot again instead of through `m`, since a store may put
    // another object there.
    EXPECT_EQ(m_system->m_matrixVars[1].m_object->Rows(), 2);
    Store(u"M2", u"[1]");
    EXPECT_EQ(Store(u"M2(513)", u"1"), "ER: Insufficient memory");
    EXPECT_EQ(Store(u"M2(-1)", u"1"), "ER: Invalid input");
}

// Evaluating M1 leaves the same matrix in Ans. If the element store wrote in place, Ans would read
// [[9,2],[3,4]] too.
TEST_F(BuiltinVars, MatrixSharedWithAnsIsCopiedBeforeAStore) {
    Store(u"M1", u"[[1,2],[3,4]]");
    Enter(u"M1");
    Store(u"M1(1,1)", u"9");
    EXPECT_EQ(Enter(u"Ans"), "[[1,2],[3,4]]");
    EXPECT_EQ(Enter(u"M1"), "[[9,2],[3,4]]");
}

// Index 0 appends, so {1,2} becomes {1,2,9}. Storing at 5 then fills the missing fourth item with
// 0, whereas reading past the end is an error and does not grow the list. The last row shows that
// the refused stores changed nothing.
TEST_F(BuiltinVars, ListIndexingAndGrowth) {
    RunSteps({
        {u"L1", u"7", "{7}"},
        {u"L1", u"{1,2}", "{1,2}"},
        {u"L1(0)", u"9", "{1,2,9}"},
        {u"L1(5)", u"4", "{1,2,9,0,4}"},
        {nullptr, u"L1(2)", "2"},
        {nullptr, u"L1(6)", "ER: Invalid input"},
        {u"L1(1.5)", u"1", "ER: Bad argument type"},
        {u"L1(1000)", u"1", "ER: Insufficient memory"},
        {nullptr, u"L1", "{1,2,9,0,4}"},
    });
}

TEST_F(BuiltinVars, ListSharedWithAnsIsCopiedBeforeAStore) {
    Store(u"L2", u"{1,2}");
    Enter(u"L2");
    Store(u"L2(1)", u"5");
    EXPECT_EQ(Enter(u"Ans"), "{1,2}");
    EXPECT_EQ(Enter(u"L2"), "{5,2}");
}

// HComplex acts as a flag: storing 5 echoes 5 but reads back as 1. The other settings refuse
// values out of range and keep the last good one.
TEST_F(BuiltinVars, HomeSettings) {
    RunSteps({
        {u"HDigits", u"12", "12"},
        {u"HDigits", u"13", "ER: Invalid input"},
        {u"HDigits", u"2.5", "ER: Bad argument type"},
        {nullptr, u"HDigits", "12"},
        {u"HAngle", u"2", "ER: Invalid input"},
        {u"HAngle", u"1", "1"},
        {nullptr, u"HAngle", "1"},
        {u"HFormat", u"4", "4"},
        {u"HFormat", u"5", "ER: Invalid input"},
        {u"HComplex", u"5", "5"},
        {nullptr, u"HComplex", "1"},
        {u"HComplex", u"0", "0"},
        {nullptr, u"HComplex", "0"},
        {nullptr, u"G3", "G3"},
    });
    // These look at the settings record itself, so a value that only the evaluator remembered
    // would fail here. The refused 2 and 5 must not have reached it.
    EXPECT_EQ(SysSettings().m_angleMode, 1u);
    EXPECT_EQ(SysSettings().m_numberFormat, 4u);
}

// The variable speaks in chooser positions, while the settings hold language numbers: storing
// position 1 sets language 4.
TEST_F(BuiltinVars, LanguageReadsAndStoresTheSameNumbering) {
    EXPECT_EQ(Enter(u"Language"), "2");  // English, second in the chooser's order
    RunSteps({
        // Refused while English is on (the error text comes in the current language).
        {u"Language", u"8", "ER: Invalid input"},
        {nullptr, u"Language", "2"},
        {u"Language", u"1", "1"},
        {nullptr, u"Language", "1"},
        {u"Language", u"Language", "1"},
        {nullptr, u"Language", "1"},
    });
    EXPECT_EQ(SysSettings().m_language, 4u);  // German
    for (int position = 1; position <= 7; ++position) {
        EXPECT_EQ(SysLanguageToPosition(SysPositionToLanguage(position)), position);
    }
    // A language number without a chooser row reads as 8, one past the last position, and 8 is the
    // value that the store above refuses.
    SysSettings().m_language = 9;
    EXPECT_EQ(Enter(u"Language"), "8");
}

// Every chooser position stored is the position read back, and storing what was read
// changes nothing (the language numbers of the chooser's rows, in its order: Deutsch,
// English, Español, Français, Italiano, Nederlands, Chinese).
TEST_F(BuiltinVars, LanguageStoreOfWhatWasReadKeepsTheLanguage) {
    const unsigned languages[] = {4, 1, 5, 3, 7, 6, 2};
    for (int position = 1; position <= 7; ++position) {
        // Adding the position to the digit '0' gives a one-character number, which works only
        // while positions stay below 10.
        std::u16string n(1, char16_t(u'0' + position));
        std::string shown(1, char('0' + position));
        EXPECT_EQ(Enter((u"Language:=" + n).c_str()), shown);
        EXPECT_EQ(SysSettings().m_language, languages[position - 1]) << position;
        // This fails if reading gave the raw language number: with German, 4 would be stored back
        // as position 4 and select language 3.
        EXPECT_EQ(Enter(u"Language:=Language"), shown);
        EXPECT_EQ(Enter(u"Language"), shown);
        EXPECT_EQ(SysSettings().m_language, languages[position - 1]) << position;
    }
}

}  // namespace
