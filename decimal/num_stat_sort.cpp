// Sorting through callbacks and the five-number summary of the box plot, with optional
// trimming of the values beyond mean +- k s.
#include <utility>

#include "decimal/num_raw.h"
#include "decimal/num_stat.h"

namespace {

// Returns the first value of the element as a copy, so a later call of the callback may reuse its
// buffer while this key is still being compared.
TDecimal Key(const TNumStatSortRecord& rec, int32_t count, int32_t i,
             TNumStatElement value) {
    return value(rec.m_data, rec.m_context, count, i)[0];
}

// A null pointer marks a result the caller does not want. The others start at 0, which is what
// they keep when the summary stops early.
void ClearSummary(const TNumStatSortRecord& rec) {
    for (TDecimal* p : {rec.m_min, rec.m_q1, rec.m_median, rec.m_q3, rec.m_max}) {
        if (p != nullptr) DecSetZero(*p);
    }
}

// 60 for a negative frequency, 3 for one of 2147483647 or more, else 0 with the count.
TDecStatus FrequencyOf(const TNumStatSortRecord& rec, int32_t i, int64_t& weight) {
    weight = 1;
    if (rec.m_frequency == nullptr) return 0;
    const TDecimal f = *rec.m_frequency(rec.m_data, rec.m_context, rec.m_sortCount, i);
    if (num::IsNeg(f)) return k_numStatusBadWeight;
    // The limit is tested before the conversion, so DecToInt32 gets a value that fits in 32 bits.
    if (DecLessEq(num::FromInt(2147483647), f)) return k_decStatusOverflow;
    weight = DecToInt32(f);
    return 0;
}

// Drops values beyond mean +- k s from both ends of the sorted range [start, end).
TDecStatus Trim(TNumStatSortRecord& rec, int32_t& start, int32_t& end) {
    TDecimal mean{}, s{};
    TNumStatOneVarResults res;
    res.m_mean = &mean;
    res.m_sampleDev = &s;
    // Mean and s come from the untrimmed data through m_value, while the loops below walk the
    // sorted elements through m_sortValue. Both must be known before m_n is reduced.
    TDecStatus st = NumStatOneVar(rec.m_data, rec.m_context, rec.m_n, rec.m_value, rec.m_type, res);
    if (!DecStatusOk(st)) return st;
    TNumRaw r;
    const TDecimal ks = r.Mul(*rec.m_outlierFactor, s);
    TDecimal low = r.Sub(mean, ks);
    TDecimal high = r.Add(mean, ks);
    // A negative factor would put the bounds the wrong way round. With mean 10, s 2 and k 1.5 the
    // bounds are 7 and 13, and values equal to a bound stay.
    if (DecLess(high, low)) std::swap(low, high);
    int64_t weight = 0;
    while (start < end && DecLess(Key(rec, rec.m_sortCount, start, rec.m_sortValue), low)) {
        if ((st = FrequencyOf(rec, start, weight)) != 0) return st;
        // The caller's record is updated: m_n loses the full frequency of each dropped element,
        // while m_sortCount stays as the callbacks expect it.
        rec.m_n -= static_cast<int32_t>(weight);
        ++start;
    }
    while (start < end && DecLess(high, Key(rec, rec.m_sortCount, end - 1, rec.m_sortValue))) {
        if ((st = FrequencyOf(rec, end - 1, weight)) != 0) return st;
        rec.m_n -= static_cast<int32_t>(weight);
        --end;
    }
    return 0;
}

}  // namespace

// Sorts ascending by the first value of each element, moving elements solely through swap. Keys 3
// 1 2 take pivot 1 and become 1 3 2, then the range of the last two takes pivot 3 and gives 1 2 3.
// A count of 0 or 1 makes no callback.
void NumStatQuickSort(void* data, void* context, int32_t count, TNumStatElement value,
                      TNumStatSwap swap) {
    // Explicit stack: the smaller part is pushed and the larger iterated, so the stack
    // stays below 64 entries for any count.
    struct TRange {
        int32_t m_lo, m_hi;
    };
    TRange stack[64];
    int depth = 0;
    stack[depth++] = {0, count - 1};
    auto key = [&](int32_t i) { return value(data, context, count, i)[0]; };
    while (depth > 0) {
        TRange range = stack[--depth];
        while (range.m_lo < range.m_hi) {
            // The pivot is held by value because the swaps may move its element. The midpoint is
            // formed from the difference so that lo + hi cannot overflow.
            const TDecimal pivot = key(range.m_lo + (range.m_hi - range.m_lo) / 2);
            int32_t i = range.m_lo, j = range.m_hi;
            while (i <= j) {
                while (DecLess(key(i), pivot)) ++i;
                while (DecLess(pivot, key(j))) --j;
                // Both scans stop at keys equal to the pivot, so runs of equal keys are split near
                // the middle; i and j must still step past each other for the loop to end.
                if (i <= j) {
                    if (i != j) swap(data, context, i, j);
                    ++i;
                    --j;
                }
            }
            // [lo, j] and [i, hi] remain.
            if (j - range.m_lo < range.m_hi - i) {
                if (range.m_lo < j) stack[depth++] = {range.m_lo, j};
                range.m_lo = i;
            } else {
                if (i < range.m_hi) stack[depth++] = {i, range.m_hi};
                range.m_hi = j;
            }
        }
    }
}

TDecStatus NumStatMedianOfRange(const TNumStatSortRecord& rec, int32_t start, int32_t end,
                                TDecimal& out) {
    const int32_t len = end - start;
    if (len <= 0) {
        DecSetZero(out);
        return k_numStatusInsufficientData;
    }
    // For [0, 5) this is element 2, the middle one; for [0, 4) it is also 2, the upper of the two
    // that are averaged below.
    const int32_t mid = start + len / 2;
    if (len % 2 == 1) {
        out = Key(rec, rec.m_sortCount, mid, rec.m_sortValue);
        return 0;
    }
    TNumRaw r;
    const TDecimal a = Key(rec, rec.m_sortCount, mid - 1, rec.m_sortValue);
    const TDecimal b = Key(rec, rec.m_sortCount, mid, rec.m_sortValue);
    out = r.Round(r.Half(r.Add(a, b)));
    return r.m_error;
}

TDecStatus NumStatSortSummary(TNumStatSortRecord& rec) {
    ClearSummary(rec);
    if (rec.m_n == 0 || rec.m_sortCount == 0) return k_numStatusInsufficientData;
    NumStatQuickSort(rec.m_data, rec.m_context, rec.m_sortCount, rec.m_sortValue, rec.m_swap);
    const int32_t count = rec.m_sortCount;
    // Minimum and maximum are taken before trimming, so they include the outliers.
    if (rec.m_min != nullptr) *rec.m_min = Key(rec, count, 0, rec.m_sortValue);
    if (rec.m_max != nullptr) *rec.m_max = Key(rec, count, count - 1, rec.m_sortValue);
    int32_t start = 0, end = count;
    if (rec.m_outlierFactor != nullptr) {
        const TDecStatus st = Trim(rec, start, end);
        if (!DecStatusOk(st)) return st;
        if (start >= end) return k_numStatusInsufficientData;
    }
    const int32_t len = end - start;
    // For the sorted values 1 2 3 4 5 the halves are [0, 2) and [3, 5), giving 1.5, 3 and 4.5 for
    // the quartiles and the median. With four values they are [0, 2) and [2, 4).
    const int32_t half = len / 2;
    // Odd: the halves leave the median element out; one element is its own halves.
    const int32_t lowerEnd = len == 1 ? end : start + half;
    const int32_t upperStart = len == 1 ? start : start + (len + 1) / 2;
    TDecimal v{};
    if (rec.m_median != nullptr) {
        NumStatMedianOfRange(rec, start, end, v);
        *rec.m_median = v;
    }
    if (rec.m_q1 != nullptr) {
        NumStatMedianOfRange(rec, start, lowerEnd, v);
        *rec.m_q1 = v;
    }
    if (rec.m_q3 != nullptr) {
        NumStatMedianOfRange(rec, upperStart, end, v);
        *rec.m_q3 = v;
    }
    return 0;
}
