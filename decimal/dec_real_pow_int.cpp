// x^n for a small integer n by exact multiplication: the mantissa's n-th power
// in full (binary powering on a big integer of base-10^9 limbs), then one
// rounding to twelve digits, half even, from fifteen digits with the lost ones
// folded into the last. A negative n divides once:
// the quotient 10^K / x^|n| is found exactly (an estimate from the leading
// digits, then checked and corrected by multiplying back).
//
// In front of it runs a short road that gives the same result: the power carried
// to eighteen digits with a bound on what the truncations lost, which settles the
// rounding whenever the bound keeps the value clear of the midpoint between two
// twelve-digit neighbours; only the rest go the exact way.
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/dec_real_func.h"

namespace {

using decfixed::u128;

constexpr uint32_t k_base = 1000000000u;  // 10^9 per limb
// 15-digit mantissa to the 64th power: 960 digits, 107 limbs; 10^K and the
// product that checks a quotient need a few more.
constexpr int k_limbs = 112;

struct TBig {
    uint32_t limb[k_limbs];  // least significant first
    int size;                // limbs in use; limb[size - 1] != 0
};

void FromU64(uint64_t v, TBig& out) {
    out.size = 0;
    while (v != 0) {
        out.limb[out.size++] = uint32_t(v % k_base);
        v /= k_base;
    }
}

// out = a * b; out may not be a or b. False when the product would not fit.
bool Mul(const TBig& a, const TBig& b, TBig& out) {
    if (a.size + b.size > k_limbs) return false;
    const int n = a.size + b.size;
    for (int i = 0; i < n; ++i) out.limb[i] = 0;
    for (int i = 0; i < a.size; ++i) {
        uint64_t carry = 0;
        const uint64_t ai = a.limb[i];
        for (int j = 0; j < b.size; ++j) {
            const uint64_t t = out.limb[i + j] + ai * b.limb[j] + carry;
            out.limb[i + j] = uint32_t(t % k_base);
            carry = t / k_base;
        }
        for (int k = i + b.size; carry != 0; ++k) {
            const uint64_t t = out.limb[k] + carry;
            out.limb[k] = uint32_t(t % k_base);
            carry = t / k_base;
        }
    }
    out.size = n;
    while (out.size > 0 && out.limb[out.size - 1] == 0) --out.size;
    return true;
}

int DigitsOf(uint32_t v) {
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

int DigitCount(const TBig& a) { return 9 * (a.size - 1) + DigitsOf(a.limb[a.size - 1]); }

uint32_t Pow10U32(int n) {
    uint32_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// The leading `count` digits of a (count <= 19, at most a's digit count) and
// whether any digit below them is non-zero: from the top three limbs at once.
uint64_t Leading(const TBig& a, int count, bool& sticky) {
    const int k = a.size < 3 ? a.size : 3;
    u128 v = 0;
    for (int i = a.size - 1; i >= a.size - k; --i) v = v * k_base + a.limb[i];
    const int drop = DigitsOf(a.limb[a.size - 1]) + 9 * (k - 1) - count;
    const u128 unit = decfixed::Pow10(drop);
    sticky = v % unit != 0;
    for (int i = 0; i < a.size - k && !sticky; ++i) sticky = a.limb[i] != 0;
    return uint64_t(v / unit);
}

// -1, 0, 1 as a <, =, > b.
int Compare(const TBig& a, const TBig& b) {
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

void PowerOfTen(int k, TBig& out) {
    out.size = k / 9 + 1;
    for (int i = 0; i < out.size; ++i) out.limb[i] = 0;
    out.limb[k / 9] = Pow10U32(k % 9);
}

// m^n by binary powering; false when it would not fit. The operands move by
// pointer, so that only the limbs in use are ever written.
bool PowerOf(uint64_t m, int n, TBig& out) {
    TBig buffers[3];
    TBig* base = &buffers[0];
    TBig* acc = &buffers[1];
    TBig* spare = &buffers[2];
    FromU64(m, *base);
    bool first = true;  // acc is still 1
    for (;;) {
        if ((n & 1) != 0) {
            if (first) {
                acc->size = base->size;
                for (int i = 0; i < base->size; ++i) acc->limb[i] = base->limb[i];
                first = false;
            } else {
                if (!Mul(*acc, *base, *spare)) return false;
                TBig* t = acc;
                acc = spare;
                spare = t;
            }
        }
        n >>= 1;
        if (n == 0) break;
        if (!Mul(*base, *base, *spare)) return false;
        TBig* t = base;
        base = spare;
        spare = t;
    }
    out.size = acc->size;
    for (int i = 0; i < acc->size; ++i) out.limb[i] = acc->limb[i];
    return true;
}

// Fifteen digits with the lost ones folded into the last.
uint64_t Fold(uint64_t fifteen, bool sticky) {
    return sticky && fifteen % 10 == 0 ? fifteen + 1 : fifteen;
}

// Twelve digits, rounded up when asked (a carry to 10^12 moves the exponent), written with
// the guard digits zero, so that DecNormalize keeps the value as it stands whatever status
// it is given.
TDecStatus SetTwelve(const TDecimal& x, int an, uint64_t twelve, bool up, int64_t lead,
                     TDecimal& out) {
    if (up && ++twelve == 1000000000000ULL) {
        twelve = 100000000000ULL;
        ++lead;
    }
    if (lead >= k_decRawExpMax || lead <= k_decRawExpMin) return -1;
    const bool negative = x.m_kind < 0 && (an & 1) != 0;
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, int32_t(lead),
                decfixed::BinToBcd(twelve * 1000));
    return k_decStatusInexact;  // as the exponential road says, exact or not
}

// The one rounding, to twelve digits, half even.
TDecStatus RoundAndSet(const TDecimal& x, int an, uint64_t fifteen, bool lost, int64_t lead,
                       TDecimal& out) {
    const uint64_t twelve = fifteen / 1000;
    const uint64_t guard = fifteen % 1000;
    const bool up = guard > 500 || (guard == 500 && (lost || (twelve & 1) != 0));
    return SetTwelve(x, an, twelve, up, lead, out);
}

// ---- The short road ----------------------------------------------------------------------

constexpr uint64_t k_e18 = 1000000000000000000ULL;
// 2^127 / 10^19, truncated.
constexpr uint64_t k_e19Reciprocal = uint64_t((u128{1} << 127) / (u128{k_e18} * 10));

// A power carried to 18 or 19 digits: about m_mant * 10^m_exp, 10^18 <= m_mant < 10^19.
struct TApprox {
    uint64_t m_mant;
    int64_t m_exp;
};

// The product to 18 or 19 digits, below the true one by less than 3E-17 of it: floor(p / 10^19)
// by the reciprocal (p / 2^63 and the reciprocal truncated, and the product's floor, each lose
// under a unit of a quotient of 10^17 or more), brought back to 18 digits or more by one exact
// step. Every error is downward.
inline TApprox Times(TApprox a, TApprox b) {
    const u128 p = static_cast<u128>(a.m_mant) * b.m_mant;  // below 10^38
    const uint64_t top = static_cast<uint64_t>(p >> 63);
    uint64_t q = static_cast<uint64_t>((static_cast<u128>(top) * k_e19Reciprocal) >> 64);
    int64_t exp = a.m_exp + b.m_exp + 19;
    if (q < k_e18) {
        q *= 10;
        --exp;
    }
    return {q, exp};
}

// m^n by binary powering on TApprox. Each product loses under 3E-17 of itself, and an earlier
// loss grows only by the power its operand is raised to in m^n; those powers sum to at most
// n - 1 over the chain, so m^n is at most (n - 1) * 3E-17 of itself above the result.
TApprox ApproxPower(uint64_t m, int n) {
    int digits = 1;
    while (digits < 19 && m >= decfixed::k_pow10[digits]) ++digits;
    TApprox base{m * decfixed::k_pow10[19 - digits], -(19 - digits)};
    TApprox acc{0, 0};
    bool first = true;
    for (;;) {
        if ((n & 1) != 0) {
            acc = first ? base : Times(acc, base);
            first = false;
        }
        n >>= 1;
        if (n == 0) break;
        base = Times(base, base);
    }
    return acc;
}

// x^n through TApprox, or -1 when the bound leaves the rounding open (or the exponent comes
// near the raw range's ends, or n is out of range): then the exact road decides. m is x's
// mantissa without its trailing zeros, scale the power of ten x^n carries besides m^n.
TDecStatus ShortRoad(const TDecimal& x, int n, uint64_t m, int64_t scale, TDecimal& out) {
    const int an = n < 0 ? -n : n;
    TApprox p = ApproxPower(m, an);
    if (n < 0) {
        // 1 / (M 10^E) = (10^37 / M) 10^(-37 - E); the quotient lies in (10^18, 10^19].
        uint64_t rest;
        const uint64_t q = dec_internal::DivNarrow(decfixed::Pow10(37), p.m_mant, rest);
        p = {q, -37 - p.m_exp};
    }
    const uint64_t v = p.m_mant;
    const int digits = v >= 10 * k_e18 ? 20 : v >= k_e18 ? 19 : 18;
    const int drop = digits - 12;
    const uint64_t unit = decfixed::k_pow10[drop];
    const uint64_t twelve = v / unit;
    const uint64_t rem = v - twelve * unit;
    const uint64_t half = unit / 2;
    // The bound, in units of v's last digit: (n + 8) * 1E-16 of v, over three times the
    // (n - 1) * 3E-17 of the powering and the 1E-18 of the quotient, on either side.
    const uint64_t err = (v / 10000000000000000ULL + 1) * uint64_t(an + 8);
    if (rem + err >= half && rem <= half + err) return -1;
    const int64_t lead = int64_t(digits) - 1 + p.m_exp + (n < 0 ? -scale : scale);
    if (lead >= k_decRawExpMax - 2 || lead <= k_decRawExpMin + 2) return -1;
    return SetTwelve(x, an, twelve, rem > half, lead, out);
}

// m^n when it fits 128 bits (up to 38 digits: squares and cubes of full mantissas):
// the product, its digit count d and its fifteen leading digits with the lost ones
// folded in, without the limb arithmetic. False when it would not fit.
bool SmallPower(uint64_t m, int n, int& d, uint64_t& fifteen, bool& lost) {
    int mDigits = 1;
    while (mDigits < 19 && m >= uint64_t(decfixed::Pow10(mDigits))) ++mDigits;
    if (mDigits * n > 38) return false;
    u128 p = m;
    for (int i = 1; i < n; ++i) p *= m;
    d = 1;
    while (d < 39 && p >= decfixed::Pow10(d)) ++d;
    if (d < 15) {
        fifteen = uint64_t(p) * uint64_t(decfixed::Pow10(15 - d));
        lost = false;
        return true;
    }
    const int drop = d - 15;
    u128 leading;
    if (drop <= 19) {
        leading = decfixed::DivU64(p, uint64_t(decfixed::Pow10(drop)));
    } else {
        leading = p / decfixed::Pow10(drop);
    }
    lost = p != leading * decfixed::Pow10(drop);
    fifteen = Fold(uint64_t(leading), lost);
    return true;
}

// The operands both roads take: false for those left to the caller. x = m * 10^unitExp with m
// free of trailing zeros.
bool Prepare(const TDecimal& x, int n, uint64_t& m, int64_t& unitExp) {
    if (n == 0 || n > k_decIntegerPowMax || n < -k_decIntegerPowMax) return false;
    // A power of ten and a mantissa not led by a digit are left to the caller.
    if (!DecIsFinite(x) || DecIsZero(x) || x.m_mant == k_decMantOne ||
        ((x.m_mant >> 56) & 0xF) == 0 || (x.m_mant >> 60) != 0)
        return false;
    m = decfixed::MantDigits(x);
    int zeros = 0;
    while (m % 10 == 0) {
        m /= 10;
        ++zeros;
    }
    unitExp = int64_t(x.m_exp) - 14 + zeros;
    return true;
}

}  // namespace

TDecStatus DecIntegerPowRaw(const TDecimal& x, int n, TDecimal& out) {
    uint64_t m = 0;
    int64_t unitExp = 0;
    if (!Prepare(x, n, m, unitExp)) return -1;
    const int an = n < 0 ? -n : n;
    const TDecStatus status = ShortRoad(x, n, m, int64_t(an) * unitExp, out);
    if (status >= 0) return status;
    return DecIntegerPowExactRaw(x, n, out);
}

TDecStatus DecIntegerPowExactRaw(const TDecimal& x, int n, TDecimal& out) {
    // x = m * 10^unitExp, m without trailing zeros (smaller powers).
    uint64_t m = 0;
    int64_t unitExp = 0;
    if (!Prepare(x, n, m, unitExp)) return -1;
    const int an = n < 0 ? -n : n;
    const int64_t scale = int64_t(an) * unitExp;
    uint64_t fifteen = 0;
    bool lost = false;  // non-zero digits lie below the fifteen
    int64_t lead = 0;   // exponent of the result's leading digit
    int small = 0;
    if (n > 0 && SmallPower(m, an, small, fifteen, lost)) {
        lead = int64_t(small) - 1 + scale;
        return RoundAndSet(x, an, fifteen, lost, lead, out);
    }
    TBig p;
    if (!PowerOf(m, an, p)) return -1;
    const int d = DigitCount(p);  // x^|n| = p * 10^(|n| (exp - 14)), p below 10^d
    if (n > 0) {
        bool sticky = false;
        if (d >= 15) {
            const uint64_t leading = Leading(p, 15, sticky);
            fifteen = Fold(leading, sticky);
            lost = sticky;
        } else {
            fifteen = Leading(p, d, sticky);
            for (int i = d; i < 15; ++i) fifteen *= 10;
        }
        lead = int64_t(d) - 1 + scale;
    } else {
        // q = floor(10^(d + 15) / p) lies in (10^15, 10^16): sixteen digits.
        const int k = d + 15;
        uint64_t q = 0;
        if (d <= 19) {
            bool unused = false;
            const u128 whole = Leading(p, d, unused);
            const u128 num = decfixed::Pow10(k);
            q = uint64_t(num / whole);
            lost = num % whole != 0 || q % 10 != 0;
            fifteen = Fold(q / 10, lost);
        } else {
            // From p's leading 19 digits: p >= lead19 * 10^(d - 19), so the
            // estimate 10^34 / lead19 is at least q and at most a unit or two above.
            bool unused = false;
            const uint64_t lead19 = Leading(p, 19, unused);
            q = uint64_t(decfixed::Pow10(34) / lead19);
            TBig ten, qb, back;
            PowerOfTen(k, ten);
            for (;;) {
                FromU64(q, qb);
                if (!Mul(p, qb, back)) return -1;
                if (Compare(back, ten) <= 0) break;
                --q;
            }
            lost = Compare(back, ten) != 0 || q % 10 != 0;
            fifteen = Fold(q / 10, lost);
        }
        lead = -int64_t(d) - scale;
    }
    return RoundAndSet(x, an, fifteen, lost, lead, out);
}
