// The regularised incomplete beta function (power series or one of two continued fractions,
// after exchanging the tails where that converges faster) and its inverse.
#include <utility>

#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

constexpr TDecimal k_machep = Lit("1E-12");
constexpr TDecimal k_maxLog = Lit("115129.254649702");
constexpr TDecimal k_minLog = Lit("-115126.952064609");
constexpr TDecimal k_maxGamma = Lit("1776.46837006500");
constexpr TDecimal k_seriesLimit = Lit("0.95");
constexpr TDecimal k_fractionThreshold = Lit("3E-12");
constexpr TDecimal k_big = Lit("1E12");
constexpr TDecimal k_bigInv = Lit("1E-12");
constexpr TDecimal k_almostOne = Lit("0.999999999999999");
constexpr TDecimal k_reflectAbove = Lit("0.75");
constexpr TDecimal k_newtonTolerance = Lit("1E-10");
constexpr TDecimal k_looseThreshold = Lit("1E-6");
constexpr TDecimal k_startThreshold = Lit("1E-4");
constexpr TDecimal k_newtonStartDistance = Lit("0.2");
constexpr TDecimal k_three = Lit("3");
constexpr TDecimal k_six = Lit("6");
constexpr TDecimal k_fiveSixths = Lit("0.833333333333333");
constexpr int k_fractionSteps = 201;

// gamma(a + b) / (gamma(a) gamma(b)).
TDecimal BetaFactor(const TDecimal& a, const TDecimal& b) {
    return Div(Gamma(Add(a, b)), Mul(Gamma(a), Gamma(b)));
}
// ln gamma(a + b) - ln gamma(a) - ln gamma(b).
TDecimal LnBetaFactor(const TDecimal& a, const TDecimal& b) {
    return Sub(Sub(LnGamma(Add(a, b)), LnGamma(a)), LnGamma(b));
}

// The shared continued-fraction scheme: the counters k[0..7] of the first and second update,
// with the steps by which k[1] and k[5] advance (+1 or -1).
TDecStatus Fraction(TDecimal k[8], const TDecimal& x, int step2, int step6, TDecimal& out) {
    TDecimal pkm2 = k_zero, qkm2 = k_one, pkm1 = k_one, qkm1 = k_one, ans = k_one;
    const TDecimal s2 = step2 > 0 ? k_one : k_minusOne, s6 = step6 > 0 ? k_one : k_minusOne;
    for (int n = 0; n < k_fractionSteps; ++n) {
        TDecimal xk = Neg(Div(Mul(Mul(x, k[0]), k[1]), Mul(k[2], k[3])));
        TDecimal pk = Add(pkm1, Mul(pkm2, xk)), qk = Add(qkm1, Mul(qkm2, xk));
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        xk = Div(Mul(Mul(x, k[4]), k[5]), Mul(k[6], k[7]));
        pk = Add(pkm1, Mul(pkm2, xk));
        qk = Add(qkm1, Mul(qkm2, xk));
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        TDecimal t = k_one;
        if (!IsZero(qk)) {
            TDecimal r = Div(pk, qk);
            if (!IsZero(r)) {
                t = Abs(Div(Sub(ans, r), r));
                ans = r;
            }
        }
        if (Lt(t, k_fractionThreshold)) return Put(1, ans, out);
        k[0] = Add(k[0], k_one);
        k[1] = Add(k[1], s2);
        k[2] = Add(k[2], k_two);
        k[3] = Add(k[3], k_two);
        k[4] = Add(k[4], k_one);
        k[5] = Add(k[5], s6);
        k[6] = Add(k[6], k_two);
        k[7] = Add(k[7], k_two);
        TDecimal* terms[4] = {&pkm2, &pkm1, &qkm2, &qkm1};
        const TDecimal* scale = nullptr;
        if (Gt(Add(Abs(qk), Abs(pk)), k_big))
            scale = &k_bigInv;
        else if (Lt(Abs(qk), k_bigInv) || Lt(Abs(pk), k_bigInv))
            scale = &k_big;
        if (scale != nullptr)
            for (TDecimal* term : terms) *term = Mul(*term, *scale);
    }
    return Put(1, ans, out);
}

TDecimal IncBetaValue(const TDecimal& a, const TDecimal& b, const TDecimal& x) {
    TDecimal r{};
    NumIncBeta(a, b, x, r);
    return r;
}

}  // namespace

TDecStatus NumIncBetaFraction(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                              TDecimal& out) {
    TDecimal ap1 = Add(a, k_one);
    TDecimal k[8] = {a, Add(a, b), a, ap1, k_one, Sub(b, k_one), ap1, Add(a, k_two)};
    return Fraction(k, x, +1, -1, out);
}

TDecStatus NumIncBetaFractionRatio(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                                   TDecimal& out) {
    TDecimal ap1 = Add(a, k_one);
    TDecimal k[8] = {a, Sub(b, k_one), a, ap1, k_one, Add(a, b), ap1, Add(a, k_two)};
    return Fraction(k, Div(x, Sub(k_one, x)), -1, +1, out);
}

TDecStatus NumIncBetaSeries(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                            TDecimal& out) {
    TDecimal ai = Div(k_one, a);
    TDecimal u = Mul(Sub(k_one, b), x);
    TDecimal v = Div(u, Add(a, k_one));
    TDecimal t1 = v, t = u, s = k_zero;
    TDecimal z = Mul(k_machep, ai);
    // The term ratio tends to x <= 0.95 (or the terms end when n reaches an integer b).
    for (int n = 2; Gt(Abs(v), z); ++n) {
        TDecimal nn = FromInt(n);
        u = Div(Mul(Sub(nn, b), x), nn);
        t = Mul(t, u);
        v = Div(t, Add(a, nn));
        s = Add(s, v);
    }
    s = Add(Add(s, t1), ai);
    TDecimal lnx = Ln(x);
    TDecimal alnx = Mul(a, lnx);
    if (Lt(Add(a, b), k_maxGamma) && Lt(Abs(alnx), k_maxLog))
        return Put(1, Mul(Mul(BetaFactor(a, b), Pow(x, a)), s), out);
    TDecimal e = Add(Add(LnBetaFactor(a, b), alnx), Ln(s));
    if (Lt(e, k_minLog)) return Put(1, k_zero, out);
    return Put(1, Exp(e), out);
}

namespace {

bool SeriesApplies(const TDecimal& b, const TDecimal& x) {
    return Le(Mul(b, x), k_one) && Le(x, k_seriesLimit);
}

// The tail that the series or a continued fraction computes directly: I_x(a, b), or after
// exchanging a with b and x with xc (when x lies above the mean, where the other tail
// converges), I_xc(b, a) = 1 - I_x(a, b); `exchanged` tells which. Raw.
TDecimal DirectTail(const TDecimal& aIn, const TDecimal& bIn, const TDecimal& xIn,
                    const TDecimal& xcIn, bool& exchanged) {
    TDecimal t{};
    exchanged = false;
    if (SeriesApplies(bIn, xIn)) {
        NumIncBetaSeries(aIn, bIn, xIn, t);
        return t;
    }
    TDecimal a = aIn, b = bIn, x = xIn, xc = xcIn;
    exchanged = Gt(x, Div(a, Add(a, b)));
    if (exchanged) {
        std::swap(a, b);
        std::swap(x, xc);
    }
    if (exchanged && SeriesApplies(b, x)) {
        NumIncBetaSeries(a, b, x, t);
        return t;
    }
    TDecimal w{};
    if (IsNeg(Sub(Mul(Sub(Add(a, b), k_two), x), Sub(a, k_one)))) {
        NumIncBetaFraction(a, b, x, w);
    } else {
        NumIncBetaFractionRatio(a, b, x, w);
        w = Div(w, xc);
    }
    TDecimal y = Mul(a, Ln(x));
    t = Mul(b, Ln(xc));
    if (Lt(Add(a, b), k_maxGamma) && Lt(Abs(y), k_maxLog) && Lt(Abs(t), k_maxLog)) {
        t = Mul(Pow(xc, b), Pow(x, a));
        t = Mul(Div(t, a), w);
        t = Mul(t, BetaFactor(a, b));
    } else {
        y = Add(Add(y, t), Add(LnBetaFactor(a, b), Ln(Div(w, a))));
        t = Lt(y, k_minLog) ? k_zero : Exp(y);
    }
    return t;
}

bool IncBetaArgumentsValid(const TDecimal& a, const TDecimal& b, const TDecimal& x) {
    return Gt(a, k_zero) && Gt(b, k_zero) && !IsNeg(x) && !Gt(x, k_one) && !IsNaN(x);
}

}  // namespace

TDecStatus NumIncBeta(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out) {
    if (!IncBetaArgumentsValid(a, b, x)) return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(x) || Eq(x, k_one)) return Round(0, x, out);
    bool exchanged = false;
    TDecimal t = DirectTail(a, b, x, Sub(k_one, x), exchanged);
    if (exchanged) t = Le(t, k_machep) ? Sub(k_one, k_machep) : Sub(k_one, t);
    return Round(0, t, out);
}

TDecStatus NumIncBetaComplement(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                                const TDecimal& xc, TDecimal& out) {
    if (!IncBetaArgumentsValid(a, b, x)) return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(x) || Eq(x, k_one)) return Round(0, xc, out);
    bool exchanged = false;
    TDecimal t = DirectTail(a, b, x, xc, exchanged);
    return Round(0, exchanged ? t : Sub(k_one, t), out);
}

namespace {

// The state of the inverse: the current problem (possibly reflected to the other tail),
// the bracket [x0, x1] with its values [yl, yh] and the current point.
struct TBetaSearch {
    TDecimal aIn{}, bIn{}, yIn{};  // the problem as asked
    TDecimal a{}, b{}, y0{};       // the problem being solved
    bool reflected = false;
    TDecimal x0 = k_zero, yl = k_zero, x1 = k_one, yh = k_one;
    TDecimal x{}, y{};
    TDecimal threshold{};
    int reflections = 0;
    bool newtonRan = false;

    void SetProblem(bool reflect) {
        reflected = reflect;
        a = reflect ? bIn : aIn;
        b = reflect ? aIn : bIn;
        y0 = reflect ? Sub(k_one, yIn) : yIn;
    }
    TDecimal Finish() const {
        if (!reflected) return x;
        return Le(x, k_machep) ? k_almostOne : Sub(k_one, x);
    }
};

enum class THalving { k_newton, k_done };

// The target lies above the point: the lower end moves up, and the next fraction of the
// bracket grows while the moves keep coming from below.
void RaiseLowerEnd(TBetaSearch& s, TDecimal& di, int& dir) {
    s.x0 = s.x;
    s.yl = s.y;
    if (dir < 0) {
        dir = 0;
        di = k_half;
    } else if (dir > 3) {
        TDecimal c = Sub(k_one, di);
        di = Sub(k_one, Mul(c, c));
    } else if (dir > 1) {
        di = Add(Half(di), k_half);
    } else {
        di = Div(Sub(s.y0, s.y), Sub(s.yh, s.yl));
    }
    ++dir;
}

// The target lies below the point: the upper end moves down.
void LowerUpperEnd(TBetaSearch& s, TDecimal& di, int& dir) {
    s.x1 = s.x;
    s.yh = s.y;
    if (dir > 0) {
        dir = 0;
        di = k_half;
    } else if (dir < -3) {
        di = Mul(di, di);
    } else if (dir < -1) {
        di = Half(di);
    } else {
        di = Div(Sub(s.y, s.y0), Sub(s.yh, s.yl));
    }
    --dir;
}

// Deep in the upper part the other tail converges better: solve the reflected problem, a
// bounded number of times so that two reflections cannot alternate for ever.
bool Reflect(TBetaSearch& s) {
    if (!Gt(s.x0, k_reflectAbove) || s.reflections >= k_numIncBetaReflectCap) return false;
    ++s.reflections;
    s.SetProblem(!s.reflected);
    s.x = Sub(k_one, s.x);
    s.y = IncBetaValue(s.a, s.b, s.x);
    s.x0 = k_zero;
    s.yl = k_zero;
    s.x1 = k_one;
    s.yh = k_one;
    return true;
}

// Up to 100 halving passes from the current point; false when the problem was reflected
// and the halving must start again, else true with the outcome in `outcome`.
bool HalvingPasses(TBetaSearch& s, THalving& outcome) {
    outcome = THalving::k_newton;
    TDecimal di = k_half;
    int dir = 0;
    for (int i = 0; i < 100; ++i) {
        if (i != 0) {
            s.x = Add(s.x0, Mul(di, Sub(s.x1, s.x0)));
            if (Eq(s.x, k_one)) s.x = k_almostOne;
            if (IsZero(s.x)) {
                di = k_half;
                s.x = Add(s.x0, Mul(di, Sub(s.x1, s.x0)));
                if (IsZero(s.x)) {
                    outcome = THalving::k_done;
                    return true;
                }
            }
            s.y = IncBetaValue(s.a, s.b, s.x);
            if (Lt(Abs(Div(Sub(s.x1, s.x0), Add(s.x1, s.x0))), s.threshold))
                return true;
            if (Lt(Abs(Div(Sub(s.y, s.y0), s.y0)), s.threshold)) return true;
        }
        if (Lt(s.y, s.y0)) {
            RaiseLowerEnd(s, di, dir);
            if (Reflect(s)) return false;
        } else {
            if (s.reflected && Lt(s.x, k_machep)) {
                s.x = k_zero;
                outcome = THalving::k_done;
                return true;
            }
            LowerUpperEnd(s, di, dir);
        }
    }
    if (Ge(s.x0, k_one)) {
        s.x = k_almostOne;
        outcome = THalving::k_done;
    } else if (!Gt(s.x, k_zero)) {
        s.x = k_zero;
        outcome = THalving::k_done;
    }
    return true;
}

// Interval halving from the current point; reports whether Newton should refine the result.
THalving Halve(TBetaSearch& s) {
    THalving outcome;
    while (!HalvingPasses(s, outcome)) {
    }
    return outcome;
}

// At most 8 Newton steps inside the bracket; true when it converged or must end here.
bool Newton(TBetaSearch& s) {
    TDecimal lgm = LnBetaFactor(s.a, s.b);
    for (int i = 0; i < 8; ++i) {
        if (i != 0) s.y = IncBetaValue(s.a, s.b, s.x);
        if (Lt(s.y, s.yl)) {
            s.x = s.x0;
            s.y = s.yl;
        } else if (Gt(s.y, s.yh)) {
            s.x = s.x1;
            s.y = s.yh;
        } else if (Lt(s.y, s.y0)) {
            s.x0 = s.x;
            s.yl = s.y;
        } else {
            s.x1 = s.x;
            s.yh = s.y;
        }
        if (Eq(s.x, k_one) || IsZero(s.x)) return false;
        TDecimal d = Add(Add(Mul(Sub(s.a, k_one), Ln(s.x)), Mul(Sub(s.b, k_one), Ln(Sub(k_one, s.x)))), lgm);
        if (Lt(d, k_minLog)) return true;
        if (Gt(d, k_maxLog)) return false;
        d = Div(Sub(s.y, s.y0), Exp(d));
        TDecimal xt = Sub(s.x, d);
        if (Le(xt, s.x0)) {
            TDecimal r = Div(Sub(s.x, s.x0), Sub(s.x1, s.x0));
            xt = Add(s.x0, Mul(Mul(k_half, r), Sub(s.x, s.x0)));
            if (!Gt(xt, k_zero)) return false;
        }
        if (Ge(xt, s.x1)) {
            TDecimal r = Div(Sub(s.x1, s.x), Sub(s.x1, s.x0));
            xt = Sub(s.x1, Mul(Mul(k_half, r), Sub(s.x1, s.x)));
            if (!Lt(xt, k_one)) return false;
        }
        s.x = xt;
        if (Lt(Abs(Div(d, s.x)), k_newtonTolerance)) return true;
    }
    return false;
}

}  // namespace

TDecStatus NumIncBetaInverse(const TDecimal& a, const TDecimal& b, const TDecimal& y,
                             TDecimal& out) {
    if (!Gt(y, k_zero)) return Put(0, k_zero, out);
    if (Gt(y, k_one)) return Put(0, k_one, out);
    TBetaSearch s;
    s.aIn = a;
    s.bIn = b;
    s.yIn = y;
    bool halveFirst = true;
    if (!Gt(a, k_one) || !Gt(b, k_one)) {
        s.threshold = k_looseThreshold;
        s.SetProblem(false);
        s.x = Div(a, Add(a, b));
        s.y = IncBetaValue(a, b, s.x);
    } else {
        s.threshold = k_startThreshold;
        TDecimal yp{};
        NumNormalIcdf(k_zero, k_one, y, yp);
        yp = Neg(yp);
        bool reflect = Gt(y, k_half);
        s.SetProblem(reflect);
        if (reflect) yp = Neg(yp);
        TDecimal lgm = Div(Sub(Mul(yp, yp), k_three), k_six);
        TDecimal ia = Div(k_one, Sub(Add(s.a, s.a), k_one));
        TDecimal ib = Div(k_one, Sub(Add(s.b, s.b), k_one));
        TDecimal x = Div(k_two, Add(ia, ib));
        TDecimal d = Sub(Div(Mul(yp, Sqrt(Add(x, lgm))), x),
                         Mul(Sub(ib, ia), Sub(Add(lgm, k_fiveSixths),
                                              Div(k_two, Mul(k_three, x)))));
        d = Add(d, d);
        if (Lt(d, k_minLog)) {
            s.x = k_zero;
            return Put(1, s.Finish(), out);
        }
        s.x = Div(s.a, Add(s.a, Mul(s.b, Exp(d))));
        s.y = IncBetaValue(s.a, s.b, s.x);
        halveFirst = !Lt(Abs(Div(Sub(s.y, s.y0), s.y0)), k_newtonStartDistance);
    }
    for (;;) {
        if (halveFirst && Halve(s) == THalving::k_done) break;
        halveFirst = true;
        // Newton runs once; when halving reaches its threshold again afterwards, its x stands.
        if (s.newtonRan) break;
        s.newtonRan = true;
        if (Newton(s)) break;
        s.threshold = k_newtonTolerance;
    }
    return Put(1, s.Finish(), out);
}
