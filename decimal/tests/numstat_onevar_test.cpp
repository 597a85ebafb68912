// One-variable statistics against an independent computation, and the status cases.
#include <gtest/gtest.h>

#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/tests/numstat_data.h"

using numtest::Dec;
using numtest::Text;
using numtest::TPairs;

namespace {

// Slot i must match column i of the reference lines, so the order of the slots table is part of
// the test: swapping two entries would compare, say, a variance with a deviation. The returned
// pointers refer to m_v and are valid only as long as this object lives.
struct TAll {
    TDecimal m_v[10]{};
    TNumStatOneVarResults Results() {
        TNumStatOneVarResults r;
        TDecimal** slots[10] = {&r.m_sum,           &r.m_sumSquares,
                                &r.m_mean,          &r.m_sampleDev,
                                &r.m_sampleVar,     &r.m_populationDev,
                                &r.m_populationVar, &r.m_sumSqDev,
                                &r.m_standardError, &r.m_n};
        // The table holds the addresses of the result pointers, so this loop aims each pointer at
        // its own cell.
        for (int i = 0; i < 10; ++i) *slots[i] = &m_v[i];
        return r;
    }
};

}  // namespace

TEST(NumStatOneVar, MatchesTheReference) {
    const auto lines = numtest::FixtureLines("num_stat_reference.txt", "onevar");
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        const size_t sp = line.m_args.find(' ');
        const int type = std::stoi(line.m_args.substr(0, sp));
        const auto parts = numtest::Split(line.m_args.substr(sp + 1), '|');
        // A line without a bar has one column only; TPairs::From then fills the seconds with ones.
        TPairs data = TPairs::From(parts[0], parts.size() > 1 ? parts[1] : "");
        TAll all;
        // Types 0 reads the second value: give it the data as second values.
        const TDecStatus st =
            NumStatOneVar(&data, nullptr, data.Count(), numtest::PairAt, type, all.Results());
        EXPECT_EQ(st, 0) << line.m_args;
        const auto expected = numtest::Decs(line.m_expected, ' ');
        // The loop below indexes ten expected values, so a short reference line has to stop the
        // test here.
        ASSERT_EQ(expected.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(numtest::Near(all.m_v[i], expected[i], 2))
                << line.m_args << " result " << i << ": " << Text(all.m_v[i]) << " expected "
                << Text(expected[i]);
        }
    }
}

TEST(NumStatOneVar, SecondValueTypeReadsTheSecondColumn) {
    // The columns are far apart, so reading the wrong one cannot go unnoticed: the seconds give 2
    // + 4 + 9 = 15 and mean 5, the firsts would give 600 and 200.
    TPairs data = TPairs::From("100,200,300", "2,4,9");
    TDecimal sum{}, mean{};
    // Only the results with a pointer set are asked for; here that is the sum and the mean.
    TNumStatOneVarResults r;
    r.m_sum = &sum;
    r.m_mean = &mean;
    EXPECT_EQ(NumStatOneVar(&data, nullptr, 3, numtest::PairAt, k_numStatSecond, r), 0);
    EXPECT_EQ(Text(sum), "1.50000000000E1");
    EXPECT_EQ(Text(mean), "5.00000000000E0");
}

TEST(NumStatOneVar, StatusCases) {
    struct TCase {
        const char* m_firsts;
        const char* m_seconds;
        int32_t m_type;
        bool m_sample;
        TDecStatus m_status;
    };
    // A single value has a population deviation but no sample deviation, which divides by n - 1 =
    // 0. Frequencies must be whole, so 2.5 is refused, whereas a weight may be 0.25 but not
    // negative. Weights 0.25 and 0.5 add up to n = 0.75, which makes n - 1 negative and the sample
    // deviation impossible. Frequencies that sum to zero leave no data even for the population
    // deviation.
    const TCase cases[] = {
        {"5", "", k_numStatFirst, true, k_numStatusInsufficientData},
        {"5", "", k_numStatFirst, false, 0},
        {"1,2", "1,2.5", k_numStatFrequency, false, k_numStatusBadWeight},
        {"1,2", "1,-1", k_numStatWeight, false, k_numStatusBadWeight},
        {"1,2", "1,0.25", k_numStatWeight, false, 0},
        {"1,2", "0.25,0.5", k_numStatWeight, true, k_numStatusInsufficientData},
        {"1,2", "0,0", k_numStatFrequency, false, k_numStatusInsufficientData},
    };
    for (const auto& c : cases) {
        TPairs data = TPairs::From(c.m_firsts, c.m_seconds);
        TDecimal sigma{}, s{};
        TNumStatOneVarResults r;
        r.m_populationDev = &sigma;
        // The sample deviation is requested only where the case calls for it, because the request
        // itself decides the status: the value 5 alone succeeds without it and fails with it.
        if (c.m_sample) r.m_sampleDev = &s;
        EXPECT_EQ(NumStatOneVar(&data, nullptr, data.Count(), numtest::PairAt, c.m_type, r),
                  c.m_status)
            << c.m_firsts << " | " << c.m_seconds;
    }
}

TEST(NumStatOneVar, LogFlagSkipsNonPositiveSecondValues) {
    TPairs data = TPairs::From("1,2,3,4", "-1,1,0,1");
    TDecimal n{}, sumX{};
    TNumStatOneVarResults r;
    r.m_n = &n;
    r.m_sum = &sumX;
    // The final argument turns the filter on. Pairs with seconds -1 and 0 drop out although the
    // statistics are taken from the firsts, leaving 2 and 4: n = 2 and sum 6.
    EXPECT_EQ(NumStatOneVarPass(&data, nullptr, 4, numtest::PairAt, k_numStatFirst, r, true), 0);
    EXPECT_EQ(Text(n), "2.00000000000E0");
    EXPECT_EQ(Text(sumX), "6.00000000000E0");
}

// Data far from zero that differ in their last digits: the deviations, not the values, carry
// the spread. References: the exact variance as a fraction and its square root to 40 digits
// (Python's fractions and decimal), rounded to 12 digits.
TEST(NumStatOneVar, DeviationsOfOffsetDataAreRightTo12Digits) {
    // The frequency row can be checked by hand. Past 500000000000 the values are 1 three times, 3
    // once and 8 twice, so the mean is 22 / 6 and the squared deviations sum to 59.3333. Dividing
    // by 6 and taking the root gives sigma 3.14466, dividing by 5 gives s 3.44480, and s / sqrt(6)
    // gives 1.40633. The weight row repeats the data because whole weights must act like
    // frequencies.
    const struct {
        const char* firsts;
        const char* seconds;
        int32_t type;
        const char* s;
        const char* sigma;
        const char* serr;
    } cases[] = {
        {"100000000016,100000000026,100000000018,100000000069,100000000092,100000000004,"
         "100000000099",
         "", k_numStatFirst, "3.93730630665E1", "3.64523731766E1", "1.48816190327E1"},
        {"-987654321012,-987654321013,-987654321019,-987654321011", "", k_numStatFirst,
         "3.59397644214E0", "3.11247489950E0", "1.79698822107E0"},
        {"1234567.89012,1234567.89019,1234567.89013,1234567.89031,1234567.89027", "",
         k_numStatFirst, "8.41427358719E-5", "7.52595508889E-5", "3.76297754445E-5"},
        {"500000000001,500000000003,500000000008", "3,1,2", k_numStatFrequency, "3.44480284874E0",
         "3.14466037735E0", "1.40633487398E0"},
        {"500000000001,500000000003,500000000008", "3,1,2", k_numStatWeight, "3.44480284874E0",
         "3.14466037735E0", "1.40633487398E0"},
        // Equal values: no spread, and no square root of a rounding below zero.
        {"123456789012,123456789012,123456789012", "", k_numStatFirst, "0.00000000000E0",
         "0.00000000000E0", "0.00000000000E0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firsts);
        TPairs data = TPairs::From(c.firsts, c.seconds);
        TDecimal s{}, sigma{}, serr{};
        TNumStatOneVarResults r;
        r.m_sampleDev = &s;
        r.m_populationDev = &sigma;
        r.m_standardError = &serr;
        ASSERT_EQ(NumStatOneVar(&data, nullptr, data.Count(), numtest::PairAt, c.type, r), 0);
        // Comparing text demands all 12 digits with no tolerance. Squares of such values need up
        // to 24 digits, so subtracting two large rounded sums would lose the spread.
        EXPECT_EQ(Text(s), c.s);
        EXPECT_EQ(Text(sigma), c.sigma);
        EXPECT_EQ(Text(serr), c.serr);
    }
}
