// A differential test of the sine, cosine, tangent and cotangent kernel: the kernel as it was
// before its speed work (reduction by a remainder, each step of the inverse hypotenuse through
// the raw layer's records) is kept here word for word, its rotation the earlier one the rotation
// test also uses, and a million angles in every angle mode, ordinary, raw and edge operands
// alike, must give the same record and status through both.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/trig_earlier_rotation.h"

namespace {

namespace earlier {

using decfixed::u128;

using trig_earlier::TanRotation;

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
    const TTanRotation r = TanRotation(theta);
    TDecimal xd;
    TDecimal yd;
    FromUnits(r.m_x, 18, false, xd);
    FromUnits(r.m_y, 18 + r.m_extra, false, yd);
    if (cotangent)
        DecDivFinite(xd, yd, out);
    else
        DecDivFinite(yd, xd, out);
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

TDecStatus TrigKernel(const TDecimal& xin, TDecimal& out, int selector, int mode) {
    if (!DecIsFinite(xin)) {
        DecSetNaN(out);
        return 0;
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

    TReducedAngle a{selector, false, false, false, 0};
    // sin, tan and cot are odd, cos even.
    const bool xNegative = x.m_kind == k_decKindNegative;
    if (xNegative && selector != k_decTrigCos) a.m_negative = true;
    x.m_kind = k_decKindPositive;

    TDecimal r;
    TDecStatus status = 1;
    if (x.m_mant == 0) {
        a.m_zero = a.m_exact = true;
    } else if (x.m_exp < units.m_tinyExp) {
        // A tiny angle: tan = sin = theta, taken without the register.
        TDecimal theta = x;
        if (mode == k_decAngleHms)
            DecMulFinite(theta, k_radiansPerSecond, theta);
        else if (mode != k_decAngleRadians)
            DecMulFinite(theta, DecTrigConstTable[k_decTrigPiOver180], theta);
        if (a.m_selector == k_decTrigTan || a.m_selector == k_decTrigSin) {
            DecCopyValue(r, theta);
        } else if (a.m_selector == k_decTrigCot) {
            DecDivFinite(DecConstTable[k_decConstOne], theta, r);
        } else {
            DecCopyValue(r, DecConstTable[k_decConstOne]);
        }
        ApplySign(r, a.m_negative);
        DecCopyValue(out, r);
        return 1;
    } else {
        ReduceAngle(x, units, a);
    }

    const int sel = a.m_selector;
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
        TDecimal t;
        TanCotOfUnits(a.m_theta, sel == k_decTrigSin, t);
        InverseHypot(t, r);
    }
    if (a.m_exact) {
        RoundGuardDigits(r);
        status = 0;
    }
    ApplySign(r, a.m_negative);
    DecCopyValue(out, r);
    return status;
}

}  // namespace earlier

constexpr int k_cases = 1000000;

uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A 15-digit mantissa (binary), now and then with 12 digits only, a run of nines or of zeros.
uint64_t RandomDigits(uint64_t& state) {
    const uint64_t r = Mix(state);
    uint64_t n = 100000000000000ULL + r % 900000000000000ULL;
    switch ((r >> 58) & 7) {
        case 0:
        case 1:
            n -= n % 1000;  // a rounded value: zero guard digits
            break;
        case 2:
            n = n - n % 1000000 + 999999;
            break;
        case 3:
            n = n - n % 100000000;
            break;
        default:
            break;
    }
    return n;
}

TDecimal Value(int8_t kind, int32_t exp, uint64_t digits) {
    TDecimal x{};
    DecSetValue(x, kind, exp, dec_internal::BinToBcd(digits), 0);
    return x;
}

// Next to k eighths of a turn in the mode (k pi/4, 45k degrees, 50k grads; H.MMSS as degrees),
// a few units of the 15th digit off, where the reduction lands on or next to the exact angles.
TDecimal NearEighth(uint64_t& state, int mode) {
    using namespace decfixed;
    const uint64_t r = Mix(state);
    const u128 k = 1 + r % 40;
    u128 units;  // units of 10^-30
    if (mode == k_decAngleRadians)
        units = k * (Bcd32ToBin(k_decQuarterPi32) / 10);
    else if (mode == k_decAngleGrads)
        units = k * 50 * Pow10(30);
    else
        units = k * (r & 64 ? 15 : 45) * Pow10(30);
    const int digits = DigitCount(units);
    const int64_t delta = static_cast<int64_t>((r >> 8) % 11) - 5;
    units = delta < 0 ? units - static_cast<u128>(-delta) * Pow10(digits - 15)
                      : units + static_cast<u128>(delta) * Pow10(digits - 15);
    TDecimal x{};
    FromUnits(units, 30, (r >> 16) & 1, x);
    return x;
}

TDecimal RandomAngle(uint64_t& state, int mode) {
    const uint64_t r = Mix(state);
    const int8_t sign = (r & 1) ? k_decKindNegative : k_decKindPositive;
    const uint64_t digits = RandomDigits(state);
    switch ((r >> 1) % 20) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:  // the benchmark's angles: below 10 in size
            return Value(sign, -3 + static_cast<int>((r >> 8) % 4), digits);
        case 8:
        case 9:
        case 10:
        case 11:  // exponents -20..20
            return Value(sign, -20 + static_cast<int>((r >> 8) % 41), digits);
        case 12:
        case 13:
            return NearEighth(state, mode);
        case 14: {  // raw: guard digits kept, leading zero digits, a carry digit
            TDecimal x = Value(sign, -5 + static_cast<int>((r >> 8) % 12), digits);
            const int form = static_cast<int>((r >> 16) % 3);
            if (form == 0) x.m_mant >>= 4 * (1 + (r >> 20) % 3);
            if (form == 1) x.m_mant |= static_cast<uint64_t>(1 + (r >> 20) % 9) << 60;
            return x;
        }
        case 15: {  // exponent extremes and the edges of the tiny-angle and reduction paths
            static constexpr int32_t k_exps[] = {-49999, -500, -499, -17, -16, -15, -14, -11,
                                                 -10,    -9,   -8,   -7,  1,   2,   3,   14,
                                                 15,     16,   17,   30,  99,  499, 500, 49999};
            const int32_t e = k_exps[(r >> 8) % (sizeof k_exps / sizeof k_exps[0])];
            return Value(sign, e, (r >> 40) & 1 ? digits : 999999999999999ULL);
        }
        case 16: {  // zero, the alternative positive kind, infinities and NaN
            static constexpr int8_t k_kinds[] = {k_decKindPositiveAlt, k_decKindPosInf,
                                                 k_decKindNegInf, k_decKindNaN};
            if ((r >> 8) % 5 == 4) return Value(sign, 0, 0);
            return Value(k_kinds[(r >> 8) % 5], -3 + static_cast<int>((r >> 16) % 4), digits);
        }
        default:  // whole numbers of degrees, grads or seconds
            return Value(sign, 3 + static_cast<int>((r >> 8) % 3),
                         digits - digits % 100000000000ULL);
    }
}

TEST(TrigKernelDifferential, MatchesTheEarlierKernelInEveryMode) {
    uint64_t state = 97;
    for (int i = 0; i < k_cases; ++i) {
        const uint64_t r = Mix(state);
        // Half the cases are the sine and cosine in radians, the rest spread over the others.
        const int mode = (r & 1) ? k_decAngleRadians : static_cast<int>((r >> 1) % 4);
        const int selector = (r & 1) ? k_decTrigCos + static_cast<int>((r >> 3) & 1)
                                     : static_cast<int>((r >> 3) % 4);
        const TDecimal x = RandomAngle(state, mode);
        TDecimal ours{0x5A, 0x77, 0xA5, 0, 0, 0};
        TDecimal theirs = ours;
        const TDecStatus so = DecTrigKernel(x, ours, selector, mode);
        const TDecStatus st = earlier::TrigKernel(x, theirs, selector, mode);
        ASSERT_EQ(so, st) << i;
        ASSERT_EQ(0, std::memcmp(&ours, &theirs, sizeof ours))
            << i << " mode " << mode << " selector " << selector << " exp " << x.m_exp << " mant "
            << std::hex << x.m_mant << " ours " << ours.m_exp << " " << ours.m_mant << " earlier "
            << theirs.m_exp << " " << theirs.m_mant;
        ASSERT_EQ(DecNormalize(so, ours), DecNormalize(st, theirs));
        ASSERT_EQ(0, std::memcmp(&ours, &theirs, sizeof ours)) << i;
    }
}

// The raw layer's chain on rotation registers, as the kernel ran it: X and Y to records, their
// quotient, and for the sine and cosine 1 / sqrt(t^2 + 1) through the records.
void EarlierTanCot(const decfixed::TTanRotation& r, bool cotangent, TDecimal& out) {
    TDecimal xd;
    TDecimal yd;
    decfixed::FromUnits(r.m_x, 18, false, xd);
    decfixed::FromUnits(r.m_y, 18 + r.m_extra, false, yd);
    if (cotangent)
        DecDivFinite(xd, yd, out);
    else
        DecDivFinite(yd, xd, out);
}

TEST(TrigKernelDifferential, RegistersOfAnySizeMatchTheRawLayerChain) {
    // The rotations leave 18-digit registers; any other size must take the same chain too, and
    // wide ratios reach the sum's edges (t^2 far above or below 1, a root of exactly 1).
    uint64_t state = 101;
    for (int i = 0; i < k_cases / 4; ++i) {
        const uint64_t r = Mix(state);
        const uint64_t x = 1 + (Mix(state) >> 3 >> (r % 61));
        const uint64_t y = 1 + (Mix(state) >> 3 >> ((r >> 6) % 61));
        const decfixed::TTanRotation rotation{x, y, static_cast<int>((r >> 12) % 8)};
        const bool cotangent = (r >> 16) & 1;
        TDecimal ours{0x5A, 0x77, 0xA5, 0, 0, 0};
        TDecimal theirs = ours;
        decfixed::TanCotOfRotation(rotation, cotangent, ours);
        EarlierTanCot(rotation, cotangent, theirs);
        ASSERT_EQ(0, std::memcmp(&ours, &theirs, sizeof ours)) << x << " " << y;
        decfixed::InverseHypotOfRotation(rotation, cotangent, ours);
        earlier::InverseHypot(theirs, theirs);
        ASSERT_EQ(0, std::memcmp(&ours, &theirs, sizeof ours)) << x << " " << y << " " << cotangent;
    }
}

}  // namespace
