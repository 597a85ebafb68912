// Tests of the best-rational-approximation search behind the fraction display.
// Expected fractions were checked against a continued-fraction reference with
// exact rationals and the same rounded-quotient tolerance test.
#include <gtest/gtest.h>

#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "text_test_util.h"

namespace {

using texttest::Num;
using texttest::Show;

struct FractionCase {
    const char* value;
    const char* limit;
    const char* whole;  // expected integer part, or nullptr for the improper form
    const char* numerator;
    const char* denominator;
};

TEST(DecToFraction, FindsTheSimplestFractionWithinTheTolerance) {
    const FractionCase cases[] = {
        {"0.75", "12", "0", "3", "4"},
        {"2.5", "12", "2", "1", "2"},
        {"2.5", "12", nullptr, "5", "2"},
        {"-2.5", "12", "-2", "-1", "2"},
        {"-2.5", "12", nullptr, "-5", "2"},
        {"0.333333333333", "12", "0", "1", "3"},
        {"0.123456789012", "12", "0", "1370699", "11102662"},
        {"3.14159265359", "3", "3", "1", "7"},             // tolerance 0.01
        {"3.14159265359", "6", nullptr, "355", "113"},     // tolerance 0.00001
        {"3.14159265359", "0.001", nullptr, "201", "64"},  // a semiconvergent
        {"2.3", "-0.1", "2", "0", "1"},                    // tolerance log10(2) + 0.1
        {"0.1", "0", nullptr, "1", "10"},                  // tolerance 0: the exact fraction
    };
    for (const FractionCase& c : cases) {
        TDecimal whole, numerator, denominator;
        DecSetZero(whole);
        EXPECT_EQ(DecToFraction(Num(c.value), Num(c.limit), c.whole ? &whole : nullptr, numerator,
                                denominator),
                  0);
        const std::string what = std::string(c.value) + " limit " + c.limit;
        if (c.whole != nullptr) {
            EXPECT_TRUE(DecEqual(whole, Num(c.whole))) << what << ": " << Show(whole);
        }
        EXPECT_TRUE(DecEqual(numerator, Num(c.numerator))) << what << ": " << Show(numerator);
        EXPECT_TRUE(DecEqual(denominator, Num(c.denominator))) << what << ": " << Show(denominator);
    }
}

TEST(DecToFraction, SpecialValuesAndIntegers) {
    TDecimal nan, inf, negInf, whole, numerator, denominator;
    DecSetNaN(nan);
    DecSetInf(inf, false);
    DecSetInf(negInf, true);
    const TDecimal twelve = Num("12");

    DecToFraction(nan, twelve, &whole, numerator, denominator);
    EXPECT_EQ(whole.m_kind, k_decKindNaN);
    EXPECT_EQ(numerator.m_kind, k_decKindNaN);
    EXPECT_EQ(denominator.m_kind, k_decKindNaN);
    DecToFraction(Num("0.5"), inf, nullptr, numerator, denominator);  // limit not finite
    EXPECT_EQ(numerator.m_kind, k_decKindNaN);

    DecToFraction(inf, twelve, &whole, numerator, denominator);
    EXPECT_EQ(whole.m_kind, k_decKindPosInf);
    EXPECT_EQ(numerator.m_kind, k_decKindPosInf);
    EXPECT_TRUE(DecEqual(denominator, Num("1")));
    DecToFraction(negInf, twelve, nullptr, numerator, denominator);
    EXPECT_TRUE(DecEqual(numerator, Num("-1")));
    EXPECT_TRUE(DecIsZero(denominator));

    // An integer is itself over 1; the integer part is left for the caller.
    DecSetValue(whole, k_decKindPositive, 0, 0x0900000000000000);
    DecToFraction(Num("-7"), twelve, &whole, numerator, denominator);
    EXPECT_TRUE(DecEqual(numerator, Num("-7")));
    EXPECT_TRUE(DecEqual(denominator, Num("1")));
    EXPECT_TRUE(DecEqual(whole, Num("9")));
}

TEST(DecToFraction, EndsForTinyValuesWithHugePartialQuotients) {
    TDecimal numerator, denominator;
    DecToFraction(Num("1E-400"), Num("12"), nullptr, numerator, denominator);
    EXPECT_TRUE(DecEqual(numerator, Num("1")));
    // Any denominator whose reciprocal rounds to 1E-400 is within the tolerance.
    TDecimal back;
    DecDiv(numerator, denominator, back);
    EXPECT_TRUE(DecEqual(back, Num("1E-400"))) << Show(denominator);
}

}  // namespace
