// Tests of the UTF-16 string helpers and the 32-bit-word memory helpers.
#include "decimal/wstr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Printable form of a UTF-16 text for comparisons and failure messages.
std::string Text(const char16_t* s) {
    // A null pointer gets a text of its own, so a failed comparison tells it apart from an empty
    // string.
    if (s == nullptr) return "<null>";
    std::string out;
    for (; *s != 0; ++s) {
        // Units outside printable ASCII are spelled out, so 0x000A appears as a backslash, a u and
        // 000A.
        if (*s >= 0x20 && *s < 0x7F) {
            out += static_cast<char>(*s);
        } else {
            // An escape takes seven bytes: the backslash, the u, four hex digits and the
            // terminator. A 16-bit unit never needs more than four digits.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", static_cast<unsigned>(*s));
            out += esc;
        }
    }
    return out;
}

TEST(WStrLen, CountsUnitsNotCharacters) {
    EXPECT_EQ(WStrLen(nullptr), 0u);
    EXPECT_EQ(WStrLen(u""), 0u);
    EXPECT_EQ(WStrLen(u"abc"), 3u);
    EXPECT_EQ(WStrLen(u"a\U0001F600b"), 4u);  // a surrogate pair counts as two
    const char16_t* s = u"xyz";
    EXPECT_EQ(WStrEnd(s), s + 3);
}

// One WStrCopyN call; n counts the terminator, so "hello" with n = 3 leaves room for "he".
struct CopyCase {
    const char16_t* src;
    std::size_t n;
    const char16_t* expected;
};

TEST(WStrCopyN, CopiesAtMostNMinusOneUnitsAndTerminates) {
    const CopyCase cases[] = {
        {u"hello", 1, u""}, {u"hello", 3, u"he"}, {u"hello", 6, u"hello"}, {u"hello", 20, u"hello"},
        {nullptr, 1, u""},  {nullptr, 8, u""},    {u"", 8, u""},
    };
    for (const CopyCase& c : cases) {
        // The array is longer than the largest n, 20, so there is an untouched tail to check in
        // each case.
        char16_t buf[24];
        std::fill(std::begin(buf), std::end(buf), u'#');
        EXPECT_EQ(WStrCopyN(buf, c.src, c.n), buf);
        EXPECT_EQ(Text(buf), Text(c.expected)) << "n=" << c.n;
        // Nothing past the n units is touched.
        for (std::size_t i = c.n; i < 24; ++i) EXPECT_EQ(buf[i], u'#') << "n=" << c.n;
    }
}

// One WStrAppendN call. n is the size the function is told, which may be smaller than the real
// 16-unit array; that is how a destination longer than n can be tried.
struct AppendCase {
    const char16_t* dst;
    const char16_t* src;
    std::size_t n;
    const char16_t* expected;
};

TEST(WStrAppendN, StaysWithinTheBuffer) {
    // For "ab" + "cdef" with n = 5 the end is found at 2, and the remaining 3 units take "cd" and
    // the terminator.
    const AppendCase cases[] = {
        {u"ab", u"cd", 10, u"abcd"},     {u"ab", u"cdef", 5, u"abcd"},
        {u"abcd", u"x", 5, u"abcd"},      // destination holds n - 1 units: unchanged
        {u"abcdef", u"x", 5, u"abcdef"},  // already longer than the buffer says: untouched
        {u"", u"hello", 3, u"he"},        // like WStrCopyN onto an empty string
        {u"ab", nullptr, 10, u"ab"},
    };
    for (const AppendCase& c : cases) {
        char16_t buf[16];
        std::fill(std::begin(buf), std::end(buf), u'#');
        // The terminator is copied as well; without it the search for the end would run on into
        // the '#' filler.
        std::memcpy(buf, c.dst, (WStrLen(c.dst) + 1) * sizeof(char16_t));
        EXPECT_EQ(WStrAppendN(buf, c.src, c.n), buf);
        EXPECT_EQ(Text(buf), Text(c.expected)) << Text(c.dst) << " + " << Text(c.src);
    }
}

// Shared by the 32-bit and 64-bit tests, hence the wide value. The 64-bit test does not read base,
// as that writer is decimal only.
struct IntCase {
    std::int64_t value;
    unsigned base;
    const char16_t* expected;
};

TEST(WStrFromInt, WritesDigitsAsZeroPlusDigit) {
    // The smallest value in base 2 takes a sign, 32 digits and a terminator, exactly the 34 units
    // of k_WStrUIntMaxUnits. 255 in base 16 is two digits of 15, and '0' + 15 is '?'.
    const IntCase cases[] = {
        {0, 10, u"0"},
        {7, 10, u"7"},
        {-1, 10, u"-1"},
        {2147483647, 10, u"2147483647"},
        {-2147483647 - 1, 10, u"-2147483648"},
        {-2147483647 - 1, 2, u"-10000000000000000000000000000000"},
        {255, 16, u"??"},
        {10, 11, u":"},
        {5, 2, u"101"},
    };
    for (const IntCase& c : cases) {
        char16_t buf[k_WStrUIntMaxUnits];
        char16_t* end = WStrFromInt(static_cast<std::int32_t>(c.value), buf, c.base);
        EXPECT_EQ(Text(buf), Text(c.expected)) << c.value << " base " << c.base;
        // The assertion ends the test on null, before end is dereferenced below.
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end, buf + WStrLen(c.expected));
        EXPECT_EQ(*end, 0);
    }
}

TEST(WStrFromUInt, FullRangeAndContinuation) {
    char16_t buf[k_WStrUIntMaxUnits];
    // The comma expression writes first and then hands buf to Text, since the writer itself
    // returns the terminator, where the text would read as empty.
    EXPECT_EQ(Text((WStrFromUInt(4294967295u, buf, 10), buf)), "4294967295");
    EXPECT_EQ(Text((WStrFromUInt(4294967295u, buf, 2), buf)), std::string(32, '1'));
    // The result points at the terminator, so a caller writes on from there.
    char16_t* end = WStrFromUInt(12, buf, 10);
    // end is a plain pointer, so the room has to be passed: 34 units less the two digits already
    // written. The new text overwrites the old terminator.
    WStrFromUInt(34, end, k_WStrUIntMaxUnits - 2, 10);
    EXPECT_EQ(Text(buf), "1234");
}

TEST(WStrFromInt, RefusesWhatDoesNotFitAndWritesNothingPastRoom) {
    // room includes the sign and the terminator: 12345 needs 6 units and -12345 needs 7.
    struct Case {
        std::int32_t value;
        std::size_t room;
        bool fits;
    } const cases[] = {
        {12345, 6, true}, {12345, 5, false}, {-12345, 7, true}, {-12345, 6, false},
        {-1, 1, false},   {0, 0, false},     {0, 1, false},     {0, 2, true},
    };
    for (const Case& c : cases) {
        char16_t buf[16];
        std::fill(std::begin(buf), std::end(buf), u'#');
        char16_t* end = WStrFromInt(c.value, buf, c.room, 10);
        EXPECT_EQ(end != nullptr, c.fits) << c.value << " room " << c.room;
        // A refusal must leave an empty string, even where the sign was already stored: -12345
        // with room 6 writes '-' before its digits turn out not to fit. With room 0 not even a
        // terminator may be written.
        if (!c.fits && c.room > 0) {
            EXPECT_EQ(buf[0], 0);
        }
        for (std::size_t i = c.room; i < 16; ++i) EXPECT_EQ(buf[i], u'#') << c.value;
    }
    char16_t buf[8];
    EXPECT_EQ(WStrFromUInt(5, buf, 8, 1), nullptr);  // base 1 would never end
    EXPECT_EQ(WStrFromUInt(5, buf, 8, 0), nullptr);
}

TEST(WStrFromInt64, DecimalWithSignReturnsBufferStart) {
    const IntCase cases[] = {
        {0, 10, u"0"},
        {-1, 10, u"-1"},
        {1234567890123456789, 10, u"1234567890123456789"},
        {INT64_MAX, 10, u"9223372036854775807"},
        {INT64_MIN, 10, u"-9223372036854775808"},
        {-1000000000000000000, 10, u"-1000000000000000000"},
    };
    for (const IntCase& c : cases) {
        // 21 units hold the sign, the 19 digits of INT64_MIN and the terminator.
        char16_t buf[k_WStrInt64MaxUnits];
        EXPECT_EQ(WStrFromInt64(c.value, buf), buf);
        EXPECT_EQ(Text(buf), Text(c.expected));
    }
    // The room is passed explicitly because the array form does not compile for fewer than 21
    // units. "-1000" needs 6.
    char16_t small[4];
    EXPECT_EQ(WStrFromInt64(-1000, small, 4), nullptr);
}

TEST(NumFillDwords, FillsWholeWordsOnly) {
    struct Case {
        std::size_t bytes;
        std::size_t words;
    } const cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {15, 3}};
    // Byte counts round down to whole words: 15 bytes give 3 words, and the last 3 bytes stay as
    // they were.
    for (const Case& c : cases) {
        std::uint32_t words[6] = {1, 1, 1, 1, 1, 1};
        NumFillDwords(words, 0xDEADBEEF, c.bytes);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(words[i], i < c.words ? 0xDEADBEEFu : 1u) << c.bytes << " bytes";
        // The refill with 9 makes cleared words stand out from both the untouched ones and the
        // earlier pattern.
        std::fill(std::begin(words), std::end(words), 9u);
        NumZeroDwords(words, c.bytes);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(words[i], i < c.words ? 0u : 9u) << c.bytes << " bytes";
    }
}

TEST(NumRealloc, SizeZeroFreesAndNullAllocates) {
    EXPECT_EQ(NumRealloc(nullptr, 0), nullptr);
    auto* p = static_cast<unsigned char*>(NumRealloc(nullptr, 8));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcdefgh", 8);
    // The block may move when it grows, so p must take the result and the old pointer must not be
    // used again.
    p = static_cast<unsigned char*>(NumRealloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);  // contents survive a move
    EXPECT_EQ(NumRealloc(p, 0), nullptr);         // freed: the sanitizer checks no leak
}

}  // namespace
