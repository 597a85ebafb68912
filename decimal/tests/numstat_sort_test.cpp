// Sorting through callbacks, the median of halves, and outlier trimming.
#include <gtest/gtest.h>

#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/tests/numstat_data.h"

using numtest::Dec;
using numtest::Text;
using numtest::TPairs;

namespace {

// Record() borrows both the data and this object's m_v, so both must outlive the record. The same
// pairs serve for sorting and for reading, so the summary sees the order that its own swaps
// produced. Slots run from minimum to maximum, as in the reference lines.
struct TSummary {
    TDecimal m_v[5]{};
    TNumStatSortRecord Record(TPairs& data) {
        TNumStatSortRecord rec;
        rec.m_data = &data;
        rec.m_sortCount = data.Count();
        rec.m_sortValue = numtest::PairAt;
        rec.m_swap = numtest::SwapPairs;
        rec.m_n = data.Count();
        rec.m_value = numtest::PairAt;
        rec.m_min = &m_v[0];
        rec.m_q1 = &m_v[1];
        rec.m_median = &m_v[2];
        rec.m_q3 = &m_v[3];
        rec.m_max = &m_v[4];
        return rec;
    }
};

}  // namespace

TEST(NumStatSortSummary, QuartilesMatchTheMedianOfHalves) {
    const auto lines = numtest::FixtureLines("num_stat_reference.txt", "quart");
    ASSERT_GE(lines.size(), 9u);
    for (const auto& line : lines) {
        TPairs data = TPairs::From(line.m_args);
        TSummary sum;
        TNumStatSortRecord rec = sum.Record(data);
        EXPECT_EQ(NumStatSortSummary(rec), 0) << line.m_args;
        const auto expected = numtest::Decs(line.m_expected, ' ');
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Text(sum.m_v[i]), Text(expected[i])) << line.m_args << " result " << i;
        }
        // The summary sorts the caller's data in place, so the pairs must be in ascending order
        // afterwards.
        for (int i = 1; i < data.Count(); ++i) {
            EXPECT_TRUE(DecLessEq(data.First(i - 1), data.First(i))) << line.m_args;
        }
    }
}

TEST(NumStatSortSummary, SortKeepsPairsTogetherAndHandlesDuplicates) {
    // Every second is ten times its first, so a swap that moved only one half of a pair would
    // break the ratio.
    TPairs data = TPairs::From("3,1,2,3,1,3,2", "30,10,20,30,10,30,20");
    NumStatQuickSort(&data, nullptr, data.Count(), numtest::PairAt, numtest::SwapPairs);
    for (int i = 0; i < data.Count(); ++i) {
        TDecimal tenfold{};
        DecMul(data.First(i), num::FromInt(10), tenfold);
        EXPECT_TRUE(DecEqual(tenfold, data.m_cells[2 * i + 1])) << i;
        if (i > 0) {
            EXPECT_TRUE(DecLessEq(data.First(i - 1), data.First(i))) << i;
        }
    }
}

TEST(NumStatSortSummary, LargeSortedInputStaysShallowAndCorrect) {
    // Already sorted, reversed and constant inputs of 5000 values.
    for (int pattern = 0; pattern < 3; ++pattern) {
        std::string xs;
        for (int i = 0; i < 5000; ++i) {
            // Sorted, reversed and constant inputs are the classic bad cases for quicksort: with a
            // poor pivot choice each split removes one element, and 5000 values mean recursion
            // thousands of levels deep.
            const int v = pattern == 0 ? i : pattern == 1 ? 5000 - i : 7;
            if (i) xs += ',';
            xs += std::to_string(v);
        }
        TPairs data = TPairs::From(xs);
        NumStatQuickSort(&data, nullptr, data.Count(), numtest::PairAt, numtest::SwapPairs);
        for (int i = 1; i < data.Count(); ++i) {
            ASSERT_TRUE(DecLessEq(data.First(i - 1), data.First(i))) << pattern << " at " << i;
        }
    }
}

TEST(NumStatSortSummary, EmptyDataAndOutlierTrimming) {
    // No cells means a count of 0, which must be reported as a status and not read as element 0.
    TPairs none;
    TSummary sum;
    TNumStatSortRecord empty = sum.Record(none);
    EXPECT_EQ(NumStatSortSummary(empty), k_numStatusInsufficientData);

    // 100 lies more than 1.5 s from the mean of the rest: trimmed before the quartiles,
    // while the maximum is still the untrimmed one.
    TPairs data = TPairs::From("1,2,3,4,5,6,7,100");
    TSummary trimmed;
    TNumStatSortRecord rec = trimmed.Record(data);
    const TDecimal k = Dec("1.5");
    // The record keeps a pointer to the factor, so k has to live through the call. The earlier
    // tests leave it unset and get no trimming.
    rec.m_outlierFactor = &k;
    EXPECT_EQ(NumStatSortSummary(rec), 0);
    // With 100 gone, 1 to 7 remain: the median is 4, and the halves 1, 2, 3 and 5, 6, 7 have
    // medians 2 and 6. The maximum still reports 100.
    EXPECT_EQ(Text(trimmed.m_v[4]), "1.00000000000E2");
    EXPECT_EQ(Text(trimmed.m_v[2]), "4.00000000000E0");
    EXPECT_EQ(Text(trimmed.m_v[1]), "2.00000000000E0");
    EXPECT_EQ(Text(trimmed.m_v[3]), "6.00000000000E0");

    // The negative frequency belongs to 100, the very value that was trimmed above; the call must
    // still fail.
    TPairs freq = TPairs::From("1,2,3,4,5,6,7,100", "1,1,1,1,1,1,1,-2");
    TSummary bad;
    TNumStatSortRecord badRec = bad.Record(freq);
    badRec.m_outlierFactor = &k;
    // Frequencies come through a callback of their own, here the second column.
    badRec.m_frequency = numtest::SecondAt;
    EXPECT_EQ(NumStatSortSummary(badRec), k_numStatusBadWeight);
}
