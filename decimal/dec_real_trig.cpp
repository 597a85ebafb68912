// Sine, cosine, tangent and cotangent and their inverses in the four angle modes: range
// reduction on a 32-digit register, pseudo-division over atan(10^-k) and pseudo-multiplication
// by rotations, with exact values at the special degree angles.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/dec_real_func.h"

using decfixed::u128;

namespace {

// T_k = atan(10^-k) in units of 10^-(15 + k): the table's 15 digits as an integer.
constexpr uint64_t AtanDigits(int k) { return decfixed::BcdToBin(DecAtanTable[7 - k]); }

// Takes `multiple` from w when it fits and records `bit` in the count, through a mask made
// from the subtraction's borrow: written as a choice, the compiler made it a branch, which the
// angle's digits leave unpredictable.
inline void TakeMultiple(uint64_t& w, uint64_t multiple, unsigned bit, unsigned& count) {
    uint64_t rest;
    const uint64_t keep = uint64_t{0} - uint64_t{__builtin_sub_overflow(w, multiple, &rest)};
    w = (rest & ~keep) | (w & keep);
    count |= bit & ~static_cast<unsigned>(keep);
}

// floor(w / T_k), leaving w mod T_k in w, for w < 16 T_k: restoring division over the count's
// four bits. The subtraction loop it replaces left each level's exit to the branch predictor,
// and those exits, decided by the angle's digits, were mispredicted at the head of the chain.
template <int k>
inline unsigned CountLevel(uint64_t& w) {
    constexpr uint64_t t = AtanDigits(k);
    unsigned count = 0;
    TakeMultiple(w, 8 * t, 8, count);
    TakeMultiple(w, 4 * t, 4, count);
    TakeMultiple(w, 2 * t, 2, count);
    TakeMultiple(w, t, 1, count);
    return count;
}

}  // namespace

decfixed::TTanRotation decfixed::TanRotation(u128 theta) {
    // Pseudo-division: q_k = how many times atan(10^-k) fits, k = 1..7. Level k works on the
    // window w = floor(theta / 10^(19 - k)): atan(10^-k) is T_k * 10^(19 - k) units, so theta
    // holds it exactly when w holds T_k (the digits below the window add up to less than one
    // 10^(19 - k)), and a subtraction leaves them alone. The window then takes the next digit
    // of theta; theta = w 10^18 + l, and u_j = floor(l / 10^(18 - j)) are the top j digits of l.
    // The window stays below 16 T_k: at level 1 any angle below 1.59 (16 atan(1/10)) does, and
    // after it the window is below 10 T_(k-1) < 16 T_k.
    uint64_t l;
    uint64_t w = dec_internal::DivNarrow(theta, k_pow10[18], l);
    const uint64_t u1 = l / k_pow10[17], u2 = l / k_pow10[16], u3 = l / k_pow10[15];
    const uint64_t u4 = l / k_pow10[14], u5 = l / k_pow10[13], u6 = l / k_pow10[12];
    unsigned q[8];
    q[0] = 0;
    q[1] = CountLevel<1>(w);
    w = w * 10 + u1;
    q[2] = CountLevel<2>(w);
    w = w * 10 + (u2 - 10 * u1);
    q[3] = CountLevel<3>(w);
    w = w * 10 + (u3 - 10 * u2);
    q[4] = CountLevel<4>(w);
    w = w * 10 + (u4 - 10 * u3);
    q[5] = CountLevel<5>(w);
    w = w * 10 + (u5 - 10 * u4);
    q[6] = CountLevel<6>(w);
    w = w * 10 + (u6 - 10 * u5);
    q[7] = CountLevel<7>(w);
    unsigned counted = 1u << 8;  // the first level with a count, 8 for none
    for (int k = 1; k <= 7; ++k) counted |= (q[k] != 0 ? 1u : 0u) << k;
    const int first = __builtin_ctz(counted);
    // The remainder is w 10^12 + (l mod 10^12) units of 10^-34.
    const uint64_t low = l - u6 * k_pow10[12];
    // Pseudo-multiplication: X = 1, Y = the remainder, rotated q_k times by atan(10^-k).
    // Y carries s extra digits so that small angles keep all their digits: Y is the remainder
    // divided by 10^(16 - s), which for 16 - s >= 12 comes from w alone.
    const int s = first - 1;
    uint64_t x = k_pow10[18];
    uint64_t y = s >= 4 ? w * k_pow10[s - 4] + DivPow10(low, 16 - s) : DivPow10(w, 4 - s);
    // Both registers stay below 2^61 (X <= 10^18 only falls; Y starts below 10^(11 + s) and
    // gains at most 7 * 10^17 at level 1, or 9 * 10^17 at the first level from 2 on, and 10^16
    // a step after), so the divisions by 10^n take one multiplication each.
    for (int k = 7; k >= first; --k) {
        const int ny = s + k;
        const int nx = k - s;
        for (unsigned i = 0; i < q[k]; ++i) {
            const uint64_t xOld = x;
            x -= DivPow10Below2p61(y, ny);
            y += DivPow10Below2p61(xOld, nx);
        }
    }
    x -= 1;  // one unit of the last digit: the rotations' truncations leave X a little large
    return {x, y, s};
}

namespace {

// The units of the reduction register. Radians count 10^-30 (2 pi to 30 decimals), degrees
// 10^-28 (the register holds hundreds of degrees with its units digit in digit 30), and H.MMSS
// angles are reduced in seconds, 10^-24 of a second, so that their reduction is exact too.
struct TAngleUnits {
    int m_scale;
    decfixed::u128 m_turn;
    decfixed::u128 m_quarter;
    decfixed::u128 m_eighth;
    bool m_exactAngles;  // 45 and 30 degrees can be hit exactly
    decfixed::u128 m_exact30;
    uint64_t m_toRadians;  // radians per unit of the angle, in units of 10^-toRadiansScale
    int m_toRadiansScale;
    int m_tinyExp;  // below this exponent the register would drop digits
};

constexpr decfixed::u128 Units(int value, int scale) { return decfixed::Pow10(scale) * value; }

constexpr TAngleUnits k_radianUnits = {30,
                                       decfixed::Bcd32ToBin(k_decTwoPi32),
                                       decfixed::Bcd32ToBin(k_decHalfPi32),
                                       decfixed::Bcd32ToBin(k_decQuarterPi32) / 10,
                                       false,
                                       0,
                                       0,
                                       0,
                                       -8};
constexpr TAngleUnits k_degreeUnits = {28,
                                       decfixed::Bcd32ToBin(k_dec360Deg32),
                                       decfixed::Bcd32ToBin(k_dec90Deg32),
                                       Units(45, 28),
                                       true,
                                       Units(30, 28),
                                       decfixed::k_piOver180_19,
                                       19,
                                       -14};
constexpr TAngleUnits k_secondUnits = {24,
                                       Units(1296000, 24),
                                       Units(324000, 24),
                                       Units(162000, 24),
                                       true,
                                       Units(108000, 24),
                                       4848136811095359936ULL /* pi/648000 to 24 decimals */,
                                       24,
                                       -10};
// pi/648000 to 15 digits, for tiny angles in seconds.
constexpr TDecimal k_radiansPerSecond = {0, 0, 0, 1, -6, 0x0484813681109536ULL};

// Gives the sign to a non-zero value (zero stays positive).
void ApplySign(TDecimal& x, bool negative) {
    if (negative && x.m_mant != 0 && x.m_kind == k_decKindPositive) x.m_kind = k_decKindNegative;
}

// Rounds the guard digits half up and clears them: the exact special values.
void RoundGuardDigits(TDecimal& x) {
    if (x.m_mant == 0) return;
    uint64_t m = DecBcdShiftRightRound(x.m_mant, 3) << 12;
    if ((m >> 60) != 0) {
        m = (m >> 4) & ~k_decMantGuardMask;
        ++x.m_exp;
    }
    x.m_mant = m;
    x.m_flags = k_decFlagNormalized;
}

// |x| mod the turn, in register units: the mantissa enters the top of the register and each
// power of ten of the exponent is one more reduction round (done here several digits at a time).
u128 ReduceModTurn(const TDecimal& x, int scale, u128 turn) {
    const int shift = x.m_exp - 14 + scale;  // units = digits * 10^shift
    u128 r = decfixed::MantDigits(x);
    if (shift < 0) return r / decfixed::Pow10(-shift);
    if (shift <= 16) {
        // Below 10^31, under two turns in radians: the remainder is at most one subtraction
        // away, and only a larger register needs the division.
        r *= decfixed::Pow10(shift);
        if (r >= turn) r -= turn;
        return r < turn ? r : r % turn;
    }
    int left = shift;
    const int first = left < 16 ? left : 16;
    r = r * decfixed::Pow10(first) % turn;
    left -= first;
    while (left > 0) {
        const int step = left < 7 ? left : 7;
        r = r * decfixed::k_pow10[step] % turn;
        left -= step;
    }
    return r;
}

// tan (cotangent false) or cot of an angle 0 < theta <= pi/4 given in units of 10^-34.
TDecStatus TanCotOfUnits(u128 theta, bool cotangent, TDecimal& out) {
    using namespace decfixed;
    if (theta < Pow10(26)) {  // below 1E-8: tan theta = theta
        TDecimal t;
        FromUnits(theta, k_scale, false, t);
        if (cotangent)
            DecDivFinite(DecConstTable[k_decConstOne], t, out);
        else
            DecCopyValue(out, t);
        return 1;
    }
    TanCotOfRotation(TanRotation(theta), cotangent, out);
    return 1;
}

// 1 / sqrt(t^2 + 1): the sine from the cotangent, the cosine from the tangent.
void InverseHypot(const TDecimal& t, TDecimal& out) {
    TDecimal s;
    DecMulFinite(t, t, s);
    DecAddTruncFinite(s, DecConstTable[k_decConstOne], s, 0);
    DecSqrtRaw(s, s);
    DecDivFinite(DecConstTable[k_decConstOne], s, out);
}

// sin (sine set) or cos of an angle 0 < theta <= pi/4 in units of 10^-34, through the
// cotangent or the tangent. Above 1E-8 the whole chain runs on the registers' binary mantissas.
void SinCosOfUnits(u128 theta, bool sine, TDecimal& out) {
    if (theta >= decfixed::Pow10(26)) {
        decfixed::InverseHypotOfRotation(decfixed::TanRotation(theta), sine, out);
        return;
    }
    TDecimal t;
    TanCotOfUnits(theta, sine, t);
    InverseHypot(t, out);
}

struct TReducedAngle {
    int m_selector;   // the function still to apply
    bool m_negative;  // the result sign
    bool m_exact;     // an exact special value (guard digits rounded, status 0)
    bool m_zero;      // the reduced angle is 0
    u128 m_theta;     // radians in units of 10^-34, 0 <= theta <= pi/4
};

// Toggles for one quarter turn: sin(a + q) = cos a, cos(a + q) = -sin a, tan(a + q) = -cot a.
void QuarterTurn(TReducedAngle& a) {
    switch (a.m_selector) {
        case k_decTrigSin:
            a.m_selector = k_decTrigCos;
            break;
        case k_decTrigCos:
            a.m_selector = k_decTrigSin;
            a.m_negative = !a.m_negative;
            break;
        case k_decTrigTan:
            a.m_selector = k_decTrigCot;
            a.m_negative = !a.m_negative;
            break;
        default:
            a.m_selector = k_decTrigTan;
            a.m_negative = !a.m_negative;
            break;
    }
}

int Cofunction(int selector) {
    switch (selector) {
        case k_decTrigSin:
            return k_decTrigCos;
        case k_decTrigCos:
            return k_decTrigSin;
        case k_decTrigTan:
            return k_decTrigCot;
        default:
            return k_decTrigTan;
    }
}

// Reduces |x| (in the register's units) to 0..eighth turn and converts it to radians.
void ReduceAngle(const TDecimal& ax, const TAngleUnits& u, TReducedAngle& a) {
    using namespace decfixed;
    u128 r = ReduceModTurn(ax, u.m_scale, u.m_turn);
    while (r >= u.m_quarter) {
        r -= u.m_quarter;
        QuarterTurn(a);
    }
    if (r >= u.m_eighth) {
        r = u.m_quarter - r;
        a.m_selector = Cofunction(a.m_selector);
    }
    a.m_zero = (r == 0);
    if (a.m_zero) a.m_exact = true;
    if (!u.m_exactAngles) {
        a.m_theta = r * Pow10(k_scale - u.m_scale);
        return;
    }
    if ((r == u.m_eighth && (a.m_selector == k_decTrigTan || a.m_selector == k_decTrigCot)) ||
        (r == u.m_exact30 && a.m_selector == k_decTrigSin))
        a.m_exact = true;
    // To radians: 18 significant digits of r times the radians per unit.
    const int digits = DigitCount(r);
    const int d = digits > 18 ? digits - 18 : 0;
    const u128 product = DivU64(r, k_pow10[d]) * u.m_toRadians;
    a.m_theta = DivU64(product, k_pow10[u.m_scale - d + u.m_toRadiansScale - k_scale]);
}

}  // namespace

namespace {

// The kernel's steps before the function of the reduced angle: NaN and infinities, the mode's
// conversion to degrees or seconds, the sign, tiny angles and the reduction. True when out
// already holds the result (its status in status); otherwise a holds the reduced angle.
bool PrepareTrig(const TDecimal& xin, TDecimal& out, int selector, int mode, TReducedAngle& a,
                 bool& xNegative, TDecStatus& status) {
    status = 1;
    if (!DecIsFinite(xin)) {
        DecSetNaN(out);
        status = 0;
        return true;
    }
    TDecimal x = xin;
    if (x.m_kind == k_decKindPositiveAlt) x.m_kind = k_decKindPositive;
    if (mode == k_decAngleHms)
        DecHmsToSeconds(x, x);
    else if (mode == k_decAngleGrads)
        DecMulFinite(x, DecTrigConstTable[k_decTrigNineTenths], x);
    const TAngleUnits& units = mode == k_decAngleRadians ? k_radianUnits
                               : mode == k_decAngleHms   ? k_secondUnits
                                                         : k_degreeUnits;

    a = TReducedAngle{selector, false, false, false, 0};
    // sin, tan and cot are odd, cos even.
    xNegative = x.m_kind == k_decKindNegative;
    if (xNegative && selector != k_decTrigCos) a.m_negative = true;
    x.m_kind = k_decKindPositive;

    if (x.m_mant == 0) {
        a.m_zero = a.m_exact = true;
    } else if (x.m_exp < units.m_tinyExp) {
        // A tiny angle: tan = sin = theta, taken without the register.
        TDecimal theta = x;
        if (mode == k_decAngleHms)
            DecMulFinite(theta, k_radiansPerSecond, theta);
        else if (mode != k_decAngleRadians)
            DecMulFinite(theta, DecTrigConstTable[k_decTrigPiOver180], theta);
        TDecimal r;
        if (a.m_selector == k_decTrigTan || a.m_selector == k_decTrigSin) {
            DecCopyValue(r, theta);
        } else if (a.m_selector == k_decTrigCot) {
            DecDivFinite(DecConstTable[k_decConstOne], theta, r);
        } else {
            DecCopyValue(r, DecConstTable[k_decConstOne]);
        }
        ApplySign(r, a.m_negative);
        DecCopyValue(out, r);
        return true;
    } else {
        ReduceAngle(x, units, a);
    }
    return false;
}

// The function of the reduced angle, into out.
TDecStatus FinishTrig(const TReducedAngle& a, bool xNegative, TDecimal& out) {
    const int sel = a.m_selector;
    TDecimal r;
    if (a.m_zero) {
        // tan 0 = sin 0 = 0, cos 0 = 1; cot 0 is a pole (tan 90, cot 0, cot 180...): -Inf
        // for a non-negative argument, +Inf for a negative one (the functions are odd).
        if (sel == k_decTrigCot) {
            DecSetInf(out, !xNegative);
            out.m_flags = k_decFlagNormalized;
            return k_decStatusInfiniteResult;
        }
        DecCopyValue(
            r, sel == k_decTrigCos ? DecConstTable[k_decConstOne] : DecConstTable[k_decConstZero]);
        r.m_flags = k_decFlagNormalized;
        ApplySign(r, a.m_negative);
        DecCopyValue(out, r);
        return 0;
    }
    if (sel == k_decTrigTan || sel == k_decTrigCot) {
        TanCotOfUnits(a.m_theta, sel == k_decTrigCot, r);
    } else {
        SinCosOfUnits(a.m_theta, sel == k_decTrigSin, r);
    }
    TDecStatus status = 1;
    if (a.m_exact) {
        RoundGuardDigits(r);
        status = 0;
    }
    ApplySign(r, a.m_negative);
    DecCopyValue(out, r);
    return status;
}

// Sine or cosine rounded to twelve digits: the kernel followed by DecNormalize, with the
// rotations left out wherever the series value settles the rounding.
TDecStatus SinCosRounded(const TDecimal& x, TDecimal& out, int selector, int mode) {
    TReducedAngle a;
    bool xNegative = false;
    TDecStatus status = 1;
    if (PrepareTrig(x, out, selector, mode, a, xNegative, status)) return DecNormalize(status, out);
    const int sel = a.m_selector;
    if (!a.m_zero && !a.m_exact && (sel == k_decTrigSin || sel == k_decTrigCos) &&
        a.m_theta >= decfixed::Pow10(26)) {
        TDecimal r;
        if (decfixed::RoundedSinCosOfUnits(a.m_theta, sel == k_decTrigSin, r)) {
            ApplySign(r, a.m_negative);
            DecCopyValue(out, r);
            return 1;
        }
    }
    return DecNormalize(FinishTrig(a, xNegative, out), out);
}

}  // namespace

TDecStatus DecTrigKernel(const TDecimal& xin, TDecimal& out, int selector, int mode) {
    TReducedAngle a;
    bool xNegative = false;
    TDecStatus status = 1;
    if (PrepareTrig(xin, out, selector, mode, a, xNegative, status)) return status;
    return FinishTrig(a, xNegative, out);
}

namespace {

// An exact angle given in degrees, in the mode: degrees and H.MMSS as integers, grads scaled,
// radians from the 15-digit constants (inexact, status 1).
TDecStatus ExactAngle(int degrees, int mode, TDecimal& out) {
    const bool negative = degrees < 0;
    const int ad = negative ? -degrees : degrees;
    TDecStatus status = 0;
    TDecimal v;
    if (ad == 0) {
        DecSetZero(v, k_decFlagNormalized);
    } else if (mode == k_decAngleRadians) {
        const int index = ad == 45    ? k_decTrigQuarterPi
                          : ad == 90  ? k_decTrigHalfPi
                          : ad == 135 ? k_decTrigThreeQuarterPi
                                      : k_decTrigPi15;
        v = DecTrigConstTable[index];
        status = 1;
    } else {
        const int value = mode == k_decAngleGrads ? ad * 10 / 9 : ad;
        DecFromInt32(value, v);
    }
    ApplySign(v, negative);
    v.m_flags = k_decFlagNormalized;
    DecCopyValue(out, v);
    return status;
}

// A radian angle in units of 10^-34 to the mode.
void AngleToMode(u128 theta, int mode, TDecimal& out) {
    using namespace decfixed;
    if (mode == k_decAngleRadians) {
        FromUnits(theta, k_scale, false, out);
        return;
    }
    const uint64_t unit = mode == k_decAngleGrads ? k_piOver200_19 : k_piOver180_19;
    // theta * 10^w / (pi/180 * 10^19) counts units of 10^-(15 + w); w widens the dividend to
    // 37 digits so that small angles keep their digits.
    const int digits = DigitCount(theta);
    const int w = digits >= 37 ? 0 : 37 - digits;
    FromUnits(theta * Pow10(w) / unit, 15 + w, false, out);
    if (mode == k_decAngleHms) DecToHms(out, out);
}

// A tiny radian angle to the mode: times 180/pi or 200/pi with the 15-digit pi.
void TinyAngleToMode(const TDecimal& theta, int mode, TDecimal& out) {
    DecCopyValue(out, theta);
    if (mode == k_decAngleRadians) return;
    DecMulFinite(out, DecTrigConstTable[mode == k_decAngleGrads ? k_decTrig200 : k_decTrig180],
                 out);
    DecDivFinite(out, DecTrigConstTable[k_decTrigPi15], out);
    if (mode == k_decAngleHms) DecToHms(out, out);
}

}  // namespace

TDecStatus DecArcTrigKernel(const TDecimal& xin, TDecimal& out, int selector, int mode) {
    if (xin.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return 0;
    }
    const bool sinCos = selector == k_decTrigCos || selector == k_decTrigSin;
    const bool negative = xin.m_kind < 0;
    TDecimal ax = xin;
    DecAbsInPlace(ax);
    if (sinCos && (!DecIsFinite(xin) || DecMagnitudeLess(DecConstTable[k_decConstOne], ax))) {
        DecSetNaN(out);
        return k_decStatusArcTrigRange;
    }
    // The exact cases, in degrees.
    const bool one = DecIsFinite(ax) && ax.m_exp == 0 && ax.m_mant == k_decMantOne;
    if (one) {
        const int v = selector == k_decTrigCos   ? (negative ? 180 : 0)
                      : selector == k_decTrigSin ? 90
                                                 : 45;
        return ExactAngle(selector != k_decTrigCos && negative ? -v : v, mode, out);
    }
    if (ax.m_mant == 0 && DecIsFinite(ax)) {
        return ExactAngle(selector == k_decTrigCos || selector == k_decTrigCot ? 90 : 0, mode, out);
    }
    if (!DecIsFinite(ax)) {
        // atan(+-Inf) = +-90; acot(+-Inf) = 0, the limit of atan(1/x).
        return ExactAngle(selector == k_decTrigTan ? (negative ? -90 : 90) : 0, mode, out);
    }

    TDecimal t;
    if (sinCos) {
        // t = |x| / sqrt((1 + |x|)(1 - |x|)).
        TDecimal p;
        TDecimal m;
        DecAddTruncFinite(DecConstTable[k_decConstOne], ax, p, 0);
        DecSubTruncFinite(DecConstTable[k_decConstOne], ax, m, 0);
        DecMulFinite(p, m, p);
        DecSqrtRaw(p, p);
        DecDivFinite(ax, p, t);
    } else if (selector == k_decTrigCot) {
        DecDivFinite(DecConstTable[k_decConstOne], ax, t);
    } else {
        t = ax;
    }
    // atan t with t <= 1, through the cofunction when t > 1.
    using namespace decfixed;
    bool cofunction = false;
    u128 theta;
    if (t.m_exp == 0 && t.m_mant == k_decMantOne) {
        theta = k_halfPi34 / 2;
    } else {
        if (t.m_exp >= 0) {
            DecDivFinite(DecConstTable[k_decConstOne], t, t);
            cofunction = true;
        }
        theta = AtanUnitsOf(t);
    }
    if (cofunction) theta = k_halfPi34 - theta;
    if (selector == k_decTrigCos) theta = negative ? k_halfPi34 + theta : k_halfPi34 - theta;

    TDecimal r;
    if (!cofunction && selector != k_decTrigCos && t.m_exp < -8) {
        // A tiny angle (atan t = t): scaled as a decimal, where the register would drop digits.
        TinyAngleToMode(t, mode, r);
    } else {
        AngleToMode(theta, mode, r);
    }
    TDecStatus status = 1;
    // asin and acos of +-0.5 are whole degrees.
    if (sinCos && mode != k_decAngleRadians && ax.m_exp == -1 &&
        ax.m_mant == 0x0500000000000000ULL) {
        RoundGuardDigits(r);
        status = 0;
    }
    ApplySign(r, negative && selector != k_decTrigCos);
    DecCopyValue(out, r);
    return status;
}

TDecStatus DecSubTruncFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, int mode) {
    TDecimal nb = b;
    DecNegateInPlace(nb);
    return DecAddTruncFinite(a, nb, out, mode);
}

void DecBcd32ShiftLeft(uint64_t reg[2]) {
    reg[1] = (reg[1] << 4) | (reg[0] >> 60);
    reg[0] <<= 4;
}

void DecBcd32ShiftRight(uint64_t reg[2]) {
    reg[0] = (reg[0] >> 4) | (reg[1] << 60);
    reg[1] >>= 4;
}

// ---- Rounded entry points ------------------------------------------------------------------

TDecStatus DecSin(const TDecimal& x, TDecimal& out, int mode) {
    return SinCosRounded(x, out, k_decTrigSin, mode);
}
TDecStatus DecCos(const TDecimal& x, TDecimal& out, int mode) {
    return SinCosRounded(x, out, k_decTrigCos, mode);
}
TDecStatus DecTan(const TDecimal& x, TDecimal& out, int mode) {
    return DecNormalize(DecTrigKernel(x, out, k_decTrigTan, mode), out);
}
TDecStatus DecAcos(const TDecimal& x, TDecimal& out, int mode) {
    return DecNormalize(DecArcTrigKernel(x, out, k_decTrigCos, mode), out);
}
TDecStatus DecAcot(const TDecimal& x, TDecimal& out, int mode) {
    return DecNormalize(DecArcTrigKernel(x, out, k_decTrigCot, mode), out);
}
