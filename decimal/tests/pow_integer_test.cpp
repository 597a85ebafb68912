// Integer powers by exact multiplication: correctly rounded against exact fractions, and
// the same statuses and (within a unit of the twelfth digit) the same values as the
// e^(y ln|x|) road every other exponent takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/dec_test_support.h"
#include "decimal/tests/func_fixture_support.h"

namespace {

using dec_test::Dec;

// Reference path for the comparisons. The mode is passed on without k_decPowExactIntegers, so
// integer exponents are not sent down the exact road. DecNormalize then receives the raw power's
// status together with the value, so what is returned is the final status, not the raw one.
TDecStatus GeneralRoad(const TDecimal& x, const TDecimal& y, TDecimal& out, int mode) {
    return DecNormalize(DecPowRaw(x, y, out, mode), out);
}

// Differs from GeneralRoad only by the added k_decPowExactIntegers bit, so any difference between
// the two results comes from that choice of road and not from normalization or the other mode
// flags.
TDecStatus Rounded(const TDecimal& x, const TDecimal& y, TDecimal& out, int mode) {
    return DecNormalize(DecPowRaw(x, y, out, mode | k_decPowExactIntegers), out);
}

TEST(PowInteger, CorrectlyRoundedAgainstExactFractions) {
    const auto cases = func_test::ReadFixture("pow_integer.txt");
    // Guards against an empty or truncated fixture, with which the loop below would pass without
    // checking much.
    ASSERT_GT(cases.size(), 3000u);
    int exact = 0, generalExact = 0;
    for (const auto& c : cases) {
        TDecimal out{};
        const TDecStatus status = DecPow(c.m_args[0], c.m_args[1], out);
        EXPECT_TRUE(DecStatusOk(status)) << c.m_text;
        EXPECT_EQ(func_test::UlpDistance(out, c.m_expected[0]), 0) << c.m_text;
        if (func_test::UlpDistance(out, c.m_expected[0]) == 0) ++exact;
        TDecimal general{};
        // The status is dropped and nothing is asserted on this result: the general road may miss
        // the correctly rounded value, and its hits are only counted for the printed summary.
        GeneralRoad(c.m_args[0], c.m_args[1], general, k_decPowInfinityRules);
        if (func_test::UlpDistance(general, c.m_expected[0]) == 0) ++generalExact;
    }
    std::printf("correctly rounded of %zu: exact road %d, e^(y ln x) road %d\n", cases.size(),
                exact, generalExact);
}

// The cases around the exact road: its limits, zero, signs, powers of ten, the range's edges.
TEST(PowInteger, StatusesAndValuesMatchTheGeneralRoad) {
    struct TCase {
        const char* x;
        const char* n;
    };
    const TCase cases[] = {
        {"0", "0"},
        {"0", "-3"},
        {"0", "5"},
        {"-2", "3"},
        {"-2", "-3"},
        {"-2", "4"},
        {"-0.5", "64"},
        {"-0.5", "-64"},
        {"1.5", "65"},
        {"1.5", "-65"},
        {"1.5", "64"},
        {"10", "20"},
        {"1E300", "2"},
        {"1E-300", "2"},
        {"2E250", "2"},
        {"3E-250", "2"},
        {"3E-250", "-2"},
        {"2E250", "-2"},
        {"9.9E499", "2"},
        {"9.9E499", "-1"},
        {"1.1", "64"},
        {"1E-499", "-1"},
        {"9.99999999999E499", "1"},
        {"3", "1"},
        {"7", "-1"},
        {"1.00000000001", "64"},
        {"1E25000", "2"},
        {"1.2E25000", "3"},
        {"1.2E-25000", "3"},
        {"1.2E-25000", "-3"},
        {"+Inf", "2"},
        {"-Inf", "3"},
        {"+Inf", "-2"},
        {"NaN", "2"},
        {"2", "NaN"},
        {"1", "64"},
    };
    for (const TCase& c : cases) {
        const TDecimal x = Dec(c.x), y = Dec(c.n);
        // Each pair runs under no flags, then the infinity rules, then also the undefined 0^0, so
        // operands such as 0^0, 0^-3 and the infinities are compared under each set of rules.
        for (const int mode :
             {0, k_decPowInfinityRules, k_decPowInfinityRules | k_decPowZeroZeroUndefined}) {
            TDecimal fast{}, general{};
            const TDecStatus s = Rounded(x, y, fast, mode);
            const TDecStatus g = GeneralRoad(x, y, general, mode);
            const std::string where =
                std::string(c.x) + "^" + c.n + " mode " + std::to_string(mode);
            EXPECT_EQ(s, g) << where;
            EXPECT_EQ(fast.m_kind, general.m_kind) << where;
            // A distance in units means something only between two finite values of the same kind;
            // a mismatch in kind has already been reported above.
            if (fast.m_kind == general.m_kind && DecIsFinite(fast)) {
                EXPECT_LE(func_test::UlpDistance(fast, general), 1) << where;
            }
        }
    }
}

TEST(PowInteger, RandomOperandsMatchTheGeneralRoadWithinAUnit) {
    // A fixed start value makes every run draw the same operands, so a reported failure can be
    // reproduced.
    uint64_t state = 39;
    int differ = 0;
    for (int i = 0; i < 4000; ++i) {
        // The product is meant to wrap modulo 2^64, which is well defined for unsigned arithmetic;
        // a signed type would not allow it.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The remainder is at most 899999999999, so the sum always has exactly twelve digits, with
        // a nonzero first one.
        const uint64_t digits = 100000000000ULL + (state >> 20) % 900000000000ULL;
        const int exp = int((state >> 8) % 61) - 30;
        // Gives -64 to 64, zero included.
        const int n = int((state >> 2) % 129) - 64;
        // Subtracting 11 makes exp the exponent of the leading digit: digits 123456789012 with exp
        // 3 become 123456789012E-8, which is 1234.56789012.
        const std::string text = std::string((state & 2) ? "-" : "") + std::to_string(digits) +
                                 "E" + std::to_string(exp - 11);
        const TDecimal x = Dec(text), y = Dec(std::to_string(n));
        TDecimal fast{}, general{};
        const TDecStatus s = DecPowStrict(x, y, fast);
        // These flags have to describe the same rules as DecPowStrict, or the statuses and kinds
        // compared below would differ for reasons unrelated to accuracy.
        const TDecStatus g =
            GeneralRoad(x, y, general, k_decPowInfinityRules | k_decPowZeroZeroUndefined);
        const std::string where = text + "^" + std::to_string(n);
        ASSERT_EQ(s, g) << where;
        ASSERT_EQ(fast.m_kind, general.m_kind) << where;
        if (DecIsFinite(fast)) {
            const int64_t d = func_test::UlpDistance(fast, general);
            EXPECT_LE(d, 1) << where;
            // Adds one for each result that is not identical, so the summary shows how often the
            // tolerance of one unit is used.
            differ += d != 0;
        }
    }
    std::printf("e^(y ln x) road one unit away in %d of 4000\n", differ);
}

// The eighteen-digit road in front of the exact power must give the exact power's record and
// status, also where it has to hand over: exact results, ties and near-ties (few-digit and
// 2^a 5^b bases), unrounded fifteen-digit mantissas, every exponent to the limit, and results
// at the ends of the raw range.
TEST(PowInteger, ShortRoadGivesTheExactRoadsRecord) {
    std::vector<TDecimal> bases;
    for (const char* t : {"2",
                          "5",
                          "0.5",
                          "1.5",
                          "2.5",
                          "1.25",
                          "0.2",
                          "0.04",
                          "1.05",
                          "999",
                          "123",
                          "7.5",
                          "1.00000000001",
                          "9.99999999999",
                          "3.16227766017",
                          "1.99999999999",
                          "4.5E-7",
                          "6.25E12",
                          "1.2E25000",
                          "1.2E-25000",
                          "3E-250",
                          "2E250",
                          "9.9E499"})
        bases.push_back(Dec(t));
    // Takes 1, 8, 15 and so on up to 995: short integers, whose low powers are often exact.
    for (int k = 1; k <= 999; k += 7) bases.push_back(Dec(std::to_string(k)));
    uint64_t state = 2039;
    for (int i = 0; i < 3000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // 1 to 15 digits; 13 to 15 stand for the unrounded records of a chained computation.
        const int digits = 1 + int((state >> 4) % 15);
        TDecimal x{};
        DecSetValue(x, (state & 2) ? k_decKindNegative : k_decKindPositive,
                    int32_t((state >> 9) % 81) - 40, 0);
        // The mantissa holds one decimal digit per four bits, with the leading digit in bits 56 to
        // 59. Starting it at 1 keeps the number nonzero and normalized whatever is drawn.
        uint64_t mant = 0x1ULL << 56;
        uint64_t r = state >> 20;
        // Digit d goes 4d bits below the leading one, so the fifteenth (d = 14) lands in the
        // lowest four bits. With three digits and r = 527, 7 goes to shift 52 and 2 to shift 48;
        // the rest stay zero.
        for (int d = 1; d < digits; ++d, r /= 10) mant |= (r % 10) << (56 - 4 * d);
        // The drawn 0 to 8 is combined with the 1 already there, so the leading digit stays
        // between 1 and 9: 4 gives 5 and 8 gives 9.
        mant |= ((state >> 12) % 9) << 56;
        // Stored directly in the record, so the digits reach the power function without passing
        // through text conversion.
        x.m_mant = mant;
        bases.push_back(x);
    }
    int total = 0;
    for (const TDecimal& x : bases) {
        for (int n = -k_decIntegerPowMax; n <= k_decIntegerPowMax; ++n) {
            if (n == 0) continue;
            TDecimal road{}, exact{};
            const TDecStatus s = DecIntegerPowRaw(x, n, road);
            const TDecStatus e = DecIntegerPowExactRaw(x, n, exact);
            ++total;
            char where[96];
            std::snprintf(where, sizeof where, "kind %d exp %d mant %016llx ^ %d", x.m_kind,
                          x.m_exp, static_cast<unsigned long long>(x.m_mant), n);
            ASSERT_EQ(s, e) << where;
            // On an error only the statuses have to agree; the records are not compared. The power
            // still counts in total.
            if (s < 0) continue;
            // The raw records are compared field by field without tolerance or normalization, so a
            // difference in the digits beyond the twelfth also fails.
            ASSERT_EQ(road.m_kind, exact.m_kind) << where;
            ASSERT_EQ(road.m_exp, exact.m_exp) << where;
            ASSERT_EQ(road.m_mant, exact.m_mant) << where;
        }
    }
    std::printf("%d powers compared\n", total);
}

}  // namespace
