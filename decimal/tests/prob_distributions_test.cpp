// The distributions and the incomplete gamma and beta functions against mpmath references,
// their edge cases, and the step caps that keep every input from looping.
#include <gtest/gtest.h>

#include <functional>

#include "decimal/dec_core.h"
#include "decimal/num_distributions.h"
#include "decimal/tests/prob_test_support.h"

using namespace prob_test;

namespace {

struct TOp {
    const char* m_name;
    // Allowed distance from the 12-digit reference, in units of its last digit.
    int m_ulps;
    std::function<TDecStatus(const std::vector<TDecimal>&, TDecimal&)> m_run;
};

// Tolerances: the routines work to 1E-12 (series, incomplete gamma), 3E-12 (incomplete beta
// fractions) and 5E-12 (inverse gamma halving) relative, which is 1, 3 and 5 units of the
// twelfth digit for a leading digit of 1 and fewer above; a rounded or raw result may add
// half a unit. Inverses through the incomplete beta stop when their step falls below 1E-10
// relative but then sit within the rounding of I_x, whose slope can magnify it: 20 units.
// Results through the incomplete gamma carry the exponent a ln x - x - ln gamma(a), about
// a ln a, with 15 digits: its absolute error 1E-15 a ln a is the relative error of the
// result, so these get a further unit per 100 of a (ExtraUlps).
const TOp k_ops[] = {
    {"normut", 1, [](auto& a, TDecimal& o) { return NumNormalUpperTail(a[0], a[1], a[2], o); }},
    {"normpdf", 1, [](auto& a, TDecimal& o) { return NumNormalPdf(a[0], a[1], a[2], o); }},
    {"normicdf", 1, [](auto& a, TDecimal& o) { return NumNormalIcdf(a[0], a[1], a[2], o); }},
    {"binompdf", 2, [](auto& a, TDecimal& o) { return NumBinomialPdf(a[0], a[1], a[2], o); }},
    {"binomcdf", 5, [](auto& a, TDecimal& o) { return NumBinomialCdf(a[0], a[1], a[2], o); }},
    {"poisspdf", 2, [](auto& a, TDecimal& o) { return NumPoissonPdf(a[0], a[1], o); }},
    {"poisscdf", 2, [](auto& a, TDecimal& o) { return NumPoissonCdf(a[0], a[1], o); }},
    {"chi2pdf", 2, [](auto& a, TDecimal& o) { return NumChiSquarePdf(a[0], a[1], o); }},
    {"chi2cdf", 2, [](auto& a, TDecimal& o) { return NumChiSquareCdf(a[0], a[1], o); }},
    {"chi2icdf", 5, [](auto& a, TDecimal& o) { return NumChiSquareIcdf(a[0], a[1], o); }},
    {"igami", 5, [](auto& a, TDecimal& o) { return NumIncGammaInverse(a[0], a[1], o); }},
    {"tpdf", 2, [](auto& a, TDecimal& o) { return NumStudentPdf(a[0], a[1], o); }},
    {"tcdf", 5, [](auto& a, TDecimal& o) { return NumStudentCdf(a[0], a[1], o); }},
    {"t2tail", 5, [](auto& a, TDecimal& o) { return NumStudentTwoTail(a[0], a[1], o); }},
    {"ticdf", 20, [](auto& a, TDecimal& o) { return NumStudentIcdf(a[0], a[1], o); }},
    {"fpdf", 2, [](auto& a, TDecimal& o) { return NumFisherPdf(a[0], a[1], a[2], o); }},
    {"fcdf", 5, [](auto& a, TDecimal& o) { return NumFisherCdf(a[0], a[1], a[2], o); }},
    {"ficdf", 20, [](auto& a, TDecimal& o) { return NumFisherIcdf(a[0], a[1], a[2], o); }},
    {"ibeta", 5, [](auto& a, TDecimal& o) { return NumIncBeta(a[0], a[1], a[2], o); }},
    {"ibetai", 20, [](auto& a, TDecimal& o) { return NumIncBetaInverse(a[0], a[1], a[2], o); }},
};

// The shape parameter a of the incomplete gamma behind an op, or 0.
int64_t ExtraUlps(const TFixtureCase& c, const std::vector<TDecimal>& args) {
    TDecimal a = num::k_zero;
    if (c.m_op == "igam" || c.m_op == "igami") a = args[0];
    if (c.m_op == "chi2cdf" || c.m_op == "chi2icdf") a = num::Half(args[0]);
    if (c.m_op == "poisscdf") a = args[1];
    return DecToInt32(a) / 100;
}

TEST(ProbDistributions, MatchReferenceValues) {
    int checked = 0;
    for (const TFixtureCase& c : ReadFixture("prob_distributions.txt")) {
        std::vector<TDecimal> args;
        for (const std::string& a : c.m_args) args.push_back(D(a));
        if (c.m_op == "igam") {
            TDecimal lower, upper;
            EXPECT_TRUE(DecStatusOk(NumIncGammaLower(args[0], args[1], lower))) << Describe(c);
            EXPECT_TRUE(DecStatusOk(NumIncGammaUpper(args[0], args[1], upper))) << Describe(c);
            int64_t tolerance = (2 + ExtraUlps(c, args)) * 1000 + 500;
            EXPECT_LE(MilliUlps(lower, D(c.m_expected[0])), tolerance) << Describe(c) << " P";
            EXPECT_LE(MilliUlps(upper, D(c.m_expected[1])), tolerance) << Describe(c) << " Q";
            ++checked;
            continue;
        }
        const TOp* op = nullptr;
        for (const TOp& o : k_ops)
            if (c.m_op == o.m_name) op = &o;
        ASSERT_NE(op, nullptr) << Describe(c);
        TDecimal out;
        TDecStatus st = op->m_run(args, out);
        EXPECT_TRUE(DecStatusOk(st)) << Describe(c) << " status " << st;
        EXPECT_LE(MilliUlps(out, D(c.m_expected[0])), (op->m_ulps + ExtraUlps(c, args)) * 1000 + 500)
            << Describe(c) << " expected " << c.m_expected[0];
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// out of op(args) compared exactly with the expected text ("NaN", "Inf", "-Inf" by kind).
struct TEdge {
    const char* m_what;
    std::function<TDecStatus(TDecimal&)> m_run;
    TDecStatus m_status;
    const char* m_expected;  // null: the value is not checked
};

TEST(ProbDistributions, EdgeCases) {
    const TDecimal zero = D("0"), one = D("1"), two = D("2"), three = D("3");
    const TEdge cases[] = {
        {"upper tail, variance 0, below the mean", [&](TDecimal& o) { return NumNormalUpperTail(one, zero, zero, o); }, 0, "1"},
        {"upper tail, variance 0, at the mean", [&](TDecimal& o) { return NumNormalUpperTail(one, zero, one, o); }, 0, "0"},
        {"upper tail, negative variance", [&](TDecimal& o) { return NumNormalUpperTail(zero, D("-1"), one, o); }, 24, nullptr},
        {"upper tail, x = +Inf", [&](TDecimal& o) { return NumNormalUpperTail(zero, one, D("Inf"), o); }, 0, "0"},
        {"upper tail, mean = -Inf", [&](TDecimal& o) { return NumNormalUpperTail(D("-Inf"), one, one, o); }, 0, "0"},
        {"upper tail, NaN", [&](TDecimal& o) { return NumNormalUpperTail(zero, one, num::k_nan, o); }, 0, "NaN"},
        {"inverse normal, p = 0", [&](TDecimal& o) { return NumNormalIcdf(zero, one, zero, o); }, 0, nullptr},
        {"inverse normal, p = 1.5", [&](TDecimal& o) { return NumNormalIcdf(zero, one, D("1.5"), o); }, 24, nullptr},
        {"inverse normal, variance 0", [&](TDecimal& o) { return NumNormalIcdf(zero, zero, D("0.3"), o); }, 0, "NaN"},
        {"normal density, sigma 0", [&](TDecimal& o) { return NumNormalPdf(zero, zero, zero, o); }, 24, nullptr},
        {"normal density, sigma +Inf", [&](TDecimal& o) { return NumNormalPdf(zero, zero, D("Inf"), o); }, 0, "0"},
        {"chi-square density at 0, df 1", [&](TDecimal& o) { return NumChiSquarePdf(one, zero, o); }, 31, nullptr},
        {"chi-square density at 0, df 2", [&](TDecimal& o) { return NumChiSquarePdf(two, zero, o); }, 0, "0.5"},
        {"chi-square density at 0, df 3", [&](TDecimal& o) { return NumChiSquarePdf(three, zero, o); }, 0, "0"},
        {"chi-square cdf at 0", [&](TDecimal& o) { return NumChiSquareCdf(two, zero, o); }, 24, nullptr},
        {"chi-square cdf, df 1.5", [&](TDecimal& o) { return NumChiSquareCdf(D("1.5"), one, o); }, 24, nullptr},
        {"chi-square inverse, p = 1", [&](TDecimal& o) { return NumChiSquareIcdf(two, one, o); }, 24, nullptr},
        {"binomial density, k > n", [&](TDecimal& o) { return NumBinomialPdf(three, D("0.5"), D("4"), o); }, 24, nullptr},
        {"binomial density, k < 0", [&](TDecimal& o) { return NumBinomialPdf(three, D("0.5"), D("-1"), o); }, 0, "0"},
        {"binomial density, p = 1.2", [&](TDecimal& o) { return NumBinomialPdf(three, D("1.2"), one, o); }, 24, nullptr},
        {"binomial cdf, k = n", [&](TDecimal& o) { return NumBinomialCdf(three, D("0.3"), three, o); }, 0, "1"},
        {"binomial cdf, k < 0", [&](TDecimal& o) { return NumBinomialCdf(three, D("0.3"), D("-1"), o); }, 24, nullptr},
        {"Poisson density, mu 0", [&](TDecimal& o) { return NumPoissonPdf(zero, one, o); }, 24, nullptr},
        {"Poisson density, mu huge", [&](TDecimal& o) { return NumPoissonPdf(D("2E5"), one, o); }, 0, "0"},
        {"Poisson density at 0 is e^-mu", [&](TDecimal& o) { return NumPoissonPdf(D("1.5"), zero, o); }, 1, "2.23130160148E-1"},
        {"Poisson density between 0 and 2 is mu e^-mu", [&](TDecimal& o) { return NumPoissonPdf(D("1.5"), D("0.5"), o); }, 1, "3.34695240223E-1"},
        {"Poisson cdf at 0 is e^-mu", [&](TDecimal& o) { return NumPoissonCdf(D("1.5"), zero, o); }, 1, "2.23130160148E-1"},
        {"Student cdf at 0", [&](TDecimal& o) { return NumStudentCdf(D("7"), zero, o); }, 0, "0.5"},
        {"Student cdf, df 0.5", [&](TDecimal& o) { return NumStudentCdf(D("0.5"), one, o); }, 24, nullptr},
        {"Student inverse at 0.5", [&](TDecimal& o) { return NumStudentIcdf(D("7"), D("0.5"), o); }, 0, "0"},
        {"F cdf at 0", [&](TDecimal& o) { return NumFisherCdf(two, three, zero, o); }, 24, nullptr},
        {"F cdf, d1 not an integer", [&](TDecimal& o) { return NumFisherCdf(D("2.5"), three, one, o); }, 24, nullptr},
        {"incomplete beta, x = 0", [&](TDecimal& o) { return NumIncBeta(two, three, zero, o); }, 0, "0"},
        {"incomplete beta, x = 1", [&](TDecimal& o) { return NumIncBeta(two, three, one, o); }, 0, "1"},
        {"incomplete beta, b = 0", [&](TDecimal& o) { return NumIncBeta(two, zero, D("0.5"), o); }, 24, "NaN"},
        {"inverse beta, y <= 0", [&](TDecimal& o) { return NumIncBetaInverse(two, three, zero, o); }, 0, "0"},
        {"inverse beta, y > 1", [&](TDecimal& o) { return NumIncBetaInverse(two, three, D("1.5"), o); }, 0, "1"},
    };
    for (const TEdge& c : cases) {
        TDecimal out{};
        TDecStatus st = c.m_run(out);
        EXPECT_EQ(st, c.m_status) << c.m_what;
        if (c.m_expected != nullptr) {
            EXPECT_LE(MilliUlps(out, D(c.m_expected)), 500) << c.m_what;
        }
    }
}

TEST(ProbDistributions, InfinitiesAtTheEndsOfTheInverses) {
    TDecimal out;
    NumNormalIcdf(D("0"), D("1"), D("0"), out);
    EXPECT_TRUE(DecEqual(out, DecConstTable[k_decConstNegInfUser]));
    NumNormalIcdf(D("0"), D("1"), D("1"), out);
    EXPECT_TRUE(DecEqual(out, DecConstTable[k_decConstPosInfUser]));
}

TEST(ProbDistributions, StudentTwoTailIsSymmetric) {
    for (const char* t : {"0.3", "1.7", "4.2", "12"}) {
        TDecimal plus, minus;
        NumStudentTwoTail(D("6"), D(t), plus);
        NumStudentTwoTail(D("6"), num::Neg(D(t)), minus);
        EXPECT_TRUE(DecEqual(plus, minus)) << t;
    }
}

// Each step cap: an input that would otherwise loop (or loop for minutes) returns promptly.
TEST(ProbDistributions, StepCapsEndLongLoopsPromptly) {
    TDecimal out;
    // The binomial coefficient would need 5E11 factors: refused at once.
    EXPECT_EQ(NumBinomialPdf(D("1E12"), D("0.5"), D("5E11"), out), 24);
    // 300000 factors: beyond the cap, and its product would overflow anyway.
    EXPECT_EQ(NumBinomialPdf(D("600000"), D("0.5"), D("300000"), out), 24);
    // The Poisson product up to k = 2147483647 ends once it falls below the user range.
    EXPECT_TRUE(DecStatusOk(NumPoissonPdf(D("1"), D("2147483647"), out)));
    EXPECT_TRUE(num::IsZero(out));
    // The normal tail's continued fraction, the upper incomplete gamma's fraction: their caps
    // give the error when too few steps are allowed to converge.
    const TDecimal a = D("2.5"), phi = D("1.75283004935685E-2");
    EXPECT_EQ(NumNormalTailFraction(a, phi, false, out, 3), 24);
    EXPECT_TRUE(DecStatusOk(NumNormalTailFraction(a, phi, false, out)));
    TDecimal ax = D("-0.5");
    EXPECT_EQ(NumIncGammaUpperFraction(D("50"), D("60"), ax, out, 3), 24);
    // The incomplete gamma's series would need millions of steps with x near a = 1E12, through
    // the chi-square and Poisson functions.
    EXPECT_EQ(NumChiSquareCdf(D("2E12"), D("1.99999999E12"), out), 24);
    EXPECT_EQ(NumPoissonCdf(D("1E12"), D("1E12"), out), 24);
}

// The inverses' searches are bounded (Newton steps, halving passes, reflections, the bracket
// search): extreme parameters and targets all come back with a value in range.
TEST(ProbDistributions, InversesEndOnExtremeArguments) {
    const char* shapes[] = {"1E-3", "0.5", "1", "3", "50", "1E4"};
    const char* targets[] = {"1E-12", "1E-3", "0.5", "0.999", "0.999999999999"};
    for (const char* a : shapes) {
        for (const char* y : targets) {
            TDecimal x{};
            TDecStatus st = NumIncGammaInverse(D(a), D(y), x);
            EXPECT_TRUE(st == 24 || (DecStatusOk(st) && !num::IsNeg(x))) << a << " " << y;
            for (const char* b : shapes) {
                st = NumIncBetaInverse(D(a), D(b), D(y), x);
                EXPECT_TRUE(DecStatusOk(st)) << a << " " << b << " " << y;
                EXPECT_TRUE(!num::IsNeg(x) && !num::Gt(x, num::k_one)) << a << " " << b << " " << y;
            }
        }
    }
}

}  // namespace
