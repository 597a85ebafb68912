// Integer and fractional parts, floor and ceiling, floored remainder and integer division, and
// rounding to a number of digits or places (half away from zero, or truncating).
#include "decimal/dec_intparts.h"

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

using namespace dec_internal;

namespace {

// The mask of nibbles below the units digit of an exponent in 0..14.
constexpr uint64_t FractionMask(int32_t exp) { return (1ULL << (4 * (14 - exp))) - 1; }

// Floored division of magnitudes |a| >= |b|: the integer quotient (its first 15 digits, with the
// count of digits beyond them) and the exact remainder, digit by digit in binary.
struct TMagnitudeDivision {
    uint64_t m_quotient;
    // Each quotient digit past the fifteenth is only counted here, so the integer quotient is
    // m_quotient x 10^m_extraDigits, less the digits cut off.
    int32_t m_extraDigits;
    // Counted in units of the divisor's fifteenth digit, so it belongs with the divisor's
    // exponent.
    uint64_t m_remainder;
};

// Needs aligned, non-zero mantissas and |a| >= |b|; then there is at least one round and each
// digit is 0 to 9. For 100 / 7 the exponents 2 and 0 give three rounds with digits 0, 1 and 4:
// quotient 14, remainder 2 x 10^14 units, which is 2 at exponent 0.
TMagnitudeDivision DivideMagnitudes(const TDecimal& a, const TDecimal& b) {
    const uint64_t divisor = BcdToBin(b.m_mant);
    uint64_t rem = BcdToBin(a.m_mant);
    TMagnitudeDivision result{0, 0, 0};
    const int32_t rounds = a.m_exp - b.m_exp + 1;
    for (int32_t i = 0; i < rounds; ++i) {
        if (i > 0) rem *= 10;  // rem < divisor < 10^15, so this stays below 10^16
        const uint64_t digit = rem / divisor;
        rem -= digit * divisor;
        if (result.m_quotient < 100000000000000ULL) {
            result.m_quotient = result.m_quotient * 10 + digit;
        } else {
            // The loop runs on after the quotient is full, because the remainder is exact only
            // after the last round.
            ++result.m_extraDigits;
        }
    }
    result.m_remainder = rem;
    return result;
}

// A magnitude given in binary units of the 15th digit at exponent exp, aligned, with a kind.
void SetFromUnits(TDecimal& out, int8_t kind, int32_t exp, uint64_t units) {
    // Units must stay below 10^16 for the BCD conversion. A quotient of 14 at exponent 14 is
    // aligned to 1.4E1, and 0 units become the canonical zero.
    DecSetValue(out, kind, exp, BinToBcd(units));
    DecAlignLeading(k_decStatusOk, out);
}

}  // namespace

TDecStatus DecIntPart(const TDecimal& x, TDecimal& out) {
    DecCopyValue(out, x);
    // From exponent 14 up, all fifteen digits are integer digits, so the copy is already the
    // result.
    if (!IsFiniteKind(x.m_kind) || x.m_exp >= 14) return k_decStatusOk;
    if (x.m_exp < 0) {
        DecSetZero(out);
        return k_decStatusOk;
    }
    out.m_mant = x.m_mant & ~FractionMask(x.m_exp);
    return k_decStatusOk;
}

TDecStatus DecFracPart(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || (IsFiniteKind(x.m_kind) && x.m_exp < 0)) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    // An infinity has fraction 0, while NaN was passed through above.
    if (!IsFiniteKind(x.m_kind) || x.m_exp > 13) {
        DecSetZero(out);
        return k_decStatusOk;
    }
    // The shift puts the units digit in nibble 15, where the mask clears it, and the first decimal
    // in nibble 14. 12.5 has exponent 1, moves by two digits and leaves 5 at exponent -1.
    DecSetValue(out, x.m_kind, -1, (x.m_mant << (4 * (x.m_exp + 1))) & ~k_decMantCarryNibble);
    return DecAlignLeading(k_decStatusOk, out);
}

namespace {

// The integer part, moved one unit outward when a fraction was cut off on the given side of 0.
TDecStatus IntPartStepped(const TDecimal& x, TDecimal& out, bool positiveSide) {
    TDecimal whole = x;
    DecIntPart(x, whole);
    const bool cut = IsFiniteKind(x.m_kind) && (whole.m_mant != x.m_mant || whole.m_exp != x.m_exp);
    // The integer part already rounds toward zero, so only one side needs a step: the floor of
    // -2.5 goes from -2 to -3, while its ceiling stays -2.
    if (cut && (x.m_kind > 0) == positiveSide) {
        return DecAddSubFinite(whole, DecConstTable[positiveSide ? k_decConstOne : k_decConstMinusOne],
                               out, false);
    }
    DecCopyValue(out, whole);
    return k_decStatusOk;
}

}  // namespace

TDecStatus DecCeiling(const TDecimal& x, TDecimal& out) { return IntPartStepped(x, out, true); }

TDecStatus DecFloor(const TDecimal& x, TDecimal& out) { return IntPartStepped(x, out, false); }

void DecZeroIfNegligible(TDecimal& x, const TDecimal& reference) {
    if (reference.m_mant == 0) return;
    const int32_t limit = reference.m_exp - 6;
    // Clears x when |x| is below |reference| x 10^-6. For reference 1, 9E-7 becomes 0 and 1E-6
    // stays.
    if (x.m_exp < limit || (x.m_exp == limit && x.m_mant < reference.m_mant)) DecSetZero(x);
}

TDecStatus DecFmodFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (a.m_mant == 0 || b.m_mant == 0) {
        DecCopyValue(out, a);
        return k_decStatusOk;
    }
    const bool sameSign = IsNegativeKind(a.m_kind) == IsNegativeKind(b.m_kind);
    if (!DecMagnitudeLessEq(b, a)) {
        if (sameSign) {
            DecCopyValue(out, a);
            return k_decStatusOk;
        }
        // Here |a| < |b| with opposite signs, so the floored remainder is a + b: -1 and 3 give 2.
        // The truncating sum keeps a tiny a from rounding the result up to b itself.
        return DecAddTruncRaw(a, b, out, 0);
    }
    uint64_t rem = DivideMagnitudes(a, b).m_remainder;
    // Flooring gives the remainder the sign of b: for -7 and 3 the magnitude remainder 1 becomes 3
    // - 1 = 2.
    if (!sameSign && rem != 0) rem = BcdToBin(b.m_mant) - rem;
    SetFromUnits(out, IsNegativeKind(b.m_kind) ? k_decKindNegative : k_decKindPositive, b.m_exp, rem);
    return k_decStatusOk;
}

TDecStatus DecFmod(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return DecFmodFinite(a, b, out);
    DecSetNaN(out);
    return k_decStatusOk;
}

TDecStatus DecIntDivRem(const TDecimal& a, const TDecimal& b, TDecimal& quotient,
                        TDecimal& remainder) {
    // Local copies keep the operands intact if an output is the same object as an input.
    const TDecimal av = a;
    const TDecimal bv = b;
    if (!IsFiniteKind(av.m_kind) || !IsFiniteKind(bv.m_kind)) {
        DecSetNaN(quotient);
        DecSetNaN(remainder);
        return k_decStatusOk;
    }
    if (av.m_mant == 0 || bv.m_mant == 0) {
        DecCopyValue(remainder, av);
        // The dividend is tested first, so 0 / 0 gives quotient 0 with an OK status.
        if (av.m_mant == 0) {
            DecSetZero(quotient);
            return k_decStatusOk;
        }
        DecCopyValue(quotient, DecConstTable[k_decConstPosInf]);
        return k_decStatusDivideByZero;
    }
    const bool negA = IsNegativeKind(av.m_kind);
    const bool negB = IsNegativeKind(bv.m_kind);
    if (!DecMagnitudeLessEq(bv, av)) {
        if (negA == negB) {
            DecSetZero(quotient);
            DecCopyValue(remainder, av);
            return k_decStatusOk;
        }
        DecCopyValue(quotient, DecConstTable[k_decConstMinusOne]);
        DecAddTruncRaw(av, bv, remainder, 0);
        return k_decStatusOk;
    }
    const TMagnitudeDivision division = DivideMagnitudes(av, bv);
    SetFromUnits(quotient, negA != negB ? k_decKindNegative : k_decKindPositive,
                 14 + division.m_extraDigits, division.m_quotient);
    SetFromUnits(remainder, negB ? k_decKindNegative : k_decKindPositive, bv.m_exp,
                 division.m_remainder);
    // Turns the truncated quotient into the floored one and keeps a = quotient x b + remainder: -7
    // / 2 goes from -3 to -4, and the remainder from 1 to 2 - 1 = 1.
    if (negA != negB && division.m_remainder != 0) {
        DecAddSubFinite(quotient, DecConstTable[k_decConstMinusOne], quotient, false);
        DecAddSubFinite(bv, remainder, remainder, true);
    }
    return k_decStatusOk;
}

TDecStatus DecRoundToDigits(const TDecimal& x, TDecimal& out, int n, int flags) {
    DecCopyValue(out, x);
    if (!IsFiniteKind(x.m_kind)) return k_decStatusOk;
    // At most two passes: a carry into nibble 15 realigns, and the second pass keeps the digits.
    for (;;) {
        // k is the number of leading digits kept; for decimal places it depends on the exponent,
        // which a carry changes. The 64-bit sum cannot overflow for extreme n.
        const int64_t k = (flags & k_decRoundSignificant) ? n : int64_t{out.m_exp} + n + 1;
        if (k > 14) return k_decStatusOk;
        if (k < 0) {
            DecSetZero(out, k_decFlagNormalized);
            return k_decStatusOk;
        }
        const int dropped = 15 - static_cast<int>(k);  // nibbles below the kept digits
        const uint64_t keepMask = ~((1ULL << (4 * dropped)) - 1);
        uint64_t m = out.m_mant;
        // Looks only at the first dropped digit. With k = 0 that is the leading digit, so 0.7 to 0
        // places carries into nibble 15 and becomes 1.
        if (!(flags & k_decRoundTruncate) && ((m >> (4 * (dropped - 1))) & 0xF) >= 5) {
            m = DecBcdAdd(m, 1ULL << (4 * dropped));
        }
        m &= keepMask;
        out.m_mant = m;
        if (m == 0) {
            DecSetZero(out, k_decFlagNormalized);
            return k_decStatusOk;
        }
        if ((m >> 60) == 0) return k_decStatusOk;
        // 9.996 to 2 places carries to 10.00; aligning raises the exponent to 1, so the next pass
        // keeps four digits instead of three.
        DecAlignLeading(k_decStatusOk, out);
    }
}

TDecStatus DecRoundTo(const TDecimal& x, int n, TDecimal& out, int flags) {
    return DecRoundToDigits(x, out, n, flags);
}

TDecStatus DecTruncateTo(const TDecimal& x, int n, TDecimal& out, int flags) {
    return DecRoundToDigits(x, out, n, flags | k_decRoundTruncate);
}
