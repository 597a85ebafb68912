// Differential tests of the tangent's rotation registers: the earlier method (rotations that
// divide by compile-time powers of ten through a dispatch) is kept here, and a million random
// angles must give the same registers through the reciprocal divisions. The reciprocal division by
// 10^n is also checked against the hardware division on every power and on random and edge
// numerators.
#include <gtest/gtest.h>

#include <cstdint>

#include "decimal/dec_real_fixed.h"

namespace {

using decfixed::u128;

constexpr int k_cases = 1000000;

uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The rotation as it was.
decfixed::TTanRotation EarlierTanRotation(u128 theta) {
    using namespace decfixed;
    unsigned q[8] = {};
    int first = 8;
    for (int k = 1; k <= 7; ++k) {
        const u128 a = AtanUnits(k);
        while (theta >= a) {
            theta -= a;
            ++q[k];
        }
        if (q[k] != 0 && first == 8) first = k;
    }
    const int s = first - 1;
    uint64_t x = k_pow10[18];
    uint64_t y = static_cast<uint64_t>(DivU64(theta, k_pow10[16 - s]));
    for (int k = 7; k >= first; --k) {
        if (q[k] == 0) continue;
        WithPow10(s + k, [&](auto dy) {
            WithPow10(k - s, [&](auto dx) {
                for (unsigned i = 0; i < q[k]; ++i) {
                    const uint64_t xOld = x;
                    x -= y / k_pow10[dy];
                    y += xOld / k_pow10[dx];
                }
            });
        });
    }
    x -= 1;
    return {x, y, s};
}

TEST(TrigRotationDifferential, RegistersMatchTheSubtractionLoops) {
    using namespace decfixed;
    const u128 low = Pow10(26);        // 1E-8: below it tan theta = theta
    const u128 high = k_halfPi34 / 2;  // pi/4
    uint64_t state = 41;
    for (int i = 0; i < k_cases; ++i) {
        const uint64_t r = Mix(state);
        u128 theta;
        if (r % 8 == 0) {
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
        const TTanRotation earlier = EarlierTanRotation(theta);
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

}  // namespace
