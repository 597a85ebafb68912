// Building textbook trees from objects and texts: fractions in both forms, complex numbers,
// parentheses the shapes make unnecessary, points of derivatives, long numbers, failures.
#include <gtest/gtest.h>

#include <string>

#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "home/eqw_box.h"
#include "home/tests/eqw_tree_text.h"
#include "language/cmd_table.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "toolkit/bitmap.h"

namespace {

// The home format flags with fraction display (and improper fractions when asked).
int64_t FractionFormat(bool improper = false) {
    // Only the flags word of the three settings is kept. The improper bit decides between 5/2 and
    // a whole number plus a fraction for 2.5.
    uint32_t chars, layout, flags;
    ObjFormatSettingsInit(&chars, &layout, &flags);
    return flags | k_decFmtFraction | (improper ? k_decFmtImproper : 0);
}

// The tree is copied into a string before the box and the object are released. A format of -1 is
// passed for the cases that set no number format of their own.
std::string TreeOf(const char16_t* text, int64_t format = -1) {
    TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
    TEqBox* box = EqwBuildBox(obj, -1, -1, format);
    std::string s = EqwTreeText(box);
    EqwFreeBox(box);
    ObjRelease(obj);
    return s;
}

std::string TreeOfText(const char16_t* text) {
    TEqBox* box = EqwBoxFromText(text, 2);
    std::string s = EqwTreeText(box);
    EqwFreeBox(box);
    return s;
}

// The improper field matters only when fractions is set or the text starts with a minus, as the
// other cases are built with format -1.
struct TBuildCase {
    const char16_t* text;
    bool fractions;
    bool improper;
    const char* tree;
};

TEST(EqwBuild, NumbersAsFractions) {
    // A mixed number is a sum whose operator carries the sign: -1.75 becomes -1 minus 3/4, so the
    // fraction itself stays positive. A whole number gets no fraction bar.
    const TBuildCase cases[] = {
        {u"0.75", true, false, "Div'/'(Number'3',Number'4')"},
        {u"-1.75", true, false, "PlusMul'-'(Number'<2212>1',Div'/'(Number'3',Number'4'))"},
        {u"1.75", true, false, "PlusMul'+'(Number'1',Div'/'(Number'3',Number'4'))"},
        {u"0.5", true, true, "Div'/'(Number'1',Number'2')"},
        {u"2.5", true, true, "Div'/'(Number'5',Number'2')"},
        {u"2", true, false, "Number'2'"},
        {u"0.75", false, false, "Number'.75'"},
    };
    for (const TBuildCase& c : cases) {
        TQVObj* obj = ParseText(c.text, nullptr, false, nullptr, nullptr);
        // Parsing gives a negation call for "-1.75": evaluate the sign by hand.
        TEqBox* box = nullptr;
        if (c.text[0] == u'-') {
            TDecimal x;
            ASSERT_TRUE(ObjIsCall(obj));
            x = *ObjReal(ObjCallArgs(obj)[0]);
            // The sign is in m_kind, so negating it turns the 1.75 taken from the call's argument
            // into -1.75.
            x.m_kind = static_cast<int8_t>(-x.m_kind);
            box = EqwFractionBox(x, FractionFormat(c.improper), -1, -1);
        } else {
            box = EqwBuildBox(obj, -1, -1, c.fractions ? FractionFormat(c.improper) : -1);
        }
        EXPECT_EQ(EqwTreeText(box), c.tree) << std::string(c.text, c.text + 5);
        EqwFreeBox(box);
        ObjRelease(obj);
    }
}

TEST(EqwBuild, FractionMatchesLinearTextForTheSameDigitLimit) {
    // pi to 12 digits: the digit limit of the layout word picks the approximation, and the
    // textbook form must show the same fraction as the line.
    TDecimal x = *ObjReal(ParseText(u"3.14159265359", nullptr, false, nullptr, nullptr));
    for (uint32_t digits : {2u, 3u, 5u, 8u}) {
        // The digit limit sits above the low 16 bits of the layout word: 3 digits give 0x31010.
        const int64_t layout = 0x1010 + 65536 * digits;
        const int64_t format = FractionFormat(true);
        TQVObj* obj = ObjNewReal(x, 0);
        size_t n = 0;
        // Both calls get the same layout and format, but in opposite order: ObjToText takes the
        // layout first, EqwFractionBox the format. The improper form leaves no whole part, so the
        // line is just numerator, slash, denominator.
        char16_t* line = ObjToText(obj, -1, layout, format, &n);
        TEqBox* box = EqwFractionBox(x, format, layout, -1);
        // Must stop the test on any other kind, because the next line indexes two children.
        ASSERT_EQ(box->Kind(), k_eqDiv) << digits;
        std::u16string both = box->children[0]->text + u"/" + box->children[1]->text;
        EXPECT_EQ(both, std::u16string(line, n)) << digits;
        ObjFreeText(line);
        EqwFreeBox(box);
        ObjRelease(obj);
    }
}

// The cases cover what is left out: a zero real or imaginary part disappears, and a coefficient of
// 1 leaves the imaginary unit alone. A negative imaginary part turns the operator into a minus
// with a positive 1/2 behind it.
TEST(EqwBuild, ComplexNumbersAsFractions) {
    struct {
        double re, im;
        const char* tree;
    } cases[] = {
        {3, 1, "PlusMul'+'(Number'3',Number'<E003>')"},
        {3, 0, "Number'3'"},
        {0, 2, "PlusMul'*'(Number'2',Number'<E003>')"},
        {0, 1, "Number'<E003>'"},
        {1, -0.5, "PlusMul'-'(Number'1',PlusMul'*'(Div'/'(Number'1',Number'2'),Number'<E003>'))"},
    };
    for (const auto& c : cases) {
        TDecComplex z;
        // Goes through text to get a TDecimal: -0.5 becomes "-0.500000", which parses to a
        // negation call, so the argument is taken and its sign flipped. The value is copied out
        // before the object is released.
        auto dec = [](double v) {
            char16_t text[32];
            std::string s = std::to_string(v);
            size_t i = 0;
            for (; i < s.size() && i < 31; ++i) text[i] = static_cast<char16_t>(s[i]);
            text[i] = 0;
            TQVObj* o = ParseText(text, nullptr, false, nullptr, nullptr);
            TDecimal d = *ObjReal(ObjIsCall(o) ? ObjCallArgs(o)[0] : o);
            if (ObjIsCall(o)) d.m_kind = static_cast<int8_t>(-d.m_kind);
            ObjRelease(o);
            return d;
        };
        z.m_re = dec(c.re);
        z.m_im = dec(c.im);
        TEqBox* box = EqwComplexFractionBox(z, 0, FractionFormat(), -1, -1);
        EXPECT_EQ(EqwTreeText(box), c.tree) << c.re << " " << c.im;
        EqwFreeBox(box);
    }
}

// 0 + 2i has modulus 2. The angle is only required to be there as the second child; its text is
// not compared.
TEST(EqwBuild, PolarComplexShowsModulusAngleSignAndAngle) {
    TDecComplex z;
    DecFromUInt32(0, z.m_re);
    DecFromUInt32(2, z.m_im);
    TEqBox* box = EqwComplexFractionBox(z, k_objFlagPolar, FractionFormat(), -1, -1);
    ASSERT_EQ(box->Kind(), k_eqPlusMul);
    EXPECT_EQ(box->text, std::u16string(1, k_objPolarSign));
    ASSERT_EQ(box->children.size(), 2u);
    EXPECT_EQ(box->children[0]->text, u"2");
    EqwFreeBox(box);
}

TEST(EqwBuild, ShapesDropTheirOwnParentheses) {
    const struct {
        const char16_t* text;
        const char* tree;
    } cases[] = {
        {u"(A+B)/(C+D)",
         "Div'/'(PlusMul'+'(Function'A',Function'B'),PlusMul'+'(Function'C',Function'D'))"},
        {u"(A+B)^(C+D)",
         "Power'^'(Parenthesis'('(PlusMul'+'(Function'A',Function'B')),PlusMul'+'(Function'C',"
         "Function'D'))"},
        {u"\u221A(A+B)", "SQRoot'<221A>'(PlusMul'+'(Function'A',Function'B'))"},
        {u"ABS((A))", "Abs'ABS'(Function'A')"},
        {u"SIN(X)", "Function'SIN'(Function'X')"},
        {u"{1,2}", "List(Number'1',Number'2')"},
        {u"[[1,2],[3,4]]", "Matrix(Number'1',Number'2',Number'3',Number'4')"},
        {u"\"AB\"", "String'\"AB\"'"},
        {u"5!", "Fact'!'(Number'5')"},
        {u"-A", "Neg'NEG'(Function'A')"},
        {u"1_m", "PlusMul'_'(Number'1',String'm')"},
        // Statements show as their line.
        {u"IF 1 THEN 2 END", "String'IF 1 THEN 2 END '"},
        {u"1;2", "PlusMul';'(Number'1',Number'2')"},
    };
    for (const auto& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree);
}

// The equation given as the second argument is split: its left side becomes the derivative's
// variable, and the whole equation becomes the condition of the Where box.
TEST(EqwBuild, DerivativeAtAPointBecomesAWhereBox) {
    EXPECT_EQ(TreeOf(u"\u2202(X^2,X=3)"),
              "Where'|'(Derivative'<2202>'(Power'^'(Function'X',Number'2'),Function'X'),"
              "PlusMul'='(Function'X',Number'3'))");
    // Without a point the derivative keeps its variable.
    EXPECT_EQ(TreeOf(u"\u2202(X^2,X)"),
              "Derivative'<2202>'(Power'^'(Function'X',Number'2'),Function'X')");
}

TEST(EqwBuild, NumberBoxKeepsEveryUnitAndLongTextsBecomeStrings) {
    // Lengths on both sides of the limit: up to 63 units make a number box, from 64 a quoted
    // string box. The text must be complete in both.
    for (int n : {62, 63, 64, 65}) {
        std::u16string name(static_cast<size_t>(n), u'A');
        TQVObj* id = ObjNewIdentifier(name.c_str(), n);
        ASSERT_TRUE(ObjIsIdentifier(id)) << n;
        TEqBox* box = EqwBuildBox(id);
        EXPECT_EQ(box->text, name) << n;
        EXPECT_EQ(box->Kind(), n < 64 ? k_eqNumber : k_eqString) << n;
        EXPECT_EQ(box->quoted, n >= 64) << n;
        EqwFreeBox(box);
        ObjRelease(id);
    }
}

// A text that fails to parse still yields a box, a string holding the source unchanged, so no
// error reaches the caller.
TEST(EqwBuild, TextsThatDoNotParseShowAsWritten) {
    EXPECT_EQ(TreeOfText(u"1+*"), "String'1+*'");
    EXPECT_EQ(TreeOfText(u"1+2"), "PlusMul'+'(Number'1',Number'2')");
}

// A failed parse returns an error object, not null. Its box must show the same words as ObjToText,
// unquoted, unlike the string boxes of long names.
TEST(EqwBuild, ErrorsAndObjectsThatCannotBeShown) {
    TQVObj* error = ParseText(u"1+*", nullptr, false, nullptr, nullptr);
    ASSERT_TRUE(ObjIsError(error));
    TEqBox* box = EqwBuildBox(error);
    size_t n = 0;
    char16_t* line = ObjToText(error, -1, -1, -1, &n);
    EXPECT_EQ(box->Kind(), k_eqString);
    EXPECT_EQ(box->text, std::u16string(line, n));
    EXPECT_FALSE(box->quoted);
    ObjFreeText(line);
    EqwFreeBox(box);
    ObjRelease(error);
}

TEST(EqwBuild, DeepTreesNeedNoMachineStack) {
    const TCmdRecord* neg = CmdFindRecordByName(u"NEG");
    ASSERT_NE(neg, nullptr);
    // Wraps 1 in 100000 nested negations. Each call owns the one inside it, so the single release
    // at the end frees the whole chain. Building, layout, cloning and freeing each have to cope
    // with this depth, where one stack frame per level could exhaust the stack.
    TQVObj* obj = ObjNewRealFromInt(1);
    for (int i = 0; i < 100000; ++i) {
        obj = ObjNewCall(neg, &obj, 1);  // the call takes the reference
        ASSERT_TRUE(ObjIsCall(obj));
    }
    TEqBox* box = EqwBuildBox(obj);
    EqwLayout(box, 1);
    // A width above 100000 shows that the layout counted every level, at more than one pixel each
    // on average.
    EXPECT_GT(box->width, 100000);
    TEqBox* copy = EqwCloneBox(box);
    EXPECT_EQ(copy->width, box->width);
    EqwFreeBox(copy);
    EqwFreeBox(box);
    ObjRelease(obj);
}

// Random token streams: whatever parses is built, laid out in both fonts and drawn, and
// whatever does not is shown as its text, without a fault.
TEST(EqwBuild, RandomTextsBuildLayOutAndDraw) {
    const char16_t* tokens[] = {u"1",      u"2.5",     u"X",       u"+",       u"-",
                                u"*",      u"/",       u"^",       u"(",       u")",
                                u"[",      u"]",       u"{",       u"}",       u",",
                                u"\u221A", u"\u2211(", u"\u222B(", u"\u2202(", u"ABS(",
                                u"SIN(",   u"!",       u"=",       u"|",       u"\"S\"",
                                u"E",      u"_m",      u"NTHROOT", u"i",       u"\u2081\u2080^"};
    const int n = static_cast<int>(sizeof tokens / sizeof tokens[0]);
    // The fixed seed gives the same texts on every run, so a failure can be repeated. The upper 16
    // bits are used because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    auto bitmap = Cbitmap::CbitmapRoot(256, 128);
    for (int round = 0; round < 1500; ++round) {
        std::u16string text;
        const int count = 1 + static_cast<int>(next() % 12);
        for (int i = 0; i < count; ++i) text += tokens[next() % static_cast<uint32_t>(n)];
        for (int font : {1, 2}) {
            TEqBox* box = EqwBoxFromText(text.c_str(), font);
            ASSERT_NE(box, nullptr);
            EXPECT_GE(box->width, 0);
            // The x position runs from -50 to 149 on a bitmap 256 wide, so boxes are also drawn
            // across its left edge, and wide ones past the right.
            EqwDraw(box, bitmap.get(), static_cast<int>(next() % 200) - 50, 3, 7);
            EqwFreeBox(box);
        }
    }
}

}  // namespace
