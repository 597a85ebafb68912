// Two lexical rules of literals and word operators: a word operator is ended by anything but
// a letter (a digit or a point follows it directly), and a typed degrees-minutes-seconds
// value keeps its mark through the parser, for the printer and for a polar angle.

#include <gtest/gtest.h>

#include "language/eval_home.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

class ParseMarksTest : public ObjTest {};

std::string Parsed(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* o = ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
    std::string s = Shape(o);
    ObjFreeIfUnused(o);
    return s;
}

std::string Entered(const std::string& text) {
    std::u16string t = U16(text);
    char16_t* line = EvalHomeEntry(t.c_str());
    std::string s = U8(line);
    ObjFreeText(line);
    return s;
}

struct TCase {
    const char* m_text;
    const char* m_expect;
};

TEST_F(ParseMarksTest, WordOperatorsBeforeADigitOrAPoint) {
    const TCase shapes[] = {
        {"7 MOD2", "MOD(7,2)"},
        {"1 OR.5", "OR(1,0.5)"},
        {"3NTHROOT8", "NTHROOT(3,8)"},
        {"X AND2", "AND(X,2)"},
        {"X XOR0", "XOR(X,0)"},
        {"4 MOD.5", "MOD(4,0.5)"},
        {"7 MOD 2", "MOD(7,2)"},
        // A letter still makes the word part of a name.
        {"X ORDER", "*(*(X,*(*(*(O,R),D),E)),R)"},
        {"2 MODEL", "*(*(2,*(*(*(M,O),D),E)),L)"},
    };
    for (const TCase& c : shapes) EXPECT_EQ(Parsed(c.m_text), c.m_expect) << c.m_text;
    const TCase values[] = {
        {"7 MOD2", "1"}, {"3NTHROOT8", "2"}, {"1 OR.5", "1"}, {"0 AND.5", "0"}, {"17 MOD5", "2"},
    };
    for (const TCase& c : values) EXPECT_EQ(Entered(c.m_text), c.m_expect) << c.m_text;
}

TEST_F(ParseMarksTest, DegreesMinutesSecondsLiteralsKeepTheirMark) {
    for (const char* text : {"10°30′", "10°30′15.5″", "30°", "0°30′"}) {
        std::u16string t = U16(text);
        Held o(ParseText(t.c_str(), nullptr, false, nullptr, nullptr));
        ASSERT_TRUE(ObjIsReal(o.get())) << text;
        EXPECT_NE(o->m_flags & k_objFlagDms, 0) << text;
    }
    std::u16string plain = U16("10.5");
    Held o(ParseText(plain.c_str(), nullptr, false, nullptr, nullptr));
    EXPECT_EQ(o->m_flags & k_objFlagDms, 0);
    // The printer's form: degrees, then minutes, then seconds with their marks.
    const TCase printed[] = {
        {"10°30′", "10°30"},
        {"10°30′45", "10°30′45"},
        {"10°30′0.036″", "10°30′0.036″"},
        {"10°0′", "10"},
    };
    for (const TCase& c : printed) EXPECT_EQ(Entered(c.m_text), c.m_expect) << c.m_text;
}

TEST_F(ParseMarksTest, APolarAngleInDegreesMinutesSecondsIsDegreesInRadiansMode) {
    // 5(cos 30° + i sin 30°) = 4.33012701892 + 2.5i; 5 cos(30 rad) = 0.771257249438.
    const TCase cases[] = {
        {"RE(5∡30°)", "4.33012701892"},
        {"IM(5∡30°)", "2.5"},
        {"RE(5∡30°0′)", "4.33012701892"},
        {"RE(5∡30)", ".771257249438"},  // the home display drops the 0
    };
    for (const TCase& c : cases) EXPECT_EQ(Entered(c.m_text), c.m_expect) << c.m_text;
}

}  // namespace
