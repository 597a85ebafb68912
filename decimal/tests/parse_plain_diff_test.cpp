// The parsers' one-pass reading of plain numbers against their general reading (called
// itself as the oracle): texts built from numbers, separators, signs, exponents and marks,
// in both encodings, whole or not, with several points and grouping characters, must give
// the same record, status and end position either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"
#include "decimal/tests/text_test_util.h"

namespace {

// A linear congruential step modulo 2^64. Its low bits repeat with short periods, and the callers
// take small remainders, so the lowest 24 bits are dropped. The state is advanced through the
// reference, which makes the whole run of texts depend on the seed alone.
uint64_t Next(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 24;
}

// A run of digits: mostly short, sometimes past fifteen or with zero runs.
std::string Digits(uint64_t& state) {
    // A length of 0 is allowed and wanted: it yields texts such as a lone sign, a point without
    // digits, or an exponent mark with nothing after it.
    const int length = int(Next(state) % 8 == 0 ? Next(state) % 22 : Next(state) % 9);
    std::string out;
    const bool zeros = Next(state) % 6 == 0;
    for (int i = 0; i < length; ++i) out += char('0' + (zeros ? 0 : Next(state) % 10));
    return out;
}

// Some pieces matter only together with the separator sets of the test below, where the apostrophe
// serves as grouping character and the digit 1 as decimal point. The escaped pieces take two or
// three bytes in UTF-8 but a single unit in UTF-16, so the same text ends at different offsets in
// the two encodings.
const char* const k_pieces[] = {".",
                                ",",
                                " ",
                                "E",
                                "E-",
                                "E+",
                                "-",
                                "+",
                                "\xE2\x88\x92",
                                "\xC2\xB0",
                                "\xE2\x80\xB2",
                                "\xE2\x80\xB3",
                                "NaN",
                                "Inf",
                                "e",
                                "'",
                                "1",
                                "x"};

// Builds an optional sign, a digit run, up to three further pieces or runs, and sometimes an
// exponent. Nothing keeps the result well formed: several points or exponent marks may follow each
// other, and the text may even be empty. Both readings have to agree on rejected texts as well as
// on accepted ones.
std::string Text(uint64_t& state) {
    std::string t;
    if (Next(state) % 3 == 0) t += Next(state) % 2 ? "-" : "\xE2\x88\x92";
    t += Digits(state);
    const int tail = int(Next(state) % 4);
    for (int i = 0; i < tail; ++i) {
        if (Next(state) % 2)
            t += k_pieces[Next(state) % (sizeof k_pieces / sizeof k_pieces[0])];
        else
            t += Digits(state);
    }
    if (Next(state) % 3 == 0) t += "E" + std::string(Next(state) % 2 ? "-" : "") + Digits(state);
    return t;
}

std::string Show(const TDecimal& x) {
    char s[64];
    // The cast gives the mantissa the exact type that %llx expects, whatever 64-bit type the field
    // has.
    std::snprintf(s, sizeof s, "flags %d kind %d exp %d mant %016llx", x.m_flags, x.m_kind, x.m_exp,
                  static_cast<unsigned long long>(x.m_mant));
    return s;
}

// Compares the whole record byte by byte, including the type and reference count that Show does
// not print. This works only if both records start out identical, so callers zero them and give
// them the same preset values.
bool Same(const TDecimal& a, const TDecimal& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ParsePlainDifferential, RandomTextsGiveTheGeneralReadingsResult) {
    struct TSeparators {
        char point;
        char grouping;
    };
    // Beyond the usual pairs the list holds awkward ones: a digit as point or as grouping, the
    // same character in both roles, and 0 for an absent separator. A 0 equals the terminator of
    // the text, so a reader that compared characters with it unconditionally could run past the
    // end.
    const TSeparators separators[] = {{'.', 0}, {'.', ','}, {',', '.'}, {',', ' '}, {'.', '\''},
                                      {'1', 0}, {'.', '5'}, {0, 0},     {'.', '.'}, {0, ','}};
    // A fixed seed keeps the texts the same from run to run, so a reported failure can be
    // repeated.
    uint64_t state = 3902;
    int plain = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string text = Text(state);
        const std::u16string text16 = texttest::Utf16(text);
        for (const TSeparators& sep : separators) {
            // With whole set or not, the two readings must agree, and each has its own way of
            // treating trailing characters, which is why status and end position are both
            // compared.
            for (const bool whole : {true, false}) {
                const std::string where = "\"" + text + "\" point '" + sep.point + "' grouping '" +
                                          sep.grouping + "'" + (whole ? " whole" : "");
                TDecimal a{}, b{};
                a.m_exp = b.m_exp = 77;  // what the parsers leave alone must stay equal too
                const char* endA = nullptr;
                const char* endB = nullptr;
                const TDecStatus sa =
                    DecParse(text.c_str(), a, &endA, whole, sep.point, sep.grouping);
                const TDecStatus sb =
                    DecParseGeneral(text.c_str(), b, &endB, whole, sep.point, sep.grouping);
                ASSERT_EQ(sa, sb) << where;
                // End positions are compared as offsets from the start of the text, which shows
                // how much each reading consumed, also when parsing fails.
                ASSERT_EQ(endA - text.c_str(), endB - text.c_str()) << where;
                ASSERT_TRUE(Same(a, b)) << where << ": " << Show(a) << " / " << Show(b);

                // The wide parsers get fresh records and the same text and separators, so the
                // UTF-16 path is held to its own general reading, not to the UTF-8 result.
                TDecimal c{}, d{};
                const char16_t* endC = nullptr;
                const char16_t* endD = nullptr;
                const TDecStatus sc = DecParseW(text16.c_str(), c, &endC, whole,
                                                char16_t(sep.point), char16_t(sep.grouping));
                const TDecStatus sd = DecParseGeneralW(text16.c_str(), d, &endD, whole,
                                                       char16_t(sep.point), char16_t(sep.grouping));
                ASSERT_EQ(sc, sd) << where << " (UTF-16)";
                ASSERT_EQ(endC - text16.c_str(), endD - text16.c_str()) << where << " (UTF-16)";
                ASSERT_TRUE(Same(c, d)) << where << " (UTF-16): " << Show(c) << " / " << Show(d);
                // Counts the combinations that parse with status 0. Each text is tried with ten
                // separator pairs and two whole settings, which makes 200000 * 20 = 4000000
                // combinations.
                plain += sa == 0;
            }
        }
    }
    // The texts reach the general reading's every road; a fair share parse.
    EXPECT_GT(plain, 100000);
}

// Plain numbers at the one-pass reading's edges: fifteen and sixteen significant digits,
// leading and trailing zeros, exponents at and past 49999, a sign with nothing after it.
TEST(ParsePlainDifferential, EdgesGiveTheGeneralReadingsResult) {
    // Leading zeros do not use up significant digits, whether before or after the point, and zeros
    // in front of an exponent do not enlarge it. A zero mantissa is paired with an exponent past
    // the limit to see that both readings treat it alike. The literal ending in "5" is split in
    // two because a hexadecimal escape takes every hex digit that follows, so an adjoining 5 would
    // become part of the escape.
    const char* const texts[] = {"123456789012345",
                                 "1234567890123456",
                                 "0.000000000000000000123456789012345",
                                 "000000000000000000001",
                                 "100000000000000",
                                 "1000000000000000",
                                 "99999999999999.9",
                                 "9.99999999999999E49999",
                                 "1E49999",
                                 "1E50000",
                                 "1E-49999",
                                 "1E-50000",
                                 "1E000000000049999",
                                 "0E99999",
                                 "0.E5",
                                 ".E5",
                                 "E5",
                                 "-",
                                 "-.",
                                 "-0",
                                 "-0.0E-3",
                                 "1.",
                                 ".1",
                                 "1..2",
                                 "1.2.3",
                                 "12\xC2\xB0",
                                 "12.5\xC2\xB0",
                                 "1E5\xC2\xB0",
                                 "1E",
                                 "1E+",
                                 "1E\xE2\x88\x92",
                                 "1E\xE2\x88\x92"
                                 "5",
                                 "-Inf",
                                 "-In",
                                 "+5"};
    for (const char* text : texts) {
        // No expected values are listed: the general reading defines the right answer, and each
        // text is tried both as a whole and as a prefix.
        for (const bool whole : {true, false}) {
            TDecimal a{}, b{};
            const char* endA = nullptr;
            const char* endB = nullptr;
            const TDecStatus sa = DecParse(text, a, &endA, whole, '.', ',');
            const TDecStatus sb = DecParseGeneral(text, b, &endB, whole, '.', ',');
            // EXPECT lets the loop go on after a mismatch, so one run reports each edge that
            // differs.
            EXPECT_EQ(sa, sb) << text;
            EXPECT_EQ(endA - text, endB - text) << text;
            EXPECT_TRUE(Same(a, b)) << text << ": " << Show(a) << " / " << Show(b);
        }
    }
}

}  // namespace
