// Sine and cosine of a reduced angle rounded to twelve digits without the rotations: the
// value from its series on binary fractions, close enough to the digit-by-digit result that
// the rounding agrees whenever the value lies clear of the midpoint between two twelve-digit
// neighbours. Near the midpoint the caller takes the digit-by-digit road.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_real_fixed.h"

namespace decfixed {
namespace {

inline uint64_t MulHi(uint64_t a, uint64_t b) {
    return static_cast<uint64_t>((static_cast<u128>(a) * b) >> 64);
}

// 2^64 / n!, rounded, for 3 <= n <= 20.
constexpr uint64_t InverseFactorial(int n) {
    u128 f = 1;
    for (int i = 2; i <= n; ++i) f *= static_cast<unsigned>(i);
    return static_cast<uint64_t>(((u128{1} << 64) + f / 2) / f);
}

// The series in u = theta^2 as fractions of 2^64:
// sin theta = theta (1 - u Q), Q = 1/3! - u/5! + u^2/7! - ... (to u^8/19!), and
// cos theta = 1 - u C, C = 1/2! - u/4! + u^2/6! - ... (to u^8/18!), each by Horner's rule.
// With u <= (pi/4)^2 the first omitted terms, times u, stay below 4E-21.
struct TSeries {
    uint64_t m_sin[9];
    uint64_t m_cos[9];
    constexpr TSeries() : m_sin(), m_cos() {
        for (int k = 0; k < 9; ++k) {
            m_sin[k] = InverseFactorial(2 * k + 3);
            m_cos[k] = k == 0 ? uint64_t{1} << 63 : InverseFactorial(2 * k + 2);
        }
    }
};
constexpr TSeries k_series{};

// c_0 - u (c_1 - u (c_2 - ...)): each partial sum stays between 0 and its leading coefficient,
// since consecutive coefficients fall by a factor of 20 or more and u < 1.
inline uint64_t Horner(const uint64_t (&c)[9], uint64_t u) {
    uint64_t p = c[8];
    for (int k = 7; k >= 0; --k) p = c[k] - MulHi(u, p);
    return p;
}

// 5^j for 0 <= j <= 27 (all below 2^64).
struct TPow5Table {
    uint64_t m_p[28];
    constexpr TPow5Table() : m_p() {
        m_p[0] = 1;
        for (int j = 1; j < 28; ++j) m_p[j] = m_p[j - 1] * 5;
    }
};
constexpr TPow5Table k_pow5{};

// 2^176 / 10^34, truncated (between 2^63 and 2^64): 2^127 / 10^34 continued bit by bit.
constexpr uint64_t UnitsToBinary() {
    const u128 d = Pow10(34);
    u128 q = (u128{1} << 127) / d;
    u128 r = (u128{1} << 127) - q * d;
    for (int i = 0; i < 49; ++i) {
        r <<= 1;
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1;
        }
    }
    return static_cast<uint64_t>(q);
}
constexpr uint64_t k_unitsToBinary = UnitsToBinary();
static_assert(k_unitsToBinary >> 63 == 1, "the reciprocal is normalised");

}  // namespace

bool RoundedSinCosOfUnits(u128 theta, bool sine, TDecimal& out) {
    // theta / 10^34 = m 2^-e with 2^63 <= m < 2^64: the top 64 bits of theta times the scaled
    // reciprocal; three truncations, 4E-19 of the value at most.
    const int lz = __builtin_clzll(static_cast<uint64_t>(theta >> 64));  // theta >= 2^86
    const uint64_t top = static_cast<uint64_t>((theta << lz) >> 64);
    const u128 product = static_cast<u128>(top) * k_unitsToBinary;
    const bool full = (product >> 127) != 0;
    const uint64_t m = static_cast<uint64_t>(full ? product >> 64 : product >> 63);
    int e = 48 + lz + (full ? 0 : 1);  // e >= 64: theta < 1
    // theta and u = theta^2 as fractions of 2^64 (u good to 1E-19 absolute, which moves
    // 1 - u C and 1 - u Q by less than that).
    const uint64_t fraction = m >> (e - 64);
    const uint64_t u = MulHi(fraction, fraction);
    uint64_t v;
    if (sine) {
        v = m - MulHi(m, MulHi(u, Horner(k_series.m_sin, u)));  // at least 0.89 m
        if ((v >> 63) == 0) {
            v <<= 1;
            ++e;
        }
    } else {
        v = uint64_t{0} - MulHi(u, Horner(k_series.m_cos, u));  // 2^64 (1 - u C), above 2^63
        e = 64;
    }
    // The value v 2^-e (below 1, at least 1E-8) in decimal: w = v 10^j = v 5^j 2^(j - e) with
    // j chosen from the binary exponent so that w has 17 or 18 digits.
    const int estimate = ((63 - e) * 1233) >> 12;  // floor(log10 of the value), or one less
    const int j = 16 - estimate;
    const uint64_t w = static_cast<uint64_t>((static_cast<u128>(v) * k_pow5.m_p[j]) >> (e - j));
    // The digit-by-digit road's fifteen digits differ from the true value by less than 8.2E-14
    // of it. Each of its truncations loses under 1E-14: the registers to fifteen digits and the
    // quotient put 3E-14 on t; the square doubles that and the square and the sum add 2E-14;
    // the root halves the 8E-14 and adds its own, an odd mantissa's dropped unit and the
    // reciprocal's, 3E-14; the table's rounded angles add under 5E-15. This value is within a
    // unit of w's last digit. 1.1E-13 of w, plus that unit, bounds both.
    const uint64_t margin = w / 9000000000000ULL + 1;
    const bool eighteen = w >= k_pow10[17];
    const uint64_t unit = eighteen ? 1000000 : 100000;  // one unit of the twelfth digit
    uint64_t twelve = eighteen ? w / 1000000 : w / 100000;
    const uint64_t rest = w - twelve * unit;
    const uint64_t half = unit / 2;
    if (rest + margin >= half && rest <= half + margin) return false;
    int exp = estimate + (eighteen ? 1 : 0);
    if (rest > half && ++twelve == 1000000000000ULL) {
        twelve = 100000000000ULL;
        ++exp;
    }
    DecSetValue(out, k_decKindPositive, exp, dec_internal::BinToBcd(twelve * 1000));
    return true;
}

}  // namespace decfixed
