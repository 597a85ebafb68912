// The caption builder: the window's 50-character buffer, cutting, ellipsizing, fields, and
// the numeric forms (pairs, points, ranges) through the registered number formatter.

#include <gtest/gtest.h>

#include <string>

#include "decimal/dec_core.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/text_builder.h"
#include "toolkit/window.h"

namespace {

// Stands in for the settings' formatter: the integer part of small non-negative values.
char16_t* IntegerText(const TDecimal& value, char16_t* buffer, int size, uint32_t) {
    // The top byte of the mantissa is taken as the digit, which is where Digit puts it: Digit(3)
    // stores 3 << 56 and prints as 3. It must be 0 to 9, since it is added to '0'.
    int n = value.m_kind == 0 ? 0 : int(value.m_mant >> 56);
    std::u16string digits = value.m_kind < 0 ? u"-" : u"";
    digits += std::u16string(1, char16_t(u'0' + n));
    int i = 0;
    // Stops at size - 1 characters to leave room for the terminator; size must be at least 1.
    for (; i < int(digits.size()) && i < size - 1; ++i) buffer[i] = digits[size_t(i)];
    buffer[i] = 0;
    return buffer;
}

TDecimal Digit(int d) { return TDecimal{0, 0, 0, int8_t(d ? 1 : 0), 0, uint64_t(d) << 56}; }

class CaptionText : public ::testing::Test {
protected:
    void SetUp() override { GfxSetNumberFormatter(IntegerText); }
    // The formatter is set through a free function, not per window, so it is cleared to keep it
    // out of later tests.
    void TearDown() override { GfxSetNumberFormatter(nullptr); }
    THeadlessScreen s;
    Cwindow w{&s.Desktop(), 0, 0, 100, 12};
};

TEST_F(CaptionText, KeepsTheFirstFiftyCharactersInTheWindowsBuffer) {
    TTextBuilder b(&w);
    EXPECT_TRUE(w.Flags() & Cwindow::k_ownsData);
    EXPECT_EQ(static_cast<void*>(b.start), w.ownedData);
    std::u16string sixty(60, u'x');
    b.Append(sixty.c_str());
    EXPECT_EQ(std::u16string(b.start), std::u16string(50, u'x'));
    EXPECT_EQ(b.room, 0);
    b.AppendInt(7);
    EXPECT_EQ(std::u16string(b.start).size(), 50u);
    // A second builder on the window starts over in the same buffer, so the text b wrote is gone
    // from here on.
    TTextBuilder again(&w);
    EXPECT_EQ(static_cast<void*>(again.start), w.ownedData) << "the buffer is reused";
    EXPECT_EQ(std::u16string(again.start), u"");
}

TEST_F(CaptionText, EllipsizesFieldsAndCounts) {
    struct TCase {
        const char16_t* text;
        // The limit counts the ellipsis: six letters at 4 become three and the mark, while four
        // letters fit uncut.
        int n;
        const char16_t* shown;
    } cases[] = {
        {u"ABCDEF", 4, u"ABC\u2026"},
        {u"ABCD", 4, u"ABCD"},
        {u"AB", 4, u"AB"},
        {u"ABCDEF", 1, u"\u2026"},
        {u"ABCDEF", 0, u""},
        {nullptr, 4, u""},
    };
    for (const TCase& c : cases) {
        TTextBuilder b(&w);
        b.AppendEllipsized(c.text, c.n);
        EXPECT_EQ(std::u16string(b.start), c.shown) << c.n;
    }
    TTextBuilder b(&w);
    const char16_t* list = u"one\u25C7two";
    // The call moves list past the separator, so the next one continues with the second field. The
    // result is checked before c is built, because both builders write to the window's one buffer.
    b.AppendField(&list);
    EXPECT_EQ(std::u16string(b.start), u"one");
    TTextBuilder c(&w);
    c.AppendField(&list);
    EXPECT_EQ(std::u16string(c.start), u"two");
    c.AppendField(nullptr);
    c.AppendN(u"345", 2);
    c.AppendPair(-4, 12);
    // Above 2147483647, so a signed 32-bit conversion would show a different number.
    c.AppendUInt(4000000000u);
    EXPECT_EQ(std::u16string(c.start), u"two34-4,124000000000");
}

TEST_F(CaptionText, PointsAndRanges) {
    TTextBuilder b(&w);
    b.AppendPoint(Digit(1), Digit(2));
    EXPECT_EQ(std::u16string(b.start), u"\u30081,2\u3009");
    TTextBuilder r(&w);
    const TDecimal range[4] = {Digit(1), Digit(2), Digit(3), Digit(4)};
    r.AppendRange(range);
    EXPECT_EQ(std::u16string(r.start), u"1\u20262\u00D73\u20264");
}

}  // namespace
