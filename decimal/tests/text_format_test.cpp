// Tests of the formatters (narrow literals hold UTF-8): every display mode under its budgets, the
// fraction and degrees-minutes-seconds forms, the UTF-8 twin, bounded writing, and the parse/format
// round trip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "text_test_util.h"

namespace {

using texttest::FormatW;
using texttest::k_pointChars;
using texttest::Num;
using texttest::Show;

constexpr uint32_t k_std = k_decFmtStandard;
constexpr uint32_t k_fix = k_decFmtFixed;
constexpr uint32_t k_sci = k_decFmtScientific;
constexpr uint32_t k_eng = k_decFmtEngineering;
constexpr uint32_t k_sep = k_decFmtCountSeparators;
constexpr uint32_t k_frac = k_decFmtFraction;
constexpr uint32_t k_dms = k_decFmtDms;

struct FormatCase {
    const char* value;
    unsigned digitBudget, widthBudget, modeDigits;
    uint32_t flags;
    const char* expected;  // UTF-8 of the UTF-16 text; "<null>" when it cannot be laid out
};

void CheckTable(const FormatCase* cases, std::size_t count, uint32_t chars) {
    for (std::size_t i = 0; i < count; ++i) {
        const FormatCase& c = cases[i];
        const uint32_t layout = DecFormatLayout(c.digitBudget, c.widthBudget, c.modeDigits);
        EXPECT_EQ(FormatW(Num(c.value), layout, c.flags, chars), c.expected)
            << c.value << " layout " << c.digitBudget << "/" << c.widthBudget << "/" << c.modeDigits
            << " flags 0x" << std::hex << c.flags;
    }
}

TEST(DecFormatW, StandardModeFitsTheBudgetsOrTurnsScientific) {
    const FormatCase cases[] = {
        {"12345.5", 12, 12, 0, k_std, "12345.5"},
        {"0.0001234", 12, 12, 0, k_std, "0.0001234"},
        {"0.0001234", 12, 8, 0, k_std, "1.234E\u22124"},
        {"3.14159265359", 12, 12, 0, k_std, "3.14159265359"},
        {"3.14159265359", 12, 12, 0, k_std | k_sep, "3.1415926536"},  // the point counts
        {"-3.14159265359", 12, 12, 0, k_std | k_decFmtCountSign, "\u22123.1415926536"},
        {"2", 12, 12, 0, k_std, "2"},
        {"0", 12, 12, 0, k_std, "0"},
        {"-0.5", 12, 12, 0, k_std, "\u22120.5"},
        {"0.5", 12, 12, 0, k_std | k_decFmtNoLeadingZero, ".5"},
        {"123456789012", 12, 12, 0, k_std, "123456789012"},
        {"1234567890123", 12, 12, 0, k_std, "1.234567890E12"},  // the exponent counts
        {"1234567890123", 12, 14, 0, k_std, "1.23456789012E12"},
        {"1E20", 12, 12, 0, k_std, "1E20"},
        {"1E20", 12, 30, 0, k_std, "1E20"},  // 21 digits exceed the digit budget
        {"-1.23456789012E-300", 12, 12, 0, k_std, "\u22121.23456789E\u2212300"},
        {"-1.23456789012E-300", 12, 18, 0, k_std, "\u22121.23456789012E\u2212300"},
        {"0.0123456789012", 12, 15, 0, k_std, "0.0123456789"},
        {"0.0123456789012", 12, 14, 0, k_std, "1.23456789012E\u22122"},  // shortfall 2: re-rounded
        {"0.0000123456789012", 12, 20, 0, k_std, "1.23456789012E\u22125"},
        {"0.99999999999951", 12, 12, 0, k_std, "1"},
        {"9.99999999999E499", 12, 15, 0, k_std, "9.99999999999E499"},
        {"9.99999999999E499", 12, 12, 0, k_std, "1.00000000E500"},
        {"1E-499", 12, 12, 0, k_std, "1E\u2212499"},
        {"1.5", 0, 0, 0, k_std, "<null>"},
    };
    CheckTable(cases, std::size(cases), k_pointChars);
}

// Twelve-digit values in the calculator's usual budgets (12 digits, 24 units),
// worked by hand: a value below one that keeps fewer significant digits is
// rounded once (half away from zero) to the count that fits, one that must
// lose digits after the point is rounded to the places there is room for, and
// a rounding that carries into a new leading digit is laid out again. Both
// encodings (the 8-bit one writes the exponent's minus as '-').
TEST(DecFormat, TwelveDigitsInTheUsualBudgetsRoundOnceToWhatFits) {
    constexpr uint32_t k_sign = k_decFmtCountSign;
    const FormatCase cases[] = {
        {"0.123456789012", 12, 24, 0, k_std, "0.12345678901"},
        {"0.876543210987", 12, 24, 0, k_std, "0.87654321099"},
        {"0.0999999999995", 12, 24, 0, k_std, "0.1"},  // carries to 0.1
        {"0.999999999995", 12, 24, 0, k_std, "1"},     // carries to 1
        {"-0.00123456789012", 12, 24, 0, k_std, "\u22120.00123456789"},
        {"0.000123456789012", 12, 24, 0, k_std, "1.23456789012E\u22124"},
        {"0.0000000000123456789012", 12, 24, 0, k_std, "1.23456789012E\u221211"},
        {"1.23456789012E-100", 12, 24, 0, k_std, "1.23456789012E\u2212100"},
        {"-1234.56789012", 12, 24, 0, k_std | k_sign, "\u22121234.5678901"},
        {"-9999.99999999", 12, 24, 0, k_std | k_sign, "\u221210000"},  // carries to 10000
        {"123.456789012", 12, 24, 0, k_std | k_sep, "123.45678901"},
        {"123456789012", 12, 24, 0, k_std, "123456789012"},
        {"1234567890120", 12, 24, 0, k_std, "1.23456789012E12"},
        {"1.23456789012E20", 12, 24, 0, k_std, "1.23456789012E20"},
        {"-4.5E-7", 12, 24, 0, k_std, "\u22120.00000045"},
    };
    CheckTable(cases, std::size(cases), k_pointChars);
    for (const FormatCase& c : cases) {
        // The expected text with the exponent's minus sign (U+2212) as '-'.
        const std::string minus = "E\u2212";
        std::string expected;
        for (const char* p = c.expected; *p;) {
            if (std::strncmp(p, minus.c_str(), minus.size()) == 0) {
                expected += "E-";
                p += minus.size();
            } else {
                expected += *p++;
            }
        }
        char buffer[64];
        const char* text = DecFormat(Num(c.value), buffer, k_pointChars,
                                     DecFormatLayout(c.digitBudget, c.widthBudget, 0), c.flags);
        EXPECT_STREQ(text, expected.c_str()) << c.value;
    }
}

// The Home screen's words (point '.', no grouping, letter 'E', the digit budget
// 16, the leading zero left out) on a line 16 wide and one 40 wide, worked by
// hand: every digit positional while the text fits, scientific beyond, and below
// one a value rounded to the significant digits that fit when only a few must go.
// Both encodings (the 8-bit one writes the exponent's minus as '-').
TEST(DecFormat, HomeScreenWordsKeepEveryDigitWhileTheTextFits) {
    struct Case {
        const char* value;
        unsigned width;
        const char* expected16;
        const char* expected8;
    } const cases[] = {
        {"0.333333333333", 16, ".333333333333", ".333333333333"},
        {"-0.5", 16, "\u2212.5", "\u2212.5"},
        {"-7", 16, "\u22127", "\u22127"},
        {"123.45", 16, "123.45", "123.45"},
        {"0.00123456789012", 16, ".00123456789012", ".00123456789012"},
        {"0.000123456789012", 16, "1.23456789012E\u22124", "1.23456789012E-4"},
        {"0.000123456789012", 40, ".000123456789012", ".000123456789012"},
        {"0.0000123456789012", 40, ".000012345678901", ".000012345678901"},
        {"-0.000000123456789012", 16, "\u22121.23456789012E\u22127", "\u22121.23456789012E-7"},
        {"1234567890120000", 16, "1234567890120000", "1234567890120000"},
        {"12345678901200000", 40, "1.23456789012E16", "1.23456789012E16"},
        {"-5E-499", 16, "\u22125E\u2212499", "\u22125E-499"},
        {"9.99999999999E499", 16, "9.99999999999E499", "9.99999999999E499"},
    };
    const uint32_t chars = DecFormatChars(u'.', 0, u'E', u' ');
    const uint32_t flags = k_std | k_decFmtNoLeadingZero;
    for (const Case& c : cases) {
        const uint32_t layout = DecFormatLayout(16, c.width, 12);
        EXPECT_EQ(FormatW(Num(c.value), layout, flags, chars), c.expected16) << c.value;
        char buffer[64];
        EXPECT_STREQ(DecFormat(Num(c.value), buffer, chars, layout, flags), c.expected8) << c.value;
    }
}

TEST(DecFormatW, GroupingCharacters) {
    const FormatCase cases[] = {
        {"12345.5", 12, 12, 0, k_std, "12,345.5"},
        {"1234567", 12, 12, 0, k_std, "1,234,567"},
        {"123", 12, 12, 0, k_std, "123"},
        {"-1234.5", 12, 12, 2, k_fix, "\u22121,234.50"},
        {"123456789012", 12, 12, 0, k_std | k_sep, "1.23456789E11"},  // the groups count
        {"123456789", 15, 15, 0, k_std | k_sep, "123,456,789"},
    };
    CheckTable(cases, std::size(cases), DecFormatChars(u'.', u',', u'E'));
    const FormatCase comma[] = {{"12345.5", 12, 12, 0, k_std, "12.345,5"}};
    CheckTable(comma, 1, DecFormatChars(u',', u'.', u'E'));
}

TEST(DecFormatW, FixedModeKeepsItsPlaces) {
    const FormatCase cases[] = {
        {"3", 12, 12, 2, k_fix, "3.00"},
        {"0.4", 12, 12, 2, k_fix, "0.40"},
        {"0.7", 12, 12, 2, k_fix, "0.70"},
        {"0.001234", 12, 12, 2, k_fix, "0.0012"},  // below 0.5 places are significant digits
        {"2.345", 12, 12, 2, k_fix, "2.35"},       // half away from zero
        {"-2.345", 12, 12, 2, k_fix, "\u22122.35"},
        {"9.999", 12, 12, 2, k_fix, "10.00"},
        {"12345678.5", 12, 12, 4, k_fix, "12345678.5000"},
        {"12345678901.25", 12, 12, 4, k_fix, "12345678901.2"},
        {"1234567890123", 12, 12, 2, k_fix, "1.23E12"},
        {"3", 12, 12, 0, k_fix, "3"},
    };
    CheckTable(cases, std::size(cases), k_pointChars);
}

TEST(DecFormatW, ScientificAndEngineering) {
    const FormatCase cases[] = {
        {"12345", 12, 12, 2, k_eng, "12.35E3"},
        {"12345", 12, 12, 2, k_sci, "1.23E4"},
        {"0.0123", 12, 12, 2, k_eng, "12.30E\u22123"},
        {"0.123", 12, 12, 1, k_eng, "123.0E\u22123"},
        {"999.996", 12, 12, 2, k_eng, "1.00E3"},  // the rounding carries into a new group
        {"9.996", 12, 12, 2, k_sci, "1.00E1"},
        {"1.5", 12, 12, 3, k_sci, "1.500"},  // a zero exponent is not written
        {"0", 12, 12, 2, k_sci, "0.00"},
        {"-1.5E-5", 12, 12, 3, k_sci, "\u22121.500E\u22125"},
        {"1.23456789012E100", 12, 12, 11, k_sci, "1.23456789E100"},  // shrunk to the width
        {"1.5E-5", 12, 12, 3, k_sci | k_decFmtExpPrefix, "1.500*E\u22125"},
    };
    CheckTable(cases, std::size(cases), DecFormatChars(u'.', 0, u'E', u'*'));
    const FormatCase noLetter[] = {{"1.5E-5", 12, 12, 3, k_sci, "1.500"}};
    CheckTable(noLetter, 1, DecFormatChars(u'.', 0, 0));
}

// A rounding that carries past the leading digits moves the value into the next exponent:
// the digits before the point and the printed exponent must both follow the carried value.
TEST(DecFormatW, EngineeringCarryFollowsTheRoundedValue) {
    const FormatCase cases[] = {
        {"9.999", 12, 12, 2, k_eng, "10.00"},
        {"9.96", 12, 12, 1, k_eng, "10.0"},
        {"99.999", 12, 12, 2, k_eng, "100.00"},
        {"9.9999E-6", 12, 12, 3, k_eng, "10.000E\u22126"},
        {"99.96", 12, 12, 1, k_eng, "100.0"},
        {"9.5", 12, 12, 0, k_eng, "10"},
        {"99.5", 12, 12, 0, k_eng, "100"},
        {"999.5", 12, 12, 0, k_eng, "1E3"},
        {"0.99999", 12, 12, 1, k_eng, "1.0"},
        {"0.0999996", 12, 12, 2, k_eng, "100.00E\u22123"},
        {"0.009996", 12, 12, 2, k_eng, "10.00E\u22123"},
        {"9.99999999999E-7", 12, 12, 3, k_eng, "1.000E\u22126"},
        {"-9.999", 12, 12, 2, k_eng, "\u221210.00"},
        {"-99.999E3", 12, 12, 2, k_eng, "\u2212100.00E3"},
        {"99.9999999999", 12, 12, 9, k_eng, "100.000000000"},
        // No carry: the digits stand as rounded.
        {"999.99", 12, 12, 2, k_eng, "999.99"},
        {"0.9999", 12, 12, 2, k_eng, "999.90E\u22123"},
        {"0.09996", 12, 12, 2, k_eng, "99.96E\u22123"},
        {"9.9999E5", 12, 12, 3, k_eng, "999.990E3"},
        // Scientific notation carries the same way.
        {"9.9999E-6", 12, 12, 3, k_sci, "1.000E\u22125"},
        {"-99.96", 12, 12, 2, k_sci, "\u22121.00E2"},
    };
    CheckTable(cases, std::size(cases), k_pointChars);
}

TEST(DecFormatW, FractionForm) {
    const FormatCase cases[] = {
        {"0.75", 12, 12, 12, k_frac, "3/4"},
        {"2.5", 12, 12, 12, k_frac, "2+1/2"},
        {"2.5", 12, 12, 12, k_frac | k_decFmtImproper, "5/2"},
        {"2.5", 12, 12, 12, k_frac | k_decFmtParentheses, "(2+1/2)"},
        {"-2.5", 12, 12, 12, k_frac, "\u22122\u22121/2"},
        {"-0.75", 12, 12, 12, k_frac, "\u22123/4"},
        {"0.333333333333", 12, 12, 12, k_frac, "1/3"},
        {"0.123456789012", 12, 12, 12, k_frac, "1370699/11102662"},
        {"3.14159265359", 12, 12, 3, k_frac, "3+1/7"},
        {"3.14159265359", 12, 12, 6, k_frac | k_decFmtImproper, "355/113"},
        {"7", 12, 12, 12, k_frac | k_fix, "7"},  // whole numbers: standard mode
        {"2.000001", 12, 12, 5, k_frac, "2"},    // the approximation is whole
        {"0.75", 12, 2, 12, k_frac, "3/4"},
        {"0.75", 12, 0, 12, k_frac, "<null>"},  // a part that cannot be laid out
    };
    CheckTable(cases, std::size(cases), k_pointChars);
}

TEST(DecFormatW, DegreesMinutesSeconds) {
    const FormatCase cases[] = {
        {"10.5", 12, 12, 0, k_dms, "10\u00B030"},
        {"10.5125", 12, 12, 0, k_dms, "10\u00B030\u203245"},
        {"10.50001", 12, 12, 0, k_dms, "10\u00B030\u20320.036\u2033"},
        {"10", 12, 12, 0, k_dms, "10"},
        {"10.99999999997", 12, 12, 0, k_dms, "11"},
        {"-10.99999999997", 12, 12, 0, k_dms, "\u221211"},
        {"-10.5", 12, 12, 0, k_dms, "\u221210\u00B030"},
        {"-0.5", 12, 12, 0, k_dms, "\u22120\u00B030"},
        {"0.0002777777777", 12, 12, 0, k_dms, "0\u00B00\u20321"},  // one second, carried
        {"10.5043055556", 12, 12, 0, k_dms, "10\u00B030\u203215.5000002\u2033"},
        {"1E-12", 12, 12, 0, k_dms, "1E\u221212"},  // too small for the form
        {"10.5", 12, 12, 0, k_dms | k_frac, "10+1/2"},
    };
    CheckTable(cases, std::size(cases), k_pointChars);
}

TEST(DecFormatW, ValueMarkedAsDegreesIsWrittenInThatForm) {
    TDecimal x;
    ASSERT_EQ(DecParseW(u"10\u00B030\u2032", x, nullptr, true, u'.', 0), 0);
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_std), "10\u00B030");
    DecNormalize(0, x);  // normalising drops the mark
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_std), "10.5");
}

TEST(DecFormatW, SpecialValues) {
    TDecimal x;
    DecSetNaN(x);
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_std), "NaN");
    DecSetInf(x, false);
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_sci), "Inf");
    DecSetInf(x, true);
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_frac), "-Inf");
    DecSetValue(x, k_decKindPositiveAlt, 0, 0x0150000000000000);  // kind 3 is positive
    EXPECT_EQ(FormatW(x, DecFormatLayout(12, 12, 0), k_std), "1.5");
}

TEST(DecFormat, WritesUtf8WithAsciiExponentSign) {
    struct Case {
        const char* value;
        uint32_t flags;
        const char* expected;
    } const cases[] = {
        {"-1.5E-5", k_sci, "\u22121.500E-5"},
        {"10.50001", k_dms, "10\u00B030\u20320.036\u2033"},
        {"-2.5", k_frac, "\u22122\u22121/2"},
        {"1234.5", k_std, "1234.5"},
    };
    for (const Case& c : cases) {
        char buffer[k_decFormatMaxBytes];
        const char* text =
            DecFormat(Num(c.value), buffer, k_pointChars, DecFormatLayout(12, 12, 3), c.flags);
        ASSERT_NE(text, nullptr) << c.value;
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

// Every mode, on values that make long texts, into buffers of every size inside
// a guard region: the formatter writes nothing past the size it is given and
// answers null exactly when the text does not fit.
TEST(DecFormatW, NeverWritesPastItsBuffer) {
    const char* values[] = {"-1234567.89012",      "-0.000123456789012", "-3.14159265359",
                            "-9.99999999999E-499", "-0.333333333333",    "-10.50001"};
    const uint32_t modes[] = {k_std, k_fix, k_sci, k_eng, k_frac, k_frac | 1 | 0x2000, k_dms};
    const uint32_t chars = DecFormatChars(u'.', u',', u'E', u'*');
    const uint32_t layout = DecFormatLayout(255, 255, 255);
    constexpr std::size_t k_guard = 64;
    for (const char* value : values) {
        for (uint32_t mode : modes) {
            const uint32_t flags = mode | k_decFmtExpPrefix;
            const TDecimal x = Num(value);
            char16_t full[k_decFormatMaxUnits];
            ASSERT_NE(DecFormatW(x, full, chars, layout, flags), nullptr) << value;
            const std::size_t length = std::char_traits<char16_t>::length(full);
            for (std::size_t size = 0; size <= length + 1; ++size) {
                std::vector<char16_t> area(size + k_guard, u'#');
                const char16_t* text = DecFormatW(x, area.data(), size, chars, layout, flags);
                EXPECT_EQ(text != nullptr, size > length) << value << " size " << size;
                if (text != nullptr) {
                    EXPECT_EQ(std::u16string(text), std::u16string(full));
                }
                for (std::size_t i = size; i < area.size(); ++i)
                    ASSERT_EQ(area[i], u'#') << value << " mode " << mode << " size " << size;
            }
            // The same for the UTF-8 form, whose marks take several bytes.
            char full8[k_decFormatMaxBytes];
            ASSERT_NE(DecFormat(x, full8, chars, layout, flags), nullptr);
            const std::size_t length8 = std::strlen(full8);
            for (std::size_t size = 0; size <= length8 + 1; ++size) {
                std::vector<char> area(size + k_guard, '#');
                const char* text = DecFormat(x, area.data(), size, chars, layout, flags);
                EXPECT_EQ(text != nullptr, size > length8) << value << " size " << size;
                for (std::size_t i = size; i < area.size(); ++i)
                    ASSERT_EQ(area[i], '#') << value << " mode " << mode << " size " << size;
            }
        }
    }
}

// Whatever the budgets and flags, a buffer of k_decFormatMaxUnits holds the text.
TEST(DecFormatW, MaxUnitsHoldsEveryText) {
    std::mt19937_64 random(12345);
    std::size_t longest = 0;
    for (int i = 0; i < 20000; ++i) {
        TDecimal x;
        const bool negative = (random() & 1) != 0;
        DecSetValue(x, negative ? k_decKindNegative : k_decKindPositive,
                    static_cast<int32_t>(random() % 999) - 499,
                    0x0100000000000000ULL | (random() & 0x00FFFFFFFFFFF000ULL));
        // Keep valid BCD: replace nibbles above 9.
        uint64_t m = x.m_mant;
        for (int n = 3; n < 14; ++n)
            if (((m >> (4 * n)) & 0xF) > 9) m &= ~(0xFULL << (4 * n));
        x.m_mant = m;
        const uint32_t layout = static_cast<uint32_t>(random() & 0xFFFFFF) | 0xFF00;
        const uint32_t flags = static_cast<uint32_t>(random() & 0x39FB);
        const uint32_t chars = DecFormatChars(u'.', u',', u'E', u'*');
        static char16_t big[16384];
        char16_t bounded[k_decFormatMaxUnits];
        const char16_t* reference = DecFormatW(x, big, chars, layout, flags);
        const char16_t* text = DecFormatW(x, bounded, chars, layout, flags);
        ASSERT_EQ(text != nullptr, reference != nullptr) << Show(x) << " flags " << flags;
        if (reference != nullptr) longest = std::max(longest, std::u16string(reference).size());
        static char big8[16384];
        char bounded8[k_decFormatMaxBytes];
        ASSERT_EQ(DecFormat(x, bounded8, chars, layout, flags) != nullptr,
                  DecFormat(x, big8, chars, layout, flags) != nullptr)
            << Show(x) << " flags " << flags;
    }
    EXPECT_LT(longest, k_decFormatMaxUnits);
}

TEST(DecDigitsNeeded, CountsPositionalDigits) {
    struct Case {
        const char* value;
        int digits;
    } const cases[] = {{"0", 1},       {"7", 1},       {"100", 3},     {"123.45", 5},
                       {"0.00123", 3}, {"1.5E20", 21}, {"1.5E13", 14}, {"9.87654321E13", 14},
                       {"0.5", 1},     {"-12.25", 4}};
    for (const Case& c : cases) EXPECT_EQ(DecDigitsNeeded(Num(c.value)), c.digits) << c.value;
}

TEST(DecFormatSlack, CountsWhatTheFlagsSay) {
    const uint32_t layout = DecFormatLayout(12, 14, 0);
    const uint32_t chars = DecFormatChars(u'.', u',', u'E');
    TDecimal neg = Num("-1");
    TDecimal pos = Num("1");
    EXPECT_EQ(DecFormatSlack(pos, layout, 3, 0, 4, chars), 5);
    EXPECT_EQ(DecFormatSlack(neg, layout, 3, k_decFmtCountSign, 4, chars), 4);
    EXPECT_EQ(DecFormatSlack(pos, layout, 3, k_sep, 0, chars), 8);         // the lone point
    EXPECT_EQ(DecFormatSlack(pos, layout, 7, k_sep, 0, chars), 2);         // 1,234,567.
    EXPECT_EQ(DecFormatSlack(pos, layout, 7, k_sep, 0, k_pointChars), 4);  // no grouping
    TDecimal exp = pos;
    exp.m_exp = -123;                                           // the printed exponent
    EXPECT_EQ(DecFormatSlack(exp, layout, 1, 0, 9, chars), 1);  // width: 14 - 10 - 3
    EXPECT_EQ(DecFormatSlack(exp, layout, 1, 0x20 | 0x40 | 0x80, 9, chars), -2);
}

// Formatting with budgets that admit twelve digits and parsing the text back
// gives the same value, in standard and scientific modes, for random values.
TEST(DecFormat, RoundTripsTwelveDigitValues) {
    std::mt19937_64 random(2024);
    const struct {
        uint32_t layout;
        uint32_t flags;
    } modes[] = {{DecFormatLayout(14, 15, 0), k_std}, {DecFormatLayout(12, 16, 11), k_sci}};
    for (int i = 0; i < 20000; ++i) {
        uint64_t mant = 0;
        for (int n = 14; n >= 3; --n) mant |= (random() % 10) << (4 * n);
        if ((mant >> 56) == 0) mant |= 1ULL << 56;
        TDecimal x;
        DecSetValue(x, (random() & 1) ? k_decKindNegative : k_decKindPositive,
                    static_cast<int32_t>(random() % 999) - 499, mant);
        for (const auto& mode : modes) {
            char16_t text16[k_decFormatMaxUnits];
            char text8[k_decFormatMaxBytes];
            ASSERT_NE(DecFormatW(x, text16, k_pointChars, mode.layout, mode.flags), nullptr);
            ASSERT_NE(DecFormat(x, text8, k_pointChars, mode.layout, mode.flags), nullptr);
            TDecimal back16, back8;
            ASSERT_EQ(DecParseW(text16, back16, nullptr, true, u'.', 0), 0) << text8;
            ASSERT_EQ(DecParse(text8, back8, nullptr, true, '.', 0), 0) << text8;
            DecNormalize(0, back16);
            DecNormalize(0, back8);
            EXPECT_TRUE(DecEqual(back16, x)) << text8 << " vs " << Show(x);
            EXPECT_TRUE(DecEqual(back8, x)) << text8 << " vs " << Show(x);
        }
    }
}

}  // namespace
