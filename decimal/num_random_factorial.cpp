// The random generator, RANDSEED seeds, factorials, and combinations and permutations.
#include "decimal/num_arith.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

constexpr uint64_t k_bcdDigitMask = 0xF;
constexpr uint64_t k_carryAndGuards = 0xF000000000000FFFULL;
constexpr TDecimal k_factorialLimit = Lit("253.119055437");
constexpr TDecimal k_minus253 = Lit("-253");
constexpr TDecimal k_seven = Lit("7");
constexpr TDecimal k_combLimit = Lit("1E12");

uint64_t BcdToBinary(uint64_t bcd) {
    uint64_t v = 0;
    for (int nibble = 15; nibble >= 0; --nibble) v = v * 10 + ((bcd >> (4 * nibble)) & k_bcdDigitMask);
    return v;
}

uint64_t BinaryToBcd(uint64_t v) {
    uint64_t bcd = 0;
    for (int nibble = 0; nibble < 16 && v != 0; ++nibble, v /= 10) bcd |= (v % 10) << (4 * nibble);
    return bcd;
}

// One digit of a BCD shift right, rounding half up on the dropped digit.
uint64_t ShiftRound(uint64_t m) { return DecBcdShiftRightRound(m, 1); }

}  // namespace

TDecStatus NumRandom(TDecimal& out, uint32_t* seedWords) {
    uint64_t seed = uint64_t(seedWords[0]) | uint64_t(seedWords[1]) << 32;
    if (seed == 0) seed = k_numRandDefaultSeed;
    // The 16-digit BCD accumulator keeps the product modulo 10^16; only its low fifteen
    // digits are used, so the product modulo 10^15 in binary gives the same digits.
    unsigned __int128 product = (unsigned __int128)BcdToBinary(seed) * 2851130928467ULL;
    uint64_t p = uint64_t(product % 1000000000000000ULL);
    uint64_t mant = BinaryToBcd(p);
    seedWords[0] = uint32_t(mant);
    seedWords[1] = uint32_t(mant >> 32);
    // P / 10^15 truncated to twelve digits: the digits sit in nibbles 14..0 at exponent -1.
    int32_t exp = -1;
    if (mant == 0) {
        DecSetZero(out, 1);
        return 0;
    }
    while ((mant >> 56) == 0) {
        mant <<= 4;
        --exp;
    }
    DecSetValue(out, k_decKindPositive, exp, mant & ~k_carryAndGuards);
    return 0;
}

uint64_t NumRandSeed(const TDecimal& x) {
    if (x.m_kind == k_decKindPositive && (x.m_mant >> 32) == 0) return k_numRandDefaultSeed;
    int32_t e = x.m_exp;
    uint64_t m = x.m_mant;
    if (e < 0) e += 1000;
    e += 1;
    while (m != 0 && e >= 500) {
        m >>= 4;
        ++e;
    }
    uint64_t low = uint64_t((e / 10) % 10) << 8 | uint64_t(e % 10) << 4 | 1;
    return (m & ~k_carryAndGuards) | low;
}

namespace {

// n! for an integer 1 <= n <= 253 on a 16-digit register, multiplying by the digits of each
// factor; the two corrections make every result the correctly rounded 12-digit value.
TDecStatus ExactFactorial(int n, TDecimal& out) {
    uint64_t m = k_decMantOne;
    int32_t e = 0;
    for (int k = n; k >= 1; --k) {
        unsigned d0 = k % 10, d1 = (k / 10) % 10, d2 = k / 100;
        if ((m >> 60) != 0) {
            m = ShiftRound(m);
            ++e;
        }
        uint64_t p = DecMantMulDigit(m, d0);
        if (d1 != 0) {
            ++e;
            p = DecBcdAdd(ShiftRound(p), DecMantMulDigit(m, d1));
        } else if (d2 != 0) {
            ++e;
            p >>= 4;
        }
        if (d2 != 0) {
            ++e;
            p = DecBcdAdd(ShiftRound(p), DecMantMulDigit(m, d2));
        }
        m = p;
    }
    if (e == 234 || e == 300) m = DecBcdSub(k_decMantUnit12, m);
    DecSetValue(out, k_decKindPositive, e, m);
    return DecNormalize(0, out);
}

}  // namespace

TDecStatus NumFactorial(const TDecimal& x, TDecimal& out) {
    if (IsNaN(x)) return Put(0, k_nan, out);
    if (Gt(x, k_factorialLimit)) return Put(0, k_userMax, out);
    if (DecIsInteger(x)) {
        if (IsZero(x)) return Put(0, k_one, out);
        if (IsNeg(x)) return Put(0, DecIntParitySign(x) > 0 ? k_userMax : k_userMaxNeg, out);
        return ExactFactorial(DecToInt32(x), out);
    }
    if (Lt(x, k_minus253)) return Put(0, k_userMaxNeg, out);
    TDecimal m = IntPart(Sub(k_seven, x));
    if (!Gt(m, k_zero)) {
        TDecimal g = x;
        NumGammaSeries(g);
        return Round(1, g, out);
    }
    int count = DecToInt32(m);
    TDecimal g = Add(x, m);
    NumGammaSeries(g);
    TDecimal product = k_one;
    for (int j = 1; j <= count; ++j) product = Mul(product, Add(x, FromInt(j)));
    return DecDiv(g, product, out);
}

TDecStatus NumGammaSeries(TDecimal& x) {
    static constexpr TDecimal a1 = Lit("-495.920119017593"), b1 = Lit("60");
    static constexpr TDecimal a2 = Lit("-76.5594818140208"), b2 = Lit("30.3479606073615");
    static constexpr TDecimal a3 = Lit("-1.21142857142857"), b3 = Lit("9.33584905660377");
    static constexpr TDecimal b4 = Lit("0.4"), lnSqrt2Pi = Lit("0.918938533204673");
    static constexpr TDecimal twelve = Lit("12");
    TDecimal z = Add(x, k_one);
    TDecimal t = Mul(twelve, Mul(z, z));
    TDecimal c1 = Div(a1, Add(t, b1));
    TDecimal c2 = Div(a2, Add(Add(c1, b2), t));
    TDecimal c3 = Div(a3, Add(Add(c2, b3), t));
    TDecimal l = Add(Sub(Div(z, Add(Add(c3, b4), t)), z), lnSqrt2Pi);
    TDecimal arg = Add(Mul(Sub(z, k_half), Ln(z)), l);
    TDecStatus st = DecExpValueRaw(arg, x);
    return DecStatusOk(st) ? 1 : st;
}

TDecStatus NumCombPerm(const TDecimal& k, const TDecimal& n, TDecimal& out, bool permutations) {
    if (IsNaN(k) || IsNaN(n) || (k.m_kind == k_decKindPosInf && n.m_kind == k_decKindPosInf))
        return Put(0, k_nan, out);
    if (IsNeg(k) || IsNeg(n) || Lt(n, k) || Ge(n, k_combLimit) || !DecIsInteger(k) ||
        !DecIsInteger(n))
        return Put(k_decStatusInvalidInput, k_nan, out);
    TDecimal d = Sub(n, k);
    if (permutations && (IsZero(d) || Eq(d, k_one))) return NumFactorial(n, out);
    TDecimal count{}, base{};
    if (permutations) {
        count = k;
        base = d;
    } else {
        bool kSmaller = Lt(k, d);
        count = kSmaller ? k : d;
        base = kSmaller ? d : k;
    }
    // Every factor is at least 2 (combinations: (base + j) / j with j <= base; permutations:
    // base >= 2 here), so the exponent reaches 500 within about 1700 steps.
    int64_t m = DecToInt64(count);
    TDecimal result = k_one;
    TDecStatus st = 0;
    for (int64_t j = 1; j <= m && result.m_exp < 500; ++j) {
        TDecimal jj = FromInt(j);
        TDecimal q = Add(base, jj);
        if (!permutations) q = Div(q, jj);
        st = DecMulRaw(result, q, result);
    }
    return Round(st, result, out);
}
