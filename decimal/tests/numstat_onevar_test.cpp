// One-variable statistics against an independent computation, and the status cases.
#include <gtest/gtest.h>

#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/tests/numstat_data.h"

using numtest::Dec;
using numtest::Text;
using numtest::TPairs;

namespace {

struct TAll {
    TDecimal m_v[10]{};
    TNumStatOneVarResults Results() {
        TNumStatOneVarResults r;
        TDecimal** slots[10] = {&r.m_sum, &r.m_sumSquares, &r.m_mean, &r.m_sampleDev,
                                &r.m_sampleVar, &r.m_populationDev, &r.m_populationVar,
                                &r.m_sumSqDev, &r.m_standardError, &r.m_n};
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
        TPairs data = TPairs::From(parts[0], parts.size() > 1 ? parts[1] : "");
        TAll all;
        // Types 0 reads the second value: give it the data as second values.
        const TDecStatus st =
            NumStatOneVar(&data, nullptr, data.Count(), numtest::PairAt, type, all.Results());
        EXPECT_EQ(st, 0) << line.m_args;
        const auto expected = numtest::Decs(line.m_expected, ' ');
        ASSERT_EQ(expected.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(numtest::Near(all.m_v[i], expected[i], 2))
                << line.m_args << " result " << i << ": " << Text(all.m_v[i]) << " expected "
                << Text(expected[i]);
        }
    }
}

TEST(NumStatOneVar, SecondValueTypeReadsTheSecondColumn) {
    TPairs data = TPairs::From("100,200,300", "2,4,9");
    TDecimal sum{}, mean{};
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
    EXPECT_EQ(NumStatOneVarPass(&data, nullptr, 4, numtest::PairAt, k_numStatFirst, r, true), 0);
    EXPECT_EQ(Text(n), "2.00000000000E0");
    EXPECT_EQ(Text(sumX), "6.00000000000E0");
}
