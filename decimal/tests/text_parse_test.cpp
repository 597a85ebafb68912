// Tests of the number-text parsers: keywords, separators, signs, exponents,
// degrees-minutes-seconds, the error statuses and their end positions, and the
// single rounding of texts longer than fifteen digits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "text_test_util.h"

namespace {

using texttest::Show;
using texttest::Utf16;

// One row drives both the UTF-16 and the UTF-8 test, so the two parsers are held to the same
// status, value and end.
struct ParseCase {
    const char* text;  // UTF-8 in the table, UTF-16 for DecParseW
    char16_t grouping;
    bool whole;
    TDecStatus status;
    int8_t kind;  // of the normalised result
    int32_t exp;
    // One decimal digit per four bits, the first digit in bits 56 to 59, read as d.ddd times ten
    // to exp: 1234.5 is 0x012345... with exp 3.
    uint64_t mant;
    // On an exponent past 49999 this is the digit that crosses the limit: in "1E123456" 12345
    // still fits, so the end is 7, at the 6.
    int end;  // code units (UTF-16) from the start
};

// Zero also has kind P, with exponent and mantissa 0. The other kinds in the table are 0 for NaN
// and 2 and -2 for the infinities.
constexpr int8_t P = 1, N = -1;

// Values are those after normalising to twelve digits, so a parser that rounded to fifteen first
// could go wrong: 0.1234567890125000001 would become the tie ...0125 and round to the even ...012,
// while the nonzero tail must push it up to ...013.
const ParseCase k_parseCases[] = {
    // Plain numbers and separators.
    {"1234.5", 0, true, 0, P, 3, 0x0123450000000000, 6},
    {"1,234.5", u',', true, 0, P, 3, 0x0123450000000000, 7},
    {"1,2,3", u',', true, 0, P, 2, 0x0123000000000000, 5},
    {"000.00123", 0, true, 0, P, -3, 0x0123000000000000, 9},
    {".5", 0, true, 0, P, -1, 0x0500000000000000, 2},
    {"7.", 0, true, 0, P, 0, 0x0700000000000000, 2},
    {"0", 0, true, 0, P, 0, 0, 1},
    {"-0.0", 0, true, 0, P, 0, 0, 4},  // no negative zero
    {"-2.5", 0, true, 0, N, 0, 0x0250000000000000, 4},
    {"\u22122.5", 0, true, 0, N, 0, 0x0250000000000000, 4},
    {"123456789012345678", 0, true, 0, P, 17, 0x0123456789012000, 18},
    // Exponents.
    {"1.5E3", 0, true, 0, P, 3, 0x0150000000000000, 5},
    {"1.5E+3", 0, true, 0, P, 3, 0x0150000000000000, 6},
    {"1.5E-3", 0, true, 0, P, -3, 0x0150000000000000, 6},
    {"1.5E\u22123", 0, true, 0, P, -3, 0x0150000000000000, 6},
    {"E5", 0, true, 0, P, 0, 0, 2},  // an exponent alone reads as zero
    {"1E499", 0, true, 0, P, 499, 0x0100000000000000, 5},
    {"1E500", 0, true, 0, P, 499, 0x0999999999999000, 5},  // saturates when normalised
    {"1E-500", 0, true, 0, P, 0, 0, 6},                    // flushes when normalised
    {"1E49999", 0, true, 0, P, 499, 0x0999999999999000, 7},
    // Ties and digits beyond the fifteenth: one rounding, half to even.
    {"1.000000000005", 0, true, 0, P, 0, 0x0100000000000000, 14},
    {"1.000000000015", 0, true, 0, P, 0, 0x0100000000002000, 14},
    {"0.1234567890125", 0, true, 0, P, -1, 0x0123456789012000, 15},
    {"0.1234567890125000001", 0, true, 0, P, -1, 0x0123456789013000, 21},
    {"1.00000000000500000000000001", 0, true, 0, P, 0, 0x0100000000001000, 28},
    {"2.49999999999950000000", 0, true, 0, P, 0, 0x0250000000000000, 22},
    // Keywords.
    {"NaN", 0, true, 0, 0, 0, 0, 3},
    {"Inf", 0, true, 0, 2, 49999, 0x0999999999999999, 3},
    {"+Inf", 0, true, 0, 2, 49999, 0x0999999999999999, 4},
    {"-Inf", 0, true, 0, -2, 49999, 0x0999999999999999, 4},
    {"Infinity", 0, true, 22, 2, 49999, 0x0999999999999999, 3},  // value kept
    {"Infinity", 0, false, 0, 2, 49999, 0x0999999999999999, 3},
    // Errors: the value becomes NaN and the end marks the failing place.
    {"In", 0, true, 21, 0, 0, 0, 0},
    {"-", 0, true, 21, 0, 0, 0, 1},
    {"", 0, true, 21, 0, 0, 0, 0},
    {"1.2.3", 0, true, 20, 0, 0, 0, 3},
    {"1E", 0, true, 19, 0, 0, 0, 2},
    {"1E+", 0, true, 19, 0, 0, 0, 3},
    {"1E50000", 0, true, 19, 0, 0, 0, 6},
    {"1E123456", 0, true, 19, 0, 0, 0, 7},
    {"12.5\u00B0", 0, true, 22, 0, 0, 0, 4},
    // Text after the number.
    {"12abc", 0, true, 22, P, 1, 0x0120000000000000, 2},
    {"12abc", 0, false, 0, P, 1, 0x0120000000000000, 2},
    {"1.5 ", 0, true, 22, P, 0, 0x0150000000000000, 3},
};

// Takes x by value, so normalising here leaves the caller's number as the parser wrote it.
void CheckParse(const ParseCase& c, TDecStatus status, TDecimal x, int end) {
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
    // Status 22 is included because its value can be kept. Normalising brings it into the table's
    // range: 1E500 becomes 9.99999999999E499 and 1E-500 becomes 0.
    if (c.status == 0 || c.status == 22) DecNormalize(0, x);
    EXPECT_EQ(x.m_kind, c.kind) << c.text << ": " << Show(x);
    // A NaN is known by its kind alone; the zeros in those rows are only fillers.
    if (c.kind != 0) {
        EXPECT_EQ(x.m_exp, c.exp) << c.text << ": " << Show(x);
        EXPECT_EQ(x.m_mant, c.mant) << c.text << ": " << Show(x);
    }
}

TEST(DecParseW, ReadsNumbersAndReportsErrorsWithTheirPosition) {
    for (const ParseCase& c : k_parseCases) {
        const std::u16string text = Utf16(c.text);
        TDecimal x;
        // Starting from a number means that a NaN found afterwards was put there by the parser.
        DecSetZero(x);
        const char16_t* end = nullptr;
        const TDecStatus status = DecParseW(text.c_str(), x, &end, c.whole, u'.', c.grouping);
        // The end points into text's own buffer, so text must stay alive and unchanged until the
        // subtraction.
        CheckParse(c, status, x, static_cast<int>(end - text.c_str()));
    }
}

TEST(DecParse, ReadsTheSameTextsAsUtf8) {
    for (const ParseCase& c : k_parseCases) {
        const std::string text = c.text;
        TDecimal x;
        DecSetZero(x);
        const char* end = nullptr;
        const TDecStatus status =
            DecParse(text.c_str(), x, &end, c.whole, '.', static_cast<char>(c.grouping));
        // Convert the byte offset back to UTF-16 units for the shared table.
        const int units = static_cast<int>(Utf16(std::string(text.c_str(), end)).size());
        CheckParse(c, status, x, units);
    }
}

TEST(DecParseW, CommaAsDecimalPointAndPointAsGrouping) {
    TDecimal x;
    EXPECT_EQ(DecParseW(u"1.234,5", x, nullptr, true, u',', u'.'), 0);
    DecNormalize(0, x);
    EXPECT_EQ(x.m_exp, 3);
    EXPECT_EQ(x.m_mant, 0x0123450000000000u);
    // With grouping 0 the comma is only the decimal point, so the second one is an error, as in
    // "1.2.3".
    EXPECT_EQ(DecParseW(u"1,2,3", x, nullptr, true, u',', 0), 20);
}

TEST(DecParseW, LeavesTheObjectHeaderBytesAlone) {
    TDecimal x;
    x.m_type = 0;
    // Copying a whole TDecimal over the result would replace this 7, so the parser has to write
    // the value fields alone.
    x.m_refCount = 7;
    DecParseW(u"1.5", x, nullptr, true, u'.', 0);
    EXPECT_EQ(x.m_refCount, 7);
    // The second point takes the error path, where storing NaN must spare the count as well.
    DecParseW(u"1..5", x, nullptr, true, u'.', 0);
    EXPECT_EQ(x.m_refCount, 7);
}

struct DmsCase {
    const char* text;
    TDecStatus status;
    int8_t kind;
    int32_t exp;
    uint64_t mant;
};

// Minutes count as 1/60 and seconds as 1/3600 of a degree: 10 + 30/60 + 15.5/3600 = 10.5043055556,
// stored as 1.05043055556 with exp 1.
TEST(DecParseW, DegreesMinutesSecondsCarryTheMark) {
    const DmsCase cases[] = {
        {"10\u00B030\u2032", 0, P, 1, 0x0105000000000000},
        {"-10\u00B030\u2032", 0, N, 1, 0x0105000000000000},
        {"\u221210\u00B030\u2032", 0, N, 1, 0x0105000000000000},
        {"10\u00B030\u203215.5\u2033", 0, P, 1, 0x0105043055556000},
        {"10\u00B030\u203215.5", 0, P, 1, 0x0105043055556000},
        {"10\u00B030", 0, P, 1, 0x0105000000000000},  // minutes without their mark
        {"10\u00B0", 0, P, 1, 0x0100000000000000},
        {"-0\u00B030\u2032", 0, N, -1, 0x0500000000000000},  // the sign reaches the minutes
        {"0\u00B00\u20320.036\u2033", 0, P, -5, 0x0100000000000000},
        {"1\u00B01000001\u2032", 22, P, 0, 0},
        {"1\u00B01\u20321000001", 22, P, 0, 0},
    };
    for (const DmsCase& c : cases) {
        const std::u16string text = Utf16(c.text);
        TDecimal x;
        DecSetZero(x);
        EXPECT_EQ(DecParseW(text.c_str(), x, nullptr, true, u'.', 0), c.status) << c.text;
        // Refused texts, such as 1000001 minutes, are checked by status only; their value columns
        // are fillers.
        if (c.status != 0) continue;
        // Tested before DecNormalize, so the mark is seen as the parser left it.
        EXPECT_EQ(x.m_flags & k_decFlagDms, k_decFlagDms) << c.text;
        DecNormalize(0, x);
        EXPECT_EQ(x.m_kind, c.kind) << c.text << ": " << Show(x);
        EXPECT_EQ(x.m_exp, c.exp) << c.text << ": " << Show(x);
        EXPECT_EQ(x.m_mant, c.mant) << c.text << ": " << Show(x);
        // The 8-bit parser reads the marks as UTF-8.
        TDecimal y;
        DecSetZero(y);
        EXPECT_EQ(DecParse(c.text, y, nullptr, true, '.', 0), 0) << c.text;
        EXPECT_EQ(y.m_flags & k_decFlagDms, k_decFlagDms) << c.text;
        DecNormalize(0, y);
        // Both sides are normalised, so equality with x carries the table's value checks over to
        // the 8-bit parser.
        EXPECT_TRUE(DecEqual(x, y)) << c.text << ": " << Show(y);
    }
}

// Random texts over the characters the parser cares about: it stops inside the
// text, answers one of its statuses, and leaves NaN exactly on the errors that
// clear the value.
TEST(DecParseW, RandomTextsStayInsideAndAnswerKnownStatuses) {
    const char16_t alphabet[] = u"0123456789.,E+-\u2212\u00B0\u2032\u2033NaIf x";
    // The fixed seed and the plain remainders give the same texts on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 50000; ++i) {
        std::u16string text;
        const int length = static_cast<int>(random() % 24);
        // std::size counts the literal's terminating zero; subtracting 1 keeps it from being drawn
        // and cutting a text short.
        for (int j = 0; j < length; ++j) text += alphabet[random() % (std::size(alphabet) - 1)];
        TDecimal x;
        DecSetZero(x);
        const char16_t* end = nullptr;
        // Odd rounds demand that the whole text be used, even rounds allow a rest.
        const TDecStatus status = DecParseW(text.c_str(), x, &end, (i & 1) != 0, u'.', u',');
        ASSERT_TRUE(status == 0 || (status >= 19 && status <= 22)) << status;
        // The end may equal the terminator's position but not pass it.
        ASSERT_TRUE(end >= text.c_str() && end <= text.c_str() + text.size());
        // 22 is left out, since it can come with a kept value.
        if (status >= 19 && status <= 21) {
            ASSERT_EQ(x.m_kind, k_decKindNaN);
        }
        if (status == 0) {
            DecNormalize(0, x);
            // NaN is a valid result of status 0, from the keyword. Otherwise fifteen digits fill
            // the low 60 bits, and a nonzero top digit would mean a carry left unshifted.
            ASSERT_TRUE(x.m_kind == k_decKindNaN || (x.m_mant >> 60) == 0);
        }
    }
}

// The text comes first and may run on after the keyword; case matters, a text shorter than the
// keyword fails, and an empty keyword matches.
TEST(DecTextHasPrefix, MatchesWholeKeywordsOnly) {
    EXPECT_TRUE(DecTextHasPrefixW(u"Infinity", u"Inf"));
    EXPECT_TRUE(DecTextHasPrefixW(u"NaN", u"NaN"));
    EXPECT_FALSE(DecTextHasPrefixW(u"In", u"Inf"));
    EXPECT_FALSE(DecTextHasPrefixW(u"inf", u"Inf"));
    EXPECT_TRUE(DecTextHasPrefix("+Inf5", "+Inf"));
    EXPECT_FALSE(DecTextHasPrefix("Na", "NaN"));
    EXPECT_TRUE(DecTextHasPrefix("x", ""));
}

}  // namespace
