// Differential tests of the tangent's rotation registers: the earlier method (counts by
// subtraction on the whole register, rotations that divide by compile-time powers of ten through
// a dispatch) is kept here, and a million random angles must give the same registers through the
// windowed counts and the reciprocal divisions. Both reciprocal divisions by 10^n are also checked
// against the hardware division on every power and on random and edge numerators.
#include <gtest/gtest.h>

#include <cstdint>

#include "decimal/dec_core_internal.h"
#include "decimal/dec_real_fixed.h"
#include "decimal/tests/trig_earlier_rotation.h"

namespace {

using decfixed::u128;

constexpr int k_cases = 1000000;

uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

TEST(TrigRotationDifferential, RegistersMatchTheSubtractionLoops) {
    using namespace decfixed;
    const u128 low = Pow10(26);        // 1E-8: below it tan theta = theta
    const u128 high = k_halfPi34 / 2;  // pi/4
    uint64_t state = 41;
    for (int i = 0; i < k_cases; ++i) {
        const uint64_t r = Mix(state);
        u128 theta;
        if (r % 8 == 1) {
            // A sum of table angles, one unit off or exact: each level's count sits on its edge,
            // and runs of nine counts give the registers their largest values.
            theta = 0;
            for (int k = 1; k <= 7; ++k) {
                const uint64_t c = (r >> (4 * k)) % 16;
                theta += AtanUnits(k) * (c > 9 ? 9 : c) / (k == 1 && c > 7 ? 2 : 1);
            }
            theta = theta + (r >> 40) % 3 - 1;
        } else if (r % 8 == 0) {
            // Next to a multiple of a table angle: the counts change there.
            const int k = 1 + static_cast<int>((r >> 3) % 7);
            theta = AtanUnits(k) * (1 + (r >> 8) % 9) + ((r >> 16) % 5) - 2;
        } else {
            // Log-uniform over the range: every leading count pattern.
            const int digits = 27 + static_cast<int>((r >> 3) % 8);
            theta = (static_cast<u128>(Mix(state)) << 64 | Mix(state)) % Pow10(digits);
        }
        if (theta < low || theta > high) continue;
        const TTanRotation ours = TanRotation(theta);
        const TTanRotation earlier = trig_earlier::TanRotation(theta);
        ASSERT_EQ(ours.m_x, earlier.m_x) << static_cast<double>(theta);
        ASSERT_EQ(ours.m_y, earlier.m_y) << static_cast<double>(theta);
        ASSERT_EQ(ours.m_extra, earlier.m_extra) << static_cast<double>(theta);
    }
}

TEST(TrigRotationDifferential, ReciprocalDivisionByPowersOfTen) {
    using namespace decfixed;
    uint64_t state = 43;
    for (int n = 1; n < 20; ++n) {
        const uint64_t d = k_pow10[n];
        const uint64_t edges[] = {0,
                                  1,
                                  d - 1,
                                  d,
                                  d + 1,
                                  2 * d - 1,
                                  UINT64_MAX,
                                  UINT64_MAX - 1,
                                  UINT64_MAX / d * d,
                                  UINT64_MAX / d * d - 1,
                                  uint64_t{1} << 63};
        for (uint64_t v : edges) ASSERT_EQ(DivPow10(v, n), v / d) << v << " / 10^" << n;
        for (int i = 0; i < k_cases / 19; ++i) {
            const uint64_t v = Mix(state) >> (Mix(state) % 64);
            ASSERT_EQ(DivPow10(v, n), v / d) << v << " / 10^" << n;
        }
    }
}

// The BCD word read as it was, digit by digit.
uint64_t EarlierBcdToBin(uint64_t bcd) {
    uint64_t v = 0;
    for (int shift = 60; shift >= 0; shift -= 4) v = v * 10 + ((bcd >> shift) & 15);
    return v;
}

TEST(TrigRotationDifferential, BcdWordsReadAsByTheDigitLoop) {
    // Any 64-bit word, valid BCD or not (raw mantissas may carry a nibble above 9).
    const uint64_t edges[] = {0,
                              0x0999999999999999ULL,
                              0x9999999999999999ULL,
                              UINT64_MAX,
                              0x0100000000000000ULL,
                              0x0FFFFFFFFFFFFFFFULL,
                              1,
                              0xF};
    for (uint64_t v : edges) ASSERT_EQ(decfixed::BcdToBin(v), EarlierBcdToBin(v)) << v;
    uint64_t state = 53;
    for (int i = 0; i < k_cases; ++i) {
        uint64_t v = Mix(state);
        if (i % 2 == 0) v = dec_internal::BinToBcd(v % 10000000000000000ULL);
        ASSERT_EQ(decfixed::BcdToBin(v), EarlierBcdToBin(v)) << v;
    }
}

TEST(TrigRotationDifferential, BoundedReciprocalDivisionByPowersOfTen) {
    using namespace decfixed;
    constexpr uint64_t k_bound = uint64_t{1} << 61;
    uint64_t state = 47;
    for (int n = 1; n < 20; ++n) {
        const uint64_t d = k_pow10[n];
        const uint64_t edges[] = {0,
                                  1,
                                  d - 1,
                                  d,
                                  d + 1,
                                  2 * d - 1,
                                  k_bound - 1,
                                  k_bound - 2,
                                  (k_bound - 1) / d * d,
                                  (k_bound - 1) / d * d - 1};
        for (uint64_t v : edges) {
            if (v >= k_bound) continue;  // 10^n near and above 2^61
            ASSERT_EQ(DivPow10Below2p61(v, n), v / d) << v << " / 10^" << n;
        }
        for (int i = 0; i < k_cases / 19; ++i) {
            const uint64_t v = (Mix(state) >> 3) >> (Mix(state) % 61);
            ASSERT_EQ(DivPow10Below2p61(v, n), v / d) << v << " / 10^" << n;
            // Every multiple of 10^n and its neighbour below, where a low estimate would show.
            const uint64_t m = (Mix(state) >> 3) / d * d;
            if (m != 0) {
                ASSERT_EQ(DivPow10Below2p61(m - 1, n), (m - 1) / d);
            }
            ASSERT_EQ(DivPow10Below2p61(m, n), m / d);
        }
    }
}

}  // namespace
