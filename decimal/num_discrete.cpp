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
    // 1 - I_p(k + 1, n - k), as the complement taken directly so that a small lower tail
    // keeps its digits. A negative k makes the incomplete beta refuse it (24).
    TDecimal tail{};
    TDecStatus st = NumIncBetaComplement(Add(k, k_one), Sub(n, k), p, Sub(k_one, p), tail);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Round(0, tail, out);
}

TDecStatus NumPoissonPdf(const TDecimal& mu, const TDecimal& k, TDecimal& out) {
    if (!Gt(mu, k_zero) || IsNeg(k) || Gt(k, k_int32Max))
        return Put(k_decStatusInvalidInput, k_nan, out);
    if (Gt(mu, k_poissonUnderflow)) return Put(0, k_zero, out);
    TDecimal em = Exp(Neg(mu));
    if (IsZero(k)) return Put(1, em, out);
    // The product mu^c / c! over the whole part c of k, starting from mu: every k between
    // 0 and 2 (exclusive) gives mu e^-mu.
    int32_t c = DecToInt32(k);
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
    if (IsZero(k)) {
        if (Gt(mu, k_poissonUnderflow)) return Put(0, k_zero, out);
        return Round(1, Exp(Neg(mu)), out);
    }
    // 1 - P(k + 1, mu) is Q(k + 1, mu): taken directly, a small lower tail keeps its own
    // digits instead of being what is left of 1 after a rounded upper tail.
    TDecimal tail{};
    TDecStatus st = NumIncGammaUpper(Add(k, k_one), mu, tail);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Round(st, tail, out);
}
