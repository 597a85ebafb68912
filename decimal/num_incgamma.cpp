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

TDecimal Upper(const TDecimal& a, const TDecimal& x, TDecStatus& st) {
    TDecimal r{};
    st = NumIncGammaUpper(a, x, r);
    return r;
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

TDecStatus NumIncGammaInverse(const TDecimal& a, const TDecimal& p, TDecimal& out) {
    TDecimal y0 = Sub(k_one, p);
    TDecimal x0 = k_unset, yl = k_zero, x1 = k_zero, yh = k_one;
    TDecimal z{};
    NumNormalIcdf(k_zero, k_one, y0, z);
    if (!IsFinite(z)) return Put(k_decStatusInvalidInput, k_nan, out);  // p = 0 or 1
    TDecimal d = Div(k_one, Mul(k_nine, a));
    TDecimal w = Sub(Sub(k_one, d), Mul(z, Sqrt(d)));
    TDecimal x = Mul(a, Mul(w, Mul(w, w)));
    TDecimal lgm = LnGamma(a);
    TDecStatus st = 0;
    for (int i = 0; i < k_newtonSteps; ++i) {
        if (Gt(x, x0) || Lt(x, x1)) break;
        TDecimal y = Upper(a, x, st);
        if (!DecStatusOk(st)) return Put(st, k_nan, out);
        if (Lt(y, yl) || Gt(y, yh)) break;
        if (Lt(y, y0)) {
            x0 = x;
            yl = y;
        } else {
            x1 = x;
            yh = y;
        }
        d = Sub(Sub(Mul(Sub(a, k_one), Ln(x)), x), lgm);
        if (Lt(d, k_minLog)) break;
        d = Div(Sub(y, y0), Neg(Exp(d)));
        if (Lt(Abs(Div(d, x)), k_machep)) return Put(Gt(p, k_half) ? 1 : 0, x, out);
        x = Sub(x, d);
    }
    // Interval halving; first find an upper end when Newton found none.
    if (Eq(x0, k_unset)) {
        if (!Gt(x, k_zero)) x = k_one;
        TDecimal step = k_firstStep;
        for (int i = 0; Eq(x0, k_unset); ++i) {
            if (i >= k_numIncGammaBracketCap) return Put(k_decStatusInvalidInput, k_nan, out);
            x = Mul(Add(k_one, step), x);
            TDecimal y = Upper(a, x, st);
            if (!DecStatusOk(st)) return Put(st, k_nan, out);
            if (Lt(y, y0)) {
                x0 = x;
                yl = y;
            }
            step = Add(step, step);
        }
    }
    d = k_half;
    int dir = 0;
    for (int i = 0; i < k_halvingPasses; ++i) {
        x = Add(x1, Mul(d, Sub(x0, x1)));
        TDecimal y = Upper(a, x, st);
        if (!DecStatusOk(st)) return Put(st, k_nan, out);
        if (Lt(Abs(Div(Sub(x0, x1), Add(x1, x0))), k_halvingTolerance)) break;
        if (Lt(Abs(Div(Sub(y, y0), y0)), k_halvingTolerance)) break;
        if (!Gt(x, k_zero)) break;
        if (Ge(y, y0)) {
            x1 = x;
            yh = y;
            if (dir < 0) {
                dir = 0;
                d = k_half;
            } else if (dir > 1) {
                d = Add(Half(d), k_half);
            } else {
                d = Div(Sub(y0, yl), Sub(yh, yl));
            }
            ++dir;
        } else {
            x0 = x;
            yl = y;
            if (dir > 0) {
                dir = 0;
                d = k_half;
            } else if (dir < -1) {
                d = Half(d);
            } else {
                d = Div(Sub(y0, yl), Sub(yh, yl));
            }
            --dir;
        }
    }
    return Put(Gt(p, k_half) ? 1 : 0, x, out);
}

TDecStatus NumGammaDensity(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out) {
    if (!Gt(a, k_zero) || !Gt(b, k_zero) || IsNeg(x)) return Put(k_decStatusInvalidInput, k_nan, out);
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

TDecStatus NumChiSquareIcdf(const TDecimal& df, const TDecimal& p, TDecimal& out) {
    if (IsNeg(p) || Gt(p, k_one) || Lt(df, k_one) || !DecIsInteger(df))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal x{};
    TDecStatus st = NumIncGammaInverse(Half(df), p, x);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(st, Add(x, x), out);
}
