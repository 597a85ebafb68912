// Differential tests of routines whose inner method was changed for speed: the
// earlier method is kept here, and a million random operands must give the
// same digits and status through both.
#include <gtest/gtest.h>

#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/tests/dec_test_support.h"

using dec_test::RawText;

namespace {

using dec_internal::BcdToBin;
using dec_internal::BinToBcd;
using dec_internal::UInt128;

constexpr int k_operands = 1000000;

uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A 15-digit BCD mantissa with a leading digit 1-9; now and then 12 digits only
// (as rounded values have) or a run of nines.
uint64_t RandomMantissa(uint64_t& state) {
    const uint64_t r = Mix(state);
    uint64_t n = 100000000000000ULL + r % 900000000000000ULL;
    switch ((r >> 60) & 3) {
        case 0: n -= n % 1000; break;
        case 1: n = n - n % 1000000 + 999999; break;
        default: break;
    }
    return BinToBcd(n);
}

// The integer square root as it was: Newton's iteration from a power of two above.
uint64_t NewtonRoot(UInt128 n) {
    if (n == 0) return 0;
    const auto hi = static_cast<uint64_t>(n >> 64);
    const int bits = hi ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<uint64_t>(n));
    uint64_t x = 1ULL << ((bits + 1) / 2);
    for (;;) {
        const uint64_t next = static_cast<uint64_t>((x + static_cast<uint64_t>(n / x)) >> 1);
        if (next >= x) return x;
        x = next;
    }
}

TEST(FastPathDifferential, SquareRootMatchesNewtonIteration) {
    uint64_t state = 17;
    for (int i = 0; i < k_operands; ++i) {
        TDecimal x{};
        DecSetValue(x, 1, int32_t(Mix(state) % 1001) - 500, RandomMantissa(state));
        uint64_t mant = BcdToBin(x.m_mant);
        const bool even = (x.m_exp & 1) == 0;
        bool sticky = even && (mant & 1);
        mant -= sticky ? 1 : 0;
        const UInt128 n = UInt128(mant) * (even ? 100000000000000ULL : 1000000000000000ULL);
        const uint64_t root = NewtonRoot(n);
        sticky = sticky || UInt128(root) * root != n;
        TDecimal out{};
        const TDecStatus status = DecSqrtRaw(x, out);
        ASSERT_EQ(out.m_mant, BinToBcd(root)) << RawText(x);
        ASSERT_EQ(out.m_exp, x.m_exp >> 1) << RawText(x);
        ASSERT_EQ(status, sticky ? k_decStatusInexact : k_decStatusOk) << RawText(x);
    }
}

}  // namespace
