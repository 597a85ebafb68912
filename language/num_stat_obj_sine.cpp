// The trigonometric fit: initial estimates of amplitude, period, phase and offset from the
// sorted data, refined by Gauss-Newton with the matrix numerics.
#include "language/num_stat_obj_sine.h"

#include "decimal/num_math.h"
#include "decimal/num_raw.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"

namespace {

// The points are sorted by x and turned into a starting guess, which is then improved in rounds. A
// round measures the squared error, fills a Jacobian and the residuals, and solves a small linear
// system for a correction to the four parameters. Sorting has to come first, because the guess
// reads the period from where neighbouring points pass the middle level. The array p carries the
// parameters through these stages, while one set of work matrices is refilled from round to round.
// The results receive p only when no step has failed.
const TDecimal& Pi() {
    static const TDecimal k_pi = DecMakeConst(1, 0, 0x0314159265358979ULL);  // 3.14159265358979
    return k_pi;
}

// One turn in the angle mode divided by 2 pi: the factor from radians to the mode's unit.
// Degrees and grads need it for the initial frequency and for the derivatives in b and c.
TDecimal UnitsPerRadian(int angleMode) {
    // Mode 2 gives 400 / (2 pi), about 63.66; modes 1 and 3 share the last branch, 360 / (2 pi),
    // about 57.30.
    TNumRaw r;
    if (angleMode == 0) return NumConst(k_decConstOne);
    const TDecimal turn = angleMode == 2 ? num::FromInt(400) : num::FromInt(360);
    return r.Div(turn, r.Mul(NumConst(k_decConstTwo), Pi()));
}

struct TPoint {
    TDecimal m_x, m_y;
};

TPoint At(void* data, void* context, int32_t count, TNumStatElement value, int32_t i) {
    const TDecimal* p = value(data, context, count, i);
    return {p[0], p[1]};
}

// The initial estimates (a, b, c, d) from the sorted data.
void Estimate(void* data, void* context, int32_t count, TNumStatElement value, int angleMode,
              TDecimal est[4]) {
    TNumRaw r;
    TPoint hi = At(data, context, count, value, count - 1);
    TPoint lo = hi;
    // The scan runs down from the last point with strict comparisons, so among equal extremes the
    // one with the largest x is kept.
    for (int32_t i = count - 2; i >= 0; --i) {
        const TPoint p = At(data, context, count, value, i);
        if (DecLess(hi.m_y, p.m_y)) hi = p;
        if (DecLess(p.m_y, lo.m_y)) lo = p;
    }
    const TDecimal amplitude = r.Half(r.Sub(hi.m_y, lo.m_y));
    const TDecimal mid = r.Round(r.Half(r.Add(hi.m_y, lo.m_y)));

    int32_t crossings = 0;
    TDecimal first{}, last{};
    TPoint prev = At(data, context, count, value, 0);
    // A point exactly on mid counts as not above: reaching the level from above is a crossing,
    // reaching it from below is not yet one.
    bool prevAbove = DecLess(mid, prev.m_y);
    for (int32_t i = 1; i < count; ++i) {
        const TPoint p = At(data, context, count, value, i);
        const bool above = DecLess(mid, p.m_y);
        if (above != prevAbove) {
            TDecimal x = p.m_x;
            // Two points at the same x have no finite slope, so their shared x is taken as the
            // crossing. Otherwise the line between them is solved for y = mid; its slope is not
            // zero, since the two y values lie on different sides.
            if (!DecEqual(p.m_x, prev.m_x)) {
                const TDecimal slope = r.Div(r.Sub(p.m_y, prev.m_y), r.Sub(p.m_x, prev.m_x));
                const TDecimal intercept = r.Sub(p.m_y, r.Mul(slope, p.m_x));
                x = r.Round(r.Div(r.Sub(mid, intercept), slope));
            }
            if (crossings == 0) first = x;
            last = x;
            ++crossings;
        }
        prev = p;
        prevAbove = above;
    }
    TDecimal period;
    // Neighbouring crossings are taken as half a period apart, so crossings at 1, 4 and 7 give 2 *
    // 6 / 2 = 6. Without a usable span, the x distance between the extremes serves as the half
    // period.
    if (crossings < 2 || DecEqual(first, last)) {
        period = r.Mul(NumConst(k_decConstTwo), num::Abs(r.Sub(hi.m_x, lo.m_x)));
    } else {
        period = r.Div(r.Mul(NumConst(k_decConstTwo), num::Abs(r.Sub(last, first))),
                       num::FromInt(crossings - 1));
    }
    period = r.Round(period);
    // When all y are equal, hi and lo stay the same point and the period comes out zero, which
    // must not reach the division and the remainder below.
    if (DecIsZero(period)) period = NumConst(k_decConstTwo);
    const TDecimal b = r.Round(r.Div(r.Mul(r.Mul(NumConst(k_decConstTwo), Pi()),
                                           UnitsPerRadian(angleMode)),
                                     period));
    const bool endsAbove = prevAbove;
    // The sine starts its cycle at a rising crossing. Data ending below mid had a falling last
    // crossing, so half a period is added. With last = 7, period 6 and the end above, x0 is 1; in
    // degrees b is 60 and c is -60.
    TDecimal shift = num::Abs(last);
    if (!endsAbove) shift = r.Add(shift, r.Half(period));
    TDecimal x0{};
    DecFmod(shift, period, x0);
    est[0] = r.Round(amplitude);
    est[1] = b;
    est[2] = r.Round(num::Neg(r.Mul(b, x0)));
    est[3] = mid;
}

// Holds the matrices for the whole fit. The destructor covers the early returns too, including one
// where only some allocations succeeded.
struct TWorkMatrices {
    TQVObj* m_j = nullptr;
    TQVObj* m_jt = nullptr;
    TQVObj* m_res = nullptr;
    ~TWorkMatrices() {
        for (TQVObj* m : {m_j, m_jt, m_res}) {
            if (m != nullptr) ObjFreeIfUnused(m);
        }
    }
};

// Sum of squared residuals of the model at `p`; fills J and the residuals when `fill`.
TDecimal Residuals(void* data, void* context, int32_t count, TNumStatElement value,
                   const TDecimal p[4], int angleMode, const TDecimal& unit, TWorkMatrices* w) {
    TNumRaw r;
    TDecimal sse{};
    DecSetZero(sse);
    for (int32_t i = 0; i < count; ++i) {
        const TPoint pt = At(data, context, count, value, i);
        const TDecimal theta = r.Add(r.Mul(p[1], pt.m_x), p[2]);
        TDecimal s{}, c{};
        NumSinRaw(theta, s, angleMode);
        const TDecimal resid = r.Sub(pt.m_y, r.Add(r.Mul(p[0], s), p[3]));
        sse = r.Add(sse, r.Mul(resid, resid));
        // The stopping test needs only the sum, so a null w skips the cosine and the matrix
        // writes.
        if (w == nullptr) continue;
        NumCosRaw(theta, c, angleMode);
        // d/dc of sin(theta) in the mode's units is cos(theta) / (units per radian).
        const TDecimal ac = r.Div(r.Mul(p[0], c), unit);
        // Row i holds the derivatives by a, b, c and d. In radians, a = 2, theta = 0 and x = 3
        // give 0, 6, 2, 1.
        w->m_j->SetMatrixCell(i, 0, s);
        w->m_j->SetMatrixCell(i, 1, r.Mul(ac, pt.m_x));
        w->m_j->SetMatrixCell(i, 2, ac);
        w->m_j->SetMatrixCell(i, 3, NumConst(k_decConstOne));
        w->m_res->SetMatrixCell(i, 0, resid);
    }
    return sse;
}

// delta = (J^T J)^-1 J^T r; adds it to p.
TDecStatus Step(TWorkMatrices& w, TDecimal p[4]) {
    TDecStatus st = NumMatrixTranspose(w.m_j, &w.m_jt);
    if (!DecStatusOk(st)) return st;
    // Starting from null lets the cleanup below run after a failure at any stage. p is changed
    // only once all three operations have succeeded.
    TQVObj* jtj = nullptr;
    TQVObj* jtr = nullptr;
    TQVObj* delta = nullptr;
    st = NumMatrixMul(w.m_jt, w.m_j, &jtj, true);
    if (DecStatusOk(st)) st = NumMatrixMul(w.m_jt, w.m_res, &jtr, true);
    if (DecStatusOk(st)) st = NumMatrixDivide(jtr, jtj, &delta, true);
    if (DecStatusOk(st)) {
        for (int32_t k = 0; k < 4; ++k) {
            TDecimal d{};
            delta->GetMatrixCell(k, 0, d);
            TNumRaw r;
            p[k] = r.Round(r.Add(p[k], d));
        }
    }
    for (TQVObj* m : {jtj, jtr, delta}) {
        if (m != nullptr) ObjFreeIfUnused(m);
    }
    return st;
}

}  // namespace

TDecStatus NumStatFitSine(void* data, void* context, int32_t count, TNumStatElement value,
                          TNumStatSwap swap, TDecimal results[4], int angleMode) {
    for (int k = 0; k < 4; ++k) DecSetZero(results[k]);
    if (count < 4) return k_numStatusInsufficientData;
    NumStatQuickSort(data, context, count, value, swap);
    TDecimal p[4];
    Estimate(data, context, count, value, angleMode, p);
    const TDecimal unit = UnitsPerRadian(angleMode);

    TWorkMatrices w;
    w.m_j = NumNewMatrix(k_matMatrix, count, 4, k_matFillZero, false);
    w.m_jt = NumNewMatrix(k_matMatrix, 4, count, k_matFillZero, false);
    w.m_res = NumNewMatrix(k_matMatrix, count, 1, k_matFillZero, false);
    if (w.m_j == nullptr || w.m_jt == nullptr || w.m_res == nullptr) {
        return k_decStatusInsufficientMemory;
    }
    TDecStatus st = 0;
    TDecimal previous{};
    for (int round = 0; round <= k_numSineFitUpdates; ++round) {
        const TDecimal sse = Residuals(data, context, count, value, p, angleMode, unit, nullptr);
        // An exact fit needs no step. Constant y ends here in round 0: the amplitude is 0, which
        // would make the b and c columns of J zero and the normal matrix singular.
        if (DecIsZero(sse)) break;
        if (round > 0) {
            TNumRaw r;
            // The divisor is not zero, since a zero sum has already left the loop. Taking the
            // absolute value lets a slight rise stop the fit as well as a slight drop.
            const TDecimal change = r.Round(r.Div(num::Abs(r.Sub(previous, sse)), previous));
            if (DecIsZero(change) || change.m_exp <= -3) break;
        }
        // The final pass only measures the last update and takes no further step.
        if (round == k_numSineFitUpdates) break;
        previous = sse;
        Residuals(data, context, count, value, p, angleMode, unit, &w);
        st = Step(w, p);
        if (!DecStatusOk(st)) break;
    }
    if (!DecStatusOk(st)) return st;
    for (int k = 0; k < 4; ++k) results[k] = p[k];
    return 0;
}
