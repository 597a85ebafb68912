// Time value of money against mpmath closed forms and root finding, the amortization
// schedule, the input checks and the rate iteration's step cap.
#include <gtest/gtest.h>

#include "decimal/num_tvm.h"
#include "decimal/tests/prob_test_support.h"

using namespace prob_test;

namespace {

// Arguments in fixture order N I%YR PV PMT FV P/YR C/YR S with X at the solved place.
TDecStatus Solve(const TFixtureCase& c, TDecimal& out) {
    std::vector<TDecimal> a;
    for (const std::string& s : c.m_args) a.push_back(s == "X" ? D("0") : D(s));
    int s = DecToInt32(a[7]);
    if (c.m_op == "tvm-n") return NumTvmSolveN(out, a[1], a[2], a[3], a[4], a[5], a[6], s);
    if (c.m_op == "tvm-pv") return NumTvmSolvePV(a[0], a[1], out, a[3], a[4], a[5], a[6], s);
    if (c.m_op == "tvm-pmt") return NumTvmSolvePMT(a[0], a[1], a[2], out, a[4], a[5], a[6], s);
    if (c.m_op == "tvm-fv") return NumTvmSolveFV(a[0], a[1], a[2], a[3], out, a[5], a[6], s);
    if (c.m_op == "tvm-iyr") {
        out = D("0");
        return NumTvmSolveIYR(a[0], out, a[2], a[3], a[4], a[5], a[6], s, nullptr, 0);
    }
    ADD_FAILURE() << "unknown op " << c.m_op;
    return 24;
}

// The solvers chain a few raw steps with one rounding, but (1 + i)^N at N = 360 carries the
// 15-digit error of N ln(1 + i) (about 1E-15 N relative) and the balance of the equation can
// cancel a digit: 3 units of the last digit. The rate comes from an iteration stopping at a
// relative change below 1E-12 of a rate that I%YR multiplies by 100 P/YR: 5 units.
TEST(ProbTvm, SolversMatchReferenceValues) {
    int checked = 0;
    for (const TFixtureCase& c : ReadFixture("prob_tvm.txt")) {
        if (c.m_op == "amort") continue;
        TDecimal out;
        TDecStatus st = Solve(c, out);
        EXPECT_TRUE(DecStatusOk(st)) << Describe(c) << " status " << st;
        int64_t ulps = c.m_op == "tvm-iyr" ? 5 : 3;
        EXPECT_LE(MilliUlps(out, D(c.m_expected[0])), ulps * 1000)
            << Describe(c) << " expected " << c.m_expected[0];
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// Simulated ranges round every balance to the places, so they match exactly (up to the
// 12-digit rounding of the parts); the closed form, like the solvers, within 3 units.
TEST(ProbTvm, AmortizationMatchesReferenceSchedule) {
    int checked = 0;
    for (const TFixtureCase& c : ReadFixture("prob_tvm.txt")) {
        if (c.m_op != "amort") continue;
        std::vector<TDecimal> a;
        for (const std::string& s : c.m_args) a.push_back(D(s));
        TDecimal first = a[0], pv = a[4], principal, interest;
        int places = DecToInt32(a[9]);
        TDecStatus st = NumTvmAmortize(first, a[1], a[2], a[3], pv, a[5], a[6], a[7],
                                       DecToInt32(a[8]), principal, interest, places);
        EXPECT_TRUE(DecStatusOk(st)) << Describe(c);
        EXPECT_LE(MilliUlps(principal, D(c.m_expected[0])), 3000) << Describe(c) << " principal";
        EXPECT_LE(MilliUlps(interest, D(c.m_expected[1])), 3000) << Describe(c) << " interest";
        EXPECT_LE(MilliUlps(pv, D(c.m_expected[2])), 3000) << Describe(c) << " balance";
        EXPECT_EQ(MilliUlps(first, D(c.m_expected[3])), 0) << Describe(c) << " last payment";
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(ProbTvm, InvalidInputs) {
    const TDecimal n = D("360"), iyr = D("6"), pv = D("100000"), zero = D("0"), twelve = D("12");
    TDecimal out;
    struct Case {
        const char* m_what;
        TDecimal m_pyr, m_iyr;
        TDecStatus m_status;
    } cases[] = {
        {"P/YR 0", D("0"), iyr, 23},
        {"P/YR 1.5", D("1.5"), iyr, 23},
        {"P/YR -12", D("-12"), iyr, 23},
        {"I%YR -100", twelve, D("-100"), 25},
        {"I%YR NaN", twelve, num::k_nan, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumTvmSolvePMT(n, c.m_iyr, pv, out, zero, c.m_pyr, twelve, 0), c.m_status) << c.m_what;
        EXPECT_TRUE(num::IsNaN(out)) << c.m_what;
    }
    EXPECT_EQ(NumTvmSolvePMT(n, iyr, pv, out, zero, twelve, D("0"), 0), 23) << "C/YR 0";
}

TEST(ProbTvm, ZeroRateAndZeroBalance) {
    TDecimal out;
    const TDecimal twelve = D("12"), zero = D("0");
    ASSERT_TRUE(DecStatusOk(NumTvmSolvePMT(D("48"), zero, D("12000"), out, D("-2400"), twelve, twelve, 0)));
    EXPECT_EQ(MilliUlps(out, D("-200")), 0);
    ASSERT_TRUE(DecStatusOk(NumTvmSolveN(out, D("5"), D("1000"), D("-50"), D("-1000"), twelve, twelve, 0)));
    EXPECT_TRUE(num::IsZero(out)) << "PV + FV = 0 needs no payment";
}

TEST(ProbTvm, RateWithoutSolutions) {
    TDecimal iyr = D("0");
    const TDecimal one = D("1"), zero = D("0");
    // PMT = 0 with PV and FV of the same sign: no rate grows one into minus the other.
    EXPECT_EQ(NumTvmSolveIYR(D("10"), iyr, D("1000"), zero, D("2000"), one, one, 0, nullptr, 0), 26);
    // PMT != 0, end of period, PV and FV + PMT of the same sign.
    iyr = D("0");
    EXPECT_EQ(NumTvmSolveIYR(D("10"), iyr, D("1000"), D("100"), D("50"), one, one, 0, nullptr, 0), 27);
    iyr = D("0");
    EXPECT_EQ(NumTvmSolveIYR(D("0"), iyr, D("1000"), D("100"), D("50"), one, one, 0, nullptr, 0), 29);
}

// Odd periods: N = whole periods n plus a fraction f, the present value carried over f at
// compound (mode 1, (1 + i)^f) or simple interest (mode 2, 1 + f i), then
// PV carry (1 + i)^n + PMT (1 + i S) ((1 + i)^n - 1)/i + FV = 0. The expected rates are that
// equation's roots found by mpmath (findroot at 40 digits). A loan (PV and PMT of opposite
// signs) is solved from the other end; a savings plan is not.
TEST(ProbTvm, RateOverAnOddPeriodMatchesTheAnnuityEquation) {
    struct Case {
        const char *m_n, *m_pv, *m_pmt, *m_fv;
        int m_timing, m_mode;
        const char *m_pyr, *m_iyr;
    } const cases[] = {
        {"36.5", "10000", "-300", "0", 0, 1, "12", "4.92801663226"},
        {"36.5", "10000", "-300", "0", 0, 2, "12", "4.92788032485"},
        {"36.5", "10000", "-300", "0", 1, 1, "12", "5.20949934753"},
        {"36.5", "10000", "-300", "0", 1, 2, "12", "5.20933811835"},
        {"10.25", "-5000", "-200", "9000", 0, 1, "1", "2.91991110481"},
        {"10.25", "-5000", "-200", "9000", 0, 2, "1", "2.91923436346"},
        {"10.25", "-5000", "-200", "9000", 1, 1, "1", "2.83622607057"},
        {"10.25", "-5000", "-200", "9000", 1, 2, "1", "2.83560856668"},
    };
    for (const Case& c : cases) {
        TDecimal iyr = D("0");
        const TDecimal pyr = D(c.m_pyr);
        TDecStatus st = NumTvmSolveIYR(D(c.m_n), iyr, D(c.m_pv), D(c.m_pmt), D(c.m_fv), pyr, pyr,
                                       c.m_timing, nullptr, c.m_mode);
        EXPECT_TRUE(DecStatusOk(st)) << c.m_n << " S " << c.m_timing << " mode " << c.m_mode;
        EXPECT_LE(MilliUlps(iyr, D(c.m_iyr)), 5000)
            << c.m_n << " S " << c.m_timing << " mode " << c.m_mode;
    }
}

// The errors the factors and the set-up of N give: (1 + i)^-N below the smallest decimal
// (i = 1: 2^-1E6 is about 1E-301030; 2^-1E5 is still a number and PV is -PMT/i), a negative
// N at a zero rate, and an N below one period (from 0.99999 down refused, above it one
// period: 1000 (1 + i) - 1100 = 0 gives 10%; with no payment (-B/A)^(1/N) - 1 for any N).
TEST(ProbTvm, UnderflowNegativeNAndFractionsOfAPeriod) {
    const TDecimal one = D("1"), twelve = D("12"), zero = D("0");
    TDecimal out;
    EXPECT_EQ(NumTvmSolvePV(D("1E6"), D("1200"), out, D("-100"), zero, twelve, twelve, 0), 2);
    EXPECT_TRUE(num::IsNaN(out));
    EXPECT_EQ(NumTvmSolvePMT(D("1E6"), D("1200"), D("100"), out, zero, twelve, twelve, 0), 2);
    EXPECT_TRUE(num::IsNaN(out));
    EXPECT_TRUE(
        DecStatusOk(NumTvmSolvePV(D("1E5"), D("1200"), out, D("-100"), zero, twelve, twelve, 0)));
    EXPECT_EQ(MilliUlps(out, D("100")), 0);

    struct NCase {
        const char *m_pv, *m_pmt;
        TDecStatus m_status;
        const char* m_n;
    } const nCases[] = {
        {"1000", "100", 24, nullptr},
        {"-1000", "-100", 24, nullptr},
        {"1000", "-100", 0, "10"},
        {"-1000", "100", 0, "10"},
    };
    for (const NCase& c : nCases) {
        TDecStatus st = NumTvmSolveN(out, zero, D(c.m_pv), D(c.m_pmt), zero, one, one, 0);
        if (c.m_n == nullptr) {
            EXPECT_EQ(st, c.m_status) << c.m_pv << " " << c.m_pmt;
            EXPECT_TRUE(num::IsNaN(out));
        } else {
            EXPECT_TRUE(DecStatusOk(st)) << c.m_pv << " " << c.m_pmt;
            EXPECT_EQ(MilliUlps(out, D(c.m_n)), 0) << c.m_pv << " " << c.m_pmt;
        }
    }

    struct RCase {
        const char *m_n, *m_pmt, *m_fv;
        TDecStatus m_status;
        const char* m_iyr;
    } const rCases[] = {
        {"0.5", "-1100", "0", 29, nullptr},      // half a period
        {"0.99999", "-1100", "0", 29, nullptr},  // the last refused
        {"0.999991", "-1100", "0", 0, "10"},     // one period (else 9.99905642470)
        {"0.999995", "-1100", "0", 0, "10"},     // one period
        {"1", "-1100", "0", 0, "10"},            // the closed form
        {"0.5", "0", "-1100", 0, "21"},          // no payment: 1.1^2 - 1
    };
    for (const RCase& c : rCases) {
        TDecimal iyr = D("0");
        TDecStatus st = NumTvmSolveIYR(D(c.m_n), iyr, D("1000"), D(c.m_pmt), D(c.m_fv), one, one, 0,
                                       nullptr, 0);
        if (c.m_iyr == nullptr) {
            EXPECT_EQ(st, c.m_status) << "N " << c.m_n;
            EXPECT_TRUE(num::IsNaN(iyr));
        } else {
            EXPECT_TRUE(DecStatusOk(st)) << "N " << c.m_n;
            EXPECT_LE(MilliUlps(iyr, D(c.m_iyr)), 1000) << "N " << c.m_n;
        }
    }
}

bool StopAtOnce(int, const TDecimal&) { return true; }

TEST(ProbTvm, RateIterationStopsOnRequestAndAtItsCap) {
    const TDecimal one = D("1"), twelve = D("12");
    TDecimal iyr = D("5");
    EXPECT_EQ(NumTvmSolveIYR(D("10"), iyr, D("-1000"), D("100"), D("500"), one, one, 0, StopAtOnce, 0), 30);
    // A rate of several hundred percent a period over an odd period with simple interest:
    // the iteration crawls (hundreds of steps), so a short cap ends it with "No solution",
    // while the default cap lets it finish.
    const TDecimal n = D("1.8"), pv = D("-80550"), pmt = D("-1443.99"), fv = D("615241");
    iyr = D("-11");
    EXPECT_EQ(NumTvmSolveIYR(n, iyr, pv, pmt, fv, twelve, twelve, 0, nullptr, 2, 50), 26);
    EXPECT_TRUE(num::IsNaN(iyr));
    iyr = D("-11");
    EXPECT_TRUE(DecStatusOk(NumTvmSolveIYR(n, iyr, pv, pmt, fv, twelve, twelve, 0, nullptr, 2)));
}

int g_rows = 0;
TDecStatus CollectRow(void*, const TDecimal& first, const TDecimal& last, const TDecimal&,
                      const TDecimal&, const TDecimal&) {
    ++g_rows;
    return DecToInt32(last) - DecToInt32(first) == 11 || DecToInt32(last) == 30 ? 0 : 24;
}

TEST(ProbTvm, AmortizationTableWalksRowsToN) {
    g_rows = 0;
    const TDecimal twelve = D("12");
    EXPECT_EQ(NumTvmAmortizeTable(D("1"), twelve, D("30"), D("6"), D("10000"), D("-350"), twelve,
                                  twelve, 0, 2, CollectRow, nullptr),
              0);
    EXPECT_EQ(g_rows, 3) << "1-12, 13-24, 25-30";
    TDecimal first = D("31"), pv = D("10000"), principal, interest;
    EXPECT_EQ(NumTvmAmortize(first, twelve, D("30"), D("6"), pv, D("-350"), twelve, twelve, 0,
                             principal, interest, 2),
              29);
}

}  // namespace
