// Logarithms, ln(1 + x), the exponential and e^x - 1: the kernels over the ln(1 + 10^-k)
// table, their NaN and infinity rules and the rounded entry points.
#include "decimal/dec_core.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/dec_real_func.h"

using decfixed::u128;

namespace {

void SetNegInf(TDecimal& out) {
    DecSetInf(out, true);
    out.m_flags = k_decFlagNormalized;
}

void SetOne(TDecimal& out) {
    DecCopyValue(out, DecConstTable[k_decConstOne]);
    out.m_flags = k_decFlagNormalized;
}

// The logarithm of a negative number or of zero; 0 when x is in the domain.
TDecStatus LogDomainError(const TDecimal& x, TDecimal& out) {
    // The sign is tested first, so minus infinity, which DecLn and DecLog10 let through, gets the
    // same NaN and status as a negative number.
    if (x.m_kind < 0) {
        DecSetNaN(out);
        return k_decStatusLogNegative;
    }
    if (x.m_mant == 0) {
        SetNegInf(out);
        return k_decStatusLogZero;
    }
    return 0;
}

}  // namespace

// Replaces x by x / (1 - x/2), which stands in for -ln(1 - x). The two series agree through x^2
// and differ by about x^3/12, so this serves only tiny x.
TDecStatus DecLnRemainder(TDecimal& x) {
    TDecimal d;
    DecHalveRaw(x, d);
    DecSubTruncFinite(DecConstTable[k_decConstOne], d, d, 0);
    DecDivFinite(x, d, x);
    return 1;
}

// Replaces x by u = x / (1 + x), for which 1 - u = 1 / (1 + x); hence ln(1 + x) = -ln(1 - u). For
// x = 0.25, u = 0.2 and 1 - u = 0.8 = 1 / 1.25.
TDecStatus DecDivOnePlus(TDecimal& x) {
    TDecimal d;
    DecAddTruncFinite(DecConstTable[k_decConstOne], x, d, 0);
    DecDivFinite(x, d, x);
    return 1;
}

// With lnp1 false this is ln x. With lnp1 true, x must already be a non-negative deficit u below
// 1, and the result is -ln(1 - u). In both modes negate flips the sign of the result.
TDecStatus DecLnKernel(bool lnp1, const TDecimal& x, TDecimal& out, bool negate) {
    if (!lnp1) {
        if (const TDecStatus e = LogDomainError(x, out); e != 0) return e;
        bool negative = false;
        const u128 units = decfixed::LnUnitsOf(x, negative);
        if (units == 0) {
            DecSetZero(out, k_decFlagNormalized);
            return 0;
        }
        // The units hold only the magnitude, so the sign is the logarithm's own, flipped when
        // negate is set.
        decfixed::FromUnits(units, decfixed::k_scale, negative != negate, out);
        return 1;
    }
    // ln(1 + x) from the deficit u = x: D = -ln(1 - u).
    TDecimal d = x;
    if (d.m_mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return 0;
    }
    // An exponent below -7 means u < 1E-7, where the short form is off by about u^2/12 of the
    // value, under 1E-15. Larger deficits go through the fixed-point logarithm.
    if (d.m_exp < -7) {
        DecLnRemainder(d);
        if (negate) d.m_kind = k_decKindNegative;
    } else {
        decfixed::FromUnits(decfixed::LnDeficitUnits(d), decfixed::k_scale, negate, d);
    }
    DecCopyValue(out, d);
    return 1;
}

TDecStatus DecLnFinite(const TDecimal& x, TDecimal& out) {
    return DecLnKernel(false, x, out, false);
}

TDecStatus DecLnp1Finite(const TDecimal& x, TDecimal& out) {
    // The finiteness test keeps minus infinity, which DecLnp1Raw passes on, from being taken for
    // zero because of its mantissa.
    if (x.m_mant == 0 && DecIsFinite(x)) {
        DecSetZero(out, k_decFlagNormalized);
        return 0;
    }
    if (x.m_kind < 0) {
        // Places |x| against 1 for a negative x: below it 1 + x is positive, at it the logarithm
        // is that of zero, above it that of a negative number.
        const int c = DecMagnitudeLess(x, DecConstTable[k_decConstOne])     ? -1
                      : DecMagnitudeLessEq(x, DecConstTable[k_decConstOne]) ? 0
                                                                            : 1;
        if (c == 0) {
            SetNegInf(out);
            return k_decStatusLogZero;
        }
        if (c > 0) {
            DecSetNaN(out);
            return k_decStatusLogNegative;
        }
    }
    if (x.m_exp >= -1) {  // |x| >= 0.1: the plain logarithm of 1 + x
        TDecimal y;
        DecAddTruncFinite(DecConstTable[k_decConstOne], x, y, 0);
        return DecLnFinite(y, out);
    }
    TDecimal u = x;
    // A negative x is its own deficit: ln(1 - u) with u = |x| is the negated kernel result, so
    // -0.05 gives u = 0.05 and negate set.
    if (x.m_kind < 0) {
        u.m_kind = k_decKindPositive;
        return DecLnKernel(true, u, out, true);
    }
    // A positive x must be turned into a deficit first: 0.05 becomes 0.05 / 1.05, about 0.047619,
    // and the kernel result already has the right sign.
    DecDivOnePlus(u);
    return DecLnKernel(true, u, out, false);
}

TDecStatus DecLog10Finite(const TDecimal& x, TDecimal& out) {
    if (const TDecStatus e = LogDomainError(x, out); e != 0) return e;
    // Exactly 10 returns an exact 1 with status 0 instead of going through the division, which
    // reports status 1.
    if (x.m_exp == 1 && x.m_mant == k_decMantOne) {
        SetOne(out);
        return 0;
    }
    bool negative = false;
    const u128 units = decfixed::LnUnitsOf(x, negative);
    if (units == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return 0;
    }
    // ln x / ln 10 with the 19-digit ln 10 of the register (ln 10 * 10^18); the dividend is
    // first widened to 37 digits so that logarithms near 0 keep their digits.
    constexpr uint64_t k_ln10_19 =
        static_cast<uint64_t>(decfixed::Bcd32ToBin(k_decLn10_32) / decfixed::Pow10(12));
    const int digits = decfixed::DigitCount(units);
    // 37 digits still fit in 128 bits. ln 2 has 34 digits in units of 10^-34, so widen is 3.
    const int widen = digits >= 37 ? 0 : 37 - digits;
    const u128 q = decfixed::DivU64(units * decfixed::Pow10(widen), k_ln10_19);
    // The dividend has 34 + widen decimals and the divisor 18, which leaves 16 + widen. For ln 2
    // that is 19 decimals, and q reads 0.30103.
    decfixed::FromUnits(q, 16 + widen, negative, out);
    return 1;
}

// x must be finite, since infinities and NaN are settled in DecExpRaw. Either output pointer may
// be null.
TDecStatus DecExpKernel(const TDecimal& xin, TDecimal* ex, TDecimal* exm1) {
    const bool negative = xin.m_kind < 0;
    if (xin.m_mant == 0) return decfixed::ExpOfUnits(0, false, ex, exm1);
    if (xin.m_exp < -8) return decfixed::ExpSmall(xin, negative, ex, exm1);
    // From 1E6 on, k reaches 50000: ExpOfUnits saturates.
    const u128 units = xin.m_exp >= 6 ? decfixed::Pow10(36) : decfixed::ToUnits(xin, 30);
    return decfixed::ExpOfUnits(units, negative, ex, exm1);
}

// Meant for x >= 0: the remainder is written back into x with a positive sign, and the count k is
// returned.
int32_t DecSplitLn10(TDecimal& x) {
    if (x.m_mant == 0 || x.m_exp < 0) return 0;  // below 1 nothing splits off
    // x is left as it was here. The limit matches DecExpKernel's and keeps the units below 10^36,
    // within 128 bits.
    if (x.m_exp >= 6) return 50000;
    u128 units = decfixed::ToUnits(x, 30);
    const int32_t k = decfixed::SplitLn10Units(units);
    decfixed::FromUnits(units, 30, false, x);
    return k;
}

TDecStatus DecLn(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        DecCopyValue(out, x);
        return 0;
    }
    return DecLnFinite(x, out);
}

TDecStatus DecLnp1Raw(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        DecCopyValue(out, x);
        return 0;
    }
    return DecLnp1Finite(x, out);
}

TDecStatus DecLog10(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        DecCopyValue(out, x);
        return 0;
    }
    return DecLog10Finite(x, out);
}

TDecStatus DecExpRaw(const TDecimal& x, TDecimal* ex, TDecimal* exm1) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        if (ex != nullptr) DecCopyValue(*ex, x);
        if (exm1 != nullptr) DecCopyValue(*exm1, x);
        return 0;
    }
    if (x.m_kind == k_decKindNegInf) {
        // The limits at minus infinity: e^x goes to 0 and e^x - 1 to -1.
        if (ex != nullptr) DecSetZero(*ex, k_decFlagNormalized);
        if (exm1 != nullptr) DecCopyValue(*exm1, DecConstTable[k_decConstMinusOne]);
        return 0;
    }
    return DecExpKernel(x, ex, exm1);
}

// ---- Rounded entry points ------------------------------------------------------------------

TDecStatus DecExpValueRaw(const TDecimal& x, TDecimal& out) { return DecExpRaw(x, &out, nullptr); }

TDecStatus DecExpValue(const TDecimal& x, TDecimal& out) {
    return DecNormalize(DecExpRaw(x, &out, nullptr), out);
}

// Goes straight to the kernel without the NaN and infinity rules, so the caller must pass a finite
// x; DecExpValue takes any x.
TDecStatus DecExpRounded(const TDecimal& x, TDecimal& out) {
    return DecNormalize(DecExpKernel(x, &out, nullptr), out);
}

TDecStatus DecExp(const TDecimal& x, TDecimal* ex, TDecimal* exm1) {
    const TDecStatus status = DecExpRaw(x, ex, exm1);
    TDecStatus result = status;
    if (ex != nullptr) result = DecNormalize(status, *ex);
    // Both outputs are normalized from the same raw status. When both are asked for, the status
    // returned is that of e^x; the one for e^x - 1 counts only when ex is null.
    if (exm1 != nullptr) {
        const TDecStatus s = DecNormalize(status, *exm1);
        if (ex == nullptr) result = s;
    }
    return result;
}

TDecStatus DecLnp1(const TDecimal& x, TDecimal& out) {
    return DecNormalize(DecLnp1Raw(x, out), out);
}
