// Real powers with the status rules of the undefined cases, n-th roots (real odd roots of
// negative numbers), and the entry points that round them.
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/dec_real_func.h"

using decfixed::u128;

namespace {

const TDecimal& One() { return DecConstTable[k_decConstOne]; }

TDecStatus SetNaN(TDecimal& out, TDecStatus status) {
    DecSetNaN(out);
    return status;
}

TDecStatus SetInf(TDecimal& out, bool negative, TDecStatus status) {
    DecSetInf(out, negative);
    return status;
}

TDecStatus SetZero(TDecimal& out) {
    DecSetZero(out, k_decFlagNormalized);
    return 0;
}

TDecStatus SetOne(TDecimal& out) {
    DecCopyValue(out, One());
    out.m_flags = k_decFlagNormalized;
    return 0;
}

// The rules of an infinite base or exponent (mode bit 0).
TDecStatus PowInfinite(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    // DecPowRaw has already removed NaN, so at least one operand is infinite here.
    const bool xZero = DecIsZero(x);
    const bool xOne = DecEqual(x, One());
    if (y.m_kind == k_decKindPosInf) {
        if (xZero) return SetZero(out);
        if (xOne) return SetNaN(out, k_decStatusPowOneToInf);
        if (DecGreaterThanOne(x)) return SetInf(out, false, 0);
        // Order matters: with 0, 1 and everything above 1 gone, this refuses bases up to -1, and
        // what remains has |x| < 1, whose powers shrink to 0.
        if (DecLessEq(x, DecConstTable[k_decConstMinusOne]))
            return SetNaN(out, k_decStatusPowNegativeToInf);
        return SetZero(out);
    }
    if (y.m_kind == k_decKindNegInf) {
        if (xZero) return SetInf(out, false, 0);
        if (xOne) return SetNaN(out, k_decStatusPowOneToInf);
        // The kind test matches finite negative bases only. A base of minus infinity passes on and
        // ends at zero, as do plus infinity and bases above 1.
        if (x.m_kind == k_decKindNegative) return SetNaN(out, k_decStatusPowNegativeToInf);
        if (DecKindIsPositive(x) && DecIsFinite(x) && DecLess(x, One()))
            return SetInf(out, false, 0);
        return SetZero(out);
    }
    // An infinite base with a finite exponent.
    if (DecIsZero(y)) return SetNaN(out, k_decStatusPowInfToZero);
    if (!DecIsInteger(y)) return SetNaN(out, k_decStatusPowInfToNonInteger);
    if (y.m_kind < 0) return SetZero(out);
    // A negative parity sign marks an odd exponent, so (-inf)^3 is minus infinity and (-inf)^2
    // plus infinity.
    const bool negative = x.m_kind == k_decKindNegInf && DecIntParitySign(y) < 0;
    return SetInf(out, negative, 0);
}

// y * ln|x| in units of 10^-30, capped at 10^36 (where e^p saturates or vanishes).
u128 PowerExponentUnits(const TDecimal& x, const TDecimal& y, bool& negative) {
    using namespace decfixed;
    bool lnNegative = false;
    u128 ln = LnUnitsOf(x, lnNegative);
    negative = lnNegative != (y.m_kind < 0);
    if (ln == 0) return 0;
    // ln is cut to 19 digits so that its product with the 15-digit mantissa of y has at most 34
    // digits and fits in 128 bits.
    const int dl = DigitCount(ln) > 19 ? DigitCount(ln) - 19 : 0;
    ln /= Pow10(dl);
    u128 p = ln * MantDigits(y);  // units of 10^-(34 - dl + 14 - e_y)
    // Moves the product to units of 10^-30. For 2^3: dl = 15, shift = 0 - 18 + 15 = -3, and p of
    // about 2.079E33 becomes 2.079E30, which is 3 ln 2.
    const int shift = y.m_exp - 18 + dl;
    const u128 cap = Pow10(36);
    if (shift > 0) {
        // The cap is divided rather than p multiplied, so the test cannot overflow; 10^38 is the
        // largest power of ten that 128 bits hold.
        if (shift > 38 || p > cap / Pow10(shift)) return cap;
        return p * Pow10(shift);
    }
    // p has at most 34 digits, so a larger divisor leaves nothing.
    if (-shift > 38) return 0;
    p /= Pow10(-shift);
    return p > cap ? cap : p;
}

// ln (units of 10^-34) / |n| in units of 10^-30, capped at 10^36 like the power exponent:
// ln * 10^(10 - e) / digits of n, divided in two steps to stay in range.
u128 LnOverN(u128 ln, const TDecimal& n) {
    using namespace decfixed;
    const u128 m = MantDigits(n);
    const int k = 10 - n.m_exp;
    const u128 cap = Pow10(36);
    const u128 hi = ln / m;
    const u128 rem = ln - hi * m;
    if (k <= 0) return -k > 38 ? 0 : hi / Pow10(-k);
    if (k > 23 || hi > cap / Pow10(k)) return cap;
    // k is at most 23 and rem is below m, under 10^15, so rem * 10^k stays below 10^38. For ln 8
    // and n = 3: hi is about 6.93E19 and k = 10, giving 6.93E29, or 0.693.
    return hi * Pow10(k) + rem * Pow10(k) / m;
}

}  // namespace

TDecStatus DecPowRaw(const TDecimal& x, const TDecimal& y, TDecimal& out, int mode) {
    if (x.m_kind == k_decKindNaN || y.m_kind == k_decKindNaN) return SetNaN(out, 0);
    // Without the infinity rules an infinite operand gives NaN with status 0, the same as a NaN
    // operand.
    if (!DecIsFinite(x) || !DecIsFinite(y)) {
        if ((mode & k_decPowInfinityRules) == 0) return SetNaN(out, 0);
        return PowInfinite(x, y, out);
    }
    const bool xZero = DecIsZero(x);
    const bool yZero = DecIsZero(y);
    if ((mode & k_decPowZeroZeroUndefined) != 0 && xZero && yZero) {
        return SetNaN(out, k_decStatusUndefinedResult);
    }
    // Zero to the power zero also arrives here, and gives 1, unless the mode made it undefined
    // above.
    if (yZero) return SetOne(out);
    if (xZero) {
        if (y.m_kind < 0) return SetInf(out, false, k_decStatusInfiniteResult);
        return SetZero(out);
    }
    const bool yInteger = DecIsInteger(y);
    bool negative = false;
    // A negative base needs an integer exponent. Its sign is settled here from the parity, because
    // the logarithm below sees only |x|.
    if (x.m_kind < 0) {
        if (!yInteger) return SetNaN(out, k_decStatusPowNegativeToNonInteger);
        negative = DecIntParitySign(y) < 0;
    }
    if (yInteger && x.m_mant == k_decMantOne) {
        // (+-10^e)^y = 10^(e*y) exactly; the product saturates.
        const int64_t yi = DecToInt64(y);
        // The 128-bit product cannot overflow. For (-100)^3: 2 * 3 = 6 with an odd exponent, so
        // the result is -1E6.
        const __int128 ey = static_cast<__int128>(x.m_exp) * yi;
        if (ey >= k_decRawExpMax) return SetInf(out, negative, 0);
        if (ey <= k_decRawExpMin) return SetZero(out);
        DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, static_cast<int32_t>(ey),
                    k_decMantOne);
        return 0;
    }
    // An exponent below 2 means |y| < 100, so the cast to int loses nothing.
    if (yInteger && (mode & k_decPowExactIntegers) != 0 && y.m_exp < 2) {
        const int64_t n = DecToInt64(y);
        const TDecStatus status = DecIntegerPowRaw(x, static_cast<int>(n), out);
        // A negative status means that the integer road declined, for example because n is beyond
        // its limit or the result is near the ends of the exponent range; the logarithm then takes
        // over.
        if (status >= 0) return status;
    }
    // e^(y ln|x|), with the product kept to 19 digits so that large powers keep 12.
    bool expNegative = false;
    TDecimal ax = x;
    DecAbsInPlace(ax);
    const u128 p = PowerExponentUnits(ax, y, expNegative);
    TDecimal r;
    decfixed::ExpOfUnits(p, expNegative, &r, nullptr);
    if (negative && r.m_mant != 0) r.m_kind = k_decKindNegative;
    DecCopyValue(out, r);
    return 1;
}

TDecStatus DecNthRootFinite(const TDecimal& x, const TDecimal& n, TDecimal& out) {
    if (DecIsZero(n)) {
        if (DecIsZero(x)) return SetZero(out);
        // The sign is not looked at, so -1 counts as 1 here. The cases follow |x| to an infinite
        // power: NaN at 1, infinity above, zero below.
        if (x.m_exp == 0 && x.m_mant == k_decMantOne) return SetNaN(out, 0);
        if (DecMagnitudeLess(One(), x)) return SetInf(out, false, 0);
        return SetZero(out);
    }
    // e^(ln|x| / n) with the division done exactly, so that 1/n loses no digit; a negative x
    // has the real root of an odd n (either sign of n).
    const bool odd = DecIsInteger(n) && DecIntParitySign(n) < 0;
    if (!DecIsZero(x) && (x.m_kind > 0 || odd)) {
        TDecimal ax = x;
        DecAbsInPlace(ax);
        bool lnNegative = false;
        const u128 ln = decfixed::LnUnitsOf(ax, lnNegative);
        TDecimal r;
        // The exponent is negative when exactly one of ln|x| and n is. For the cube root of -8: ln
        // 8 / 3 = 0.693 gives 2, and the sign set below makes it -2.
        decfixed::ExpOfUnits(LnOverN(ln, n), lnNegative != (n.m_kind < 0), &r, nullptr);
        if (x.m_kind < 0 && r.m_mant != 0) r.m_kind = k_decKindNegative;
        DecCopyValue(out, r);
        return 1;
    }
    TDecimal s;
    // For a negative x, n is even or not an integer here. With n = 2 the power 0.5 is refused as a
    // non-integer, but n = 0.5 gives the power 2 and a real result.
    DecDivFinite(One(), n, s);
    // Zero, and negative numbers without a real root: the power's rules and statuses.
    return DecPowRaw(x, s, out, k_decPowInfinityRules);
}

TDecStatus DecNthRootRaw(const TDecimal& x, const TDecimal& n, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || n.m_kind == k_decKindNaN) return SetNaN(out, 0);
    const bool xZero = DecIsZero(x);
    const bool xOne = DecEqual(x, One());
    // These are rules of their own, not those of PowInfinite: only the bases 0 and 1 have a root
    // of infinite degree.
    if (n.m_kind == k_decKindPosInf || n.m_kind == k_decKindNegInf) {
        if (xZero) {
            if (n.m_kind == k_decKindPosInf) return SetZero(out);
            return SetInf(out, false, 0);
        }
        if (xOne) return SetOne(out);
        return SetNaN(out, k_decStatusArgumentOutOfBounds);
    }
    if (!DecIsFinite(x)) {
        // An infinite x has only its first root, which is x itself.
        if (DecEqual(n, One())) {
            DecCopyValue(out, x);
            return 0;
        }
        return SetNaN(out, k_decStatusArgumentOutOfBounds);
    }
    return DecNthRootFinite(x, n, out);
}

// ---- Rounded entry points ------------------------------------------------------------------

TDecStatus DecPow(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecNormalize(DecPowRaw(x, y, out, k_decPowInfinityRules | k_decPowExactIntegers), out);
}
// Differs from DecPow only in 0^0, which is NaN with k_decStatusUndefinedResult here and 1 there.
TDecStatus DecPowStrict(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecNormalize(
        DecPowRaw(x, y, out,
                  k_decPowInfinityRules | k_decPowZeroZeroUndefined | k_decPowExactIntegers),
        out);
}
// Leaves out the infinity rules, so an infinite operand yields NaN.
TDecStatus DecPowPlain(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecNormalize(DecPowRaw(x, y, out, k_decPowExactIntegers), out);
}
// Neither rounds nor tries the exact integer road: 3^2 goes through the exponential, while integer
// powers of a power of ten remain exact.
TDecStatus DecPowUnrounded(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecPowRaw(x, y, out, k_decPowInfinityRules);
}
TDecStatus DecNthRoot(const TDecimal& x, const TDecimal& n, TDecimal& out) {
    return DecNormalize(DecNthRootRaw(x, n, out), out);
}
