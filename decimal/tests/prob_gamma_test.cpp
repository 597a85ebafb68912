// Random numbers, seeds, factorials, combinations and the gamma functions against exact
// integers and mpmath references.
#include <gtest/gtest.h>

#include <map>

#include "decimal/dec_core.h"
#include "decimal/num_random_gamma.h"
#include "decimal/tests/prob_test_support.h"

using namespace prob_test;

namespace {

// Allowed distance from the reference in units of its twelfth digit. Factorials of integers
// and exact combinations must be correctly rounded (0). Gamma and log-gamma are unrounded
// results of formulas evaluated with 15 digits and a 1E-12 relative tolerance: one unit, more
// where exp() amplifies the absolute error of a large argument (x ln x reaching 1E4: about
// 1E-15 x 1E4 relative, 10 units) or where products of many rounded factors accumulate.
int64_t ToleranceUlps(const TFixtureCase& c) {
    const TDecimal x = D(c.m_args[0]);
    if (c.m_op == "fact" || c.m_op == "comb" || c.m_op == "perm") {
        if (DecIsInteger(x) && (c.m_op == "fact" || c.m_args[1].size() < 3)) return 0;
        return num::Gt(num::Abs(x), D("100")) ? 10 : 2;
    }
    if (num::Gt(num::Abs(x), D("1000"))) return 20;
    if (num::Gt(num::Abs(x), D("100"))) return 5;
    return 2;
}

TDecStatus RunCase(const TFixtureCase& c, TDecimal& out) {
    if (c.m_op == "fact") return NumFactorial(D(c.m_args[0]), out);
    if (c.m_op == "gamma") return NumGamma(D(c.m_args[0]), out);
    if (c.m_op == "lngamma") return NumLnGamma(D(c.m_args[0]), out);
    if (c.m_op == "comb") return NumCombPerm(D(c.m_args[1]), D(c.m_args[0]), out, false);
    if (c.m_op == "perm") return NumCombPerm(D(c.m_args[1]), D(c.m_args[0]), out, true);
    ADD_FAILURE() << "unknown op " << c.m_op;
    return 24;
}

TEST(ProbGamma, MatchesReferenceValues) {
    int checked = 0;
    for (const TFixtureCase& c : ReadFixture("prob_gamma.txt")) {
        if (c.m_op == "random") continue;
        TDecimal out;
        TDecStatus st = RunCase(c, out);
        EXPECT_TRUE(DecStatusOk(st)) << Describe(c) << " status " << st;
        EXPECT_LE(MilliUlps(out, D(c.m_expected[0])), ToleranceUlps(c) * 1000 + 500)
            << Describe(c) << " expected " << c.m_expected[0];
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST(ProbGamma, RandomDrawsFollowTheGeneratorFromTheDefaultSeed) {
    for (const TFixtureCase& c : ReadFixture("prob_gamma.txt")) {
        if (c.m_op != "random") continue;
        uint32_t seed[2] = {0, 0};
        for (const std::string& expected : c.m_expected) {
            TDecimal out;
            EXPECT_EQ(NumRandom(out, seed), 0);
            EXPECT_EQ(MilliUlps(out, D(expected)), 0) << expected;
        }
        // The first draw stored the default seed's successor, never zero again.
        EXPECT_NE(seed[0] | seed[1], 0u);
        return;
    }
    FAIL() << "no random case in the fixture";
}

TEST(ProbGamma, ReseedingRepeatsTheSequence) {
    uint64_t s = NumRandSeed(D("42"));
    uint32_t a[2] = {uint32_t(s), uint32_t(s >> 32)}, b[2] = {a[0], a[1]};
    for (int i = 0; i < 5; ++i) {
        TDecimal x, y;
        NumRandom(x, a);
        NumRandom(y, b);
        EXPECT_TRUE(DecEqual(x, y));
        EXPECT_TRUE(num::Gt(x, num::k_zero) && num::Lt(x, num::k_one));
    }
}

TEST(ProbGamma, RandSeedKeepsDigitsAndEndsWithExponentDigitsAndOne) {
    struct Case {
        const char* x;
        uint64_t seed;
    } cases[] = {
        {"0", k_numRandDefaultSeed},
        {"12.5", 0x0125000000000021ULL},   // exponent 1 -> 2: digits 0, 2, 1
        {"-12.5", 0x0125000000000021ULL},  // the sign is ignored
        {"0.5", 0x0000000000000151ULL},    // exponent -1 -> 1000, shifted out to 1015
        {"9.99999999999E499", 0x0000000000000151ULL},
        {"3", 0x0300000000000011ULL},
    };
    for (const Case& c : cases) EXPECT_EQ(NumRandSeed(D(c.x)), c.seed) << c.x;
}

TEST(ProbGamma, FactorialEdgeCases) {
    struct Case {
        const char* x;
        const char* expected;
    } cases[] = {
        {"253.2", "9.99999999999E499"}, {"254", "9.99999999999E499"},
        {"-3", "-9.99999999999E499"},   {"-4", "9.99999999999E499"},
        {"-253.5", "-9.99999999999E499"}, {"0", "1"},
        {"NaN", "NaN"},
    };
    for (const Case& c : cases) {
        TDecimal out;
        EXPECT_EQ(NumFactorial(D(c.x), out), 0) << c.x;
        EXPECT_EQ(MilliUlps(out, D(c.expected)), 0) << c.x;
    }
}

TEST(ProbGamma, CombinationsRejectInvalidArguments) {
    // Arguments in the routine's order: k, then n.
    const char* cases[][2] = {{"6", "5"}, {"1", "2.5"}, {"1", "1E12"}, {"-1", "5"}, {"0.5", "3"}};
    for (auto& c : cases) {
        TDecimal out;
        EXPECT_EQ(NumCombPerm(D(c[0]), D(c[1]), out, false), 24) << c[0] << " " << c[1];
        EXPECT_EQ(NumCombPerm(D(c[0]), D(c[1]), out, true), 24) << c[0] << " " << c[1];
    }
    TDecimal out;
    EXPECT_EQ(NumCombPerm(num::k_nan, D("3"), out, false), 0);
    EXPECT_TRUE(num::IsNaN(out));
}

TEST(ProbGamma, HugeCombinationsSaturateQuickly) {
    TDecimal out;
    NumCombPerm(D("5E11"), D("999999999999"), out, false);
    EXPECT_EQ(MilliUlps(out, D("9.99999999999E499")), 0);
    NumCombPerm(D("5E11"), D("999999999999"), out, true);
    EXPECT_EQ(MilliUlps(out, D("9.99999999999E499")), 0);
}

TEST(ProbGamma, PolesAndSigns) {
    TDecimal out;
    NumGamma(D("-3"), out);
    EXPECT_EQ(out.m_kind, k_decKindNegInf);
    NumGamma(D("-4"), out);
    EXPECT_EQ(out.m_kind, k_decKindPosInf);
    NumGamma(D("1800"), out);
    EXPECT_EQ(out.m_kind, k_decKindPosInf);
    NumLnGamma(D("-7"), out);
    EXPECT_EQ(out.m_kind, k_decKindPosInf);
    NumLnGamma(D("1E1000"), out);
    EXPECT_EQ(out.m_kind, k_decKindPosInf);
    EXPECT_EQ(NumGammaSign(D("-0.5")), -1);
    EXPECT_EQ(NumGammaSign(D("-1.5")), 1);
    EXPECT_EQ(NumGammaSign(D("2.5")), 1);
    EXPECT_EQ(NumGammaSign(num::k_nan), 0);
}

}  // namespace
