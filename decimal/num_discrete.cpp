// The binomial and Poisson distributions: densities by direct products, cumulative
// probabilities through the incomplete beta and gamma functions.
#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"

using namespace num;

namespace {

constexpr TDecimal k_poissonUnderflow = Lit("115126.952064609");
constexpr TDecimal k_int32Max = Lit("2147483647");
// Once the Poisson product falls this many decades below 1 past its peak, the density is
// below the user range and stays there.
constexpr int32_t k_negligibleExp = -520;

bool IsProbability(const TDecimal& p) { return !IsNeg(p) && !Gt(p, k_one); }

TDecStatus RoundedPow(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    TDecimal r{};
    TDecStatus st = PowS(x, y, r);
    return Round(DecStatusOk(st) ? st : 1, r, out);
}

}  // namespace

TDecStatus NumBinomialCoef(const TDecimal& n, const TDecimal& k, TDecimal& out) {
    TDecimal nk = Sub(n, k);
    if (Eq(k, k_one) || Eq(nk, k_one)) return Put(0, n, out);
    TDecimal m = Lt(k, nk) ? k : nk;
    // Each factor d / i is at least 1 and C(n, m) >= 2^m, so more factors than the cap can
    // only overflow the extended range: refuse at once instead of looping.
    if (Gt(m, FromInt(k_numProductCap))) return Put(k_decStatusInvalidInput, k_nan, out);
    int count = DecToInt32(m);
    TDecimal c = n, d = Sub(n, k_one);
    for (int i = 2; i <= count; ++i) {
        c = Mul(c, Div(d, FromInt(i)));
        if (!IsFinite(c)) return Put(k_decStatusInvalidInput, k_nan, out);
        d = Sub(d, k_one);
    }
    c = IntPart(Add(c, k_half));
    return Round(0, c, out);
}

TDecStatus NumBinomialPdf(const TDecimal& n, const TDecimal& p, const TDecimal& k, TDecimal& out) {
    if (!IsProbability(p) || !Gt(n, k_zero) || Lt(n, k) || !DecIsInteger(n) || !DecIsInteger(k))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal q = Sub(k_one, p);
    if (IsZero(k)) return RoundedPow(q, n, out);
    if (Eq(k, n)) return RoundedPow(p, n, out);
    if (IsNeg(k)) return Put(0, k_zero, out);
    TDecimal coef{};
    TDecStatus st = NumBinomialCoef(n, k, coef);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    TDecimal r{};
    st = DecMulRaw(Mul(coef, Pow(p, k)), Pow(q, Sub(n, k)), r);
    return Round(DecStatusOk(st) ? 0 : st, r, out);
}

TDecStatus NumBinomialCdf(const TDecimal& n, const TDecimal& p, const TDecimal& k, TDecimal& out) {
    if (!IsProbability(p) || IsNeg(n) || Lt(n, k) || !DecIsInteger(n) || !DecIsInteger(k))
        return Put(k_decStatusInvalidInput, k_nan, out);
    if (IsZero(k)) return RoundedPow(Sub(k_one, p), n, out);
    if (Eq(k, n)) return Put(0, k_one, out);
    TDecimal upper{};
    TDecStatus st = NumIncBeta(Add(k, k_one), Sub(n, k), p, upper);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return DecSub(k_one, upper, out);
}

TDecStatus NumPoissonPdf(const TDecimal& mu, const TDecimal& k, TDecimal& out) {
    if (!Gt(mu, k_zero) || IsNeg(k) || Gt(k, k_int32Max))
        return Put(k_decStatusInvalidInput, k_nan, out);
    if (Gt(mu, k_poissonUnderflow)) return Put(0, k_zero, out);
    TDecimal em = Exp(Neg(mu));
    // P(K = floor(k)): a k below 1 counts as 0, like every other fraction of a count.
    int32_t c = DecToInt32(k);
    if (c == 0) return Put(1, em, out);
    TDecimal f = mu;
    for (int32_t i = 2; i <= c; ++i) {
        if (i - 1 > k_numProductCap) return Put(k_decStatusInvalidInput, k_nan, out);
        TDecimal ii = FromInt(i);
        f = Div(Mul(f, mu), ii);
        // Past the mode every further factor mu / i is below 1: a product already below
        // the user range can only shrink, so the density is 0 from here on.
        if (IsZero(f) || (Gt(ii, mu) && f.m_exp + em.m_exp < k_negligibleExp))
            return Put(0, k_zero, out);
    }
    return Put(1, Mul(em, f), out);
}

TDecStatus NumPoissonCdf(const TDecimal& mu, const TDecimal& k, TDecimal& out) {
    if (!Gt(mu, k_zero) || IsNeg(k)) return Put(k_decStatusInvalidInput, k_nan, out);
    // A count below the next integer adds nothing: P(K <= k) = P(K <= floor(k)).
    TDecimal whole = IntPart(k);
    if (IsZero(whole)) {
        if (Gt(mu, k_poissonUnderflow)) return Put(0, k_zero, out);
        return Round(1, Exp(Neg(mu)), out);
    }
    TDecimal lower{};
    TDecStatus st = NumIncGammaLower(Add(whole, k_one), mu, lower);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return DecSub(k_one, lower, out);
}
