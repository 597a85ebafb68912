// The parser's grammar: precedence and grouping, implicit multiplication, prefix and postfix
// operators, literals, names and calls, statements and their failures, by the prefix form of
// the tree it builds.

#include <gtest/gtest.h>

#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"

namespace {

// Parses short texts and compares each tree, written by Shape in prefix form, with an expected
// string; failures are compared the same way, as Err and the code. Plain cases go through Parsed,
// while tests that need an error position, a name resolver or program file mode call ParseText
// themselves. The decimal comma query and the evaluator's host outlive a test, so the tests that
// set them put them back before they end.
class ParseTest : public ObjTest {};

// Shape copies what it needs into its own string, so the tree can be freed before the result is
// returned.
std::string Parsed(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* o = ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
    std::string s = Shape(o);
    ObjFreeIfUnused(o);
    return s;
}

struct TCase {
    const char* m_text;
    const char* m_shape;
};

TEST_F(ParseTest, OperatorsGroupByPrecedenceAndAssociativity) {
    // Minus binds tighter than ^ but looser than a postfix operator, hence ^(NEG(2),2) beside
    // NEG(!(2)). Typed parentheses stay in the tree as a call named "(", which Shape writes as
    // "((" before its argument.
    const TCase cases[] = {
        {"2^3^2", "^(2,^(3,2))"},
        {"8-3-2", "-(-(8,3),2)"},
        {"A+B MOD C", "MOD(+(A,B),C)"},
        {"1+2*3", "+(1,*(2,3))"},
        {"(1+2)*3", "*(((+(1,2)),3)"},
        {"-2^2", "^(NEG(2),2)"},
        {"-2!", "NEG(!(2))"},
        {"√4²", "√(²(4))"},
        {"NOT A AND B", "AND(NOT(A),B)"},
        {"A<=B", "<=(A,B)"},
        {"A==B", "==(A,B)"},
        {"A=B", "=(A,B)"},
        {"A<>B", "<>(A,B)"},
        {"2 NTHROOT 8", "NTHROOT(2,8)"},
        {"5►A", "►(5,A)"},
        {"A:=2+3", ":=(A,+(2,3))"},
        {"2\xE2\x82\x81\xE2\x82\x80^3", "₁₀^(2,3)"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_shape) << c.m_text;
}

TEST_F(ParseTest, WordOperatorsAreWholeWordsOnly) {
    // Mended: ORDER and MODEL are names, not OR DER and MOD EL.
    EXPECT_EQ(Parsed("X ORDER"), "*(*(X,*(*(*(O,R),D),E)),R)");
    EXPECT_EQ(Parsed("X OR Y"), "OR(X,Y)");
    EXPECT_EQ(Parsed("2 MODEL"), "*(*(2,*(*(*(M,O),D),E)),L)");
    // A parenthesis ends the word as a space does, so this is the operator and not a call of a
    // name.
    EXPECT_EQ(Parsed("X XOR(Y)"), "XOR(X,((Y))");
    EXPECT_EQ(Parsed("NOTE"), "*(*(*(N,O),T),E)");
}

TEST_F(ParseTest, ImplicitMultiplication) {
    // A space multiplies but a newline does not. Capitals split into single variables, while abc
    // stays one name, unknown here. A number before a parenthesis multiplies; a variable there
    // needs a written *.
    const TCase cases[] = {
        {"2 3", "*(2,3)"},      {"2X", "*(2,X)"},       {"2(3)", "*(2,((3))"},
        {"X*(2)", "*(X,((2))"}, {"ABC", "*(*(A,B),C)"}, {"2\n3", "Err22"},
        {"abc", "Err22"},       {"X(2)", "Err22"},      {"X (2)", "Err22"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_shape) << c.m_text;
}

TEST_F(ParseTest, LiteralsAndCalls) {
    // Closing parentheses may be missing at the end of the text, but a closing quote or a matrix
    // with uneven rows is not forgiven. Shape quotes identifiers only, so the bare X for APP.X
    // shows that a command row was found.
    const TCase cases[] = {
        {"{}", "EVALLIST({})"},
        {"{1,X}", "EVALLIST({1; X})"},
        {"(1, 2)", "+(1,*(2,i))"},
        {"#255", "#255"},
        {"# -12", "#-12"},
        {"\"a\"\"b\"", "\"a\"b\""},
        {"\"abc", "Err22"},
        {"SIN(0", "SIN(0)"},
        {"(2+3", "((+(2,3))"},
        {"[1,2,3]", "mat1x3"},
        {"[[1,2],[3,4],[5,6]]", "mat3x2"},
        {"[[1,2],[3]]", "Err22"},
        {"[]", "Err22"},
        {"[\"a\"]", "Err24"},
        {"MAX(1,2,3)", "MAX(1,2,3)"},
        {"SIN(1,2)", "Err22"},
        {"SIN", "Err22"},
        {".5", "0.5"},
        {"1E3", "1000"},
        {"1E", "Err19"},
        {"1..2", "Err20"},
        {"", "Err24"},
        {"   ", "Err24"},
        {"π", "π"},
        {"APP.X", "X"},
        {"+", "Err22"},
        {"5 AND", "Err22"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_shape) << c.m_text;
}

TEST_F(ParseTest, Statements) {
    // A last expression may stand without a semicolon before END, but RETURN may not, and UNTIL
    // needs one after its condition. FOR without STEP gets step 1, and DOWNTO keeps the step as
    // typed. LOCAL without a value starts at 0, and later uses of the name become identifiers,
    // hence 'a' in +('a',1). A lone "1;" gives the bare 1, not a program of one item.
    const TCase cases[] = {
        {"IF 1 THEN 2 END", "IF(1,<2>)"},
        {"IF 1 THEN 2 ELSE 3; 4 END", "IF(1,<2>,<3; 4>)"},
        {"IF 1 THEN RETURN 2 END", "Err22"},
        {"IF 1 THEN RETURN 2; END", "IF(1,<RETURN(2)>)"},
        {"IFERR 1/0 THEN 2 END", "IFERR(</(1,0)>,<2>)"},
        {"WHILE A<3 DO A:=A+1 END", "WHILE(<(A,3),<:=(A,+(A,1))>)"},
        {"REPEAT A:=A+1 UNTIL A>3;", "UNTIL(<:=(A,+(A,1))>,>(A,3))"},
        {"REPEAT A:=A+1 UNTIL A>3", "Err22"},
        {"FOR I FROM 1 TO 3 DO I END", "FOR(I,1,3,1,<I>)"},
        {"FOR I FROM 3 DOWNTO 1 STEP 2 DO I END", "FOR(I,3,1,2,<I>)"},
        {"LOCAL a, b:=2;", "LOCAL('a',0,'b',2)"},
        {"LOCAL a, a;", "Err22"},
        {"LOCAL a; a+1", "<LOCAL('a',0); +('a',1)>"},
        {"KILL;", "KILL"},
        {"1;2;3", "<1; 2; 3>"},
        {"1;", "1"},
        {"1; // comment\n2", "<1; 2>"},
        {"1 // comment\n;2", "Err22"},
        {"BREAK;", "BREAK"},
        {"CONTINUE 2;", "CONTINUE(2)"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_shape) << c.m_text;
}

TEST_F(ParseTest, DecimalCommaSwapsTheSeparators) {
    CmdSetDecimalCommaQuery([] { return true; });
    EXPECT_EQ(Parsed("{1;2}"), "EVALLIST({1; 2})");
    // Shape formats with a point whatever the setting, so the expected text shows that the comma
    // was read as the decimal mark.
    EXPECT_EQ(Parsed("1,5"), "1.5");
    CmdSetDecimalCommaQuery(nullptr);
}

TEST_F(ParseTest, ErrorPositionIsTheCursor) {
    std::u16string text = u"1+)";
    const char16_t* at = nullptr;
    TQVObj* o = ParseText(text.c_str(), &at, false, nullptr, nullptr);
    EXPECT_EQ(ObjErrorCode(o), 22);
    // Offset 2 is the closing parenthesis, where the operand of + should have begun.
    EXPECT_EQ(at - text.c_str(), 2);
    std::u16string empty = u"  ";
    o = ParseText(empty.c_str(), &at, false, nullptr, nullptr);
    EXPECT_EQ(ObjErrorCode(o), 24);
    // A blank text reports its start, not the place after the spaces.
    EXPECT_EQ(at, empty.c_str());
    EXPECT_EQ(ObjErrorCode(ParseText(nullptr, &at, false, nullptr, nullptr)), 24);
}

TEST_F(ParseTest, ResolverGivesCallsByName) {
    auto resolver = [](const char16_t* name, int n, void*) {
        // The answer packs the least argument count in the low byte and the greatest above it: 1 +
        // 256 * 2 allows one or two, as in foo(3) and foo(1,2). -1 means the name is unknown.
        return n == 3 && name[0] == u'f' ? 1 + 256 * 2 : -1;
    };
    std::u16string text = u"foo(1,2)+foo(3)";
    TQVObj* o = ParseText(text.c_str(), nullptr, false, resolver, nullptr);
    EXPECT_EQ(Shape(o), "+('foo'(1,2),'foo'(3))");
    ObjFreeIfUnused(o);
}

// Empty parentheses right after a name are a call without arguments, even for a name that
// takes none; arguments to such a name stay a syntax error.
TEST_F(ParseTest, EmptyParenthesesCallWithoutArguments) {
    auto resolver = [](const char16_t* name, int n, void*) {
        return n == 4 && name[0] == u'z' ? 0 : -1;  // zero: no arguments at all
    };
    // The empty brackets leave no trace in the tree, so zero() and zero have one shape. SIN()
    // still fails because SIN needs an argument.
    const TCase cases[] = {
        {"zero()", "'zero'"}, {"zero( )+1", "+('zero',1)"},
        {"zero", "'zero'"},   {"2zero()", "*(2,'zero')"},
        {"zero(1)", "Err22"}, {"zero[]", "'zero'"},
        {"X()", "X"},         {"RANDOM()", "RANDOM"},
        {"SIN()", "Err22"},
    };
    for (const TCase& c : cases) {
        std::u16string text = U16(c.m_text);
        TQVObj* o = ParseText(text.c_str(), nullptr, false, resolver, nullptr);
        EXPECT_EQ(Shape(o), c.m_shape) << c.m_text;
        ObjFreeIfUnused(o);
    }
}

TEST_F(ParseTest, NestingIsBounded) {
    // Both opening parentheses and prefix signs count as depth, so either kind of run must end in
    // error 36. The 50 below need no closing ones, since the parser accepts their absence.
    std::string deep(5000, '(');
    EXPECT_EQ(Parsed(deep + "1"), "Err36");
    EXPECT_EQ(Parsed(std::string(5000, '-') + "1"), "Err36");
    std::string fine(50, '(');
    EXPECT_NE(Parsed(fine + "1"), "Err36");
}

TEST_F(ParseTest, ProgramFiles) {
    std::u16string text =
        U16("EXPORT f(x)\nBEGIN\n RETURN x+1;\nEND;\n"
            "g;\n"
            "EXPORT v:=3;\n"
            "// a comment\r\n"
            "g()\nBEGIN\n f(v);\nEND;\n");
    TQVObj* o = ParseText(text.c_str(), nullptr, true, nullptr, nullptr);
    // The g; before its definition stays in the program as an identifier, and g's body calls f by
    // name.
    EXPECT_EQ(Shape(o), "<ufn:f(<RETURN(+('x',1))>); 'g'; EXPORT('v',3); ufn:g(<'f'('v')>)>");
    ObjFreeIfUnused(o);
    // In turn: a command as a parameter, a parameter given twice, an export over a command, and a
    // function defined twice.
    const char* bad[] = {"f(SIN)\nBEGIN 1; END;", "f(a,a)\nBEGIN 1; END;", "EXPORT SIN:=1;",
                         "f()\nBEGIN 1; END;\nf()\nBEGIN 2; END;"};
    for (const char* b : bad) {
        std::u16string t = U16(b);
        TQVObj* e = ParseText(t.c_str(), nullptr, true, nullptr, nullptr);
        EXPECT_TRUE(ObjIsError(e)) << b;
    }
}

}  // namespace

namespace {

TEST_F(ParseTest, NamesReservedByRowsAppsAndDefinitions) {
    // The second argument decides whether a variable such as A counts as free; a command such as
    // SIN is taken even when it is true.
    EXPECT_FALSE(ParseNameIsFree(u"SIN", true, nullptr));
    EXPECT_TRUE(ParseNameIsFree(u"A", true, nullptr)) << "variables are commands-free";
    EXPECT_FALSE(ParseNameIsFree(u"A", false, nullptr));
    EXPECT_TRUE(ParseNameIsFree(u"Xmin", false, nullptr));
    TEvalHost host{};
    // With this hook the host claims names starting with X, so Xmin turns from free to taken and
    // its EXPORT fails.
    host.m_appReservesName = [](const char16_t* name, bool) { return name[0] == u'X'; };
    EvalSetHost(host);
    EXPECT_FALSE(ParseNameIsFree(u"Xmin", false, nullptr));
    std::u16string text = u"EXPORT Xmin:=1;";
    TQVObj* o = ParseText(text.c_str(), nullptr, true, nullptr, nullptr);
    EXPECT_EQ(Shape(o), "Err22");
    EvalResetHost();
}

}  // namespace
