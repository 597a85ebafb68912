// Internal to the real-function kernels: the registers of the digit-by-digit methods held as
// binary integers that count units of a fixed power of ten (a register of 34 decimals is the
// value times 10^34). A decimal shift is a multiplication or division by a power of ten; the
// digits, truncations and counts are those of the BCD registers.
#pragma once

#include <cstdint>
#include <type_traits>

#include "decimal/dec_func_tables.h"
#include "decimal/dec_types.h"

namespace decfixed {

using u128 = unsigned __int128;

inline constexpr uint64_t k_pow10[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

struct TPow10Table {
    u128 m_p[39];
    constexpr TPow10Table() : m_p() {
        m_p[0] = 1;
        for (int i = 1; i < 39; ++i) m_p[i] = m_p[i - 1] * 10;
    }
};
inline constexpr TPow10Table k_pow10Wide{};
// 10^n for 0 <= n <= 38.
constexpr u128 Pow10(int n) { return k_pow10Wide.m_p[n]; }

// The value of a BCD word read as a decimal integer, the sum of its nibbles times their powers
// of ten (also for nibbles above 9), combined pairwise in lanes: no lane can overflow.
constexpr uint64_t BcdToBin(uint64_t bcd) {
    uint64_t v = (bcd & 0x0F0F0F0F0F0F0F0FULL) + ((bcd >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
    v = (v & 0x00FF00FF00FF00FFULL) + ((v >> 8) & 0x00FF00FF00FF00FFULL) * 100;
    v = (v & 0x0000FFFF0000FFFFULL) + ((v >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
    return (v & 0xFFFFFFFFULL) + (v >> 32) * 100000000ULL;
}
// The BCD word of v < 10^16.
constexpr uint64_t BinToBcd(uint64_t v) {
    uint64_t bcd = 0;
    for (int shift = 0; v != 0; shift += 4, v /= 10) bcd |= (v % 10) << shift;
    return bcd;
}
constexpr u128 Bcd32ToBin(const TDecBcd32& r) {
    return static_cast<u128>(BcdToBin(r.m_high)) * Pow10(16) + BcdToBin(r.m_low);
}

// v / d for a divisor below 2^64: two hardware divisions instead of the 128-bit library call
// (the high word's remainder is below d, so the second quotient fits 64 bits).
inline u128 DivU64(u128 v, uint64_t d) {
#if defined(__x86_64__)
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    uint64_t rem = hi % d;
    uint64_t lo;
    __asm__("divq %[d]" : "=a"(lo), "+d"(rem) : [d] "r"(d), "a"(static_cast<uint64_t>(v)));
    return (static_cast<u128>(hi / d) << 64) | lo;
#else
    return v / d;
#endif
}

// Calls f with std::integral_constant<int, n> for 0 <= n <= 19, so that a loop over one digit
// level divides by a compile-time power of ten (a multiplication) instead of a variable one.
template <typename F>
inline void WithPow10(int n, F&& f) {
    switch (n) {
        case 0:
            f(std::integral_constant<int, 0>{});
            break;
        case 1:
            f(std::integral_constant<int, 1>{});
            break;
        case 2:
            f(std::integral_constant<int, 2>{});
            break;
        case 3:
            f(std::integral_constant<int, 3>{});
            break;
        case 4:
            f(std::integral_constant<int, 4>{});
            break;
        case 5:
            f(std::integral_constant<int, 5>{});
            break;
        case 6:
            f(std::integral_constant<int, 6>{});
            break;
        case 7:
            f(std::integral_constant<int, 7>{});
            break;
        case 8:
            f(std::integral_constant<int, 8>{});
            break;
        case 9:
            f(std::integral_constant<int, 9>{});
            break;
        case 10:
            f(std::integral_constant<int, 10>{});
            break;
        case 11:
            f(std::integral_constant<int, 11>{});
            break;
        case 12:
            f(std::integral_constant<int, 12>{});
            break;
        case 13:
            f(std::integral_constant<int, 13>{});
            break;
        case 14:
            f(std::integral_constant<int, 14>{});
            break;
        case 15:
            f(std::integral_constant<int, 15>{});
            break;
        case 16:
            f(std::integral_constant<int, 16>{});
            break;
        case 17:
            f(std::integral_constant<int, 17>{});
            break;
        case 18:
            f(std::integral_constant<int, 18>{});
            break;
        default:
            f(std::integral_constant<int, 19>{});
            break;
    }
}

// v / 10^n (1 <= n <= 19) for any 64-bit v by one multiplication, with n known only at run
// time: v / 10^n = (v >> n) / 5^n, and for a numerator below 2^63 the quotient by 5^n is the
// high part of its product with the reciprocal 2^(63 + l) / 5^n rounded up (5^n <= 2^l), the
// product shifted right by 63 + l; the rounding error stays below one unit of the quotient.
struct TDivPow10Table {
    uint64_t m_mul[20];
    int m_shift[20];  // l - 1: the shift after taking the high 64 bits
    constexpr TDivPow10Table() : m_mul(), m_shift() {
        u128 five = 1;
        for (int n = 1; n < 20; ++n) {
            five *= 5;
            int l = 0;
            while ((u128{1} << l) < five) ++l;
            m_mul[n] = static_cast<uint64_t>((u128{1} << (63 + l)) / five + 1);
            m_shift[n] = l - 1;
        }
    }
};
inline constexpr TDivPow10Table k_divPow10{};
inline uint64_t DivPow10(uint64_t v, int n) {
    const u128 product = static_cast<u128>(v >> n) * k_divPow10.m_mul[n];
    return static_cast<uint64_t>(product >> 64) >> k_divPow10.m_shift[n];
}

// v / 10^n (1 <= n <= 19) for v < 2^61 by one multiplication and one shift: with
// 10^n <= 2^l and m = 2^(61 + l) / 10^n rounded up (m < 2^62), floor(v m / 2^(61 + l)) exceeds
// v / 10^n by less than v / 2^(61 + l) < 2^-l <= 10^-n, too little to reach the next integer.
struct TDivPow10Below2p61Table {
    uint64_t m_mul[20];
    int m_shift[20];  // l - 3: the shift after taking the high 64 bits
    constexpr TDivPow10Below2p61Table() : m_mul(), m_shift() {
        u128 d = 1;
        for (int n = 1; n < 20; ++n) {
            d *= 10;
            int l = 0;
            while ((u128{1} << l) < d) ++l;
            m_mul[n] = static_cast<uint64_t>(((u128{1} << (61 + l)) + d - 1) / d);
            m_shift[n] = l - 3;
        }
    }
};
inline constexpr TDivPow10Below2p61Table k_divPow10Below2p61{};
inline uint64_t DivPow10Below2p61(uint64_t v, int n) {
    const u128 product = static_cast<u128>(v) * k_divPow10Below2p61.m_mul[n];
    return static_cast<uint64_t>(product >> 64) >> k_divPow10Below2p61.m_shift[n];
}

// Table entries in units of 10^-34: atan(10^-k) (k = 1..7) and ln(1 + 10^-k) (k = 0..7).
struct TUnitTables {
    u128 m_atan[8];
    u128 m_ln[8];
    constexpr TUnitTables() : m_atan(), m_ln() {
        for (int k = 0; k < 8; ++k) {
            if (k > 0) m_atan[k] = static_cast<u128>(BcdToBin(DecAtanTable[7 - k])) * Pow10(19 - k);
            m_ln[k] = static_cast<u128>(BcdToBin(DecLnTable[7 - k])) * Pow10(19 - k);
        }
    }
};
inline constexpr TUnitTables k_unitTables{};
constexpr u128 AtanUnits(int k) { return k_unitTables.m_atan[k]; }
constexpr u128 LnUnits(int k) { return k_unitTables.m_ln[k]; }

inline constexpr int k_scale = 34;  // the angle and logarithm registers
inline constexpr u128 k_halfPi34 = Bcd32ToBin(k_decHalfPi32) * 10000;
inline constexpr u128 k_ln10_34 = Bcd32ToBin(k_decLn10_32) * 10000;
// pi/180 and pi/200 to 19 decimals (rounded), for the conversions of exact register angles.
inline constexpr uint64_t k_piOver180_19 = 174532925199432958ULL;
inline constexpr uint64_t k_piOver200_19 = 157079632679489662ULL;

// The 15 digits (nibbles 14..0) of a mantissa as an integer.
inline uint64_t MantDigits(const TDecimal& x) { return BcdToBin(x.m_mant & 0x0FFFFFFFFFFFFFFFULL); }

// x in units of 10^-scale, truncated (x finite, |x| * 10^scale < 2^127).
u128 ToUnits(const TDecimal& x, int scale);
// A finite value from units of 10^-scale: 15 significant digits, truncated; status 1 when a
// non-zero digit was dropped. Only the value fields of out are written.
TDecStatus FromUnits(u128 v, int scale, bool negative, TDecimal& out);
// Number of decimal digits of v (0 for 0).
int DigitCount(u128 v);

// The rotation registers of tan theta for 10^-8 <= theta <= pi/4 (theta in units of 10^-34):
// theta pseudo-divided over atan(10^-k), k = 1..7, then X = 1 and Y = the remainder rotated
// back by those angles. tan theta = Y / X, X in units of 10^-18 and Y of 10^-(18 + extra).
struct TTanRotation {
    uint64_t m_x;
    uint64_t m_y;
    int m_extra;
};
TTanRotation TanRotation(u128 theta);
// What the kernels make of the registers, computed on binary mantissas: X and Y to 15 digits
// (truncated), t = Y / X or X / Y to 15 digits (cotangent set), and, for the second routine,
// 1 / sqrt(t^2 + 1) through the truncating product, sum, square root and quotient of the raw
// layer. The results are the raw layer's records (positive, normalised mantissa, flags 1).
void TanCotOfRotation(const TTanRotation& r, bool cotangent, TDecimal& out);
void InverseHypotOfRotation(const TTanRotation& r, bool cotangent, TDecimal& out);

// sin theta (sine set) or cos theta for 10^-8 <= theta <= pi/4 (theta in units of 10^-34),
// normalised to twelve digits as DecNormalize makes of the digit-by-digit result (that
// rounding, status 1, guard digits zero): false, out untouched, where the result lies too near
// a rounding midpoint to decide without the digit-by-digit road.
bool RoundedSinCosOfUnits(u128 theta, bool sine, TDecimal& out);

// atan(t) for 0 <= t < 1 in units of 10^-34 (inverse pseudo-division over the atan table).
u128 AtanUnitsOf(const TDecimal& t);
// -ln(1 - u) for a deficit 1E-7 <= u < 1 in units of 10^-34 (pseudo-multiplication in
// deficit form, then the remainder term).
u128 LnDeficitUnits(const TDecimal& u);
// ln|x| of a finite non-zero x, in units of 10^-34, with its sign (false for x >= 1).
u128 LnUnitsOf(const TDecimal& x, bool& negative);
// e^rho and e^rho - 1 of a small rho >= 0 (negated when negative is set): rho / (1 - rho/2).
TDecStatus ExpSmall(const TDecimal& rho, bool negative, TDecimal* ex, TDecimal* exm1);
// Splits units (of 10^-30) into k ln 10 + r with the 32-digit ln 10: units <- r, returns k;
// 50000 or more returns 50000 and leaves units.
int32_t SplitLn10Units(u128& units);
// e^p and e^p - 1 for p = (negative ? -1 : 1) * units / 10^30 with units < 10^36;
// either output may be null. Returns the status.
TDecStatus ExpOfUnits(u128 units, bool negative, TDecimal* ex, TDecimal* exm1);

}  // namespace decfixed
