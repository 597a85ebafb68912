// Helpers shared by the core's source files only: kind tests, binary <-> BCD conversion of
// mantissas and digit shifts that report what they dropped.
#pragma once

#include <array>
#include <cstdint>

#include "decimal/dec_core.h"

namespace dec_internal {

__extension__ typedef unsigned __int128 UInt128;

// 10^15: one past the largest 15-digit mantissa, as a binary integer.
inline constexpr uint64_t k_pow15 = 1000000000000000ULL;

constexpr bool IsFiniteKind(int8_t kind) { return kind == 1 || kind == -1 || kind == 3; }
constexpr bool IsNegativeKind(int8_t kind) { return kind < 0; }

// Sixteen BCD nibbles to binary (0 .. 10^16 - 1), pairwise in lanes, no digit loop.
inline uint64_t BcdToBin(uint64_t x) {
    x = (x & 0x0F0F0F0F0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
    x = (x & 0x00FF00FF00FF00FFULL) + ((x >> 8) & 0x00FF00FF00FF00FFULL) * 100;
    x = (x & 0x0000FFFF0000FFFFULL) + ((x >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
    return (x & 0xFFFFFFFFULL) + (x >> 32) * 100000000ULL;
}

// Eight BCD nibbles (the low 32 bits of x) to binary.
inline uint64_t Bcd8ToBin(uint64_t x) {
    x &= 0xFFFFFFFFULL;
    x = (x & 0x0F0F0F0FULL) + ((x >> 4) & 0x0F0F0F0FULL) * 10;
    x = (x & 0x00FF00FFULL) + ((x >> 8) & 0x00FF00FFULL) * 100;
    return (x & 0xFFFFULL) + (x >> 16) * 10000;
}

// The BCD of every n < 10000.
inline constexpr auto k_bcd4Table = [] {
    std::array<uint16_t, 10000> t{};
    for (int n = 0; n < 10000; ++n) {
        t[n] = static_cast<uint16_t>((n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 |
                                     n % 10);
    }
    return t;
}();

// Binary n < 10^16 to sixteen BCD nibbles, four digits per table look-up.
inline uint64_t BinToBcd(uint64_t n) {
    const auto hi = static_cast<uint32_t>(n / 100000000ULL);
    const auto lo = static_cast<uint32_t>(n - hi * 100000000ULL);
    const uint32_t hiHi = hi / 10000;
    const uint32_t loHi = lo / 10000;
    return static_cast<uint64_t>(k_bcd4Table[hiHi]) << 48 |
           static_cast<uint64_t>(k_bcd4Table[hi - hiHi * 10000]) << 32 |
           static_cast<uint64_t>(k_bcd4Table[loHi]) << 16 | k_bcd4Table[lo - loHi * 10000];
}

// n / d and its remainder for a quotient that fits 64 bits (the caller checks that the high
// word of n is below d): one hardware division instead of the 128-bit library call.
inline uint64_t DivNarrow(UInt128 n, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__)
    uint64_t q;
    uint64_t r = static_cast<uint64_t>(n >> 64);
    __asm__("divq %[d]" : "=a"(q), "+d"(r) : [d] "r"(d), "a"(static_cast<uint64_t>(n)));
    rem = r;
    return q;
#else
    const auto q = static_cast<uint64_t>(n / d);
    rem = static_cast<uint64_t>(n - static_cast<UInt128>(q) * d);
    return q;
#endif
}

// m shifted right by n >= 0 digits, truncating; `dropped` is set when a non-zero digit is lost.
inline uint64_t ShiftRightTrunc(uint64_t m, int n, bool& dropped) {
    if (n <= 0) {
        dropped = false;
        return m;
    }
    if (n >= 16) {
        dropped = m != 0;
        return 0;
    }
    dropped = (m & ((1ULL << (4 * n)) - 1)) != 0;
    return m >> (4 * n);
}

}  // namespace dec_internal
