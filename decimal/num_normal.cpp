// The normal distribution: density, upper tail (series near the centre, Laplace's continued
// fraction in the tails) and the inverse by four rational approximations.
#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

// Computes the normal density, the upper tail probability and the quantile in decimal arithmetic.
// The tail and quantile routines settle NaN, infinite and degenerate arguments first, so that only
// ordinary values reach the numerical kernels. The tail standardises x to z and then picks a power
// series or, further out, NumNormalTailFraction, handing it the density already computed. The
// quantile goes the other way: StandardQuantile finds z from rational fits, and the result is
// scaled back. These two take the variance, while the density takes sigma.
constexpr TDecimal k_pi12 = Lit("3.14159265359");
constexpr TDecimal k_invSqrt2Pi = Lit("0.398942280401432");
constexpr TDecimal k_sqrt2Pi = Lit("2.50662827463100");
constexpr TDecimal k_seriesLimitPos = Lit("2.32");
constexpr TDecimal k_seriesLimitNeg = Lit("3.5");
constexpr TDecimal k_upperCentre = Lit("0.864664716763387");  // 1 - e^-2
constexpr TDecimal k_lowerCentre = Lit("0.135335283236613");  // e^-2
constexpr TDecimal k_eight = Lit("8");
constexpr TDecimal k_minusTwo = Lit("-2");
constexpr TDecimal k_thirtyTwo = Lit("32");

// Numerators store every coefficient, but denominators omit their leading 1, so a Q table is one
// entry shorter than its P at equal degree: 8 and 7 entries here, both of degree 7. The degrees
// passed to Rational must match these lengths.
constexpr TDecimal k_centreP[8] = {
    Lit("8.77967942005507E-3"), Lit("-7.64954496778438E-1"), Lit("2.97149367671155"),
    Lit("-4.14498003693375"),   Lit("2.76535991300083"),     Lit("-9.57045681779427E-1"),
    Lit("1.65921937509796E-1"), Lit("-1.14001396988536E-2")};
constexpr TDecimal k_centreQ[7] = {
    Lit("-5.30384696460372"), Lit("9.90887537525672"),    Lit("-9.03131865545938"),
    Lit("4.49611850852321"),  Lit("-1.25001692142482"),   Lit("1.82384072500004E-1"),
    Lit("-1.08863315100642E-2")};
constexpr TDecimal k_tail1P[10] = {
    Lit("4.30284975043555"),    Lit("4.36020945183709E1"),  Lit("9.45461332884476E1"),
    Lit("9.33673565315187E1"),  Lit("5.30504647219185E1"),  Lit("1.77585183628846E1"),
    Lit("3.64030834013701"),    Lit("3.69135490017122E-1"), Lit("1.40353027499807E-2"),
    Lit("1.37714511138096E-4")};
constexpr TDecimal k_tail1Q[9] = {
    Lit("2.00142510917053E1"), Lit("7.07989396389149E1"),  Lit("8.03327726519467E1"),
    Lit("5.03471512155366E1"), Lit("1.77982013734263E1"),  Lit("3.8455549449547"),
    Lit("3.99362739018124E-1"), Lit("1.52687068952219E-2"), Lit("1.49870067628668E-4")};
constexpr TDecimal k_tail2P[8] = {
    Lit("3.24452572531291"),    Lit("6.85625648812842"),    Lit("3.76547934042314"),
    Lit("1.24089330173454"),    Lit("1.74028229279137E-1"), Lit("9.08283420099311E-3"),
    Lit("1.61787012182278E-4"), Lit("7.3774056430545E-7")};
constexpr TDecimal k_tail2Q[7] = {
    Lit("6.02150948172751"),    Lit("3.52846385715694"),    Lit("1.2891853156563"),
    Lit("1.8742901426157E-1"),  Lit("9.86765592089964E-3"), Lit("1.76045243408426E-4"),
    Lit("8.02828850068854E-7")};
constexpr TDecimal k_tail3P[8] = {
    Lit("2.02033109130277"),     Lit("2.13302066158741"),     Lit("2.11482221789871E-1"),
    Lit("-6.50090961524607E-3"), Lit("-7.27931520073734E-4"), Lit("-1.27540467561028E-5"),
    Lit("-6.43396638761334E-8"), Lit("-7.77282838094816E-11")};
constexpr TDecimal k_tail3Q[7] = {
    Lit("2.27821099715345"),     Lit("2.34532183887044E-1"),  Lit("-6.91670889971996E-3"),
    Lit("-7.90854208873786E-4"), Lit("-1.38765238948022E-5"), Lit("-7.00147686755919E-8"),
    Lit("-8.45849426378768E-11")};

// P(u)/Q(u) for a Horner numerator of degree n and a monic denominator of degree m.
TDecimal Rational(const TDecimal& u, const TDecimal* p, int n, const TDecimal* q, int m) {
    TDecimal num{}, den{};
    NumPolyHorner(u, p, n, num);
    NumPolyMonic(u, q, m, den);
    return Div(num, den);
}

// The standard normal quantile of a finite p strictly inside (0, 1), raw.
TDecimal StandardQuantile(const TDecimal& p) {
    TDecimal q = p;
    bool lower = true;
    // The two centre limits add up to 1, so a reflected q falls below k_lowerCentre and goes to
    // the tail branch. The centre branch can therefore return without looking at lower.
    if (Gt(q, k_upperCentre)) {
        q = Sub(k_one, q);
        lower = false;
    }
    if (Gt(q, k_lowerCentre)) {
        TDecimal r = Sub(q, k_half), r2 = Mul(r, r);
        return Mul(k_sqrt2Pi, Add(r, Mul(Mul(r, r2), Rational(r2, k_centreP, 7, k_centreQ, 7))));
    }
    // Here q <= e^-2, so t >= 2 and both 1/t and ln t are well behaved. For p = 0.975: q = 0.025,
    // t = 2.7162, t - ln(t)/t = 2.3483, and the fitted term brings z to about 1.96, positive
    // because p was reflected.
    TDecimal t = Sqrt(Mul(k_minusTwo, Ln(q)));
    TDecimal u = Div(k_one, t);
    TDecimal ratio = Lt(t, k_eight)        ? Rational(u, k_tail1P, 9, k_tail1Q, 9)
                     : Lt(t, k_thirtyTwo) ? Rational(u, k_tail2P, 7, k_tail2Q, 7)
                                          : Rational(u, k_tail3P, 7, k_tail3Q, 7);
    TDecimal z = Sub(Sub(t, Div(Ln(t), t)), Mul(u, ratio));
    return lower ? Neg(z) : z;
}

}  // namespace

TDecStatus NumNormalPdf(const TDecimal& x, const TDecimal& mean, const TDecimal& sigma,
                        TDecimal& out) {
    if (Le(sigma, k_zero) || !IsFinite(mean)) return Put(k_decStatusInvalidInput, k_nan, out);
    // An infinitely wide distribution has density 0 everywhere; a NaN sigma takes the same exit,
    // with status 0.
    if (IsNaN(sigma) || sigma.m_kind == k_decKindPosInf) return Put(0, k_zero, out);
    TDecimal d = Sub(x, mean);
    TDecimal var = Mul(sigma, sigma);
    TDecimal e = Exp(Neg(Div(Mul(d, d), Add(var, var))));
    return Put(1, Div(e, Sqrt(Mul(Add(k_pi12, k_pi12), var))), out);
}

// Evaluates phi/(a + 1/(a + 2/(a + 3/...))) by the forward recurrence for numerators and
// denominators, with phi carried in the numerators. For a = 3 the convergents are phi/3, 3 phi/10,
// 11 phi/36, closing in from alternate sides. The first step divides by a, so a must not be 0.
TDecStatus NumNormalTailFraction(const TDecimal& a, const TDecimal& phi, bool negative,
                                 TDecimal& out, int cap) {
    TDecimal am2 = k_zero, am1 = phi, bm2 = k_one, bm1 = a;
    TDecimal before2 = negative ? k_one : k_zero, before1 = before2;
    TDecimal value = Div(am1, bm1);
    if (negative) value = Sub(k_one, value);
    // Comparing with the last two values also ends a rounding cycle of length two. The starting
    // values 0 and 1 are the limits for a vanishing tail, so a phi of 0 skips the loop at once.
    for (int n = 1; !Eq(value, before1) && !Eq(value, before2); ++n) {
        if (n > cap) return Put(k_decStatusInvalidInput, k_nan, out);
        before2 = before1;
        before1 = value;
        TDecimal nn = FromInt(n);
        TDecimal an = Add(Mul(a, am1), Mul(nn, am2));
        TDecimal bn = Add(Mul(a, bm1), Mul(nn, bm2));
        am2 = am1;
        am1 = an;
        bm2 = bm1;
        bm1 = bn;
        value = Div(an, bn);
        if (negative) value = Sub(k_one, value);
    }
    return Round(0, value, out);
}

TDecStatus NumNormalUpperTail(const TDecimal& mean, const TDecimal& variance, const TDecimal& x,
                              TDecimal& out) {
    if (IsNaN(mean) || IsNaN(variance) || IsNaN(x)) return Put(0, k_nan, out);
    if (IsNeg(variance)) return Put(k_decStatusInvalidInput, k_nan, out);
    // With no spread the tail is a step, and x equal to the mean counts as 0.
    if (IsZero(variance)) return Put(0, Lt(x, mean) ? k_one : k_zero, out);
    if (IsInf(variance))
        return Put(0, IsFinite(x) && IsFinite(mean) ? k_half : k_nan, out);
    if (IsInf(x) || IsInf(mean)) {
        if (IsInf(x) && IsInf(mean))
            return Put(0, x.m_kind == mean.m_kind ? k_nan : (IsNeg(x) ? k_one : k_zero), out);
        if (IsInf(x)) return Put(0, IsNeg(x) ? k_one : k_zero, out);
        return Put(0, IsNeg(mean) ? k_zero : k_one, out);
    }
    TDecimal z = Div(Sub(x, mean), Sqrt(variance));
    if (IsZero(z)) return Put(0, k_half, out);
    bool negative = IsNeg(z);
    TDecimal a = Abs(z);
    TDecimal z2 = Mul(z, z);
    TDecimal phi = Mul(Exp(Neg(Half(z2))), k_invSqrt2Pi);
    // For positive z the series result is 1/2 minus the sum, which loses digits as the tail
    // shrinks: at z = 2.32 only about 0.0102 is left. For negative z the two are added, so the
    // series can serve up to 3.5.
    if (Lt(a, negative ? k_seriesLimitNeg : k_seriesLimitPos)) {
        // Phi(z) - 1/2 = phi(z) (z + z^3/3 + z^5/(3 5) + ...), until the sum stops changing.
        TDecimal term = Mul(phi, a), sum = term;
        // No cap is needed: z^2 stays below 12.25, so the terms shrink once k passes it. For z = 1
        // the terms 0.24197, 0.08066, 0.01613, ... add up to 0.34134, giving a tail of 0.15866.
        for (int k = 3;; k += 2) {
            term = Mul(Div(term, FromInt(k)), z2);
            TDecimal next = Add(sum, term);
            if (Eq(next, sum)) break;
            sum = next;
        }
        TDecStatus st = negative ? DecAdd(k_half, sum, out) : DecSub(k_half, sum, out);
        return st;
    }
    return NumNormalTailFraction(a, phi, negative, out);
}

// p is the lower tail probability, so NumNormalUpperTail at the result gives about 1 - p, not p.
TDecStatus NumNormalIcdf(const TDecimal& mean, const TDecimal& variance, const TDecimal& p,
                         TDecimal& out) {
    if (IsNaN(mean) || IsNaN(variance) || IsNaN(p)) return Put(0, k_nan, out);
    if (IsNeg(variance)) return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(variance)) return Put(0, k_nan, out);
    if (IsInf(variance)) return Put(0, IsFinite(p) && IsFinite(mean) ? k_half : k_nan, out);
    if (IsInf(p) || IsInf(mean)) {
        if (IsInf(p) && IsInf(mean)) {
            bool pUp = !IsNeg(p), meanUp = !IsNeg(mean);
            if (pUp && !meanUp) return Put(0, k_one, out);
            if (!pUp && meanUp) return Put(0, k_zero, out);
            return Put(0, k_nan, out);
        }
        if (IsInf(p)) return Put(0, IsNeg(p) ? k_one : k_zero, out);
        return Put(0, IsNeg(mean) ? k_one : k_zero, out);
    }
    if (IsNeg(p) || Gt(p, k_one)) return Put(k_decStatusInvalidInput, k_nan, out);
    // Both ends must leave here, because StandardQuantile would otherwise take the logarithm of 0.
    if (IsZero(p)) return Put(0, k_userNegInf, out);
    if (Eq(p, k_one)) return Put(0, k_userPosInf, out);
    TDecimal z = StandardQuantile(p);
    // For mean 100, variance 225 and p = 0.975 this is 100 + 15 x 1.96, about 129.4.
    return DecAdd(mean, Mul(Sqrt(variance), z), out);
}
