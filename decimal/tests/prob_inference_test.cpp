// Hypothesis tests and confidence intervals against mpmath evaluations of their formulas,
// and their input checks.
#include <gtest/gtest.h>

#include "decimal/num_inference.h"
#include "decimal/tests/prob_test_support.h"

using namespace prob_test;

namespace {

// Runs one fixture case into `fields`; the op names follow the generator's.
TDecStatus RunCase(const TFixtureCase& c, TDecimal* r) {
    std::vector<TDecimal> a;
    for (const std::string& s : c.m_args) a.push_back(D(s));
    auto code = [&](size_t i) { return DecToInt32(a[i]); };
    if (c.m_op == "ztest1") return NumZTestOneMean(a[0], a[1], a[2], a[3], a[4], code(5), r);
    if (c.m_op == "ztest2")
        return NumZTestTwoMeans(a[0], a[1], a[2], a[3], a[4], a[5], a[6], code(7), r);
    if (c.m_op == "zprop1") return NumZTestOneProp(a[0], a[1], a[2], a[3], code(4), r);
    if (c.m_op == "zprop2") return NumZTestTwoProps(a[0], a[1], a[2], a[3], a[4], code(5), r);
    if (c.m_op == "ttest1") return NumTTestOneMean(a[0], a[1], a[2], a[3], a[4], code(5), r);
    if (c.m_op == "ttest2")
        return NumTTestTwoMeans(a[0], a[1], a[2], a[3], a[4], a[5], a[6], code(7) != 0, code(8), r);
    if (c.m_op == "zint1") return NumZIntOneMean(a[0], a[1], a[2], a[3], r);
    if (c.m_op == "zint2") return NumZIntTwoMeans(a[0], a[1], a[2], a[3], a[4], a[5], a[6], r);
    if (c.m_op == "zpropint1") return NumZIntOneProp(a[0], a[1], a[2], r);
    if (c.m_op == "zpropint2") return NumZIntTwoProps(a[0], a[1], a[2], a[3], a[4], r);
    if (c.m_op == "tint1") return NumTIntOneMean(a[0], a[1], a[2], a[3], r);
    if (c.m_op == "tint2")
        return NumTIntTwoMeans(a[0], a[1], a[2], a[3], a[4], a[5], a[6], code(7) != 0, r);
    ADD_FAILURE() << "unknown op " << c.m_op;
    return 24;
}

// Critical bounds and interval ends are base + crit SE, where the two terms may cancel (a
// bound near 0 from a difference of 0.1): those fields are compared in units of the last digit
// of 1 + |value|, the scale of their terms.
bool IsBoundField(const std::string& op, size_t i) {
    if (op == "ztest1" || op == "ztest2" || op == "zprop1" || op == "zprop2") return i == 5 || i == 6;
    if (op == "ttest1" || op == "ttest2") return i == 6 || i == 7;
    if (op[0] == 'z') return i == 1 || i == 2;
    return i == 2 || i == 3;
}

int64_t FieldDistance(const std::string& op, size_t i, const TDecimal& got, const TDecimal& expected) {
    if (!IsBoundField(op, i)) return MilliUlps(got, expected);
    const TDecimal shift = num::IsNeg(expected) ? num::k_minusOne : num::k_one;
    return MilliUlps(num::Add(got, shift), num::Add(expected, shift));
}

// The fields are unrounded chains of raw steps over the normal and t routines; the t quantiles
// come from the inverse incomplete beta (within 20 units, see the distribution tests) and
// bounds add a product to a base, which can cancel a digit: 20 units of the last digit for
// fields of T routines, 3 for Z routines.
TEST(ProbInference, MatchesReferenceValues) {
    int checked = 0;
    for (const TFixtureCase& c : ReadFixture("prob_inference.txt")) {
        TDecimal fields[9];
        for (TDecimal& f : fields) f = D("-777");
        TDecStatus st = RunCase(c, fields);
        EXPECT_TRUE(DecStatusOk(st)) << Describe(c) << " status " << st;
        int64_t ulps = c.m_op[0] == 't' ? 20 : 3;
        for (size_t i = 0; i < c.m_expected.size(); ++i)
            EXPECT_LE(FieldDistance(c.m_op, i, fields[i], D(c.m_expected[i])), ulps * 1000 + 500)
                << Describe(c) << " field " << i << " expected " << c.m_expected[i];
        ++checked;
    }
    EXPECT_GT(checked, 15);
}

TEST(ProbInference, MeanEqualToHypothesisGivesHalfOrOne) {
    TDecimal r[8];
    for (int code : {0, 1, 2}) {
        ASSERT_EQ(NumZTestOneMean(D("5"), D("10"), D("5"), D("1"), D("0.3"), code, r), 0);
        EXPECT_TRUE(num::IsZero(r[1]));
        EXPECT_EQ(MilliUlps(r[3], D(code == 2 ? "1" : "0.5")), 0) << code;
        EXPECT_EQ(MilliUlps(r[0], D("1")), 0) << "accepted for alpha below 0.5";
    }
}

TEST(ProbInference, TwoSidedBoundsAreSymmetricAroundTheBase) {
    TDecimal r[8];
    ASSERT_EQ(NumZTestOneMean(D("5.2"), D("30"), D("5"), D("0.6"), D("0.05"), 2, r), 0);
    TDecimal sum = num::Add(r[5], r[6]);
    EXPECT_LE(MilliUlps(sum, D("10")), 10);
}

TEST(ProbInference, RejectsInvalidInputs) {
    TDecimal r[9];
    const TDecimal one = D("1"), half = D("0.5"), five = D("5"), ten = D("10"), alpha = D("0.05");
    EXPECT_EQ(NumZTestOneMean(five, ten, five, one, D("0"), 2, r), 24) << "alpha 0";
    EXPECT_EQ(NumZTestOneMean(five, ten, five, one, one, 2, r), 24) << "alpha 1";
    EXPECT_EQ(NumZTestOneMean(five, ten, five, D("0"), alpha, 2, r), 24) << "sigma 0";
    EXPECT_EQ(NumZTestOneMean(five, D("2.5"), five, one, alpha, 2, r), 24) << "n 2.5";
    EXPECT_EQ(NumZTestOneMean(five, one, five, one, alpha, 2, r), 0) << "n 1 is a Z sample";
    EXPECT_EQ(NumTTestOneMean(five, one, one, five, alpha, 2, r), 24) << "n 1 for T";
    EXPECT_EQ(NumTIntOneMean(five, one, one, D("0.95"), r), 24) << "n 1 for T interval";
    EXPECT_EQ(NumTTestTwoMeans(five, five, one, one, one, ten, alpha, true, 2, r), 24);
    EXPECT_EQ(NumZIntOneMean(five, ten, one, one, r), 24) << "C 1";
    EXPECT_EQ(NumZTestOneProp(D("7"), five, half, alpha, 2, r), 24) << "x > n";
    EXPECT_EQ(NumZTestOneProp(D("2.5"), five, half, alpha, 2, r), 24) << "x 2.5";
    EXPECT_EQ(NumZTestOneProp(D("2"), five, one, alpha, 2, r), 24) << "pi0 1";
    EXPECT_EQ(NumZTestOneMean(five, ten, five, one, alpha, 3, r), 24) << "no such alternative";
}

TEST(ProbInference, ProportionsWithoutSpread) {
    TDecimal r[8];
    // No successes anywhere, or only successes: the pooled standard error is 0.
    EXPECT_EQ(NumZTestTwoProps(D("0"), D("0"), D("10"), D("12"), D("0.05"), 2, r), 24);
    EXPECT_EQ(NumZTestTwoProps(D("10"), D("12"), D("10"), D("12"), D("0.05"), 2, r), 24);
    // x = n: the interval collapses onto 1 and leaves the open range.
    EXPECT_EQ(NumZIntOneProp(D("5"), D("5"), D("0.95"), r), 59);
    EXPECT_EQ(MilliUlps(r[2], D("1")), 0);
}

TEST(ProbInference, NinetyFivePercentUsesTheQuantileOf0025) {
    TDecimal crit;
    ASSERT_EQ(NumZCriticalForLevel(D("0.95"), crit), 0);
    EXPECT_LE(MilliUlps(crit, D("-1.95996398454")), 500);
}

}  // namespace
