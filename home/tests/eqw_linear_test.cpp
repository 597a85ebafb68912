// The linear text of textbook trees: what it reads for fractions, roots, powers and matrices,
// that it parses back to the same expression, and a deep tree written without recursion.
#include <gtest/gtest.h>

#include <string>

#include "decimal/dec_text.h"
#include "decimal/wstr_utf8.h"
#include "home/eqw_box.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

std::string U8(const std::u16string& s) { return WStrToUtf8(s.c_str()); }

std::u16string LinearOf(const char16_t* text, int64_t format = -1) {
    TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
    ObjAddRef(obj);
    TEqBox* box = EqwBuildBox(obj, -1, -1, format);
    std::u16string s = EqwLinearText(box);
    EqwFreeBox(box);
    ObjRelease(obj);
    return s;
}

TEST(EqwLinear, ReadsAsTheEntryLineWritesIt) {
    const struct {
        const char16_t* entry;
        const char* linear;
    } cases[] = {
        {u"3/4", "3/4"},
        {u"(X+1)/(Y-2)", "(X+1)/(Y-2)"},
        {u"√(X+1)", "√(X+1)"},
        {u"√X", "√(X)"},
        {u"3 NTHROOT 8", "3 NTHROOT 8"},
        {u"X^(Y+1)", "X^(Y+1)"},
        {u"(X+1)^2", "(X+1)^2"},
        {u"X²", "X²"},
        {u"[[1,2],[3,4]]", "[[1,2],[3,4]]"},
        {u"{1,2,3}", "{1,2,3}"},
        {u"∫(0,1,X^2,X)", "∫(0,1,X^2,X)"},
        {u"ABS(X-1)", "ABS(X-1)"},
        {u"-(X+1)", "-(X+1)"},
        {u"2*(X+1)", "2*(X+1)"},
        {u"X!", "X!"},
        {u"SIN(X)+COS(Y)", "SIN(X)+COS(Y)"},
        {u"\"ab\"", "\"ab\""},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(LinearOf(c.entry)), c.linear) << U8(c.entry);
}

// The entry line keeps written parentheses as nodes, so the linear text (which adds the
// ones the tree's shape needs) is compared by what it computes.
std::u16string ValueOf(const std::u16string& text) {
    TQVObj* value = ParseAndEvaluate(text.c_str());
    ObjAddRef(value);
    char16_t* t = ObjToText(value);
    std::u16string s = t ? t : u"";
    ObjFreeText(t);
    ObjRelease(value);
    return s;
}

TEST(EqwLinear, ComputesWhatTheTreeComputes) {
    const char16_t* entries[] = {
        u"1/(2/3)",  u"(1/2)/3",      u"2^3^2",           u"(2^3)^2",       u"-2^2",
        u"(-2)^2",   u"1-(2-3)",      u"1-2*(3+4)/5",     u"√(√(16)+5)",    u"[[1,3+1],[2/3,4]]",
        u"{1,{2,3}}", u"ABS(-3)*2",   u"(2+1)!",          u"3 NTHROOT (4+4)", u"8-(-2)",
        u"2*-3",     u"1+2*3",        u"(1+2)*3",         u"6/2/3",         u"6/(2*3)",
    };
    for (const char16_t* e : entries) {
        std::u16string linear = LinearOf(e);
        EXPECT_EQ(U8(ValueOf(linear)), U8(ValueOf(e))) << U8(e) << " -> " << U8(linear);
    }
}

TEST(EqwLinear, FractionsOfNumbersReadAsTheyAreShown) {
    uint32_t chars, layout, flags;
    ObjFormatSettingsInit(&chars, &layout, &flags);
    const int64_t fractions = flags | k_decFmtFraction;
    EXPECT_EQ(U8(LinearOf(u"0.75", fractions)), "3/4");
    EXPECT_EQ(U8(LinearOf(u"1.75", fractions)), "1+3/4");
    EXPECT_EQ(U8(LinearOf(u"0.5", fractions | k_decFmtImproper)), "1/2");
}

TEST(EqwLinear, ADeepTreeIsWrittenWithoutRecursion) {
    constexpr int k_depth = 100000;
    TEqBox* root = EqwNewBox(k_eqNumber, u"1");
    for (int i = 0; i < k_depth; ++i) {
        TEqBox* neg = EqwNewBox(k_eqNeg, u"NEG", 1);
        neg->children[0] = root;
        root = neg;
    }
    std::u16string text = EqwLinearText(root);
    EqwFreeBox(root);
    // "-(-(...-1...))": every negation but the innermost holds another in parentheses.
    ASSERT_EQ(text.size(), size_t(3 * k_depth - 1));
    EXPECT_EQ(text.substr(0, 4), u"-(-(");
    EXPECT_EQ(text.find(u'1'), size_t(2 * k_depth - 1));  // after 99,999 "-(" and one "-"
    EXPECT_EQ(text.back(), u')');
}

}  // namespace
