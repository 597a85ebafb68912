// UTF-8 conversion of calculator text: round trips, and what strict decoding refuses.

#include <gtest/gtest.h>

#include "decimal/wstr_utf8.h"

TEST(WStrUtf8, EncodesEveryLengthAndSurrogatePairs) {
    EXPECT_EQ(WStrToUtf8(u"A\u00E9\u4E2D\U0001D11E"), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E");
    EXPECT_EQ(WStrToUtf8(u"\uE003"), "\xEE\x80\x83");  // the calculator's private characters pass
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(WStrToUtf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(WStrUtf8, DecodesWhatItEncodes) {
    const std::u16string text = u"x\u00B2+\u221A2\u2212\U0001D11E";
    std::u16string back;
    EXPECT_TRUE(WStrFromUtf8(WStrToUtf8(text), back));
    EXPECT_EQ(back, text);
}

TEST(WStrUtf8, MalformedSequencesBecomeReplacementsAndAreReported) {
    struct Case {
        const char* in;
        std::u16string out;
    } cases[] = {
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong '/': lead refused, then a stray byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\x80x", u"\uFFFDx"},                   // stray continuation byte
        {"ab\xE4\xB8", u"ab\uFFFD\uFFFD"},       // cut sequence
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        std::u16string out;
        EXPECT_FALSE(WStrFromUtf8(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}
