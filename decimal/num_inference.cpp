// Z and T hypothesis tests and confidence intervals: input checks, standard errors and
// statistics, then the shared decision and bound steps.
#include "decimal/num_inference.h"

#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"

using namespace num;

namespace {

constexpr TDecStatus k_invalid = k_decStatusInvalidInput;

// A range test, so it relies on the alternative codes being consecutive from k_numAltLower to
// k_numAltTwoSided. The check matters because the decision code treats whatever is neither lower
// nor upper as two-sided.
bool IsAlternative(int code) { return code >= k_numAltLower && code <= k_numAltTwoSided; }
// Zero is refused as well as negatives: a zero spread would give a zero standard error, which the
// tests divide by.
bool IsSpread(const TDecimal& s) { return Gt(s, k_zero); }
// x may be 0 or equal to n, so a sample proportion of exactly 0 or 1 passes, and its own standard
// error is then 0.
bool IsSuccessCount(const TDecimal& x, const TDecimal& n) {
    return NumIsCountAbove(x, 0) && Le(x, n);
}

// Writes a field without touching the object-header bytes of the caller's record.
void Set(TDecimal& field, const TDecimal& v) { DecCopyValue(field, v); }

// The probability whose inverse is the critical value of a test.
TDecimal CriticalProbability(const TDecimal& alpha, int code) {
    // The result is a left-tail probability. For alpha = 0.05 it is 0.05 (critical z about -1.645)
    // for lower, 0.95 (+1.645) for upper and 0.025 (-1.96) for two-sided, so the two-sided
    // critical value is negative.
    if (code == k_numAltLower) return alpha;
    if (code == k_numAltUpper) return Sub(k_one, alpha);
    return Half(alpha);
}

// The flag is 1 when the null hypothesis is kept; p exactly equal to alpha counts as kept.
TDecimal AcceptFlag(const TDecimal& alpha, const TDecimal& p) { return Le(alpha, p) ? k_one : k_zero; }

// Bound 1 = base + crit SE; bound 2 the same, or base - crit SE for two-sided tests.
void WriteBounds(const TDecimal& base, const TDecimal& crit, const TDecimal& se, int code,
                 TDecimal& b1, TDecimal& b2) {
    // d carries the sign of crit. In a two-sided test it is negative, so bound 1 is the smaller
    // one: base 100, crit -1.96 and SE 2 give 96.08 and 103.92.
    TDecimal d = Mul(crit, se);
    Set(b1, Add(base, d));
    // A one-sided test copies bound 1, which must therefore be written first.
    Set(b2, code == k_numAltTwoSided ? Sub(base, d) : b1);
}

// Fills the eight-field Z record: flag, z, statistic, p, critical value, two bounds, and seField.
// The bounds use boundSe, which need not be the value stored in r[7]. The decision goes into
// locals first, so a failing status leaves r untouched.
TDecStatus FinishZTest(const TDecimal& z, const TDecimal& statistic, const TDecimal& base,
                       const TDecimal& boundSe, const TDecimal& seField, const TDecimal& alpha,
                       int code, TDecimal* r) {
    TDecimal p{}, crit{}, accept{};
    TDecStatus st = NumZTestDecide(z, alpha, code, p, crit, accept);
    if (!DecStatusOk(st)) return st;
    Set(r[0], accept);
    Set(r[1], z);
    Set(r[2], statistic);
    Set(r[3], p);
    Set(r[4], crit);
    WriteBounds(base, crit, boundSe, code, r[5], r[6]);
    Set(r[7], seField);
    return 0;
}

// Fills nine fields. Unlike the Z record, the degrees of freedom sit at r[4], which moves the
// critical value and bounds up by one, and the last field is always 1. A failed decision leaves r
// untouched.
TDecStatus FinishTTest(const TDecimal& t, const TDecimal& statistic, const TDecimal& base,
                       const TDecimal& se, const TDecimal& df, const TDecimal& alpha, int code,
                       TDecimal* r) {
    TDecimal p{}, crit{}, accept{};
    TDecStatus st = NumTTestDecide(df, t, alpha, code, p, crit, accept);
    if (!DecStatusOk(st)) return st;
    Set(r[0], accept);
    Set(r[1], t);
    Set(r[2], statistic);
    Set(r[3], p);
    Set(r[4], df);
    Set(r[5], crit);
    WriteBounds(base, crit, se, code, r[6], r[7]);
    Set(r[8], k_one);
    return 0;
}

// centre + crit SE and centre - crit SE.
void WriteInterval(const TDecimal& centre, const TDecimal& crit, const TDecimal& se,
                   TDecimal& lower, TDecimal& upper) {
    // The callers pass the quantile of (1 - level) / 2, which is negative, so adding d gives the
    // lower end. A positive critical value would swap the two ends.
    TDecimal d = Mul(crit, se);
    Set(lower, Add(centre, d));
    Set(upper, Sub(centre, d));
}

// sqrt(s1^2/n1 + s2^2/n2).
TDecimal TwoSampleSe(const TDecimal& s1, const TDecimal& n1, const TDecimal& s2,
                     const TDecimal& n2) {
    return Sqrt(Add(Div(Mul(s1, s1), n1), Div(Mul(s2, s2), n2)));
}

// sqrt(p (1 - p) / n).
TDecimal ProportionSe(const TDecimal& p, const TDecimal& n) {
    // Gives 0 when p is 0 or 1, so a caller that divides by it must keep p strictly between them.
    return Sqrt(Div(Mul(p, Sub(k_one, p)), n));
}

// The unpooled standard error of p1 - p2.
TDecimal TwoProportionSe(const TDecimal& p1, const TDecimal& n1, const TDecimal& p2,
                         const TDecimal& n2) {
    return Sqrt(Add(Div(Mul(p1, Sub(k_one, p1)), n1), Div(Mul(p2, Sub(k_one, p2)), n2)));
}

// The standard error and degrees of freedom of a two-sample T statistic, pooled or Welch's.
void TwoSampleT(const TDecimal& s1, const TDecimal& s2, const TDecimal& n1, const TDecimal& n2,
                bool pooled, TDecimal& se, TDecimal& df) {
    // Both sizes must be at least 2: Welch's formula divides by n1 - 1 and n2 - 1, and the pooled
    // one by their sum.
    TDecimal n1m = Sub(n1, k_one), n2m = Sub(n2, k_one);
    if (pooled) {
        df = Add(n1m, n2m);
        // The pooled deviation weights each variance by its degrees of freedom: s1 = 3, s2 = 5 and
        // n1 = n2 = 10 give sqrt((81 + 225) / 18) = sqrt(17), hence SE about 1.844 with df 18.
        TDecimal sp = Sqrt(Div(Add(Mul(n1m, Mul(s1, s1)), Mul(n2m, Mul(s2, s2))), df));
        se = Mul(sp, Sqrt(Add(Div(k_one, n1), Div(k_one, n2))));
        return;
    }
    TDecimal a = Div(Mul(s1, s1), n1), b = Div(Mul(s2, s2), n2);
    TDecimal sum = Add(a, b);
    se = Sqrt(sum);
    // The Welch-Satterthwaite value is usually not an integer. For s1 = 3, s2 = 5 and n1 = n2 =
    // 10, a = 0.9 and b = 2.5, so df = 11.56 / (0.09 + 0.6944), about 14.74.
    df = Div(Mul(sum, sum), Add(Div(Mul(a, a), n1m), Div(Mul(b, b), n2m)));
}

}  // namespace

// Both ends are excluded because a significance or confidence level of 0 or 1 can lead to a
// quantile at probability 0 or 1, which is infinite.
bool NumInOpenUnit(const TDecimal& x) { return Gt(x, k_zero) && Lt(x, k_one); }

// The minimum itself is accepted, despite the name. Finiteness is tested first, so the integer
// test is reached only by finite values.
bool NumIsCountAbove(const TDecimal& x, int minimum) {
    return IsFinite(x) && DecIsInteger(x) && Ge(x, FromInt(minimum));
}

// Checks neither alpha nor code; the tests do that beforehand. The outputs are filled in sequence,
// so after a failure p may already have changed while accept has not.
TDecStatus NumZTestDecide(const TDecimal& z, const TDecimal& alpha, int code, TDecimal& p,
                          TDecimal& critical, TDecimal& accept) {
    // Turns each alternative into one upper-tail lookup: P(Z <= z) equals P(Z >= -z), and
    // two-sided uses |z|. Reflecting z rather than taking 1 - tail keeps the digits of a small p.
    TDecimal zz = code == k_numAltLower ? Neg(z) : code == k_numAltUpper ? z : Abs(z);
    TDecStatus st = NumNormalUpperTail(k_zero, k_one, zz, p);
    if (!DecStatusOk(st)) return st;
    // Doubles the single tail: z = -1.96 gives 0.025, so p = 0.05; z = 0 gives 0.5, so p = 1.
    if (code == k_numAltTwoSided) p = Add(p, p);
    st = NumNormalIcdf(k_zero, k_one, CriticalProbability(alpha, code), critical);
    if (!DecStatusOk(st)) return st;
    accept = AcceptFlag(alpha, p);
    return 0;
}

TDecStatus NumTTestDecide(const TDecimal& df, const TDecimal& t, const TDecimal& alpha, int code,
                          TDecimal& p, TDecimal& critical, TDecimal& accept) {
    // The signs are the reverse of those in NumZTestDecide because the lookup here is the
    // cumulative function, a lower tail. Two-sided uses -|t| so that the smaller tail is the one
    // doubled.
    TDecimal tt = code == k_numAltLower ? t : code == k_numAltUpper ? Neg(t) : Neg(Abs(t));
    TDecStatus st = NumStudentCdf(df, tt, p);
    if (!DecStatusOk(st)) return st;
    if (code == k_numAltTwoSided) p = Add(p, p);
    st = NumStudentIcdf(df, CriticalProbability(alpha, code), critical);
    if (!DecStatusOk(st)) return st;
    accept = AcceptFlag(alpha, p);
    return 0;
}

// Yields a negative value for a level between 0 and 1: level 0.95 asks for the quantile at 0.025,
// about -1.96. WriteInterval depends on that sign.
TDecStatus NumZCriticalForLevel(const TDecimal& level, TDecimal& critical) {
    return NumNormalIcdf(k_zero, k_one, Half(Sub(k_one, level)), critical);
}

// The bounds are centred on mu0, so a two-sided pair encloses the sample means that keep the
// hypothesis. With mean 103, mu0 100, sigma 10 and n 25, SE is 2, z is 1.5 and the bounds at alpha
// 0.05 are 96.08 and 103.92.
TDecStatus NumZTestOneMean(const TDecimal& mean, const TDecimal& n, const TDecimal& mu0,
                           const TDecimal& sigma, const TDecimal& alpha, int code,
                           TDecimal* result) {
    if (!NumIsCountAbove(n, 1) || !IsSpread(sigma) || !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    TDecimal se = Div(sigma, Sqrt(n));
    TDecimal z = Div(Sub(mean, mu0), se);
    return FinishZTest(z, mean, mu0, se, se, alpha, code, result);
}

TDecStatus NumZTestTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& n1,
                            const TDecimal& n2, const TDecimal& sigma1, const TDecimal& sigma2,
                            const TDecimal& alpha, int code, TDecimal* result) {
    if (!NumIsCountAbove(n1, 1) || !NumIsCountAbove(n2, 1) || !IsSpread(sigma1) ||
        !IsSpread(sigma2) || !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    TDecimal se = TwoSampleSe(sigma1, n1, sigma2, n2);
    TDecimal diff = Sub(mean1, mean2);
    // The hypothesis is a zero difference, so diff / se needs no offset. The bounds are centred on
    // the observed difference, and the last field is 1 rather than the standard error.
    return FinishZTest(Div(diff, se), diff, diff, se, k_one, alpha, code, result);
}

TDecStatus NumZTestOneProp(const TDecimal& x, const TDecimal& n, const TDecimal& pi0,
                           const TDecimal& alpha, int code, TDecimal* result) {
    // pi0 must lie strictly inside (0, 1), otherwise se0 would be 0 and the statistic undefined.
    if (!NumIsCountAbove(n, 1) || !IsSuccessCount(x, n) || !NumInOpenUnit(pi0) ||
        !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    TDecimal phat = Div(x, n);
    TDecimal se0 = ProportionSe(pi0, n);
    TDecimal z = Div(Sub(phat, pi0), se0);
    // Two standard errors are in play: z and the stored field use the one under pi0, the bounds
    // the one from phat. For x = 60, n = 100 and pi0 = 0.5 they are 0.05 (z = 2) and about 0.049.
    return FinishZTest(z, phat, pi0, ProportionSe(phat, n), se0, alpha, code, result);
}

TDecStatus NumZTestTwoProps(const TDecimal& x1, const TDecimal& x2, const TDecimal& n1,
                            const TDecimal& n2, const TDecimal& alpha, int code,
                            TDecimal* result) {
    if (!NumIsCountAbove(n1, 1) || !NumIsCountAbove(n2, 1) || !IsSuccessCount(x1, n1) ||
        !IsSuccessCount(x2, n2) || !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    // With no successes at all, or only successes, the pooled standard error is 0 and the
    // statistic 0/0: no test to report.
    TDecimal pooled = Div(Add(x1, x2), Add(n1, n2));
    if (!NumInOpenUnit(pooled)) return k_invalid;
    TDecimal p1 = Div(x1, n1), p2 = Div(x2, n2), diff = Sub(p1, p2);
    // The statistic uses the pooled proportion, as the hypothesis says both are equal, while the
    // bounds use the unpooled error. For 30/100 against 20/100, pooled is 0.25, se about 0.0612
    // and z about 1.63; the unpooled error is about 0.0608.
    TDecimal se = Sqrt(Mul(Mul(pooled, Sub(k_one, pooled)), Add(Div(k_one, n1), Div(k_one, n2))));
    return FinishZTest(Div(diff, se), diff, diff, TwoProportionSe(p1, n1, p2, n2), k_one, alpha,
                       code, result);
}

TDecStatus NumTTestOneMean(const TDecimal& mean, const TDecimal& s, const TDecimal& n,
                           const TDecimal& mu0, const TDecimal& alpha, int code,
                           TDecimal* result) {
    // At least two observations are needed, so that df = n - 1 is 1 or more.
    if (!NumIsCountAbove(n, 2) || !IsSpread(s) || !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    TDecimal se = Div(s, Sqrt(n));
    TDecimal t = Div(Sub(mean, mu0), se);
    return FinishTTest(t, mean, mu0, se, Sub(n, k_one), alpha, code, result);
}

TDecStatus NumTTestTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& s1,
                            const TDecimal& s2, const TDecimal& n1, const TDecimal& n2,
                            const TDecimal& alpha, bool pooled, int code, TDecimal* result) {
    if (!NumIsCountAbove(n1, 2) || !NumIsCountAbove(n2, 2) || !IsSpread(s1) || !IsSpread(s2) ||
        !NumInOpenUnit(alpha) || !IsAlternative(code))
        return k_invalid;
    TDecimal se{}, df{};
    TwoSampleT(s1, s2, n1, n2, pooled, se, df);
    TDecimal diff = Sub(mean1, mean2);
    // se cannot be 0 here, since both spreads were checked to be positive.
    return FinishTTest(Div(diff, se), diff, diff, se, df, alpha, code, result);
}

// Record: critical value, lower end, upper end, standard error. The critical value is found before
// the first write, so a failure leaves the record as it was.
TDecStatus NumZIntOneMean(const TDecimal& mean, const TDecimal& n, const TDecimal& sigma,
                          const TDecimal& level, TDecimal* result) {
    if (!NumIsCountAbove(n, 1) || !IsSpread(sigma) || !NumInOpenUnit(level)) return k_invalid;
    TDecimal crit{};
    TDecStatus st = NumZCriticalForLevel(level, crit);
    if (!DecStatusOk(st)) return st;
    TDecimal se = Div(sigma, Sqrt(n));
    Set(result[0], crit);
    WriteInterval(mean, crit, se, result[1], result[2]);
    Set(result[3], se);
    return 0;
}

TDecStatus NumZIntTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& n1,
                           const TDecimal& n2, const TDecimal& sigma1, const TDecimal& sigma2,
                           const TDecimal& level, TDecimal* result) {
    if (!NumIsCountAbove(n1, 1) || !NumIsCountAbove(n2, 1) || !IsSpread(sigma1) ||
        !IsSpread(sigma2) || !NumInOpenUnit(level))
        return k_invalid;
    TDecimal crit{};
    TDecStatus st = NumZCriticalForLevel(level, crit);
    if (!DecStatusOk(st)) return st;
    TDecimal se = TwoSampleSe(sigma1, n1, sigma2, n2), centre = Sub(mean1, mean2);
    Set(result[0], crit);
    WriteInterval(centre, crit, se, result[1], result[2]);
    // The centre takes slot 3 here, pushing the standard error to slot 4, unlike the one-mean
    // record.
    Set(result[3], centre);
    Set(result[4], se);
    return 0;
}

TDecStatus NumZIntOneProp(const TDecimal& x, const TDecimal& n, const TDecimal& level,
                          TDecimal* result) {
    if (!NumIsCountAbove(n, 1) || !IsSuccessCount(x, n) || !NumInOpenUnit(level)) return k_invalid;
    TDecimal crit{};
    TDecStatus st = NumZCriticalForLevel(level, crit);
    if (!DecStatusOk(st)) return st;
    TDecimal phat = Div(x, n), se = ProportionSe(phat, n);
    Set(result[0], crit);
    WriteInterval(phat, crit, se, result[1], result[2]);
    Set(result[3], phat);
    Set(result[4], se);
    // Reached with the record already complete, so the caller gets the numbers along with this
    // status. For x = 1, n = 10 at level 0.95 the lower end is about 0.1 - 0.186, below 0. An end
    // exactly on 0 or 1 also counts, as when x is 0 and the interval has no width.
    if (!Gt(result[1], k_zero) || !Lt(result[2], k_one)) return k_decStatusProbabilityRange;
    return 0;
}

TDecStatus NumZIntTwoProps(const TDecimal& x1, const TDecimal& x2, const TDecimal& n1,
                           const TDecimal& n2, const TDecimal& level, TDecimal* result) {
    if (!NumIsCountAbove(n1, 1) || !NumIsCountAbove(n2, 1) || !IsSuccessCount(x1, n1) ||
        !IsSuccessCount(x2, n2) || !NumInOpenUnit(level))
        return k_invalid;
    TDecimal crit{};
    TDecStatus st = NumZCriticalForLevel(level, crit);
    if (!DecStatusOk(st)) return st;
    TDecimal p1 = Div(x1, n1), p2 = Div(x2, n2), centre = Sub(p1, p2);
    TDecimal se = TwoProportionSe(p1, n1, p2, n2);
    Set(result[0], crit);
    WriteInterval(centre, crit, se, result[1], result[2]);
    Set(result[3], centre);
    Set(result[4], se);
    // A difference of proportions lies in [-1, 1], so the limits are -1 and 1 here. 9/10 against
    // 1/10 at level 0.95 gives an upper end near 0.8 + 0.263 and returns this status with the
    // record filled.
    if (!Gt(result[1], k_minusOne) || !Lt(result[2], k_one)) return k_decStatusProbabilityRange;
    return 0;
}

TDecStatus NumTIntOneMean(const TDecimal& mean, const TDecimal& s, const TDecimal& n,
                          const TDecimal& level, TDecimal* result) {
    if (!NumIsCountAbove(n, 2) || !IsSpread(s) || !NumInOpenUnit(level)) return k_invalid;
    TDecimal df = Sub(n, k_one), crit;
    // The same tail split as NumZCriticalForLevel, but from Student's distribution, so the
    // critical value also depends on the sample size.
    TDecStatus st = NumStudentIcdf(df, Half(Sub(k_one, level)), crit);
    if (!DecStatusOk(st)) return st;
    Set(result[0], df);
    Set(result[1], crit);
    WriteInterval(mean, crit, Div(s, Sqrt(n)), result[2], result[3]);
    Set(result[4], k_one);
    return 0;
}

TDecStatus NumTIntTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& s1,
                           const TDecimal& s2, const TDecimal& n1, const TDecimal& n2,
                           const TDecimal& level, bool pooled, TDecimal* result) {
    if (!NumIsCountAbove(n1, 2) || !NumIsCountAbove(n2, 2) || !IsSpread(s1) || !IsSpread(s2) ||
        !NumInOpenUnit(level))
        return k_invalid;
    TDecimal se{}, df{}, crit{};
    // Has to run before the quantile lookup, because pooling decides df and therefore the critical
    // value as well as the standard error.
    TwoSampleT(s1, s2, n1, n2, pooled, se, df);
    TDecStatus st = NumStudentIcdf(df, Half(Sub(k_one, level)), crit);
    if (!DecStatusOk(st)) return st;
    TDecimal centre = Sub(mean1, mean2);
    // Record: df, critical value, lower end, upper end, centre and a constant 1; the standard
    // error is not stored.
    Set(result[0], df);
    Set(result[1], crit);
    WriteInterval(centre, crit, se, result[2], result[3]);
    Set(result[4], centre);
    Set(result[5], k_one);
    return 0;
}
