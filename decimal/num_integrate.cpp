// Romberg integration of the trapezoid rule on the cubic substitution
// x(u) = m + (b - a)/4 (3u - u^3), u in [-1, 1], which clusters the samples at the ends and
// makes the integrand's weight 1.5 (1 - u^2) vanish there.
#include "decimal/num_raw.h"
#include "decimal/num_solve.h"

namespace {

// Integrates a caller's function by estimating its mean over [a, b] and multiplying by the signed
// width. Each level halves the step in u and samples only the new points through TIntegrand, which
// turns a non-finite value or a stop request into an early return. LevelEstimate folds their
// weighted sum into the previous estimate. Richardson extrapolation across the levels then refines
// the mean until its changes are small against the mean of |f|, which is built from the same
// samples.
constexpr int k_levels = 15;
constexpr int k_stopEvery = 64;  // samples between two calls of the stop test

bool FiniteSample(const TDecimal& v) {
    return v.m_kind == k_decKindPositive || v.m_kind == k_decKindNegative ||
           v.m_kind == k_decKindPositiveAlt;
}

struct TIntegrand {
    TNumFunc m_func;
    void* m_user;
    TNumStop m_stop;
    // Runs on across levels, so the stop test comes before the 64th, 128th, ... sample of the
    // whole integration.
    int32_t m_sinceStop = 0;

    // f(x) into out; 31 when it is not finite, 30 when the stop test asks to end.
    TDecStatus Sample(const TDecimal& x, TDecimal& out) {
        if (m_stop != nullptr && ++m_sinceStop >= k_stopEvery) {
            m_sinceStop = 0;
            if (m_stop(m_user)) return k_decStatusUserAbort;
        }
        // Preset so that a function that returns without writing a value is reported as not
        // finite.
        DecSetNaN(out);
        m_func(x, m_user, out);
        return FiniteSample(out) ? 0 : k_decStatusInfiniteResult;
    }
};

// The level estimate 4n^2/(4n^2 - 1) x ((E + S/n)/2 - E/(2n^2)), unrounded.
TDecimal LevelEstimate(TNumRaw& r, const TDecimal& e, const TDecimal& sum, int64_t n) {
    // E is already normalised so that a constant f stays exact; corr undoes the old normalisation
    // and factor applies the new one. For f = 1 and n = 2: S = 2.25, half = 1.0625, corr = 0.125,
    // and 16/15 x 0.9375 = 1.
    const TDecimal nn = num::FromInt(n);
    const TDecimal n2 = num::FromInt(n * n);
    const TDecimal half = r.Half(r.Add(e, r.Div(sum, nn)));
    const TDecimal corr = r.Div(e, r.Mul(NumConst(k_decConstTwo), n2));
    const TDecimal factor = r.Div(num::FromInt(4 * n * n), num::FromInt(4 * n * n - 1));
    return r.Mul(factor, r.Sub(half, corr));
}

}  // namespace

TDecStatus NumIntegrate(TNumFunc func, void* user, const TDecimal& tol, const TDecimal& a,
                        const TDecimal& b, TDecimal& integral, TDecimal* errorEstimate,
                        TNumStop stop) {
    // Cleared first, so a failed sample or a stop request leaves zeros in the outputs.
    DecSetZero(integral);
    if (errorEstimate != nullptr) DecSetZero(*errorEstimate);
    if (DecEqual(a, b)) return 0;
    TDecimal t = tol;
    if (DecGreater(t, NumConst(k_decConstOne))) t = NumConst(k_decConstOne);
    if (t.m_exp < -12) t = NumPow10(-12);

    TNumRaw r;
    TIntegrand g{func, user, stop};
    TDecimal mid = r.Round(r.Half(r.Add(a, b)));
    TDecimal fm{};
    TDecStatus st = g.Sample(mid, fm);
    if (st != 0) return st;
    TDecimal value = fm;            // M: mean value estimate
    TDecimal magnitude = num::Abs(fm);  // A: mean magnitude estimate
    const TDecimal width = r.Sub(b, a);
    const TDecimal quarter = r.Div(width, NumConst(k_decConstFour));

    // Romberg rows, kept as differences from the latest rounded estimate `anchor`.
    TDecimal prevRow[k_levels + 1]{}, row[k_levels + 1]{};
    TDecimal prevChange[k_levels + 1]{}, change[k_levels + 1]{};
    TDecimal anchor{};
    DecSetZero(anchor);
    int prevCols = 0;
    TDecimal mean{};
    bool converged = false;
    for (int level = 1; level <= k_levels && !converged; ++level) {
        const int64_t n = int64_t{1} << level;
        TDecimal p{}, q{};
        DecSetZero(p);
        DecSetZero(q);
        for (int64_t j = 1; j < n; j += 2) {
            // With v = j/n this is (1 - v)^2 (2 + v), a product that avoids cancellation near the
            // ends. On [0, 1] with n = 2, j = 1: phi = 0.625, d = 0.15625, and the samples at
            // 0.15625 and 0.84375 each weigh 1.125.
            const TDecimal phi = r.Div(num::FromInt((n - j) * (n - j) * (2 * n + j)), num::FromInt(n * n * n));
            const TDecimal d = r.Mul(quarter, phi);
            const TDecimal xPlus = r.Round(r.Add(a, d));
            const TDecimal xMinus = r.Round(r.Sub(b, d));
            TDecimal fPlus{}, fMinus{};
            if ((st = g.Sample(xPlus, fPlus)) != 0) return st;
            if ((st = g.Sample(xMinus, fMinus)) != 0) return st;
            const TDecimal w = r.Div(r.Mul(NumConst(k_decConstOneAndHalf), num::FromInt(n * n - j * j)),
                                     num::FromInt(n * n));
            p = r.Add(p, r.Mul(w, r.Add(fPlus, fMinus)));
            q = r.Add(q, r.Mul(w, r.Add(num::Abs(fPlus), num::Abs(fMinus))));
        }
        value = LevelEstimate(r, value, p, n);
        magnitude = LevelEstimate(r, magnitude, q, n);

        TDecimal newAnchor = value;
        DecNormalize(0, newAnchor);
        // The previous row is still relative to the old anchor; it must be shifted before the two
        // rows are subtracted.
        const TDecimal shift = r.Sub(anchor, newAnchor);
        anchor = newAnchor;
        for (int j = 0; j < prevCols; ++j) prevRow[j] = r.Add(prevRow[j], shift);
        row[0] = r.Sub(value, anchor);
        const TDecimal limit = num::Abs(r.Mul(magnitude, t));
        // Convergence needs two small changes in a row along the columns, or one small change
        // right after a larger one that shrank at least twofold since the last level. Level 2 has
        // a single column, so level 3 is the earliest exit.
        int counter = 2;
        int cols = 1;
        for (int j = 0; j + 1 < level; ++j) {
            const TDecimal gj = r.Sub(row[j], prevRow[j]);
            change[j] = gj;
            const TDecimal divisor = num::FromInt((int64_t{1} << (2 * (j + 1))) - 1);
            row[j + 1] = r.Add(row[j], r.Div(gj, divisor));
            cols = j + 2;
            if (DecMagnitudeLessEq(gj, limit)) {
                --counter;
            } else {
                TDecimal ratio{};
                if (j < prevCols - 1 && !DecIsZero(gj)) {
                    ratio = r.Div(prevChange[j], gj);
                } else {
                    DecSetZero(ratio);
                }
                counter = DecLess(ratio, NumConst(k_decConstTwo)) ? 2 : 1;
            }
            if (counter == 0) {
                mean = r.Add(anchor, row[j + 1]);
                converged = true;
                break;
            }
        }
        if (!converged && level == k_levels) mean = r.Add(anchor, row[cols - 1]);
        for (int j = 0; j < cols; ++j) prevRow[j] = row[j];
        for (int j = 0; j + 1 < cols; ++j) prevChange[j] = change[j];
        prevCols = cols;
    }
    // The status stays 0 without convergence; the negated magnitude, and so a negative error
    // estimate, is what tells the caller.
    if (!converged) DecNegateInPlace(magnitude);

    TDecimal result{};
    st = DecMulRaw(width, mean, result);
    DecNormalize(st, result);
    integral = result;
    if (errorEstimate != nullptr) {
        TDecimal e{};
        DecMulRaw(num::Abs(width), magnitude, e);
        st = DecMulRaw(e, t, e);
        DecNormalize(st, e);
        *errorEstimate = e;
    }
    return 0;
}
