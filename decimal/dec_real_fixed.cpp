// The digit-by-digit registers of the real kernels: pseudo-division and pseudo-multiplication
// over the atan and ln tables, on binary integers counting fixed decimal units.
#include "decimal/dec_real_fixed.h"

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_real_func.h"

namespace decfixed {

int DigitCount(u128 v) {
    if ((v >> 64) == 0) {
        const uint64_t w = static_cast<uint64_t>(v);
        if (w == 0) return 0;
        // floor(bits * log10(2)) is the count or one short of it.
        const int d = ((64 - __builtin_clzll(w)) * 1233) >> 12;
        return d + (w >= k_pow10[d] ? 1 : 0);
    }
    int d = 19;
    while (d < 39 && v >= Pow10(d)) ++d;
    return d;
}

u128 ToUnits(const TDecimal& x, int scale) {
    const int shift = x.m_exp - 14 + scale;
    const u128 m = MantDigits(x);
    if (shift >= 0) return m * Pow10(shift);
    return shift <= -16 ? 0 : m / k_pow10[-shift];
}

TDecStatus FromUnits(u128 v, int scale, bool negative, TDecimal& out) {
    if (v == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return 0;
    }
    const int digits = DigitCount(v);
    const int drop = digits - 15;
    uint64_t m = 0;
    TDecStatus status = 0;
    if (drop > 0 && (v >> 64) == 0) {
        const uint64_t w = static_cast<uint64_t>(v);
        WithPow10(drop, [&](auto n) { m = w / k_pow10[n]; });  // drop is 1 to 5
        status = (m * k_pow10[drop] != w) ? 1 : 0;
    } else if (drop > 0) {
        const u128 p = Pow10(drop);
        const u128 q = drop < 20 ? DivU64(v, k_pow10[drop]) : v / p;
        status = (q * p != v) ? 1 : 0;
        m = static_cast<uint64_t>(q);
    } else {
        m = static_cast<uint64_t>(v) * k_pow10[-drop];
    }
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, digits - 1 - scale,
                dec_internal::BinToBcd(m));
    return status;
}

namespace {

// A 15-digit mantissa as a binary integer, 10^14 <= m_mant < 10^15, worth m_mant * 10^(m_exp - 14):
// the value of a normalised raw record whose guard digits are kept.
struct TFifteen {
    uint64_t m_mant;
    int m_exp;
};

// v > 0 in units of 10^-scale to 15 digits, truncated: FromUnits's record. The rotation
// registers hold 18 digits (X and Y lie between 10^17 and 10^18), so that count is tested first
// and divided by a constant: the predicted branch lets the division start at once, where the
// digit count and the table's reciprocal would delay it.
inline TFifteen Fifteen(uint64_t v, int scale) {
    if (v >= k_pow10[17] && v < k_pow10[18]) return {v / 1000, 17 - scale};
    const int d = ((64 - __builtin_clzll(v)) * 1233) >> 12;  // the digit count or one short
    const int digits = d + (v >= k_pow10[d] ? 1 : 0);
    const uint64_t m = digits > 15 ? DivPow10(v, digits - 15) : v * k_pow10[15 - digits];
    return {m, digits - 1 - scale};
}

// a / b as DecDivFinite forms it from normalised operands: a dividend smaller than the divisor
// gains a digit, so that the quotient floor(dividend * 10^14 / divisor) has 15 digits and needs
// no alignment (it is below 10^15, so one narrow division gives it).
inline TFifteen Quotient(TFifteen a, TFifteen b) {
    uint64_t dividend = a.m_mant;
    int exp = a.m_exp - b.m_exp;
    if (b.m_mant > a.m_mant) {
        dividend *= 10;
        exp -= 1;
    }
    uint64_t rest;
    return {dec_internal::DivNarrow(static_cast<u128>(dividend) * k_pow10[14], b.m_mant, rest),
            exp};
}

// 1 / sqrt(t^2 + 1) for a 15-digit t, step by step as the raw layer does it: DecMulFinite keeps
// floor(T^2 / 10^14) (aligned by dropping a digit when it reaches 10^15), DecAddTruncFinite adds
// the 1 with the smaller operand shifted down by truncation, DecSqrtRaw takes the floor root of
// the mantissa times 10^14 or 10^15 (an odd mantissa losing its last unit first at an even
// exponent) and DecDivFinite divides 1 by it. Every step is the same integer, so the records agree.
TFifteen InverseHypot(TFifteen t) {
    uint64_t rest;
    // The product: T^2 < 10^30, so its quotient by 10^14 fits one narrow division.
    uint64_t p = dec_internal::DivNarrow(static_cast<u128>(t.m_mant) * t.m_mant, k_pow10[14], rest);
    int exp = 2 * t.m_exp;
    if (p >= k_pow10[15]) {
        p /= 10;
        exp += 1;
    }
    // The sum with 1 (10^14 at exponent 0): the operand of the smaller exponent is shifted down
    // by the difference, which from 16 digits on leaves the larger one alone.
    uint64_t sum;
    if (exp >= 0) {
        sum = p + (exp >= 15 ? 0 : k_pow10[14 - exp]);
    } else {
        sum = k_pow10[14] + (exp <= -15 ? 0 : DivPow10(p, -exp));
        exp = 0;
    }
    if (sum >= k_pow10[15]) {
        sum /= 10;
        exp += 1;
    }
    // The square root.
    const bool evenExp = (exp & 1) == 0;
    if (evenExp) sum &= ~uint64_t{1};
    const uint64_t scale = k_pow10[evenExp ? 14 : 15];
    const u128 n = static_cast<u128>(sum) * scale;
    // The double's root is within a unit of the floor; the exact corrections land on it.
    uint64_t root = static_cast<uint64_t>(
        __builtin_sqrt(static_cast<double>(sum) * static_cast<double>(scale)));
    while (static_cast<u128>(root) * root > n) --root;
    while (static_cast<u128>(root + 1) * (root + 1) <= n) ++root;
    const int rootExp = exp >> 1;
    // 1 / root: 10^14 gains a digit unless the root is exactly 1.
    if (root == k_pow10[14]) return {root, -rootExp};
    return {dec_internal::DivNarrow(static_cast<u128>(k_pow10[15]) * k_pow10[14], root, rest),
            -rootExp - 1};
}

// The t of the registers: Y / X (the tangent) or X / Y (the cotangent).
inline TFifteen TanCot(const TTanRotation& r, bool cotangent) {
    const TFifteen x = Fifteen(r.m_x, 18);
    const TFifteen y = Fifteen(r.m_y, 18 + r.m_extra);
    return cotangent ? Quotient(x, y) : Quotient(y, x);
}

inline void SetFifteen(TFifteen v, TDecimal& out) {
    DecSetValue(out, k_decKindPositive, v.m_exp, dec_internal::BinToBcd(v.m_mant));
}

}  // namespace

void TanCotOfRotation(const TTanRotation& r, bool cotangent, TDecimal& out) {
    SetFifteen(TanCot(r, cotangent), out);
}

void InverseHypotOfRotation(const TTanRotation& r, bool cotangent, TDecimal& out) {
    SetFifteen(InverseHypot(TanCot(r, cotangent)), out);
}

u128 AtanUnitsOf(const TDecimal& t) {
    if (t.m_mant == 0) return 0;
    // Below 1E-8 atan t = t to well beyond 15 digits.
    if (t.m_exp < -8) return ToUnits(t, k_scale);
    // Y carries s extra digits so that a small t keeps all its digits; X is 1 in units of 10^-18.
    const int s = -t.m_exp - 1;
    uint64_t x = k_pow10[18];
    uint64_t y = MantDigits(t) * 1000;  // t in units of 10^-(18 + s)
    u128 angle = 0;
    for (int k = s + 1; k <= 7; ++k) {
        // Rotate backwards by atan(10^-k) while Y >= X * 10^-k.
        unsigned q = 0;
        WithPow10(k - s, [&](auto dx) {
            WithPow10(s + k, [&](auto dy) {
                for (;;) {
                    const uint64_t xs = x / k_pow10[dx];
                    if (y < xs) break;
                    const uint64_t yOld = y;
                    y -= xs;
                    x += yOld / k_pow10[dy];
                    ++q;
                }
            });
        });
        angle += static_cast<u128>(q) * AtanUnits(k);
    }
    // The remaining angle is Y / X = y / (x * 10^s), divided in two steps to stay in range.
    const u128 a = static_cast<u128>(y) * Pow10(20 - s);
    const u128 hi = DivU64(a, x);
    angle += hi * Pow10(14) + DivU64((a - hi * x) * Pow10(14), x);
    return angle;
}

u128 LnDeficitUnits(const TDecimal& u) {
    // v = the deficit 1 - P, in units of 10^-(18 + s); P * (1 + 10^-j) <= 1 exactly when
    // v + v * 10^-j - 10^-j stays non-negative.
    const int s = -u.m_exp - 1;
    uint64_t v = MantDigits(u) * 1000;
    u128 sum = 0;
    for (int j = s; j <= 7; ++j) {
        const uint64_t step = k_pow10[18 + s - j];
        unsigned q = 0;
        WithPow10(j, [&](auto dj) {
            for (;;) {
                const uint64_t grown = v + v / k_pow10[dj];
                if (grown < step) break;
                v = grown - step;
                ++q;
            }
        });
        sum += static_cast<u128>(q) * LnUnits(j);
    }
    // The remaining deficit d contributes -ln(1 - d) = d / (1 - d/2) to 15 digits: d + d^2/2.
    const u128 d = static_cast<u128>(v) * Pow10(16 - s);
    const u128 d2 = DivU64(static_cast<u128>(v) * v, 2 * k_pow10[2 + 2 * s]);
    return sum + d + d2;
}

u128 LnUnitsOf(const TDecimal& x, bool& negative) {
    negative = false;
    const uint64_t m = MantDigits(x);
    if (x.m_exp == 0) {
        if (m == k_pow10[14]) return 0;
        // D = ln x from the deficit u = (x - 1) / x.
        TDecimal u = x;
        u.m_kind = k_decKindPositive;
        DecAddTruncFinite(u, DecConstTable[k_decConstMinusOne], u, 0);
        TDecimal ax = x;
        ax.m_kind = k_decKindPositive;
        DecDivFinite(u, ax, u);
        if (u.m_exp < -7) {
            DecLnRemainder(u);
            return ToUnits(u, k_scale);
        }
        return LnDeficitUnits(u);
    }
    // A power of ten: |e| ln 10 (the table would reach the same value, less its last digit).
    if (m == k_pow10[14]) {
        negative = x.m_exp < 0;
        return static_cast<u128>(negative ? -x.m_exp : x.m_exp) * k_ln10_34;
    }
    // u = 1 - m/10 exactly: D = ln 10 - ln m.
    TDecimal u;
    FromUnits(k_pow10[15] - m, 15, false, u);
    u128 d;
    if (u.m_exp < -7) {
        DecLnRemainder(u);
        d = ToUnits(u, k_scale);
    } else {
        d = LnDeficitUnits(u);
    }
    if (x.m_exp > 0) return static_cast<u128>(x.m_exp + 1) * k_ln10_34 - d;
    negative = true;
    return d + static_cast<u128>(-x.m_exp - 1) * k_ln10_34;
}

namespace {
inline constexpr u128 k_ln10_30 = Bcd32ToBin(k_decLn10_32);
}  // namespace

TDecStatus ExpSmall(const TDecimal& rho, bool negative, TDecimal* ex, TDecimal* exm1) {
    TDecimal z = rho;
    z.m_kind = k_decKindPositive;
    DecLnRemainder(z);
    if (negative) {
        DecDivOnePlus(z);
        z.m_kind = k_decKindNegative;
    }
    if (ex != nullptr) DecAddTruncFinite(z, DecConstTable[k_decConstOne], *ex, 0);
    if (exm1 != nullptr) DecCopyValue(*exm1, z);
    return 1;
}

int32_t SplitLn10Units(u128& units) {
    const u128 k = units / k_ln10_30;
    if (k >= 50000) return 50000;
    units -= k * k_ln10_30;
    return static_cast<int32_t>(k);
}

TDecStatus ExpOfUnits(u128 units, bool negative, TDecimal* ex, TDecimal* exm1) {
    if (units == 0) {
        if (ex != nullptr) DecCopyValue(*ex, DecConstTable[k_decConstOne]);
        if (exm1 != nullptr) DecSetZero(*exm1, k_decFlagNormalized);
        if (ex != nullptr) ex->m_flags = k_decFlagNormalized;
        return 0;
    }
    if (units < Pow10(22)) {  // below 1E-8: no table digit fits
        TDecimal rho;
        FromUnits(units, 30, false, rho);
        return ExpSmall(rho, negative, ex, exm1);
    }
    // Split off k ln 10, then divide the remainder by the ln table (ln 2 first).
    const int32_t k = SplitLn10Units(units);
    if (k >= 50000) {
        if (ex != nullptr) {
            if (negative)
                DecSetZero(*ex, k_decFlagNormalized);
            else
                DecSetValue(*ex, k_decKindPositive, k_decRawExpMax, 0x0999999999999999ULL);
        }
        if (exm1 != nullptr) {
            if (negative)
                DecCopyValue(*exm1, DecConstTable[k_decConstMinusOne]);
            else
                DecSetValue(*exm1, k_decKindPositive, k_decRawExpMax, 0x0999999999999999ULL);
            exm1->m_flags = k_decFlagNormalized;
        }
        return 0;
    }
    u128 r = units * 10000;
    unsigned q[8];
    int first = 8;
    for (int j = 0; j <= 7; ++j) {
        const u128 l = LnUnits(j);
        q[j] = 0;
        while (r >= l) {
            r -= l;
            ++q[j];
        }
        if (q[j] != 0 && first == 8) first = j;
    }
    // Z = Y - 1 in units of 10^-(18 + s), the leading 1 implicit: the small digits of e^x - 1
    // survive. The remainder rho enters refined to rho / (1 - rho/2) = rho + rho^2/2.
    const int s = first == 8 ? 7 : (first == 0 ? 0 : first - 1);
    const uint64_t rho = static_cast<uint64_t>(DivU64(r, k_pow10[16 - s]));
    uint64_t z = rho + static_cast<uint64_t>(static_cast<u128>(rho) * rho / (2 * Pow10(18 + s)));
    for (int j = 7; j >= 0; --j) {
        if (q[j] == 0) continue;  // levels below s have no count
        const uint64_t step = k_pow10[18 + s - j];
        WithPow10(j, [&](auto dj) {
            for (unsigned i = 0; i < q[j]; ++i) z += z / k_pow10[dj] + step;
        });
    }
    const int kk = k;
    TDecStatus status = 1;
    if (kk > 0) {
        TDecimal e;
        FromUnits(Pow10(18 + s) + z, 18 + s - kk, false, e);  // e^|x| = (1 + Z) * 10^k
        if (negative) DecDivFinite(DecConstTable[k_decConstOne], e, e);
        if (exm1 != nullptr) DecAddSubFinite(e, DecConstTable[k_decConstOne], *exm1, true);
        if (ex != nullptr) DecCopyValue(*ex, e);
        return status;
    }
    TDecimal m;
    FromUnits(z, 18 + s, false, m);
    if (negative) {
        DecDivOnePlus(m);
        m.m_kind = k_decKindNegative;
    }
    if (ex != nullptr) DecAddTruncFinite(m, DecConstTable[k_decConstOne], *ex, 0);
    if (exm1 != nullptr) DecCopyValue(*exm1, m);
    return status;
}

}  // namespace decfixed
