// The logistic fit y = L / (1 + b e^(c x)): a limit estimate from the growth rates, then a
// line through the linearised data ln(L/y - 1) (or ln(1 - L/y) for decreasing data).
#include "decimal/num_math.h"
#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/num_stat_xform.h"

namespace {

// Fits a logistic curve in two stages and evaluates the logistic and sine models.
// NumStatFitLogistic scans the data for its direction and lowest y, gets the limit L from
// NumStatLogisticLimit, and fixes L in the transform that linearises the data. A least-squares
// line through the logarithms then gives the rate c and, from its intercept, the factor b. The
// results are zeroed first and filled only at the end, so a refusal leaves zeros.
const TDecimal& LowestY() {
    static const TDecimal k_tenth = DecMakeConst(1, -1, k_decMantOne);
    return k_tenth;
}
const TDecimal& LowestLimit() {
    static const TDecimal k_limit = DecMakeConst(1, -2, 0x0500000000000000ULL);  // 0.05
    return k_limit;
}

// L = -(intercept / slope) of the line through (y, growth rate); 0 when that fails;
// at least 0.05.
TDecimal NumStatLogisticLimit(void* data, void* context, int32_t count,
                              TNumStatElement element) {
    TNumStatXform xform{data, element, {}, {}};
    TDecimal slope{}, intercept{};
    TNumStatFitResults fr;
    fr.m_m = &slope;
    fr.m_b = &intercept;
    TDecimal limit{};
    DecSetZero(limit);
    // The growth rate of a logistic curve falls linearly with y and reaches zero at y = L, so the
    // line's zero crossing is the limit: intercept 0.5 and slope -0.01 give 50.
    if (DecStatusOk(NumStatFitLinearFamily(&xform, context, count, NumStatXformGrowthRate,
                                           k_numFitLinear, fr))) {
        TDecimal q{};
        if (DecStatusOk(DecDivRaw(intercept, slope, q))) limit = num::Neg(q);
    }
    // The floor also catches a failed fit, which leaves 0 here, and a negative estimate; both
    // become 0.05.
    DecMax(LowestLimit(), limit, limit);
    DecNormalize(1, limit);
    return limit;
}

}  // namespace

TDecStatus NumStatFitLogistic(void* data, void* context, int32_t count, TNumStatElement element,
                              TDecimal results[4]) {
    for (int i = 0; i < 4; ++i) DecSetZero(results[i]);
    int32_t iMax = -1, iMin = -1;
    TDecimal xMax{}, xMin{}, yMin{}, yAtMin{}, yAtMax{};
    bool haveY = false;
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = element(data, context, count, i);
        if (!DecIsFinite(pair[0]) || !DecIsFinite(pair[1])) continue;
        // Among equal x values the later element wins, here and for the minimum below, so the data
        // order decides which y stands for that end.
        if (iMax < 0 || DecLessEq(xMax, pair[0])) {
            iMax = i;
            xMax = pair[0];
            yAtMax = pair[1];
        }
        if (iMin < 0 || DecLessEq(pair[0], xMin)) {
            iMin = i;
            xMin = pair[0];
            yAtMin = pair[1];
        }
        if (!haveY || DecLess(pair[1], yMin)) yMin = pair[1];
        haveY = true;
    }
    if (iMax < 0) return k_numStatusInsufficientData;
    if (DecLessEq(yMin, LowestY())) return k_decStatusInvalidInput;
    // Only the y values at the two ends of the x range decide the direction; equal ends count as
    // increasing.
    const bool increasing = DecLessEq(yAtMin, yAtMax);

    TNumStatXform xform{data, element, {}, NumStatLogisticLimit(data, context, count, element)};
    const TNumStatElement lin = increasing ? NumStatXformLogisticUp : NumStatXformLogisticDown;
    TDecimal meanX{}, sxx{}, meanLnY{};
    TNumStatOneVarResults xr;
    xr.m_mean = &meanX;
    xr.m_sumSqDev = &sxx;
    TNumStatOneVarResults yr;
    yr.m_mean = &meanLnY;
    // The final true makes the pass take the logarithm itself and skip values that are not
    // positive, such as L/y - 1 for a y above L in increasing data.
    if (!DecStatusOk(NumStatOneVarPass(&xform, context, count, lin, k_numStatFirst, xr, true)) ||
        !DecStatusOk(NumStatOneVarPass(&xform, context, count, lin, k_numStatSecond, yr, true))) {
        return k_numStatusInsufficientData;
    }
    TNumRaw r;
    TDecimal sxy{};
    DecSetZero(sxy);
    int32_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = lin(&xform, context, count, i);
        // Must skip the same elements as the two passes above, or the deviations would be taken
        // from means of a different set.
        if (!DecIsPositive(pair[1])) continue;
        TDecimal lnY{};
        NumLnRaw(pair[1], lnY);
        const TDecimal prod = r.Mul(r.Sub(pair[0], meanX), r.Sub(lnY, meanLnY));
        if (!DecIsFinite(prod)) continue;
        sxy = r.Add(sxy, prod);
        ++used;
    }
    if (used < 4 || DecIsZero(sxx)) return k_numStatusInsufficientData;
    TDecimal c{};
    DecDivRaw(sxy, sxx, c);
    // Normalised before b is computed, so b belongs to the very c that is returned.
    DecNormalize(0, c);
    TDecimal b{};
    const TDecStatus st = NumExpRaw(r.Sub(meanLnY, r.Mul(c, meanX)), b);
    // Decreasing data was fitted through 1 - L/y = -b e^(c x), so the exponential gives -b. With L
    // = 50 and y = 100 at x = 0 that is 0.5, hence b = -0.5, and 50 / (1 - 0.5) is 100 again.
    if (!increasing) DecNegateInPlace(b);
    DecNormalize(DecStatusOk(st) ? st : 0, b);
    results[0] = xform.m_limit;
    results[1] = b;
    results[2] = c;
    return 0;
}

TDecStatus NumStatPredictLogistic(const TDecimal coefficients[3], const TDecimal& x,
                                  TDecimal& out) {
    TNumRaw r;
    TDecimal e{};
    // At x = 0 the exponential is 1, so L = 50 and b = 4 give 50 / 5 = 10.
    r.Note(NumExpRaw(r.Mul(coefficients[2], x), e));
    out = r.Div(coefficients[0], r.Add(NumConst(k_decConstOne), r.Mul(coefficients[1], e)));
    return r.m_error != 0 ? r.m_error : r.m_last;
}

TDecStatus NumStatPredictSine(const TDecimal coefficients[4], const TDecimal& x, TDecimal& out,
                              int angleMode) {
    TNumRaw r;
    TDecimal s{};
    // The angle mode affects only how the sine reads its argument b x + c; the scaling and offset
    // follow outside it.
    r.Note(NumSinRaw(r.Add(r.Mul(coefficients[1], x), coefficients[2]), s, angleMode));
    out = r.Add(r.Mul(coefficients[0], s), coefficients[3]);
    return r.m_error != 0 ? r.m_error : r.m_last;
}
