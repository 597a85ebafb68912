// The printer: the text of every kind in the home settings, the operator forms, and the
// property that printed expressions read back to the same tree.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_routines.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

class PrintTest : public ObjTest {};

std::string Text(const TQVObj* o) {
    char16_t* t = ObjToText(o);
    std::string s = U8(t);
    ObjFreeText(t);
    return s;
}

// Parses the text and prints the tree again (no evaluation).
std::string Reprint(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* o = ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
    std::string s = Text(o);
    ObjFreeIfUnused(o);
    return s;
}

TDecComplex Pair(int re, int im) { return TDecComplex{Dec(re), Dec(im)}; }

const std::string k_i = "\xEE\x80\x83";  // U+E003

TEST_F(PrintTest, NumbersAndComplexForms) {
    TDecimal half{};
    DecDiv(Dec(1), Dec(2), half);
    Held r(ObjNewReal(half, 0));
    EXPECT_EQ(Text(r.get()), ".5");
    struct {
        int re, im;
        std::string text;
    } cases[] = {
        {3, 4, "3+4*" + k_i},
        {3, -1, "3-" + k_i},
        {0, 2, "2*" + k_i},
        {0, -1, "-" + k_i},
        {5, 0, "5"},
        {0, 0, "0"},
        {0, 1, k_i},
        {3, 1, "3+" + k_i},
        {0, -3,
         "\xE2\x88\x92"
         "3*" +
             k_i},
    };
    for (const auto& c : cases) {
        Held z(ObjNewComplex(Pair(c.re, c.im), 0));
        EXPECT_EQ(Text(z.get()), c.text) << c.re << " " << c.im;
    }
    Held integer(ObjNewInt64(255));
    EXPECT_EQ(Text(integer.get()), "#255");
    Held negative(ObjNewInt64(-7));
    EXPECT_EQ(Text(negative.get()), "#-7");
}

TEST_F(PrintTest, PolarComplexShowsTheAngleUnlessZero) {
    Held zeroAngle(ObjNewComplex(Pair(2, 0), k_objFlagPolar));
    EXPECT_EQ(Text(zeroAngle.get()), "2");
    Held onAxis(ObjNewComplex(Pair(0, 2), k_objFlagPolar));
    EXPECT_EQ(Text(onAxis.get()),
              "2\xE2\x88\xA1"
              "1.57079632679");
}

TEST_F(PrintTest, StringsListsMatricesAndErrors) {
    Held quote(ObjNewStringFromText(u"\"", 1, false));
    EXPECT_EQ(Text(quote.get()), "\"\"\"\"");
    EXPECT_EQ(Text(ObjErrorObject(24)), "Error 24");
    EXPECT_EQ(Text(nullptr), "");
    EXPECT_EQ(Reprint("[[1,2],[3,4]]"), "[[1,2],[3,4]]");
    EXPECT_EQ(Reprint("{1,{2,\"a\"}}"), "{1,{2,\"a\"}}");
    EXPECT_EQ(Reprint("IF 1 THEN 2 END"), "IF 1 THEN 2 END ");
}

// A list of reals alone is written at once; the road that queues each item (taken as soon
// as one item is not a real) is the oracle, item for item, in both list separators.
TEST_F(PrintTest, RealListsPrintAsTheQueuedRoadDoes) {
    const char* values[] = {"-1.5", "2E-300", "123456789012", "0.000001", "3", "-7E99"};
    std::vector<std::unique_ptr<Held>> reals;
    TQVObj* items[7];
    for (int i = 0; i < 6; ++i) {
        TDecimal x{};
        ASSERT_TRUE(DecStatusOk(DecParse(values[i], x, nullptr, true, '.', 0)));
        // One item carries the degrees-minutes-seconds mark, which changes its text.
        reals.push_back(std::make_unique<Held>(ObjNewReal(x, i == 0 ? k_objFlagDms : 0)));
        items[i] = reals.back()->get();
    }
    Held allReals(ObjNewListFrom(items, 6));
    Held name(ObjNewIdentifier(u"A", -1));
    items[6] = name.get();
    Held mixed(ObjNewListFrom(items, 7));
    for (bool comma : {false, true}) {
        CmdSetDecimalCommaQuery(comma ? +[] { return true; } : nullptr);
        const std::string fast = Text(allReals.get());
        const std::string queued = Text(mixed.get());
        EXPECT_EQ(fast.substr(0, fast.size() - 1) + (comma ? ";" : ",") + "A}", queued);
        EXPECT_NE(fast.find(comma ? ";,000001;" : ",.000001,"), std::string::npos) << fast;
    }
    CmdSetDecimalCommaQuery(nullptr);
}

TEST_F(PrintTest, CallsByNameAndIdentifiers) {
    auto resolver = [](const char16_t*, int, void*) { return 0 + 256 * 2; };
    std::u16string text = u"foo(1,2)+bar";
    Held call(ParseText(text.c_str(), nullptr, false, resolver, nullptr));
    EXPECT_EQ(Text(call.get()), "foo(1,2)+bar");
    Held id(ObjNewIdentifier(u"APP.X", -1));
    EXPECT_EQ(Text(id.get()), "APP.X");
}

TEST_F(PrintTest, DecimalCommaUsesSemicolonsBetweenItems) {
    CmdSetDecimalCommaQuery([] { return true; });
    EXPECT_EQ(Reprint("{1,5;2}"), "{1,5;2}");
    EXPECT_EQ(Reprint("[1,5;2]"), "[1,5;2]");
    CmdSetDecimalCommaQuery(nullptr);
}

TEST_F(PrintTest, OperatorFormsParenthesiseByPrecedenceAndAssociativity) {
    const std::pair<const char*, const char*> cases[] = {
        {"(A+B)*C", "(A+B)*C"},  {"QUOTE(A+(B+C))", "QUOTE(A+(B+C))"},
        {"A+B+C", "A+B+C"},      {"A-(B-C)", "A-(B-C)"},
        {"-(A+B)", "-(A+B)"},    {"-A^2", "-A^2"},
        {"(-A)!", "(-A)!"},      {"NOT A AND B", "NOT A AND B"},
        {"A*NOT B", "A* NOT B"}, {"{NOT A}", "{NOT A}"},
        {"√(A+B)", "√(A+B)"},    {"A²", "A²"},
        {"SIN(A,B)", "Err"},     {"MAX(A,B)", "MAX(A,B)"},
    };
    for (const auto& [in, out] : cases) {
        std::string got = Reprint(in);
        if (std::string(out) == "Err")
            EXPECT_EQ(got.substr(0, 5), "Error") << in;
        else
            EXPECT_EQ(got, out) << in;
    }
}

// Trees built outside the parser (substitution, the CAS) print with the parentheses that
// keep their shape: ^(^(2,3),2) is (2^3)^2, not 2^3^2.
TEST_F(PrintTest, BuiltTreesKeepTheirShape) {
    const TCmdRecord* power = CmdFindByName(u"^");
    Held inner(ObjNewCall2(power, ObjStaticTwo(), ObjIntObject(3)));
    Held outer(ObjNewCall2(power, inner.get(), ObjStaticTwo()));
    EXPECT_EQ(Text(outer.get()), "(2^3)^2");
    Held right(ObjNewCall2(power, ObjStaticTwo(), inner.get()));
    EXPECT_EQ(Text(right.get()), "2^2^3");
    const TCmdRecord* root = CmdFindByName(u"NTHROOT");
    Held sum(ObjNewCall2(CmdFindByName(u"+"), ObjIntObject(1), ObjStaticTwo()));
    Held nth(ObjNewCall2(root, ObjStaticTwo(), sum.get()));
    EXPECT_EQ(Text(nth.get()), "2 NTHROOT (1+2)");
    Held orCall(ObjNewCall2(CmdFindByName(u"OR"), ObjIntObject(1), ObjStaticTwo()));
    Held andCall(ObjNewCall2(CmdFindByName(u"AND"), ObjStaticTwo(), orCall.get()));
    EXPECT_EQ(Text(andCall.get()), "2 AND (1 OR 2)");
    Held mod(ObjNewCall2(CmdFindByName(u"MOD"), sum.get(), ObjStaticTwo()));
    Held timesMod(ObjNewCall2(CmdFindByName(u"*"), mod.get(), ObjStaticTwo()));
    EXPECT_EQ(Text(timesMod.get()), "(1+2 MOD 2)*2");
    Held negSquare(ObjNewCall(CmdFindByName(u"\u00B2"), nullptr, 0));
    EXPECT_TRUE(ObjIsError(negSquare.get()));
}

// A rectangular complex operand is written as a sum (or, without its real part, as a
// product): it takes the brackets a call of that operator would take, so that the text
// reads back to the same value. With A = 2, A*(1+2i) printed as A*1+2*i would read 2+2i.
TEST_F(PrintTest, ComplexOperandsKeepTheirBrackets) {
    const TCmdRecord* variable = CmdFindByName(u"A");
    struct {
        const char16_t* op;
        bool complexOnLeft;
        int re, im;
        std::string text;
    } cases[] = {
        {u"*", false, 1, 2, "A*(1+2*" + k_i + ")"},
        {u"*", true, 1, 2, "(1+2*" + k_i + ")*A"},
        {u"/", false, 1, -1, "A/(1-" + k_i + ")"},
        {u"/", true, 1, 2, "(1+2*" + k_i + ")/A"},
        {u"^", false, 1, 2, "A^(1+2*" + k_i + ")"},
        {u"^", true, 1, 2, "(1+2*" + k_i + ")^A"},
        {u"-", false, 1, 2, "A-(1+2*" + k_i + ")"},
        {u"+", false, 1, 2, "A+(1+2*" + k_i + ")"},
        {u"-", true, 1, 2, "1+2*" + k_i + "-A"},
        {u"==", false, 1, 2, "A==1+2*" + k_i},
        // Without a real part: a product, bracketed under ^ and on the right of * and /.
        {u"^", true, 0, 2, "(2*" + k_i + ")^A"},
        {u"/", false, 0, 2, "A/(2*" + k_i + ")"},
        {u"*", true, 0, 2, "2*" + k_i + "*A"},
        {u"+", false, 0, 2, "A+2*" + k_i},
        // i alone and a real part alone are single terms.
        {u"^", true, 0, 1, k_i + "^A"},
        {u"*", false, 3, 0, "A*3"},
    };
    for (const auto& c : cases) {
        Held a(ObjNewCall(variable, nullptr, 0));
        Held z(ObjNewComplex(Pair(c.re, c.im), 0));
        const TCmdRecord* op = CmdFindByName(c.op);
        Held call(c.complexOnLeft ? ObjNewCall2(op, z.get(), a.get())
                                  : ObjNewCall2(op, a.get(), z.get()));
        EXPECT_EQ(Text(call.get()), c.text) << U8(c.op) << " " << c.re << " " << c.im;
    }
    // A polar number is one term: 2∡30 under ^ needs no brackets.
    Held polar(ObjNewComplex(Pair(0, 2), k_objFlagPolar));
    Held a(ObjNewCall(variable, nullptr, 0));
    Held power(ObjNewCall2(CmdFindByName(u"^"), a.get(), polar.get()));
    EXPECT_EQ(Text(power.get()),
              "A^2\xE2\x88\xA1"
              "1.57079632679");
}

// Every unit of a string is printed, U+0000 too: the text's length says where it ends.
TEST_F(PrintTest, StringsKeepEveryUnit) {
    Held evaluated(ParseAndEvaluate(u"\"AB\" AND \"C\""));
    ASSERT_TRUE(ObjIsString(evaluated.get()));
    size_t n = 0;
    char16_t* text = ObjToText(evaluated.get(), -1, -1, -1, &n);
    EXPECT_EQ(std::u16string(text, n), std::u16string(u"\"A\0\"", 4));
    ObjFreeText(text);
    // Joined to a string, the printed object keeps its zero as well.
    Held inner(ObjNewStringFromText(u"A\0B", 3, false));
    TQVObj* arg = inner.get();
    Held sin(ObjNewCall(CmdFindByName(u"SIN"), &arg, 1));
    Held tail(ObjNewStringFromText(u"x", 1, false));
    Held joined(CmdAdd(sin.get(), tail.get()));
    ASSERT_TRUE(ObjIsString(joined.get()));
    EXPECT_EQ(std::u16string(ObjStringText(joined.get()), ObjStringLength(joined.get())),
              std::u16string(u"SIN(\"A\0B\")x", 11));
}

// A call whose argument count does not fit its row's form (a malformed stored call) prints in
// the plain form, reading only the arguments it has; a call by name whose auxiliary object
// is not an identifier prints that object.
TEST_F(PrintTest, CallsThatDoNotFitTheirFormPrintPlainly) {
    TQVObj* one = ObjIntObject(1);
    Held id(ObjNewIdentifier(u"F", -1));
    Held infix(ObjNewNamedCall(id.get(), &one, 1));
    ObjCallRecord(infix.get()) = CmdFindByName(u"+");
    EXPECT_EQ(Text(infix.get()), "+(1)");
    Held postfix(ObjNewNamedCall(id.get(), nullptr, 0));
    ObjCallRecord(postfix.get()) = CmdFindByName(u"!");
    EXPECT_EQ(Text(postfix.get()), "!");
    Held real(ObjNewRealFromInt(5));
    Held byName(ObjNewNamedCall(real.get(), &one, 1));
    EXPECT_EQ(Text(byName.get()), "5(1)");
}

// A random expression of the grammar: numbers, variables, calls, prefix and postfix
// operators, every infix operator, parentheses and list literals.
class TGenerator {
public:
    explicit TGenerator(uint32_t seed) : m_random(seed) {}

    std::string Expression(int depth) {
        if (depth <= 0 || Pick(4) == 0) return Atom();
        switch (Pick(9)) {
            case 0:
                return Join("-", Operand(depth - 1), "");
            case 1:
                return Join("NOT ", Operand(depth - 1), "");
            case 2:
                return Join("\xE2\x88\x9A", Operand(depth - 1), "");
            case 3:
                return Join("", Operand(depth - 1), Postfix());
            case 4:
                return Join("(", Expression(depth - 1), ")");
            case 5:
                return Join("SIN(", Expression(depth - 1), ")");
            case 6:
                return Join("{", Join("", Expression(depth - 1), ","),
                            Join("", Expression(depth - 1), "}"));
            default:
                return Join("", Join("", Expression(depth - 1), Infix()), Expression(depth - 1));
        }
    }

private:
    // Appends instead of prefixing (the compiler warns falsely about prefixed temporaries).
    static std::string Join(const std::string& before, const std::string& middle,
                            const std::string& after) {
        std::string s = before;
        s += middle;
        s += after;
        return s;
    }
    int Pick(int n) { return int(m_random() % uint32_t(n)); }
    std::string Operand(int depth) {
        std::string e = Expression(depth);
        return Pick(2) ? Join("(", e, ")") : e;
    }
    std::string Atom() {
        static const char* atoms[] = {"2", "0.5",      "1E20", "3.25E-7", "A",       "B",
                                      "X", "\xCF\x80", "#12",  "\"s\"",   "MAX(1,A)"};
        return atoms[Pick(11)];
    }
    std::string Postfix() {
        static const char* ops[] = {"!", "\xC2\xB2", "\xEE\x80\x84"};
        return ops[Pick(3)];
    }
    std::string Infix() {
        static const char* ops[] = {
            "+",    "-",     "*", "/",  "^",  " NTHROOT ",    " MOD ", " AND ",
            " OR ", " XOR ", "<", "<=", "==", "\xE2\x89\xA0", ">",     " \xE2\x82\x81\xE2\x82\x80^",
            "=",    " "};
        return ops[Pick(18)];
    }
    std::mt19937 m_random;
};

TEST_F(PrintTest, PrintedExpressionsReadBackToTheSameTree) {
    TGenerator generator(20261217);
    int checked = 0;
    for (int n = 0; n < 3000; ++n) {
        std::u16string text = U16(generator.Expression(5));
        TQVObj* tree = ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
        ASSERT_FALSE(ObjIsError(tree)) << U8(text);
        char16_t* printed = ObjToText(tree);
        TQVObj* again = ParseText(printed, nullptr, false, nullptr, nullptr);
        EXPECT_TRUE(ObjDeepEqual(tree, again)) << U8(text) << "  printed as  " << U8(printed);
        checked += ObjDeepEqual(tree, again) ? 1 : 0;
        ObjFreeText(printed);
        ObjFreeIfUnused(again);
        ObjFreeIfUnused(tree);
    }
    EXPECT_EQ(checked, 3000);
}

}  // namespace

namespace {

int s_fixedFormat = 1;
int s_twoDigits = 2;

TEST_F(PrintTest, StoredTextKeepsEveryDigitWhateverTheDisplayFormat) {
    TEvalHost host{};
    host.m_numberFormat = [] { return s_fixedFormat; };
    host.m_digits = [] { return s_twoDigits; };
    EvalSetHost(host);
    std::u16string source = U16("0.125*X+1234567.89012");
    TQVObj* o = ParseText(source.c_str(), nullptr, false, nullptr, nullptr);
    char16_t* shown = ObjToText(o);
    char16_t* stored = ObjToStoredText(o);
    EXPECT_EQ(U8(shown), ".13*X+1234567.89");
    EXPECT_EQ(U8(stored), ".125*X+1234567.89012");
    ObjFreeText(shown);
    ObjFreeText(stored);
    ObjFreeIfUnused(o);
    EvalResetHost();
}

}  // namespace
