// The linear family of fits (linear, logarithmic, exponential, power, exponent, inverse) by
// least squares on the linearised data, and the predictions of these models.
#include "decimal/num_math.h"
#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/num_stat_xform.h"

namespace {

// Fits six two-parameter models by turning each into a straight line in transformed coordinates
// and solving that line by least squares. NumStatFitLinearFamily clears the results, checks the
// domain, picks a transforming callback and reads the data through it three times: for X, for Y
// and for the products of their deviations. Covariance and correlation are stored before the slope
// is attempted; slope and intercept are then mapped back to the model's m and b. The two
// predictors work from m and b alone and never touch the data.
void ClearFit(const TNumStatFitResults& r) {
    for (TDecimal* p : {r.m_m, r.m_b, r.m_r, r.m_r2, r.m_sampleCov, r.m_populationCov}) {
        if (p != nullptr) DecSetZero(*p);
    }
}

// The model needs ln x (types 1, 3), ln y (types 2-4) or 1/x (type 5): data outside that
// domain cannot be fitted.
bool InDomain(void* data, void* context, int32_t count, TNumStatElement element, int32_t type) {
    // The power model sets both flags, because ln y = ln b + m ln x takes a logarithm on each
    // axis.
    const bool needX = type == k_numFitLogarithmic || type == k_numFitPower;
    const bool needY = type == k_numFitExponential || type == k_numFitPower ||
                       type == k_numFitExponent;
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = element(data, context, count, i);
        if (needX && !DecIsPositive(pair[0])) return false;
        if (needY && !DecIsPositive(pair[1])) return false;
        // Only zero is refused here; a negative x is usable, as -2 simply becomes -0.5.
        if (type == k_numFitInverse && DecIsZero(pair[0])) return false;
    }
    return true;
}

// A null out means the result was not asked for. v is a copy, so normalising it leaves the
// caller's raw variable unchanged.
void Store(TDecimal* out, TDecimal v, TDecStatus status) {
    if (out == nullptr) return;
    DecNormalize(status, v);
    *out = v;
}

}  // namespace

TDecStatus NumStatFitLinearFamily(void* data, void* context, int32_t count,
                                  TNumStatElement element, int32_t type,
                                  const TNumStatFitResults& results) {
    ClearFit(results);
    if (type < k_numFitLinear || type > k_numFitInverse) return k_decStatusInvalidInput;
    if (count < 2) return k_numStatusInsufficientData;
    if (!InDomain(data, context, count, element, type)) return k_decStatusInvalidInput;

    TNumStatXform xform{data, element, {}, {}};
    TNumStatElement read = element;
    void* readData = data;
    switch (type) {
        case k_numFitLogarithmic: read = NumStatXformLnX; break;
        case k_numFitExponential:
        case k_numFitExponent: read = NumStatXformLnY; break;
        case k_numFitPower: read = NumStatXformLnXLnY; break;
        case k_numFitInverse: read = NumStatXformInvX; break;
        default: break;
    }
    // The transforming callbacks expect the wrapper as their data, while the plain element expects
    // the original pointer, so read and readData must change together.
    if (read != element) readData = &xform;

    TDecimal meanX{}, sxx{}, meanY{}, syy{};
    TNumStatOneVarResults xr;
    xr.m_mean = &meanX;
    xr.m_sumSqDev = &sxx;
    TDecStatus st = NumStatOneVarPass(readData, context, count, read, k_numStatFirst, xr, false);
    if (!DecStatusOk(st)) return st;
    TNumStatOneVarResults yr;
    yr.m_mean = &meanY;
    yr.m_sumSqDev = &syy;
    st = NumStatOneVarPass(readData, context, count, read, k_numStatSecond, yr, false);
    if (!DecStatusOk(st)) return st;

    TNumRaw r;
    TDecimal sxy{};
    DecSetZero(sxy);
    int64_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = read(readData, context, count, i);
        const TDecimal prod = r.Mul(r.Sub(pair[0], meanX), r.Sub(pair[1], meanY));
        // A product that is not finite is left out of both the sum and the count, so the divisors
        // below match what was added.
        if (!DecIsFinite(prod)) continue;
        sxy = r.Add(sxy, prod);
        ++used;
    }
    // Also keeps the divisor used - 1 from becoming zero.
    if (used < 2) return k_numStatusInsufficientData;
    const TDecimal n1 = num::FromInt(used - 1);
    TDecimal cov = r.Div(sxy, n1);
    // Saved now because the population covariance below overwrites r.m_last. For (1,3), (2,5),
    // (3,7) sxy is 4, so the sample value is 4 / 2 = 2 and the population value 2/3 of that.
    TDecStatus covStatus = r.m_last;
    if (results.m_populationCov != nullptr) {
        const TDecimal pcov = r.Mul(r.Div(n1, num::FromInt(used)), cov);
        Store(results.m_populationCov, pcov, r.m_last);
    }
    Store(results.m_sampleCov, cov, covStatus);

    TDecimal corr{};
    const TDecimal denom = r.Sqrt(r.Mul(sxx, syy));
    // With all Y equal, both sxy and the denominator are zero; the correlation is then defined as
    // 1 instead of dividing zero by zero.
    if (DecIsZero(sxy) && DecIsZero(denom)) {
        corr = NumConst(k_decConstOne);
    } else {
        corr = r.Div(sxy, denom);
    }
    const TDecStatus corrStatus = r.m_last;
    const TDecimal corr2 = r.Mul(corr, corr);
    Store(results.m_r2, corr2, r.m_last);
    Store(results.m_r, corr, corrStatus);

    // Leaving here lets a caller that wants only correlation or covariance succeed even when all X
    // are equal.
    if (results.m_m == nullptr && results.m_b == nullptr) return 0;
    if (DecIsZero(sxx)) return k_numStatusInsufficientData;
    TDecimal slope{};
    const TDecStatus slopeStatus = DecDivRaw(sxy, sxx, slope);
    TDecimal m = slope;
    TDecStatus mStatus = slopeStatus;
    // The line's slope is ln m in this model, so points (0,3), (1,6), (2,12) give slope ln 2 and m
    // = 2.
    if (type == k_numFitExponent) mStatus = NumExpRaw(slope, m);
    // Uses slope, not m, because m may already be exponentiated while the means are still in line
    // coordinates.
    TDecimal b = r.Sub(meanY, r.Mul(slope, meanX));
    TDecStatus bStatus = r.m_last;
    if (type == k_numFitExponential || type == k_numFitPower || type == k_numFitExponent) {
        TDecimal e{};
        bStatus = NumExpRaw(b, e);
        b = e;
    }
    Store(results.m_m, m, DecStatusOk(mStatus) ? mStatus : 0);
    Store(results.m_b, b, DecStatusOk(bStatus) ? bStatus : 0);
    return DecStatusOk(slopeStatus) ? slopeStatus : 0;
}

TDecStatus NumStatPredictY(int32_t type, const TDecimal& m, const TDecimal& b, const TDecimal& x,
                           TDecimal& out) {
    TNumRaw r;
    TDecimal v{}, t{};
    switch (type) {
        case k_numFitLinear: v = r.Add(r.Mul(m, x), b); break;
        case k_numFitLogarithmic:
            // Note passes the status of a free function to r, so that the final return can take it
            // into account.
            r.Note(NumLnRaw(x, t));
            v = r.Add(r.Mul(m, t), b);
            break;
        case k_numFitExponential:
            r.Note(NumExpRaw(r.Mul(m, x), t));
            v = r.Mul(b, t);
            break;
        case k_numFitPower:
            r.Note(NumPowRaw(x, m, t));
            v = r.Mul(b, t);
            break;
        case k_numFitExponent:
            r.Note(NumPowRaw(m, x, t));
            v = r.Mul(b, t);
            break;
        case k_numFitInverse: v = r.Add(r.Div(m, x), b); break;
        default: DecSetZero(out); return k_decStatusInvalidInput;
    }
    out = r.Round(v);
    // A recorded error takes precedence over the status of the last operation, which could
    // otherwise hide an earlier failure.
    return r.m_error != 0 ? r.m_error : r.m_last;
}

// Each case solves its model for x. Note the argument order: out stands in the place of x and y
// comes last, unlike in NumStatPredictY.
TDecStatus NumStatPredictX(int32_t type, const TDecimal& m, const TDecimal& b, TDecimal& out,
                           const TDecimal& y) {
    TNumRaw r;
    TDecimal v{}, t{}, u{};
    switch (type) {
        case k_numFitLinear: v = r.Div(r.Sub(y, b), m); break;
        case k_numFitLogarithmic: r.Note(NumExpRaw(r.Div(r.Sub(y, b), m), v)); break;
        case k_numFitExponential:
            r.Note(NumLnRaw(r.Div(y, b), t));
            v = r.Div(t, m);
            break;
        case k_numFitPower:
            // With m = 2, b = 3 and y = 12 this is 4 to the power 1/2, so x = 2.
            r.Note(NumPowRaw(r.Div(y, b), r.Div(NumConst(k_decConstOne), m), v));
            break;
        case k_numFitExponent:
            // With m = 2, b = 3 and y = 24 the quotient is ln 8 / ln 2, so x = 3.
            r.Note(NumLnRaw(r.Div(y, b), t));
            r.Note(NumLnRaw(m, u));
            v = r.Div(t, u);
            break;
        case k_numFitInverse: v = r.Div(m, r.Sub(y, b)); break;
        default: DecSetZero(out); return k_decStatusInvalidInput;
    }
    out = r.Round(v);
    return r.m_error != 0 ? r.m_error : r.m_last;
}
