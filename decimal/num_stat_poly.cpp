// Polynomial fits of degree 2-4 by the normal equations, polynomial evaluation, and the
// inverse prediction through the root finder.
#include <algorithm>

#include "decimal/num_raw.h"
#include "decimal/num_stat.h"

namespace {

// Fits polynomials through power sums and a linear solve, and evaluates and inverts polynomials.
// NumStatFitPolynomial has BuildNormal fill the caller's work array and SolveNormal reduce it in
// place, retrying one degree lower when the solve fails. Coefficient order differs between the
// routines: the fit and NumPolyEvalAscending put the constant term first, while NumPolyEval, and
// so the root search built on it, puts the highest power first.
constexpr int32_t k_maxDegree = 4;  // quartic

// Solves the (d + 1) x (d + 2) augmented system in `w` (row stride d + 2) by elimination with
// partial pivoting; false on a zero pivot.
bool SolveNormal(TDecimal* w, int d, TDecimal* coefficients) {
    // For d = 2 the array holds 3 rows of 4 values, with the right-hand side in column 3.
    const int rows = d + 1;
    const int stride = d + 2;
    auto at = [&](int i, int j) -> TDecimal& { return w[i * stride + j]; };
    TNumRaw r;
    for (int c = 0; c < rows; ++c) {
        int best = c;
        for (int i = c + 1; i < rows; ++i) {
            // Taking the largest magnitude as pivot keeps the factors at 1 or below, which limits
            // the growth of rounding errors.
            if (DecMagnitudeLess(at(best, c), at(i, c))) best = i;
        }
        if (best != c) {
            for (int j = 0; j < stride; ++j) std::swap(at(best, j), at(c, j));
        }
        // The pivot is the largest entry left in its column, so zero here means the whole rest of
        // the column is zero and the system has no unique solution.
        if (DecIsZero(at(c, c))) return false;
        for (int i = c + 1; i < rows; ++i) {
            TDecimal factor{};
            if (!DecStatusOk(DecDivRaw(at(i, c), at(c, c), factor))) return false;
            factor = num::Neg(factor);
            for (int j = c; j < stride; ++j) at(i, j) = r.Add(at(i, j), r.Mul(at(c, j), factor));
        }
    }
    // Back substitution starts at the highest power, because row i needs every coefficient above
    // i.
    for (int i = d; i >= 0; --i) {
        TDecimal acc = at(i, d + 1);
        for (int j = i + 1; j <= d; ++j) acc = r.Sub(acc, r.Mul(at(i, j), coefficients[j]));
        TDecimal c{};
        if (!DecStatusOk(DecDivRaw(acc, at(i, i), c))) return false;
        coefficients[i] = c;
    }
    // Normalised only after the last substitution, so the steps above work with the raw values.
    for (int i = 0; i <= d; ++i) DecNormalize(1, coefficients[i]);
    return true;
}

void BuildNormal(void* data, void* context, int32_t count, TNumStatElement element, int d,
                 TDecimal* w) {
    TNumRaw r;
    // Sized for degree 4: powers 0 to 8 of x, and y times powers 0 to 4.
    TDecimal s[9]{}, t[5]{};
    for (auto& v : s) DecSetZero(v);
    for (auto& v : t) DecSetZero(v);
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = element(data, context, count, i);
        const TDecimal x = pair[0];
        const TDecimal y = pair[1];
        TDecimal power = NumConst(k_decConstOne);
        for (int k = 0; k <= 2 * d; ++k) {
            s[k] = r.Add(s[k], power);
            if (k <= d) t[k] = r.Add(t[k], r.Mul(y, power));
            power = r.Mul(power, x);
        }
    }
    const int stride = d + 2;
    for (int i = 0; i <= d; ++i) {
        // Entry (i, j) is the sum of x^(i + j), so 2d + 1 sums fill the whole matrix. Points
        // (0,1), (1,2), (2,5) give the first row 3, 3, 5 with right-hand side 8, which 1 + x^2
        // satisfies as 3 + 5.
        for (int j = 0; j <= d; ++j) w[i * stride + j] = s[i + j];
        w[i * stride + d + 1] = t[i];
    }
}

// The root finder passes one user pointer to both callbacks, so this record carries the polynomial
// and target for the residual as well as the caller's abort function and its data. It borrows the
// coefficients.
struct TResidual {
    int32_t m_count;
    const TDecimal* m_coefficients;
    TDecimal m_target{};
    TNumStop m_abort;
    void* m_abortUser;
};

void NumStatPolyResidual(const TDecimal& x, void* user, TDecimal& out) {
    const auto* res = static_cast<const TResidual*>(user);
    TDecimal v{};
    NumPolyEval(res->m_count, res->m_coefficients, x, v);
    DecSub(v, res->m_target, out);
}

bool AbortAsked(const TDecimal&, const TDecimal&, const TDecimal&, const TDecimal&, void* user,
                int32_t) {
    const auto* res = static_cast<const TResidual*>(user);
    return res->m_abort != nullptr && res->m_abort(res->m_abortUser);
}

}  // namespace

TDecStatus NumStatFitPolynomial(void* data, void* context, int32_t count, TNumStatElement element,
                                TDecimal* coefficients, int32_t* degree, TDecimal* work,
                                TDecimal* r2) {
    const int32_t asked = *degree;
    // Zeroed before the degree is checked, so that a refusal leaves no stale values; never
    // past the largest degree fitted, so that a degree out of range cannot write past the
    // caller's coefficients.
    const int32_t zeroed = std::min(asked, k_maxDegree);
    for (int32_t i = 0; i <= zeroed; ++i) DecSetZero(coefficients[i]);
    if (r2 != nullptr) DecSetZero(*r2);
    if (asked < 2 || asked > k_maxDegree)
        return asked < 2 ? k_numStatusInsufficientData : k_decStatusInvalidInput;
    // A degree d has d + 1 unknowns and needs at least that many points, so a cubic needs 4.
    if (asked >= count) return k_numStatusInsufficientData;
    int d = asked;
    for (;; --d) {
        if (d < 2) {
            for (int32_t i = 0; i <= zeroed; ++i) DecSetZero(coefficients[i]);
            return k_numStatusNoPolySolution;
        }
        // Rebuilt on each attempt, because elimination has overwritten the previous matrix and a
        // lower degree uses a different row stride.
        BuildNormal(data, context, count, element, d, work);
        // Clears what a failed attempt may have written, up to the degree first asked for. If a
        // quartic request ends at degree 2, coefficients 3 and 4 stay zero.
        for (int32_t i = 0; i <= zeroed; ++i) DecSetZero(coefficients[i]);
        if (SolveNormal(work, d, coefficients)) break;
    }
    *degree = d;
    if (r2 == nullptr) return 0;
    TNumRaw r;
    TDecimal sumY{};
    DecSetZero(sumY);
    for (int32_t i = 0; i < count; ++i) sumY = r.Add(sumY, element(data, context, count, i)[1]);
    const TDecimal meanY = r.Div(sumY, num::FromInt(count));
    TDecimal explained{}, total{};
    DecSetZero(explained);
    DecSetZero(total);
    for (int32_t i = 0; i < count; ++i) {
        const TDecimal* pair = element(data, context, count, i);
        const TDecimal y = pair[1];
        TDecimal fit{};
        NumPolyEvalAscending(d + 1, coefficients, pair[0], fit);
        const TDecimal de = r.Sub(fit, meanY);
        const TDecimal dt = r.Sub(y, meanY);
        explained = r.Add(explained, r.Mul(de, de));
        total = r.Add(total, r.Mul(dt, dt));
    }
    *r2 = r.Round(r.Div(explained, total));
    return 0;
}

TDecStatus NumPolyEval(int32_t count, const TDecimal* coefficients, const TDecimal& x,
                       TDecimal& out) {
    TNumRaw r;
    TDecimal acc{};
    DecSetZero(acc);
    // Coefficients 2, 3, 1 at x = 2 run through 2, 7 and 15, which is 2x^2 + 3x + 1. A count of
    // zero gives 0.
    for (int32_t i = 0; i < count; ++i) acc = r.Add(r.Mul(acc, x), coefficients[i]);
    DecNormalize(0, acc);
    out = acc;
    return r.m_error;
}

TDecStatus NumPolyEvalAscending(int32_t count, const TDecimal* coefficients, const TDecimal& x,
                                TDecimal& out) {
    TNumRaw r;
    TDecimal acc{};
    DecSetZero(acc);
    // Walking from the end makes 1, 3, 2 here the same polynomial as 2, 3, 1 in NumPolyEval.
    for (int32_t i = count - 1; i >= 0; --i) acc = r.Add(r.Mul(acc, x), coefficients[i]);
    out = acc;
    return r.m_error != 0 ? r.m_error : r.m_last;
}

TDecStatus NumStatPredictXByRoot(int32_t count, const TDecimal* coefficients, const TDecimal& y,
                                 TDecimal& out, TNumStop abort, void* abortUser) {
    // The coefficients must be given highest power first, since the residual uses NumPolyEval;
    // output of NumStatFitPolynomial has to be reversed before it comes here.
    TResidual res{count, coefficients, y, abort, abortUser};
    TDecimal other{};
    // The finder's second output goes to other and is dropped; only out reaches the caller.
    return NumSolveRoot(NumConst(k_decConstZero), NumConst(k_decConstZero), NumStatPolyResidual,
                        AbortAsked, &res, out, other);
}
