// One-variable statistics: two passes over the elements (sums, then squared deviations from
// the mean) with counts, integer frequencies or weights. The mean is rounded to the raw
// precision, which for data far from zero (twelve-digit values that differ in their last
// digits) is off by a part that matters to the squared deviations; the second pass also sums
// the deviations and takes out that part (the corrected two-pass sum of squares).
#include "decimal/num_math.h"
#include "decimal/num_raw.h"
#include "decimal/num_stat.h"

namespace {

void Clear(TDecimal* out) {
    if (out != nullptr) DecSetZero(*out);
}

void ClearAll(const TNumStatOneVarResults& r) {
    for (TDecimal* p :
         {r.m_sum, r.m_sumSquares, r.m_mean, r.m_sampleDev, r.m_sampleVar, r.m_populationDev,
          r.m_populationVar, r.m_sumSqDev, r.m_standardError, r.m_n}) {
        Clear(p);
    }
}

// Reads element i; false when it is skipped (log flag and a second value <= 0).
bool ReadElement(void* data, void* context, int32_t count, TNumStatElement element, int32_t i,
                 bool logOfSecond, TDecimal& first, TDecimal& second) {
    const TDecimal* pair = element(data, context, count, i);
    first = pair[0];
    second = pair[1];
    if (!logOfSecond) return true;
    if (!DecIsPositive(second)) return false;
    TDecimal ln{};
    NumLnRaw(second, ln);
    second = ln;
    return true;
}

}  // namespace

TDecStatus NumStatOneVarPass(void* data, void* context, int32_t count, TNumStatElement element,
                             int32_t type, const TNumStatOneVarResults& results, bool logOfSecond) {
    ClearAll(results);
    TNumRaw r;
    TDecimal sum{}, n{};
    DecSetZero(sum);
    DecSetZero(n);
    int64_t used = 0;
    const bool weighted = type == k_numStatFrequency || type == k_numStatWeight;
    for (int32_t i = 0; i < count; ++i) {
        TDecimal first{}, second{};
        if (!ReadElement(data, context, count, element, i, logOfSecond, first, second)) continue;
        ++used;
        switch (type) {
            case k_numStatSecond:
                sum = r.Add(sum, second);
                break;
            case k_numStatFirst:
                sum = r.Add(sum, first);
                break;
            case k_numStatProducts:
                sum = r.Add(sum, r.Mul(first, second));
                break;
            default:
                if (num::IsNeg(second) || (type == k_numStatFrequency && !DecIsInteger(second))) {
                    return k_numStatusBadWeight;
                }
                sum = r.Add(sum, r.Mul(first, second));
                n = r.Add(n, second);
                break;
        }
    }
    if (!weighted) n = num::FromInt(used);
    if (results.m_sum != nullptr) *results.m_sum = sum;
    if (results.m_n != nullptr) *results.m_n = n;
    if (DecIsZero(n)) return k_numStatusInsufficientData;
    const TDecimal mean = r.Div(sum, n);
    if (results.m_mean != nullptr) *results.m_mean = mean;

    const bool sampleAsked = results.m_sampleDev != nullptr || results.m_sampleVar != nullptr ||
                             results.m_standardError != nullptr;
    const bool laterAsked = sampleAsked || results.m_sumSquares != nullptr ||
                            results.m_populationDev != nullptr ||
                            results.m_populationVar != nullptr || results.m_sumSqDev != nullptr;
    if (!laterAsked) return 0;

    TDecimal sumSquares{}, ss{}, sumDev{};
    DecSetZero(sumSquares);
    DecSetZero(ss);
    DecSetZero(sumDev);
    for (int32_t i = 0; i < count; ++i) {
        TDecimal first{}, second{};
        if (!ReadElement(data, context, count, element, i, logOfSecond, first, second)) continue;
        const TDecimal& v = type == k_numStatSecond ? second : first;
        const TDecimal w = type >= k_numStatFrequency ? second : NumConst(k_decConstOne);
        sumSquares = r.Add(sumSquares, r.Mul(w, r.Mul(v, v)));
        const TDecimal dev = r.Sub(mean, v);
        ss = r.Add(ss, r.Mul(w, r.Mul(dev, dev)));
        sumDev = r.Add(sumDev, r.Mul(w, dev));
    }
    // The deviations from the rounded mean m' sum to n (m' - m), and their squares exceed the
    // ones from the true mean by n (m' - m)^2 = sumDev^2 / n. With the products (type 4) the
    // weights do not add up to n and the deviations mean nothing; only the sums are used.
    if (type != k_numStatProducts) {
        ss = r.Sub(ss, r.Div(r.Mul(sumDev, sumDev), n));
        if (num::IsNeg(ss)) DecSetZero(ss);  // equal values: a rounding below zero
    }
    if (results.m_sumSquares != nullptr) *results.m_sumSquares = sumSquares;
    if (results.m_sumSqDev != nullptr) *results.m_sumSqDev = ss;
    const TDecimal pvar = r.Div(ss, n);
    if (results.m_populationVar != nullptr) *results.m_populationVar = pvar;
    if (results.m_populationDev != nullptr) *results.m_populationDev = r.Sqrt(pvar);
    if (!sampleAsked) return 0;
    // A total weight of 1 or less leaves no degree of freedom (a fractional weight total
    // would otherwise give the square root of a negative variance).
    if (DecLessEq(n, NumConst(k_decConstOne))) return k_numStatusInsufficientData;
    const TDecimal svar = r.Div(ss, r.Sub(n, NumConst(k_decConstOne)));
    const TDecimal s = r.Sqrt(svar);
    if (results.m_sampleVar != nullptr) *results.m_sampleVar = svar;
    if (results.m_sampleDev != nullptr) *results.m_sampleDev = s;
    if (results.m_standardError != nullptr) *results.m_standardError = r.Div(s, r.Sqrt(n));
    return 0;
}

TDecStatus NumStatOneVar(void* data, void* context, int32_t count, TNumStatElement element,
                         int32_t type, const TNumStatOneVarResults& results) {
    return NumStatOneVarPass(data, context, count, element, type, results, false);
}
