// The regularised incomplete gamma functions (power series below, continued fraction
// above), their inverse, the gamma density and the chi-square distribution on them.
#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

constexpr TDecimal k_machep = Lit("1E-12");
constexpr TDecimal k_minLog = Lit("-115126.952064609");
constexpr TDecimal k_big = Lit("1E12");
constexpr TDecimal k_bigInv = Lit("1E-12");
constexpr TDecimal k_unset = Lit("9.99999999999999E49999");
constexpr TDecimal k_halvingTolerance = Lit("5E-12");
constexpr TDecimal k_firstStep = Lit("0.0625");
constexpr TDecimal k_nine = Lit("9");
constexpr int k_newtonSteps = 10;
constexpr int k_halvingPasses = 400;

// a ln x - x - ln gamma(a): the log of the common factor x^a e^-x / gamma(a).
TDecimal LogFactor(const TDecimal& a, const TDecimal& x) {
    return Sub(Sub(Mul(a, Ln(x)), x), LnGamma(a));
}

// 1 - the other function of the pair, which converges where this one does not.
TDecStatus Complement(TDecStatus (*other)(const TDecimal&, const TDecimal&, TDecimal&),
                      const TDecimal& a, const TDecimal& x, TDecimal& out) {
    TDecimal v{};
    TDecStatus st = other(a, x, v);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(1, Sub(k_one, v), out);
}

}  // namespace

TDecStatus NumIncGammaLower(const TDecimal& a, const TDecimal& x, TDecimal& out) {
    if (!Gt(x, k_zero) || IsNeg(a)) return Put(0, k_zero, out);
    if (x.m_kind == k_decKindPosInf) return Put(0, k_one, out);
    if (Gt(x, k_one) && Gt(x, a)) return Complement(NumIncGammaUpper, a, x, out);
    TDecimal ax = LogFactor(a, x);
    if (Lt(ax, k_minLog)) return Put(1, k_zero, out);
    // The terms x^n / ((a+1)...(a+n)) fall once a + n exceeds x, and x <= max(a, 1) here,
    // but only slowly (about sqrt(a) steps) when x is close to a large a.
    TDecimal r = a, c = k_one, sum = k_one;
    int steps = 0;
    do {
        if (++steps > k_numIncGammaStepCap) return Put(k_decStatusInvalidInput, k_nan, out);
        r = Add(r, k_one);
        c = Div(Mul(c, x), r);
        sum = Add(sum, c);
    } while (Gt(Div(c, sum), k_machep));
    return Put(1, Div(Mul(sum, Exp(ax)), a), out);
}

TDecStatus NumIncGammaUpperFraction(const TDecimal& a, const TDecimal& x, const TDecimal& ax,
                                    TDecimal& out, int cap) {
    TDecimal y = Sub(k_one, a), z = Add(Add(x, y), k_one), c = k_zero;
    TDecimal pkm2 = k_one, qkm2 = x, pkm1 = Add(x, k_one), qkm1 = Mul(z, x);
    TDecimal ans = Div(pkm1, qkm1);
    for (int step = 0;; ++step) {
        if (step >= cap) return Put(k_decStatusInvalidInput, k_nan, out);
        c = Add(c, k_one);
        y = Add(y, k_one);
        z = Add(z, k_two);
        TDecimal yc = Mul(y, c);
        TDecimal pk = Sub(Mul(pkm1, z), Mul(pkm2, yc));
        TDecimal qk = Sub(Mul(qkm1, z), Mul(qkm2, yc));
        TDecimal t = k_one;
        if (!IsZero(qk)) {
            TDecimal r = Div(pk, qk);
            t = Abs(Div(Sub(ans, r), r));
            ans = r;
        }
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        if (Gt(Abs(pk), k_big)) {
            pkm2 = Mul(pkm2, k_bigInv);
            pkm1 = Mul(pkm1, k_bigInv);
            qkm2 = Mul(qkm2, k_bigInv);
            qkm1 = Mul(qkm1, k_bigInv);
        }
        if (Le(t, k_machep)) break;
    }
    return Put(1, Mul(ans, Exp(ax)), out);
}

TDecStatus NumIncGammaUpper(const TDecimal& a, const TDecimal& x, TDecimal& out) {
    if (!Gt(x, k_zero) || IsNeg(a)) return Put(0, k_one, out);
    if (x.m_kind == k_decKindPosInf) return Put(0, k_zero, out);
    if (Lt(x, k_one) || Lt(x, a)) return Complement(NumIncGammaLower, a, x, out);
    TDecimal ax = LogFactor(a, x);
    if (Lt(ax, k_minLog)) return Put(1, k_zero, out);
    return NumIncGammaUpperFraction(a, x, ax, out);
}

namespace {

// The search for x with Q(a, x) = 1 - p: the bracket [x1, x0] (the value falls as x grows,
// so yh at x1 and yl at x0), x0 unset (k_unset) until a point below the target is seen.
// For p below one half the searched value is -P(a, x) against -p instead of Q against 1 - p:
// the same falling function shifted by 1, but its relative stop test is then relative to p,
// and a small p keeps its digits instead of vanishing into 1 - p.
struct TGammaSearch {
    TDecimal a, y0, lgm, x;
    TDecimal x0 = k_unset, yl = k_zero, x1 = k_zero, yh = k_one;
    bool lower = false;

    void SetTarget(const TDecimal& p) {
        lower = Lt(p, k_half);
        y0 = lower ? Neg(p) : Sub(k_one, p);
        if (lower) {
            yl = k_minusOne;
            yh = k_zero;
        }
    }
    // The searched function at x.
    TDecimal Value(const TDecimal& at, TDecStatus& st) const {
        TDecimal r{};
        if (!lower) {
            st = NumIncGammaUpper(a, at, r);
            return r;
        }
        st = NumIncGammaLower(a, at, r);
        return Neg(r);
    }

    // Records the point (x, y) as the new end on its side of the target.
    void Narrow(const TDecimal& y) {
        if (Lt(y, y0)) {
            x0 = x;
            yl = y;
        } else {
            x1 = x;
            yh = y;
        }
    }
};

enum class TGammaNewton { k_converged, k_halve };

// At most 10 Newton steps from the Wilson-Hilferty start, leaving for the halving when a step
// leaves the bracket or the density underflows.
TDecStatus NewtonPhase(TGammaSearch& s, TGammaNewton& outcome) {
    outcome = TGammaNewton::k_halve;
    for (int i = 0; i < k_newtonSteps; ++i) {
        if (Gt(s.x, s.x0) || Lt(s.x, s.x1)) return 0;
        TDecStatus st = 0;
        TDecimal y = s.Value(s.x, st);
        if (!DecStatusOk(st)) return st;
        if (Lt(y, s.yl) || Gt(y, s.yh)) return 0;
        s.Narrow(y);
        TDecimal d = Sub(Sub(Mul(Sub(s.a, k_one), Ln(s.x)), s.x), s.lgm);
        if (Lt(d, k_minLog)) return 0;
        d = Div(Sub(y, s.y0), Neg(Exp(d)));
        if (Lt(Abs(Div(d, s.x)), k_machep)) {
            outcome = TGammaNewton::k_converged;
            return 0;
        }
        s.x = Sub(s.x, d);
    }
    return 0;
}

// Grows x by factors 1 + 1/16, 1 + 1/8, 1 + 1/4, ... until Q falls below the target.
TDecStatus FindUpperEnd(TGammaSearch& s) {
    if (!Gt(s.x, k_zero)) s.x = k_one;
    TDecimal step = k_firstStep;
    for (int i = 0; Eq(s.x0, k_unset); ++i) {
        if (i >= k_numIncGammaBracketCap) return k_decStatusInvalidInput;
        s.x = Mul(Add(k_one, step), s.x);
        TDecStatus st = 0;
        TDecimal y = s.Value(s.x, st);
        if (!DecStatusOk(st)) return st;
        if (Lt(y, s.y0)) s.Narrow(y);
        step = Add(step, step);
    }
    return 0;
}

// At most 400 passes of interval halving, the split point moving toward the end that keeps
// being replaced.
TDecStatus HalvingPhase(TGammaSearch& s) {
    TDecimal d = k_half;
    int dir = 0;
    for (int i = 0; i < k_halvingPasses; ++i) {
        s.x = Add(s.x1, Mul(d, Sub(s.x0, s.x1)));
        TDecStatus st = 0;
        TDecimal y = s.Value(s.x, st);
        if (!DecStatusOk(st)) return st;
        if (Lt(Abs(Div(Sub(s.x0, s.x1), Add(s.x1, s.x0))), k_halvingTolerance)) return 0;
        if (Lt(Abs(Div(Sub(y, s.y0), s.y0)), k_halvingTolerance)) return 0;
        if (!Gt(s.x, k_zero)) return 0;
        const bool raisedLower = Ge(y, s.y0);
        (raisedLower ? s.x1 : s.x0) = s.x;
        (raisedLower ? s.yh : s.yl) = y;
        if (raisedLower ? dir < 0 : dir > 0) {
            dir = 0;
            d = k_half;
        } else if (raisedLower ? dir > 1 : dir < -1) {
            d = raisedLower ? Add(Half(d), k_half) : Half(d);
        } else {
            d = Div(Sub(s.y0, s.yl), Sub(s.yh, s.yl));
        }
        dir += raisedLower ? 1 : -1;
    }
    return 0;
}

}  // namespace

TDecStatus NumIncGammaInverse(const TDecimal& a, const TDecimal& p, TDecimal& out) {
    TGammaSearch s;
    s.a = a;
    s.SetTarget(p);
    // The normal quantile of 1 - p, taken as minus that of p below one half, where 1 - p
    // would round a tiny p away.
    TDecimal z{};
    if (s.lower) {
        NumNormalIcdf(k_zero, k_one, p, z);
        z = Neg(z);
    } else {
        NumNormalIcdf(k_zero, k_one, s.y0, z);
    }
    if (!IsFinite(z)) return Put(k_decStatusInvalidInput, k_nan, out);  // p = 0 or 1
    TDecimal d = Div(k_one, Mul(k_nine, a));
    TDecimal w = Sub(Sub(k_one, d), Mul(z, Sqrt(d)));
    s.x = Mul(a, Mul(w, Mul(w, w)));
    s.lgm = LnGamma(a);
    const TDecStatus done = Gt(p, k_half) ? 1 : 0;
    TGammaNewton outcome;
    TDecStatus st = NewtonPhase(s, outcome);
    if (DecStatusOk(st) && outcome == TGammaNewton::k_halve) {
        if (Eq(s.x0, k_unset)) st = FindUpperEnd(s);
        if (DecStatusOk(st)) st = HalvingPhase(s);
    }
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(done, s.x, out);
}

TDecStatus NumGammaDensity(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out) {
    if (!Gt(a, k_zero) || !Gt(b, k_zero) || IsNeg(x))
        return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(x)) {
        if (Lt(a, k_one)) return Put(k_decStatusInfiniteResult, k_userPosInf, out);
        return Put(0, Eq(a, k_one) ? b : k_zero, out);
    }
    TDecimal e = Sub(Add(Sub(Mul(a, Ln(b)), LnGamma(a)), Mul(Sub(a, k_one), Ln(x))), Mul(b, x));
    return Put(1, Exp(e), out);
}

TDecStatus NumChiSquarePdf(const TDecimal& df, const TDecimal& x, TDecimal& out) {
    return NumGammaDensity(Half(df), k_half, x, out);
}

TDecStatus NumChiSquareCdf(const TDecimal& df, const TDecimal& x, TDecimal& out) {
    if (Lt(df, k_one) || !DecIsInteger(df) || !Gt(x, k_zero))
        return Put(k_decStatusInvalidInput, k_nan, out);
    return NumIncGammaLower(Half(df), Half(x), out);
}

TDecStatus NumChiSquareUpperTail(const TDecimal& df, const TDecimal& x, TDecimal& out) {
    if (Lt(df, k_one) || !DecIsInteger(df) || !Gt(x, k_zero))
        return Put(k_decStatusInvalidInput, k_nan, out);
    return NumIncGammaUpper(Half(df), Half(x), out);
}

TDecStatus NumChiSquareIcdf(const TDecimal& df, const TDecimal& p, TDecimal& out) {
    if (IsNeg(p) || Gt(p, k_one) || Lt(df, k_one) || !DecIsInteger(df))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal x{};
    TDecStatus st = NumIncGammaInverse(Half(df), p, x);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(st, Add(x, x), out);
}
