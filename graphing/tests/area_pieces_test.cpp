// Steps, poles and endpoint limits found by sampling, on functions written here in decimals:
// where a step is found, that a pole inside is told from a step, and which limits settle.

#include "graphing/area_pieces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/dec_text.h"

namespace {

TDecimal Dec(const char* text) {
    TDecimal d{};
    DecNormalize(DecParse(text, d, nullptr, true, '.', 0), d);
    return d;
}

// The value as a double, from the BCD mantissa (nibble 14 the leading digit).
double Num(const TDecimal& d) {
    if (d.m_kind != k_decKindPositive && d.m_kind != k_decKindNegative) return NAN;
    double m = 0;
    for (int nibble = 14; nibble >= 0; --nibble) m = m * 10 + ((d.m_mant >> (4 * nibble)) & 0xF);
    return (d.m_kind < 0 ? -m : m) * std::pow(10.0, d.m_exp - 14);
}

// floor(x)
void Floor(const TDecimal& x, void*, TDecimal& out) { DecFloor(x, out); }
// -1 below c, 2 from c on; c given as the user data.
void Step(const TDecimal& x, void* user, TDecimal& out) {
    DecFromInt32(DecLess(x, *static_cast<TDecimal*>(user)) ? -1 : 2, out);
}
// 1/(x - 0.3)
void Pole(const TDecimal& x, void*, TDecimal& out) {
    TDecimal d{};
    DecSub(x, Dec("0.3"), d);
    DecDiv(Dec("1"), d, out);
}
// x^2, continuous and steep nowhere
void Square(const TDecimal& x, void*, TDecimal& out) { DecMul(x, x, out); }
// x ln x (no value at 0, limit 0), ln|x - 1| (no value at 1, no limit)
void XLnX(const TDecimal& x, void*, TDecimal& out) {
    TDecimal l{};
    if (!DecStatusOk(DecLn(x, l))) {
        out = TDecimal{};
        return;
    }
    DecMul(x, l, out);
}
void LnDistanceToOne(const TDecimal& x, void*, TDecimal& out) {
    TDecimal d{}, a{};
    DecSub(x, Dec("1"), d);
    DecAbs(d, a);
    if (!DecStatusOk(DecLn(a, out))) out = TDecimal{};
}

TEST(AreaPieces, StepsAreFoundWhereTheyAreAndPolesAreNotSteps) {
    std::vector<TDecimal> breaks;
    EXPECT_EQ(GraphFindBreaks(Floor, nullptr, Dec("0"), Dec("3.5"), breaks), TGraphBreaks::k_steps);
    ASSERT_EQ(breaks.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Num(breaks[i]), i + 1, 1e-10);

    TDecimal c = Dec("0.123456789");
    EXPECT_EQ(GraphFindBreaks(Step, &c, Dec("2"), Dec("-1"), breaks), TGraphBreaks::k_steps);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_NEAR(Num(breaks[0]), 0.123456789, 1e-11);

    EXPECT_EQ(GraphFindBreaks(Pole, nullptr, Dec("0"), Dec("1"), breaks), TGraphBreaks::k_singular);
    EXPECT_EQ(GraphFindBreaks(Square, nullptr, Dec("-3"), Dec("5"), breaks), TGraphBreaks::k_none);
    EXPECT_TRUE(breaks.empty());
}

TEST(AreaPieces, PiecesSumToTheIntegralAcrossTheSteps) {
    std::vector<TDecimal> breaks;
    GraphFindBreaks(Floor, nullptr, Dec("0"), Dec("3.5"), breaks);
    TDecimal integral{};
    ASSERT_TRUE(
        GraphIntegratePieces(Floor, nullptr, Dec("1E-12"), Dec("0"), Dec("3.5"), breaks, integral));
    EXPECT_NEAR(Num(integral), 4.5, 1e-11);  // 0 + 1 + 2 + 3 x 0.5
    ASSERT_TRUE(
        GraphIntegratePieces(Floor, nullptr, Dec("1E-12"), Dec("3.5"), Dec("0"), breaks, integral));
    EXPECT_NEAR(Num(integral), -4.5, 1e-11);
}

TEST(AreaPieces, EndpointLimitsSettleOnlyWhereTheyExist) {
    TDecimal value{};
    EXPECT_EQ(GraphEndpointLimit(XLnX, nullptr, Dec("0"), Dec("1"), value), TGraphLimit::k_value);
    EXPECT_NEAR(Num(value), 0, 1e-12);
    EXPECT_EQ(GraphEndpointLimit(XLnX, nullptr, Dec("2"), Dec("0"), value), TGraphLimit::k_value);
    EXPECT_NEAR(Num(value), 2 * std::log(2.0), 1e-11);
    EXPECT_EQ(GraphEndpointLimit(LnDistanceToOne, nullptr, Dec("1"), Dec("0"), value),
              TGraphLimit::k_diverges);
    EXPECT_EQ(GraphEndpointLimit(LnDistanceToOne, nullptr, Dec("1"), Dec("2"), value),
              TGraphLimit::k_diverges);
}

}  // namespace
