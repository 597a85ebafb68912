// The operators and elementary functions through the home road (parse, evaluate, print),
// one line per case, under the angle modes and the complex-results setting.

#include <gtest/gtest.h>

#include "language/eval_home.h"
#include "language/eval_host.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

// Mode 0 is radians, 1 degrees and 2 grads, as the results for half a turn show: 3.14159265359,
// 180 and 200.
int s_angleMode = 0;
bool s_complex = false;

// Installs a host whose hooks read the two variables above at each call, so a test can change a
// setting between two evaluations without installing the host again.
class OpsTest : public ObjTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the object count is taken before the
        // host is installed and compared after it has been reset.
        ObjTest::SetUp();
        // Tests leave these variables changed, so each one has to start from known values.
        s_angleMode = 0;
        s_complex = false;
        TEvalHost host{};
        host.m_angleMode = [] { return s_angleMode; };
        host.m_complexResults = [] { return s_complex; };
        EvalSetHost(host);
    }
    void TearDown() override {
        EvalResetHost();
        ObjTest::TearDown();
    }
};

// Converts to UTF-16, evaluates and copies the printed line back as UTF-8. The line belongs to the
// caller and is released with ObjFreeText once it has been copied.
std::string Home(const std::string& text) {
    std::u16string t = U16(text);
    char16_t* line = EvalHomeEntry(t.c_str());
    std::string s = U8(line);
    ObjFreeText(line);
    return s;
}

struct TCase {
    const char* m_in;
    const char* m_out;
};

// Compares the printed text exactly. A mismatch names its input and the remaining cases still run.
void Check(const TCase* cases, size_t n) {
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(Home(cases[k].m_in), cases[k].m_out) << cases[k].m_in;
}

// Needs the array itself: given a pointer, sizeof would yield a wrong count.
#define CHECK_TABLE(table) Check(table, sizeof(table) / sizeof(table[0]))

// U+E003 (i) and U+2212 (the formatter's minus) in expected texts.
#define I "\xEE\x80\x83"
// A separate literal also protects the text after it. A hex escape takes in as many hex digits as
// follow, so a digit such as the 2 in M "2" must not stand in the same literal.
#define M "\xE2\x88\x92"

TEST_F(OpsTest, IntegersRealsAndTheirMixes) {
    // Integer division drops the fraction toward zero (#-7/#2 is #-3), and the integer MOD keeps
    // the sign of the left side while the real one gives 1 for -7 MOD 2. One real operand makes
    // the result real. Integers wrap at 40 bits: 2^39 - 1 = 549755813887 plus one becomes
    // -549755813888, whereas a real that is too large stays at the maximum.
    const TCase cases[] = {
        {"#2^#3", "#8"},
        {"0^0", "Error 56"},
        {"#0^#0", "Error 56"},
        {"#2^-1", ".5"},
        {"#7/2", "3.5"},
        {"#7 MOD 2", "1"},
        {"#2^3", "8"},
        {"#7/#2", "#3"},
        {"#-7/#2", "#-3"},
        {"#7/#0", "Error 4"},
        {"#7 MOD #0", "Error 4"},
        {"#-7 MOD #2", "#-1"},
        {"-7 MOD 2", "1"},
        {"1/0", "Error 4"},
        {"e^2", "7.38905609893"},
        {"#3²", "9"},
        {"2\xEE\x80\x84", ".5"},
        {"2\xE2\x82\x81\xE2\x82\x80^3", "2000"},
        {"2 NTHROOT 9", "3"},
        {"3 NTHROOT -8", M "2"},
        {"#549755813887+#1", "#-549755813888"},
        {"#3*#4", "#12"},
        {"MAXREAL*10", "9.99999999999E499"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, StringsJoinCompareAndCombine) {
    // Joining prints the number into the text, on whichever side it stands, and goes item by item
    // through a list. Order is decided by the first character that differs, then by length.
    const TCase cases[] = {
        {"\"AB\"+1", "\"AB1\""},     {"1+\"AB\"", "\"1AB\""}, {"\"A\"+{1,2}", "{\"A1\",\"A2\"}"},
        {"\"abc\"<\"abd\"", "1"},    {"\"ab\"<\"abc\"", "1"}, {"\"ab\"<=\"ab\"", "1"},
        {"\"b\">\"abc\"", "1"},      {"\"a\"==\"a\"", "1"},   {"\"a\"\xE2\x89\xA0\"b\"", "1"},
        {"\"a\"-\"b\"", "Error 47"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, LogicAndBits) {
    // Shifts default to one place, a negative count shifts the other way, and a count beyond the
    // width gives 0 in either direction. The complement of zero depends on the kind: #-1 for an
    // integer, 2^39 - 1 for a real.
    const TCase cases[] = {
        {"NOT 0", "1"},
        {"NOT #0", "#1"},
        {"5 AND 0", "0"},
        {"#12 AND #10", "#8"},
        {"#12 OR #10", "#14"},
        {"#12 XOR #10", "#6"},
        {"2 XOR 0", "1"},
        {"bitxor(#5,#3)", "#6"},
        {"bitxor(5,3)", "6"},
        {"bitsl(1,3)", "8"},
        {"bitsl(8,-3)", "1"},
        {"bitsl(1)", "2"},
        {"bitsr(16)", "8"},
        {"bitsl(1,64)", "0"},
        {"bitsr(1,-70)", "0"},
        {"bitsl(1,-9999999)", "0"},
        {"bitnot(0)", "549755813887"},
        {"bitnot(#0)", "#-1"},
        {"bitand(1.5)", "Error 47"},
        {"bitor(1,2,4,8)", "15"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, ComparisonsAndEquality) {
    // The answer is an integer only if both sides are, so #3==3 gives 1 and #2<#3 gives #1. Lists
    // compare item by item, vectors as a whole; complex numbers can be equal but have no order.
    const TCase cases[] = {
        {"(1,2)<(1,2)", "Error 47"},
        {"(1,2)==(1,2)", "1"},
        {"#3==3", "1"},
        {"#3\xE2\x89\xA0#4", "#1"},
        {"2\xE2\x89\xA0"
         "2",
         "0"},
        {"1<2", "1"},
        {"2<=1", "0"},
        {"#2<#3", "#1"},
        {"[1,2]==[1,2]", "1"},
        {"{1,2}<{2,1}", "{1,0}"},
        {"\"a\"==1", "Error 47"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, ComplexNumbersAndParts) {
    // (1,2)*(3,4) is 3 - 8 and 4 + 6, hence -5+10i. A real part of zero is not printed.
    const TCase cases[] = {
        {"(1,2)*(3,4)", M "5+10*" I},
        {"(1,2)+1", "2+2*" I},
        {"(1,2)^2", M "3+4*" I},
        {"(1,1)²", "2*" I},
        {"ABS((3,4))", "5"},
        {"CONJ((1,2))", "1" M "2*" I},
        {"IM((1,2))", "2"},
        {"RE((1,2))", "1"},
        {"IM(5)", "0"},
        {"ARG((0,1))", "1.57079632679"},
        {"(1,2)/(0,0)", "Error 4"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, ComplexFallbackFollowsTheSetting) {
    const TCase off[] = {{"√-4", "Error 24"},
                         {"LN(-1)", "Error 24"},
                         {"ASIN(2)", "Error 24"},
                         {"ACOSH(.5)", "Error 24"},
                         {"(-8)^(1/3)", "Error 17"}};
    CHECK_TABLE(off);
    // Takes effect at the next evaluation, so the same input that gave error 24 now has a complex
    // result.
    s_complex = true;
    const TCase on[] = {{"√-4", "2*" I}, {"LN(-1)", "3.14159265359*" I}};
    CHECK_TABLE(on);
}

TEST_F(OpsTest, ArgumentOfANegativeRealIsHalfATurnInEveryMode) {
    EXPECT_EQ(Home("ARG(-1)"), "3.14159265359");
    s_angleMode = 1;
    EXPECT_EQ(Home("ARG(-1)"), "180");
    s_angleMode = 2;
    EXPECT_EQ(Home("ARG(-1)"), "200");  // half a turn in grads
    // Zero has no direction, so its argument is an error and not 0.
    EXPECT_EQ(Home("ARG(0)"), "Error 24");
    EXPECT_EQ(Home("ARG(2)"), "0");
}

TEST_F(OpsTest, FunctionsUseTheAngleMode) {
    EXPECT_EQ(Home("SIN(0)"), "0");
    EXPECT_EQ(Home("ATAN(1)"), ".785398163397");
    s_angleMode = 1;
    EXPECT_EQ(Home("SIN(90)"), "1");
    EXPECT_EQ(Home("ATAN(1)"), "45");
    EXPECT_EQ(Home("SIN((0,0))"), "0") << "complex arguments are in radians";
    s_angleMode = 2;
    // 200 grads are half a turn, so the cosine is -1.
    EXPECT_EQ(Home("COS(200)"), M "1");
}

TEST_F(OpsTest, DomainEdges) {
    // The logarithm tells a pole from a forbidden argument: LN(0) is error 9, while LNP1(-2), the
    // logarithm of -1, is error 24 because complex results are off.
    const TCase cases[] = {
        {"ATANH(1)", "Error 31"}, {"LN(0)", "Error 9"}, {"LNP1(-.5)", M ".69314718056"},
        {"LNP1(-2)", "Error 24"}, {"EXPM1(0)", "0"},    {"ALOG(2)", "100"},
        {"LOG(100)", "2"},        {"SINH(0)", "0"},     {"TAN(\"a\")", "Error 47"},
    };
    CHECK_TABLE(cases);
}

TEST_F(OpsTest, Matrices) {
    // ² is the matrix product and not a square of each cell: the first row is 1*1+2*3 = 7 and
    // 1*2+2*4 = 10. Both ^-1 and 1/ give the inverse. ABS of a vector is its length, so [3,4]
    // gives 5.
    const TCase cases[] = {
        {"[[1,2],[3,4]]+[[1,1],[1,1]]", "[[2,3],[4,5]]"},
        {"[[1,2],[3,4]]*[[1,0],[0,1]]", "[[1,2],[3,4]]"},
        {"[[2,0],[0,4]]^-1", "[[.5,0],[0,.25]]"},
        {"1/[[2,0],[0,4]]", "[[.5,0],[0,.25]]"},
        {"[[1,2],[3,4]]/2", "[[.5,1],[1.5,2]]"},
        {"[1,2]+[1,2,3]", "Error 57"},
        {"[[1,2],[3,4]]²", "[[7,10],[15,22]]"},
        {"[[1,2],[3,4]]\xEE\x80\x84", "[[" M "2,1],[1.5," M ".5]]"},
        {"ABS([3,4])", "5"},
        {"-[1,2]", "[" M "1," M "2]"},
        {"[1,2]*(0,1)", "[" I ",2*" I "]"},
        {"[1,2]<[1,2]", "Error 47"},
    };
    CHECK_TABLE(cases);
}

}  // namespace
