// The real-number, string and probability commands: the worked cases of their descriptions,
// and generated cases against Python decimal (ROUND, TRUNCATE), Python slicing (strings) and
// mpmath (distributions) in data/value_commands.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

// The host callbacks that SetUp installs are lambdas without captures, so the settings they report
// live in these statics rather than in the fixture. A test may assign one at any point, and the
// next call of the callback returns the new value.
int s_angleMode = 0;
int s_numberFormat = 0;
int s_digits = 12;
uint32_t s_seed[2] = {};

class ValueCommandTest : public ObjTest {
protected:
    // The statics outlive a test, and some tests leave them changed (RoundAndTruncate ends with
    // format 1 and two digits), so they go back to their starting values here. Without that,
    // results would depend on the order in which the tests run.
    void SetUp() override {
        ObjTest::SetUp();
        s_angleMode = 0;
        s_numberFormat = 0;
        s_digits = 12;
        s_seed[0] = s_seed[1] = 0;
        TEvalHost host{};
        host.m_angleMode = [] { return s_angleMode; };
        host.m_numberFormat = [] { return s_numberFormat; };
        host.m_digits = [] { return s_digits; };
        // This returns the address of the two seed words, not a copy, so evaluated commands can
        // advance the seed in place and a test can reset it directly.
        host.m_randomSeed = [] { return s_seed; };
        EvalSetHost(host);
    }
    void TearDown() override {
        EvalResetHost();
        ObjTest::TearDown();
    }
};

// Gives the result as UTF-8 text, or "Err" and the code for an error object. The error check comes
// first because ObjToText would write an error as its message, which would hide the code. The
// printed text and the result object are released separately.
std::string Eval(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* v = ParseAndEvaluate(t.c_str());
    std::string out;
    if (ObjIsError(v)) {
        out = "Err" + std::to_string(ObjErrorCode(v));
    } else {
        char16_t* printed = ObjToText(v);
        out = U8(printed);
        ObjFreeText(printed);
    }
    ObjFreeIfUnused(v);
    return out;
}

// |a - b| in units of the last of `digits` significant digits of b.
int64_t UnitsApart(const TDecimal& a, const TDecimal& b, int digits) {
    // Equal values, two zeros among them, return here, so the unit below is never derived from the
    // exponent of a zero that was matched.
    if (DecEqual(a, b)) return 0;
    TDecimal diff{}, unit = DecConstTable[k_decConstOne], scaled{};
    DecSub(a, b, diff);
    // The constant one gets the exponent of the last compared digit. With b = 3.14 and digits = 3
    // the exponent is 0 - 2, so the unit is 0.01, and a = 3.16 comes out 2 units apart.
    unit.m_exp = b.m_exp - (digits - 1);
    DecDiv(diff, unit, scaled);
    int64_t n = DecToInt64(scaled);
    return n < 0 ? -n : n;
}

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// EXPECT rather than ASSERT lets the remaining cases run after a failure, and the input is printed
// because the compared texts alone don't tell which case it was.
void ExpectAll(Cases cases) {
    for (const auto& [in, out] : cases) EXPECT_EQ(Eval(in), out) << in;
}

// Negative results are expected with the minus sign U+2212, although the input is typed with an
// ASCII hyphen. HMS→ reads 1.3 as 1 hour 30 minutes, hence 1.5. %CHANGE(4,5) is (5 - 4) / 4 * 100
// = 25, and a zero base gives Err4, or Err5 when both arguments are zero.
TEST_F(ValueCommandTest, IntegerPartsAndPercentages) {
    ExpectAll({
        {"CEILING(-2.5)", "−2"},
        {"FLOOR(-2.5)", "−3"},
        {"INT(-2.5)", "−2"},
        {"FRAC(-2.5)", "−.5"},
        {"CEILING(\"a\")", "Err47"},
        {"HMS→(1.3)", "1.5"},
        {"→HMS(1.5)", "1.3"},
        {"MANT(-0.00123)", "−1.23"},
        {"MANT(\"a\")", "Err24"},
        {"XPON(1234.5)", "3"},
        {"XPON(0)", "0"},
        {"XPON(-0.00123)", "−3"},
        {"SIGN(0)", "0"},
        {"SIGN(-0.001)", "−1"},
        {"SIGN(7)", "1"},
        {"SIGN(1+2*i)", "Err47"},
        {"%(50,8)", "4"},
        {"%CHANGE(4,5)", "25"},
        {"%TOTAL(4,1)", "25"},
        {"%CHANGE(0,5)", "Err4"},
        {"%CHANGE(0,0)", "Err5"},
        {"%TOTAL(0,1)", "Err4"},
        {"{CEILING(1.5),FLOOR(1.5)}", "{2,1}"},
        {"INT({1.5,-1.5})", "{1,−1}"},
    });
}

// A single list is searched for its extreme item, while two lists are compared item by item, so
// MAX({1,2},{3,0}) is {3,2}. The winner keeps its type, as #9 shows.
TEST_F(ValueCommandTest, MaxAndMin) {
    ExpectAll({
        {"MAX(3,5,5)", "5"},
        {"MIN(3,1,2)", "1"},
        {"MAX({})", "Err24"},
        {"MAX({2,\"a\"})", "Err47"},
        {"MAX(2,\"a\")", "Err47"},
        {"MAX([[1,5],[3,2]])", "5"},
        {"MIN([[1,5],[3,-2]])", "−2"},
        {"MAX([[1+2*i,3]])", "Err47"},
        {"MIN(7)", "7"},
        {"MAX({1,#9,3})", "#9"},
        {"MAX({1,2},{3,0})", "{3,2}"},
    });
    // The first of equal values wins: the second argument itself comes back.
    std::u16string t = U16("MAX(3,5,5)");
    TQVObj* call = ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
    ASSERT_TRUE(ObjIsCall(call));
    Held held(call);
    TQVObj* v = EvalObject(call);
    // This compares pointers, not values: index 1 is the first of the two fives, and an equal copy
    // would fail. The call therefore has to stay alive until after the comparison.
    EXPECT_EQ(v, ObjCallArgs(call)[1]);
    ObjFreeIfUnused(v);
}

TEST_F(ValueCommandTest, RoundAndTruncate) {
    ExpectAll({
        {"ROUND(π,2)", "3.14"},
        {"ROUND(1234.567,-2)", "1200"},
        {"ROUND(2,13)", "Err24"},
        {"ROUND(2,2.5)", "Err24"},
        {"ROUND(2,-13)", "Err24"},
        {"ROUND(\"a\",2)", "Err47"},
        {"TRUNCATE(-2.789,1)", "−2.7"},
        {"ROUND(-2.75,1)", "−2.8"},
        {"ROUND(1.234+5.678*i,1)", "1.2+5.7*\uE003"},
        {"ROUND([[1.234,5.678]],1)", "[[1.2,5.7]]"},
        {"TRUNCATE([[1.29,-5.67]],1)", "[[1.2,−5.6]]"},
    });
    // With one argument the number of places comes from the host's digits setting. Printing uses
    // the same two-digit format and would round 2.789 to 2.79, so the 2.78 below shows that the
    // value was cut before it was printed.
    s_numberFormat = 1;
    s_digits = 2;
    EXPECT_EQ(Eval("ROUND(π)"), "3.14");
    EXPECT_EQ(Eval("TRUNCATE(2.789)"), "2.78");
}

// Angle mode 1 is degrees, so SEC(60) is 1 / 0.5 = 2. The inverses go through the reciprocal:
// ASEC(0) would divide by zero (Err4), and ASEC(0.5) would need an angle whose cosine is 2
// (Err24).
TEST_F(ValueCommandTest, ReciprocalTrigonometry) {
    s_angleMode = 1;
    ExpectAll({
        {"SEC(90)", "Err31"},
        {"CSC(0)", "Err31"},
        {"SEC(60)", "2"},
        {"CSC(30)", "2"},
        {"ASEC(2)", "60"},
        {"ACSC(2)", "30"},
        {"ASEC(0)", "Err4"},
        {"ASEC(0.5)", "Err24"},
        {"SEC(60_deg)", "2"},
        {"ASEC(1_m)", "Err47"},
    });
}

// A single char code keeps its low 16 bits, so 65601 gives 65 and -1 gives U+FFFF, whereas a list
// refuses 65536. For left, a count of 0 or one past the end takes the whole string, and mid moves
// a start past the end back to the last character.
TEST_F(ValueCommandTest, StringCommands) {
    ExpectAll({
        {"asc(\"AB\")", "[65,66]"},
        {"asc(\"\")", "Err24"},
        {"asc(65)", "Err47"},
        {"char(65)", "\"A\""},
        {"char({72,105})", "\"Hi\""},
        {"char({72,105.7})", "\"Hi\""},
        {"char([72,105])", "\"Hi\""},
        {"char([[72,105]])", "Err24"},
        {"char({-2.5})", "Err24"},
        {"char({65536})", "Err24"},
        {"char({})", "\"\""},
        {"char(65536+65)", "\"A\""},
        {"char(-1)", "\"\xEF\xBF\xBF\""},
        {"char(2.5)", "Err47"},
        // Code 0 is a character like any other: a single value's low 16 bits, a list's
        // negative integers (asc shows the codes, which printing would hide).
        {"asc(char(0))", "[0]"},
        {"asc(char(65536))", "[0]"},
        {"asc(char({-2,0,65}))", "[0,0,65]"},
        {"asc(char([0,66]))", "[0,66]"},
        {"asc(char({65535}))", "[65535]"},
        {"char({-0.5})", "Err24"},
        {"inString(\"abcabc\",\"ca\")", "3"},
        {"inString(\"abcabc\",\"x\")", "0"},
        {"inString(\"abcabc\",\"\")", "1"},
        {"inString(\"abc\",1)", "Err47"},
        {"left(\"abcde\",2)", "\"ab\""},
        {"left(\"abcde\",0)", "\"abcde\""},
        {"left(\"abcde\",9)", "\"abcde\""},
        {"right(\"abcde\",2)", "\"de\""},
        {"left(\"abcde\",1.5)", "Err47"},
        {"mid(\"abcde\",2,3)", "\"bcd\""},
        {"mid(\"abcde\",4)", "\"de\""},
        {"mid(\"abcde\",9)", "\"e\""},
        {"mid(\"abcde\",2,-1)", "\"bcde\""},
        {"mid(\"abcde\",2147483646)", "\"e\""},
        {"mid(\"abcde\",2147483647)", "Err47"},
        // start + count past 2^31 - 1 must not wrap.
        {"mid(\"abcde\",2,2147483646)", "\"bcde\""},
        {"mid(\"\",1,2)", "\"\""},
        {"rotate(\"abcde\",2)", "\"cdeab\""},
        {"rotate(\"abcde\",-1)", "\"eabcd\""},
        {"rotate(\"abcde\",5)", "\"abcde\""},
        {"rotate(\"abcde\",-5)", "\"abcde\""},
        {"left({\"abc\",\"de\"},1)", "{\"a\",\"d\"}"},
    });
}

TEST_F(ValueCommandTest, RandomNumbers) {
    ExpectAll({
        {"RANDOM(0,1,2)", "Err24"},
        {"RANDOM(1000,1,2)", "Err24"},
        {"RANDOM(2.5,1,2)", "Err47"},
        {"RANDOM(\"a\")", "Err47"},
        {"RANDSEED(\"a\")", "Err47"},
        {"RANDSEED(5)", "1"},
    });
    // The same seed gives the same sequence; seed 0 returns to the default sequence.
    Eval("RANDSEED(5)");
    std::string first = Eval("RANDOM()");
    Eval("RANDSEED(5)");
    EXPECT_EQ(Eval("RANDOM()"), first);
    Eval("RANDSEED(0)");
    std::string defaultFirst = Eval("RANDOM()");
    // Clearing the words through the static bypasses RANDSEED and restores the state SetUp leaves,
    // so the next line ties RANDSEED(0) to that starting sequence.
    s_seed[0] = s_seed[1] = 0;
    EXPECT_EQ(Eval("RANDOM()"), defaultFirst);
    // A refused call still advances the seed.
    Eval("RANDSEED(5)");
    Eval("RANDOM(0,1,2)");
    EXPECT_NE(Eval("RANDOM()"), first);
    // A list of n items draws n + 1 times.
    Eval("RANDSEED(7)");
    std::string list = Eval("RANDOM(2,0,1)");
    Eval("RANDSEED(7)");
    std::string a = Eval("RANDOM(0,1)"), b = Eval("RANDOM(0,1)");
    EXPECT_EQ(list, "{" + a + "," + b + "}");
    // The comma operator runs the three evaluations from left to right and keeps the text of the
    // last one, which is the draw that follows the list.
    std::string afterList = (Eval("RANDSEED(7)"), Eval("RANDOM(2,0,1)"), Eval("RANDOM()"));
    Eval("RANDSEED(7)");
    // Three draws stand for the two list items and the additional one, so the fourth draw after
    // the same seed must match the one taken after the list.
    Eval("RANDOM()"), Eval("RANDOM()"), Eval("RANDOM()");
    EXPECT_EQ(afterList, Eval("RANDOM()"));
    // Ranges.
    for (int i = 0; i < 200; ++i) {
        // The results are examined as objects instead of printed text, so that the type is checked
        // along with the range. Integer ranges include both ends, and the bounds may come in
        // either order, as in RANDOM(#5,#2).
        TQVObj* v = ParseAndEvaluate(u"RANDOM(#6)");
        ASSERT_TRUE(ObjIsInteger(v));
        EXPECT_GE(ObjIntegerValue(v), 0);
        EXPECT_LE(ObjIntegerValue(v), 6);
        ObjFreeIfUnused(v);
        v = ParseAndEvaluate(u"RANDOM(#5,#2)");
        ASSERT_TRUE(ObjIsInteger(v));
        EXPECT_GE(ObjIntegerValue(v), 2);
        EXPECT_LE(ObjIntegerValue(v), 5);
        ObjFreeIfUnused(v);
        TDecimal d{}, lo{}, hi{};
        v = ParseAndEvaluate(u"RANDOM(5,2)");
        ASSERT_TRUE(ObjIsReal(v));
        ObjGetReal(v, &d);
        DecFromInt32(2, lo);
        DecFromInt32(5, hi);
        EXPECT_TRUE(DecLessEq(lo, d) && DecLessEq(d, hi));
        ObjFreeIfUnused(v);
        v = ParseAndEvaluate(u"RANDOM(6)");
        ASSERT_TRUE(ObjIsReal(v));
        ObjGetReal(v, &d);
        DecFromInt32(6, hi);
        // With a single real bound the result must lie strictly inside the range, unlike the
        // two-bound form above, which admits both ends.
        EXPECT_TRUE(DecIsPositive(d) && DecLess(d, hi));
        ObjFreeIfUnused(v);
    }
}

// The density at 0 is 1 / sqrt(2π) = .398942280401. Comparing UTPT at 2 and -2 pins down that the
// sign of the second argument makes no difference there, and the last case shows a list being
// evaluated item by item.
TEST_F(ValueCommandTest, ProbabilityEdges) {
    ExpectAll({
        {"UTPN(0,1)", "Err45"},
        {"UTPN(0,1,0)", ".5"},
        {"UTPC(3,0)", "Err24"},
        {"normald(0)", ".398942280401"},
        {"normald_cdf(0)", ".5"},
        {"normald_icdf(0.5)", "0"},
        {"normald(1,2)", "Err45"},
        {"normald(\"a\")", "Err24"},
        {"COMB(\"a\",2)", "Err47"},
        {"UTPT(5,\"a\")", "Err47"},
        {"binomial(10,3,\"a\")", "Err24"},
        {"COMB(2,5)", "Err24"},
        {"chisquare(1,0)", "Err31"},
        {"UTPT(5,2)==UTPT(5,-2)", "1"},
        {"normald({0,0})", "{.398942280401,.398942280401}"},
    });
}

// Generated cases: numbers to the given digits, strings and error codes exactly.
TEST_F(ValueCommandTest, GeneratedCasesMatchTheReferences) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/value_commands.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A line reads expression|expected|digits, optionally followed by ~units. The bars are
        // sought from the right, so a bar inside the expression stays part of it.
        size_t bar2 = line.rfind('|');
        size_t bar1 = line.rfind('|', bar2 - 1);
        std::string expr = line.substr(0, bar1);
        std::string want = line.substr(bar1 + 1, bar2 - bar1 - 1);
        std::string precision = line.substr(bar2 + 1);
        // stoi stops at the first character that isn't a digit, so "12~2" yields 12 here and 2
        // units below. It throws when there is no number, so string and error lines need this
        // field too, although they don't use it.
        int digits = std::stoi(precision);
        size_t tilde = precision.find('~');
        int units = tilde == std::string::npos ? 0 : std::stoi(precision.substr(tilde + 1));
        ++cases;
        // A leading quote marks a string, and a leading E an error: "E24" becomes "Err24", the
        // form Eval returns. Both are compared exactly, and anything else is read as a number.
        if (want[0] == '"' || want[0] == 'E') {
            std::string w = want[0] == 'E' ? "Err" + want.substr(1) : want;
            EXPECT_EQ(Eval(expr), w) << line;
            continue;
        }
        std::u16string t = U16(expr);
        TQVObj* v = ParseAndEvaluate(t.c_str());
        TDecimal got{}, expected{};
        bool real = ObjGetReal(v, &got);
        // The value has already been copied into got, so the object can be released before the
        // assertions, which may leave the test early.
        ObjFreeIfUnused(v);
        ASSERT_TRUE(real) << line;
        ASSERT_TRUE(DecStatusOk(DecParse(want.c_str(), expected, nullptr, true, '.', 0))) << line;
        DecNormalize(0, expected);
        TDecimal a{}, b{};
        // Both sides are rounded to the same number of significant digits before they are
        // compared, so digits beyond the stated precision don't count. With units at 0 the rounded
        // values must be equal.
        DecRoundToDigits(got, a, digits, k_decRoundSignificant);
        DecRoundToDigits(expected, b, digits, k_decRoundSignificant);
        EXPECT_LE(UnitsApart(a, b, digits), units) << line << " got " << Eval(expr);
    }
    // A minimum count keeps the test from passing when the data file is cut short or its lines are
    // skipped.
    EXPECT_GT(cases, 1500);
}

}  // namespace
