// The calculator's variables seen and changed from giac: A-Z, L0-L9, M0-M9, the local-scope
// rule, index rules and the error values.

#include "cas/tests/cas_fixture.h"

namespace {

using cas_test::TCasFixture;

// Values are set on one side and read on the other: Enter works as the home screen, Cas as giac,
// and both must see the same variable.
class CasVariables : public TCasFixture {
protected:
    std::string Cas(const std::string& text) { return cas_test::Plain(Utf16(CasEvaluateText(text))); }
    static std::u16string Utf16(const std::string& s) {
        std::u16string out;
        WStrFromUtf8(s, out);
        return out;
    }
};

struct TStep {
    const char* cas;     // CAS text evaluated in the calculator's context
    const char* answer;  // giac's printed answer
};

TEST_F(CasVariables, RealVariablesReadAndWritten) {
    Enter("A:=5");
    // Steps share state and run in order: A is 5, then 7, and the two refused assignments must
    // leave that 7 in place.
    const TStep steps[] = {
        {"A+1", "6.0"}, {"A:=7", "7.0"}, {"A:=[1,2]", "\"Bad Argument Type\""},
        {"A:=\"x\"", "\"Bad Argument Type\""},
    };
    for (const TStep& s : steps) EXPECT_EQ(Cas(s.cas), s.answer) << s.cas;
    EXPECT_EQ(Enter("A"), "7");
}

TEST_F(CasVariables, ALocalVariableHidesTheCalculatorsVariable) {
    Enter("A:=5");
    Cas("g():=BEGIN LOCAL A; A:=9; RETURN A; END;");
    EXPECT_EQ(Cas("g()"), "9");
    EXPECT_EQ(Enter("A"), "5");
}

TEST_F(CasVariables, ListsReadIndexedAndGrown) {
    Enter("L1:={1,2,3}");
    // Reading past the end is an error, but writing there grows the list: with three elements,
    // storing at 5 fills position 4 with 0.
    const TStep steps[] = {
        {"L1", "{1,2,3}"}, {"L1(2)", "2"}, {"L1(4)", "\"Invalid dimension\""},
        {"L1:=[1,2,3]", "{1,2,3}"}, {"L1(5):=9", "{1,2,3,0,9}"},
        {"L1:=\"ab\"", "\"Bad Argument Value\""}, {"L1:=5", "\"Bad Argument Value\""},
    };
    for (const TStep& s : steps) EXPECT_EQ(Cas(s.cas), s.answer) << s.cas;
    EXPECT_EQ(Enter("L1"), "{1,2,3,0,9}");
}

TEST_F(CasVariables, ListsArriveAsTheHomeScreenPrintsThem) {
    // The list is stored before the format changes, so the rounding to 1.23 happens when giac
    // reads it.
    Enter("L2:={1.23456,2}");
    Enter("HFormat:=1");
    Enter("HDigits:=2");
    EXPECT_EQ(Cas("L2(1)"), "1.23");
}

TEST_F(CasVariables, MatricesIndexedGrownAndCheckedBeforeTheyChange) {
    Enter("M1:=[[1,2],[3,4]]");
    // Storing at (3,3) in a 2x2 matrix grows both dimensions and fills the new cells with 0; the
    // refused complex value changes nothing.
    const TStep steps[] = {
        {"M1(2,1)", "3.0"}, {"M1[2,1]", "3.0"}, {"M1(0)", "\"Invalid dimension\""},
        {"M1(1,1):=2+i", "\"Bad Argument Type\""}, {"M1(3,3):=7", "7"},
    };
    for (const TStep& s : steps) EXPECT_EQ(Cas(s.cas), s.answer) << s.cas;
    EXPECT_EQ(Enter("M1"), "[[1,2,0],[3,4,0],[0,0,7]]");
    Enter("M2:=[[5]]");
    EXPECT_EQ(Cas("M2(2,3):=7"), "7");
    EXPECT_EQ(Enter("M2"), "[[5,0,0],[0,0,7]]");
    // The symbolic x comes last, after three valid numbers, so a store made cell by cell would
    // show up as a changed M2.
    EXPECT_EQ(Cas("M2:=[[1,2],[3,x]]"), "\"Bad Argument Type\"");
    EXPECT_EQ(Enter("M2"), "[[5,0,0],[0,0,7]]");
    EXPECT_EQ(Cas("M2:=[1,2,3]"), "[1,2,3]");
    EXPECT_EQ(Enter("M2"), "[1,2,3]");
}

// Two statements in one text answer as a sequence: the assignment gives 4 and zz+1 gives 5.
TEST_F(CasVariables, KnownNamesAndHostCalls) {
    // Names that are neither variables nor apps stay giac's own.
    EXPECT_EQ(Cas("zz:=4; zz+1"), "4,5");
}

}  // namespace
