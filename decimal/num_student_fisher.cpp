// Student's t and Fisher's F distributions through the incomplete beta function.
#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

constexpr TDecimal k_twoPi = Lit("6.28318530717959");
constexpr TDecimal k_quarter = Lit("0.25");
constexpr TDecimal k_three = Lit("3");
constexpr TDecimal k_threeQuarters = Lit("0.75");

// df / (df + t^2): the incomplete beta argument of both tails of t.
TDecimal TailArgument(const TDecimal& df, const TDecimal& t) { return Div(df, Add(df, Mul(t, t))); }

bool IsDegreesOfFreedom(const TDecimal& d) {
    return !Lt(d, k_one) && DecIsInteger(d) && IsFinite(d);
}

// An inverse that ran into an endpoint: the infinity of that side, as the normal inverse
// writes it.
TDecStatus PutInverse(TDecStatus st, const TDecimal& v, TDecimal& out) {
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    if (IsInf(v)) return Put(0, IsNeg(v) ? k_userNegInf : k_userPosInf, out);
    return Put(st, v, out);
}

}  // namespace

TDecStatus NumStudentPdf(const TDecimal& df, const TDecimal& t, TDecimal& out) {
    if (!Gt(df, k_zero)) return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal u = Add(k_one, Div(Mul(t, t), df));
    TDecimal halfDf = Half(df);
    TDecimal g = Mul(Gamma(Half(Add(df, k_three))), Div(Sqrt(halfDf), Half(Add(df, k_one))));
    g = Div(g, Gamma(Half(Add(df, k_two))));
    g = Mul(g, Pow(u, Neg(halfDf)));
    return Put(1, Div(g, Sqrt(Mul(k_twoPi, u))), out);
}

TDecStatus NumStudentCdf(const TDecimal& df, const TDecimal& t, TDecimal& out) {
    if (Lt(df, k_one) || IsNaN(df)) return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(t)) return Put(0, k_half, out);
    TDecimal ib{};
    TDecStatus st = NumIncBeta(Half(df), k_half, TailArgument(df, t), ib);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    TDecimal h = Half(ib);
    if (IsNeg(t)) return Round(st, h, out);
    return DecSub(k_one, h, out);
}

TDecStatus NumStudentTwoTail(const TDecimal& df, const TDecimal& t, TDecimal& out) {
    if (Lt(df, k_one) || IsNaN(df)) return Put(k_decStatusInvalidInput, k_nan, out);
    return NumIncBeta(Half(df), k_half, TailArgument(df, t), out);
}

TDecStatus NumStudentIcdf(const TDecimal& df, const TDecimal& p, TDecimal& out) {
    if (Lt(df, k_one) || IsNaN(df) || IsNeg(p) || Gt(p, k_one) || IsNaN(p))
        return Put(k_decStatusInvalidInput, k_nan, out);
    if (Eq(p, k_half)) return Put(0, k_zero, out);
    TDecimal w{};
    TDecStatus st;
    if (Gt(p, k_quarter) && Lt(p, k_threeQuarters)) {
        st = NumIncBetaInverse(k_half, Half(df), Abs(Sub(k_one, Add(p, p))), w);
        TDecimal t = Sqrt(Div(Mul(df, w), Sub(k_one, w)));
        return PutInverse(st, Lt(p, k_half) ? Neg(t) : t, out);
    }
    bool lower = Lt(p, k_half);
    TDecimal y = lower ? p : Sub(k_one, p);
    st = NumIncBetaInverse(Half(df), k_half, Add(y, y), w);
    TDecimal t = Sqrt(Sub(Div(df, w), df));
    return PutInverse(st, lower ? Neg(t) : t, out);
}

TDecStatus NumFisherPdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& x, TDecimal& out) {
    if (!IsDegreesOfFreedom(d1) || !IsDegreesOfFreedom(d2) || !Gt(x, k_zero))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal h1 = Half(d1), h2 = Half(d2), hs = Half(Add(d1, d2));
    TDecimal l = Sub(Sub(LnGamma(hs), LnGamma(h1)), LnGamma(h2));
    l = Add(l, Mul(h1, Ln(Div(d1, d2))));
    l = Add(l, Mul(Sub(h1, k_one), Ln(x)));
    l = Sub(l, Mul(hs, Ln1p(Div(Mul(x, d1), d2))));
    return Round(1, Exp(l), out);
}

TDecStatus NumFisherCdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& x, TDecimal& out) {
    if (!IsDegreesOfFreedom(d1) || !IsDegreesOfFreedom(d2) || !Gt(x, k_zero))
        return Put(k_decStatusInvalidInput, k_nan, out);
    // 1 - I_z(d2/2, d1/2) with z = d2 / (d2 + d1 x), as the complement taken directly, and
    // with 1 - z formed as d1 x / (d2 + d1 x) rather than subtracted: a small lower tail
    // keeps its digits.
    TDecimal d1x = Mul(d1, x);
    TDecimal sum = Add(d2, d1x);
    TDecimal tail{};
    TDecStatus st = NumIncBetaComplement(Half(d2), Half(d1), Div(d2, sum), Div(d1x, sum), tail);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(0, tail, out);
}

TDecStatus NumFisherUpperTail(const TDecimal& d1, const TDecimal& d2, const TDecimal& x,
                              TDecimal& out) {
    if (!IsDegreesOfFreedom(d1) || !IsDegreesOfFreedom(d2) || !Gt(x, k_zero))
        return Put(k_decStatusInvalidInput, k_nan, out);
    // 1 - I_w(d1/2, d2/2) with w = d1 x / (d2 + d1 x), taken as its own tail (the mirror of
    // the distribution function above), so a small upper tail is not a difference from 1.
    TDecimal d1x = Mul(d1, x);
    TDecimal sum = Add(d2, d1x);
    TDecimal tail{};
    TDecStatus st = NumIncBetaComplement(Half(d1), Half(d2), Div(d1x, sum), Div(d2, sum), tail);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(0, tail, out);
}

TDecStatus NumFisherIcdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& p, TDecimal& out) {
    if (!IsDegreesOfFreedom(d1) || !IsDegreesOfFreedom(d2) || IsNeg(p) || Gt(p, k_one) || IsNaN(p))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal w{};
    TDecStatus st = NumIncBetaInverse(Half(d2), Half(d1), Sub(k_one, p), w);
    return PutInverse(st, Div(Sub(d2, Mul(d2, w)), Mul(d1, w)), out);
}
