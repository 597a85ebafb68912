// The time-value-of-money solvers: closed forms for N, PV, PMT and FV, and the interest-rate
// iteration with its odd-period modes.
#include "decimal/num_tvm.h"

#include "decimal/num_arith.h"

using namespace num;

namespace {

constexpr TDecimal k_hundred = Lit("100");
constexpr TDecimal k_almostOneYear = Lit("0.99999");
constexpr TDecimal k_rateFloor = Lit("-0.9999999999");
constexpr TDecimal k_three = Lit("3");
constexpr TDecimal k_four = Lit("4");

TDecStatus Fail(TDecStatus st, TDecimal& out) { return Put(st, k_nan, out); }
TDecStatus Solved(const TDecimal& v, TDecimal& out) { return Round(1, v, out); }

// 1 + i S: the factor of payments at the beginning of each period.
TDecimal PaymentFactor(const TDecimal& rate, int timing) {
    // Payments at the beginning each earn one more period of interest, so a nonzero timing scales
    // the annuity by 1 + i.
    return timing != 0 ? Add(k_one, rate) : k_one;
}

// a / b with the division failures mapped: 0/0 to `zeroByZero`, x/0 and a result that is not
// finite to `byZero` (and `notFinite`).
TDecStatus Divide(const TDecimal& a, const TDecimal& b, TDecimal& out, TDecStatus zeroByZero,
                  TDecStatus byZero, TDecStatus notFinite) {
    TDecStatus st = DecDivRaw(a, b, out);
    if (st == k_decStatusZeroByZero) return zeroByZero;
    if (st == k_decStatusDivideByZero) return byZero;
    if (!IsFinite(out)) return notFinite;
    return 0;
}

// t = (n - a_n)/i with a_n = ((1 + i)^n - 1)/i; its series in i when the difference has
// cancelled (to 0, or more than 5 digits below n).
TDecimal SeriesTerm(const TDecimal& n, const TDecimal& an, const TDecimal& rate) {
    // For small rates a_n is close to n and the subtraction loses its leading digits. The series
    // -n(n - 1)/2 (1 + (n - 2)/3 i (1 + (n - 3)/4 i)) has no such difference; for n = 3 it gives
    // -3 - i, the exact value.
    TDecimal d = Sub(n, an);
    if (!IsZero(d) && d.m_exp >= n.m_exp - 5) return Div(d, rate);
    TDecimal inner = Add(k_one, Mul(Div(Sub(n, k_three), k_four), rate));
    TDecimal middle = Add(k_one, Mul(Mul(Div(Sub(n, k_two), k_three), rate), inner));
    return Neg(Mul(Half(Mul(n, Sub(n, k_one))), middle));
}

// The next rate (1 + i) w^q - 1, computed as e^(q ln w).
TDecStatus RateStep(const TDecimal& rate, const TDecimal& w, const TDecimal& q, TDecimal& next) {
    TDecimal lw{};
    if (!DecStatusOk(LnS(w, lw)) || !IsFinite(lw)) return k_numTvmNoSolution;
    TDecimal ex{}, exm1{};
    ExpBoth(Mul(q, lw), &ex, &exm1);
    if (!IsFinite(ex)) return k_numTvmOverflow;
    if (IsZero(ex)) return k_numTvmUnderflow;
    TDecimal onePlus = Add(k_one, rate);
    // For a power near 1 the step is built from w^q - 1, because subtracting 1 from the product
    // would lose digits of a small rate. Rate 0.05 with w^q = 1.001 gives 1.05 * 0.001 + 0.05 =
    // 0.05105.
    if (IsZero(exm1) || exm1.m_exp < -1)
        next = Add(Mul(onePlus, exm1), rate);
    else
        next = Sub(Mul(onePlus, ex), k_one);
    return 0;
}

// The start of the iteration: the caller's rate when it is a usable small rate, else 0;
// solving from the other end (A and B exchanged, rate -i/(1 + i)) when A and PMT differ in
// sign.
TDecimal InitialRate(const TDecimal& seed, const TDecimal& pyr, const TDecimal& cyr,
                     const TDecimal& pmt, TDecimal& a, TDecimal& b, bool& exchanged) {
    TDecimal rate = k_zero;
    // The seed is an annual percentage and is converted with the same rule as a known rate. A seed
    // that is not finite, or is -100 or less, leaves the start at 0.
    if (IsFinite(seed) && Gt(seed, Neg(k_hundred))) NumTvmPeriodicRate(seed, pyr, cyr, rate);
    if (!IsFinite(rate) || (IsNeg(rate) && Ge(Abs(rate), k_one))) rate = k_zero;
    // A and B have opposite signs here if neither is zero, so the exchange gives the new A the
    // sign of PMT. The terms of f in the iteration then add up instead of cancelling.
    exchanged = !IsZero(a) && IsNeg(a) != IsNeg(pmt);
    if (exchanged) {
        std::swap(a, b);
        if (!IsZero(rate)) rate = Neg(Div(rate, Add(k_one, rate)));
    }
    if (!IsZero(rate) && (rate.m_exp >= 0 || rate.m_exp < -11)) rate = k_zero;
    if (pmt.m_exp > 2) rate = k_zero;
    return rate;
}

// State of the equation A (1 + i)^n + PMT (a_n - 1) + B = 0, with one payment already folded into
// A or B. pv is kept apart from a because each step with an odd period rebuilds that side from it.
// In mode 1 the odd fraction f earns compound interest, in mode 2 simple interest, and in mode 0
// there is none.
struct TRateProblem {
    TDecimal n{}, f{}, pv{}, pmt{};
    TDecimal a{}, b{};
    int timing, mode;
    bool exchanged;
};

// The present-value side carried over the odd period at the current rate, with the payment
// folded in for payments at the beginning of each period.
void CarryOddPeriod(TRateProblem& p, const TDecimal& rate) {
    TDecimal side = p.pv;
    if (p.mode == 1) {
        TDecimal g = Pow(Add(k_one, rate), p.f);
        // After an exchange the rate is j = -i/(1 + i), so 1 + j is the reciprocal of 1 + i and
        // carrying forward becomes a division.
        side = p.exchanged ? Div(side, g) : Mul(side, g);
    } else {
        TDecimal j = p.exchanged ? Neg(Div(rate, Add(k_one, rate))) : rate;
        side = Mul(side, Add(k_one, Mul(p.f, j)));
    }
    if (p.timing != 0) side = Add(side, p.pmt);
    (p.exchanged ? p.b : p.a) = side;
}

// Newton's method on ln f against ln(1 + i), where f is the part of the equation that should equal
// -B. The step multiplies 1 + i by w^q, with w = -B/f and q = f / ((1 + i) f'). At the solution w
// is 1 and the rate stands still. After an exchange, rate is that of the other end until
// IteratedRate converts it.
TDecStatus IterateRate(TRateProblem& p, TDecimal& rate, TTvmStopFn stop, int stepCap) {
    int atTwelve = 0;
    for (int step = 0;; ++step) {
        // The callback is asked before each step, the first included, and ahead of the step limit.
        if (stop != nullptr && stop(step, rate)) return k_numTvmUserAbort;
        if (step >= stepCap) return k_numTvmNoSolution;
        // The odd period's interest depends on the rate, so this side has to be refreshed before f
        // is formed.
        if (p.mode != 0) CarryOddPeriod(p, rate);
        TDecimal u{}, um1{}, an{};
        TDecStatus st = NumTvmFactors(rate, p.n, false, u, um1, an);
        if (!DecStatusOk(st)) return st;
        TDecimal f = Add(Mul(p.a, u), Mul(p.pmt, Sub(an, k_one)));
        TDecimal t = SeriesTerm(p.n, an, rate);
        // This is (1 + i) times the derivative of f, written with f itself and the term t so that
        // small rates need no separate form.
        TDecimal d = Add(Mul(p.n, f), Mul(Mul(Add(k_one, rate), p.pmt), t));
        TDecimal q{}, w{};
        st = Divide(f, d, q, k_numTvmInfiniteResult, k_numTvmInfiniteResult, k_numTvmOverflow);
        if (st == 0)
            st = Divide(Neg(p.b), f, w, k_numTvmInfiniteResult, k_numTvmInfiniteResult,
                        k_numTvmOverflow);
        if (st != 0) return st;
        TDecimal next{};
        st = RateStep(rate, w, q, next);
        if (st != 0) return st;
        TDecimal change = Sub(next, rate);
        rate = next;
        // Tested before the division, which for a rate settled at 0 would be 0/0.
        if (IsZero(change)) return 0;
        TDecimal relative = Div(change, next);
        if (relative.m_exp < -12) return 0;
        // Rounding can keep the last digits moving without end; the 16th step whose relative
        // change has exponent -12 is accepted as converged.
        if (relative.m_exp == -12 && ++atTwelve >= 16) return 0;
    }
}

}  // namespace

// Changes just the exponent, so no digit is rounded, unlike a real division. Zero and values that
// are not finite stay as they are, and a result below the exponent range becomes zero.
void DecDiv100(TDecimal& x) {
    if (!IsFinite(x) || x.m_mant == 0) return;
    if (x.m_exp - 2 < k_decRawExpMin)
        DecSetZero(x, 1);
    else
        x.m_exp -= 2;
}

// Counterpart of DecDiv100: a result above the exponent range becomes the infinity of the same
// sign.
void DecMul100(TDecimal& x) {
    if (!IsFinite(x) || x.m_mant == 0) return;
    if (x.m_exp + 2 > k_decRawExpMax)
        DecSetInf(x, IsNeg(x));
    else
        x.m_exp += 2;
}

TDecStatus NumTvmPeriodicRate(const TDecimal& iyr, const TDecimal& pyr, const TDecimal& cyr,
                              TDecimal& rate) {
    if (IsZero(iyr)) return Put(0, k_zero, rate);
    TDecimal percent = iyr;
    DecDiv100(percent);
    // Equal frequencies need a plain division: 12 percent with 12 periods gives 0.01. Otherwise
    // the rate is (1 + IYR/(100 CYR))^(CYR/PYR) - 1, so 12 percent with CYR 12 and PYR 4 gives
    // 1.01^3 - 1 = 0.030301.
    if (Eq(pyr, cyr)) return Put(1, Div(percent, pyr), rate);
    TDecimal perCompounding = Ln1p(Div(percent, cyr));
    return Put(1, Expm1(Mul(Div(cyr, pyr), perCompounding)), rate);
}

// Shared entry check of the solvers, which pass 0 for their unknown so that its old contents
// cannot cause a failure. On success it also delivers the periodic rate.
TDecStatus NumTvmCheckInputs(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                             const TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                             const TDecimal& cyr, TDecimal& rate) {
    for (const TDecimal* v : {&n, &iyr, &pv, &pmt, &fv})
        if (!IsFinite(*v)) return k_decStatusInvalidInput;
    if (!DecIsPositiveInteger(pyr) || !DecIsPositiveInteger(cyr)) return k_numTvmInvalidPyr;
    // With IYR above -100 and whole frequencies of at least 1, 1 + i stays positive and its
    // logarithm exists.
    if (Le(iyr, Neg(k_hundred))) return k_numTvmInvalidRate;
    return NumTvmPeriodicRate(iyr, pyr, cyr, rate);
}

// Gives v = (1 + i)^n, v - 1 and (v - 1)/i, with -n in place of n when negative is set. The factor
// is then below zero, the opposite sign of the usual present-value factor, and the solvers'
// formulas count on that. For i = 0.01 and n = 2 the results are 1.0201, 0.0201 and 2.01.
TDecStatus NumTvmFactors(const TDecimal& rate, const TDecimal& n, bool negative, TDecimal& v,
                         TDecimal& vMinusOne, TDecimal& factor) {
    // At rate 0 the quotient would be 0/0; its limit is n, or -n.
    if (IsZero(rate)) {
        v = k_one;
        vMinusOne = k_zero;
        factor = negative ? Neg(n) : n;
        return 0;
    }
    TDecimal e = Mul(negative ? Neg(n) : n, Ln1p(rate));
    ExpBoth(e, &v, &vMinusOne);
    if (!IsFinite(v)) return k_numTvmOverflow;
    // A difference of exactly -1 means the power is too small to leave a trace beside 1.
    if (Eq(vMinusOne, k_minusOne)) return k_numTvmUnderflow;
    factor = Div(vMinusOne, rate);
    return 0;
}

TDecStatus NumTvmSolvePV(const TDecimal& n, const TDecimal& iyr, TDecimal& pv, const TDecimal& pmt,
                         const TDecimal& fv, const TDecimal& pyr, const TDecimal& cyr, int timing) {
    TDecimal rate{}, v{}, vm1{}, a{};
    TDecStatus st = NumTvmCheckInputs(n, iyr, k_zero, pmt, fv, pyr, cyr, rate);
    if (DecStatusOk(st)) st = NumTvmFactors(rate, n, true, v, vm1, a);
    if (!DecStatusOk(st)) return Fail(st, pv);
    // PV = PMT S a - FV v, where a is already negative. At rate 0 with 12 payments of 100 and no
    // FV, a is -12 and PV is -1200.
    TDecimal r = Sub(Mul(Mul(pmt, PaymentFactor(rate, timing)), a), Mul(fv, v));
    if (!IsFinite(r)) return Fail(k_numTvmOverflow, pv);
    return Solved(r, pv);
}

TDecStatus NumTvmSolvePMT(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                          TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                          const TDecimal& cyr, int timing) {
    TDecimal rate{}, v{}, vm1{}, a{};
    TDecStatus st = NumTvmCheckInputs(n, iyr, pv, k_zero, fv, pyr, cyr, rate);
    if (DecStatusOk(st)) st = NumTvmFactors(rate, n, true, v, vm1, a);
    if (!DecStatusOk(st)) return Fail(st, pmt);
    TDecimal r{};
    // The same balance solved for PMT. With n = 0 the divisor is 0: if PV + FV is 0 too, each
    // payment fits, otherwise none does.
    st = Divide(Add(pv, Mul(fv, v)), Mul(PaymentFactor(rate, timing), a), r,
                k_numTvmManyOrNoSolutions, k_numTvmNoSolution, k_numTvmNoSolution);
    if (st != 0) return Fail(st, pmt);
    return Solved(r, pmt);
}

TDecStatus NumTvmSolveFV(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                         const TDecimal& pmt, TDecimal& fv, const TDecimal& pyr,
                         const TDecimal& cyr, int timing) {
    TDecimal rate{}, u{}, um1{}, b{};
    TDecStatus st = NumTvmCheckInputs(n, iyr, pv, pmt, k_zero, pyr, cyr, rate);
    if (DecStatusOk(st)) st = NumTvmFactors(rate, n, false, u, um1, b);
    if (!DecStatusOk(st)) return Fail(st, fv);
    // FV balances the grown present value and payments, hence the sign: PV = -100 at 0.01 over 2
    // periods without payments gives 102.01.
    TDecimal r = Neg(Add(Mul(Mul(pmt, PaymentFactor(rate, timing)), b), Mul(pv, u)));
    if (!IsFinite(r)) return Fail(k_numTvmOverflow, fv);
    return Solved(r, fv);
}

TDecStatus NumTvmSolveN(TDecimal& n, const TDecimal& iyr, const TDecimal& pv, const TDecimal& pmt,
                        const TDecimal& fv, const TDecimal& pyr, const TDecimal& cyr, int timing) {
    TDecimal rate{};
    TDecStatus st = NumTvmCheckInputs(k_zero, iyr, pv, pmt, fv, pyr, cyr, rate);
    if (!DecStatusOk(st)) return Fail(st, n);
    TDecimal p = Mul(pmt, PaymentFactor(rate, timing));
    TDecimal sum = Add(pv, fv), r;
    // With this quotient r, (1 + i)^-n equals 1 - i r. At rate 0 r is n itself: PV 1000, PMT -100
    // and FV 0 give 10.
    st = Divide(sum, Sub(Mul(rate, fv), p), r, k_numTvmManyOrNoSolutions,
                k_numTvmManyOrNoSolutions, k_numTvmNoSolution);
    if (st != 0) return Fail(st, n);
    if (IsZero(r)) return Solved(k_zero, n);
    if (IsZero(rate)) return IsNeg(r) ? Fail(k_decStatusInvalidInput, n) : Solved(r, n);
    TDecimal x = Mul(rate, r), top;
    // Chooses between (1 + i)^-n and (1 + i)^n so that the logarithm is taken of a ratio of at
    // least 1 where a solution exists. For i r > 0 the second quotient gives (1 + i)^n = 1 - i r:
    // PV -100, FV 102.01 and i 0.01 give r = -2.01, and ln 1.0201 / ln 1.01 = 2.
    if (!Gt(x, k_zero)) {
        if (!DecStatusOk(Ln1pS(Neg(x), top))) return Fail(k_numTvmNoSolution, n);
        top = Neg(top);
    } else {
        st = Divide(sum, Add(Mul(rate, pv), p), r, k_numTvmManyOrNoSolutions,
                    k_numTvmManyOrNoSolutions, k_numTvmNoSolution);
        if (st != 0) return Fail(st, n);
        if (!DecStatusOk(Ln1pS(Neg(Mul(rate, r)), top))) return Fail(k_numTvmNoSolution, n);
    }
    TDecimal bottom{};
    if (!DecStatusOk(Ln1pS(rate, bottom)) || !IsFinite(top) || !IsFinite(bottom))
        return Fail(k_numTvmNoSolution, n);
    TDecimal result = Div(top, bottom);
    if (!IsFinite(result)) return Fail(k_numTvmNoSolution, n);
    return Solved(result, n);
}

namespace {

// The rate problem's sides: A = PV and B = FV with the payment folded into the side where it
// falls (A for payments at the beginning), n the whole periods and f the odd fraction.
TDecStatus SetUpRateProblem(const TDecimal& n, const TDecimal& pv, const TDecimal& pmt,
                            const TDecimal& fv, int timing, int oddMode, TRateProblem& p) {
    p = TRateProblem{n, k_zero, pv, pmt, pv, fv, timing, 0, false};
    if (oddMode == 1 || oddMode == 2) {
        // 12.5 periods become n = 12 and f = 0.5; a whole n falls back to mode 0 and skips the
        // carrying step.
        p.n = IntPart(n);
        p.f = FracPart(n);
        p.mode = IsZero(p.f) ? 0 : oddMode;
    }
    if (timing != 0)
        p.a = Add(p.a, pmt);
    else
        p.b = Add(p.b, pmt);
    if (!Gt(p.n, k_zero)) return k_numTvmInvalidN;
    if (!IsZero(pmt)) {
        // With payments n must be at least about one period. Values between 0.99999 and 1 are
        // raised to 1, which keeps a_n - 1 from going negative in the iteration.
        if (Le(p.n, k_almostOneYear) || p.n.m_exp > 8) return k_numTvmInvalidN;
        if (Lt(p.n, k_one)) p.n = k_one;
    }
    return 0;
}

// One period or no payments: A (1 + i)^n + B = 0 gives i = (-B/A)^(1/n) - 1.
TDecStatus ClosedFormRate(const TRateProblem& p, TDecimal& rate) {
    bool aZero = IsZero(p.a), bZero = IsZero(p.b);
    if (aZero && bZero) return k_numTvmManyOrNoSolutions;
    // A positive growth factor needs both sides present and of opposite sign. For A = -100, B =
    // 121 and n = 2 it is 1.21, and its square root gives the rate 0.1.
    if (aZero || bZero || IsNeg(p.a) == IsNeg(p.b)) return k_numTvmNoSolution;
    TDecimal g{};
    TDecStatus st = PowS(Neg(Div(p.b, p.a)), Div(k_one, p.n), g);
    if (!DecStatusOk(st) || !IsFinite(g)) return k_numTvmNoSolution;
    rate = Sub(g, k_one);
    return 0;
}

// The iteration from the caller's seed, converted back when solved from the other end.
TDecStatus IteratedRate(TRateProblem& p, const TDecimal& seed, const TDecimal& pyr,
                        const TDecimal& cyr, TTvmStopFn stop, int stepCap, TDecimal& rate) {
    // InitialRate relies on this test when it decides by the sign of PMT which side becomes A.
    if (!IsZero(p.a) && !IsZero(p.b) && IsNeg(p.a) == IsNeg(p.b)) return k_numTvmManyOrNoSolutions;
    rate = InitialRate(seed, pyr, cyr, p.pmt, p.a, p.b, p.exchanged);
    TDecStatus st = IterateRate(p, rate, stop, stepCap);
    if (st != 0 || !p.exchanged) return st;
    // Converting back divides by 1 + j, which vanishes as j nears -1. In the normal case j = -0.2
    // gives i = 0.2 / 0.8 = 0.25.
    if (Le(rate, k_rateFloor)) return k_numTvmOverflow;
    TDecimal back{};
    st = Divide(rate, Add(k_one, rate), back, k_numTvmInfiniteResult, k_numTvmInfiniteResult,
                k_numTvmOverflow);
    rate = Neg(back);
    return st;
}

}  // namespace

TDecStatus NumTvmSolveIYR(const TDecimal& n, TDecimal& iyr, const TDecimal& pv, const TDecimal& pmt,
                          const TDecimal& fv, const TDecimal& pyr, const TDecimal& cyr, int timing,
                          TTvmStopFn stop, int oddMode, int stepCap) {
    // iyr is both the starting guess and the result, so the guess is saved before anything is
    // written there.
    const TDecimal seed = iyr;
    TDecimal rate{};
    TDecStatus st = NumTvmCheckInputs(n, k_zero, pv, pmt, fv, pyr, cyr, rate);
    TRateProblem p{};
    if (DecStatusOk(st)) st = SetUpRateProblem(n, pv, pmt, fv, timing, oddMode, p);
    if (DecStatusOk(st)) {
        // For n = 1 the factor a_n is 1 and the term PMT (a_n - 1) drops out, just as it does
        // without payments, so no iteration is needed.
        st = Eq(n, k_one) || IsZero(pmt) ? ClosedFormRate(p, rate)
                                         : IteratedRate(p, seed, pyr, cyr, stop, stepCap, rate);
    }
    if (!DecStatusOk(st)) return Fail(st, iyr);
    // The periodic rate to the annual percentage, through the compounding period's rate.
    TDecimal perPeriod = rate;
    // Inverse of NumTvmPeriodicRate: 0.030301 with PYR 4 and CYR 12 gives 1.030301^(1/3) - 1 =
    // 0.01, and times 12 and 100 that is 12 percent.
    if (!Eq(pyr, cyr)) perPeriod = Expm1(Mul(Div(pyr, cyr), Ln1p(rate)));
    TDecimal result = Mul(perPeriod, Eq(pyr, cyr) ? pyr : cyr);
    DecMul100(result);
    if (!IsFinite(result)) return Fail(k_numTvmOverflow, iyr);
    return Solved(result, iyr);
}
