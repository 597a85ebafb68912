// Differential tests of routines whose inner method was changed for speed: the
// earlier method is kept here, and a million random operands must give the
// same digits and status through both.
#include <gtest/gtest.h>

#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_real_fixed.h"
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

// The digit count and the conversion from register units as they were: a scan
// over the powers of ten and a division by a power of ten chosen at run time.
int ScanDigitCount(decfixed::u128 v) {
    using decfixed::k_pow10;
    using decfixed::Pow10;
    if ((v >> 64) == 0) {
        const uint64_t w = static_cast<uint64_t>(v);
        int d = 0;
        while (d < 20 && w >= k_pow10[d]) ++d;
        return d;
    }
    int d = 19;
    while (d < 39 && v >= Pow10(d)) ++d;
    return d;
}

TDecStatus FromUnitsByDivision(decfixed::u128 v, int scale, bool negative, TDecimal& out) {
    using decfixed::k_pow10;
    if (v == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return 0;
    }
    const int digits = ScanDigitCount(v);
    const int drop = digits - 15;
    uint64_t m;
    TDecStatus status = 0;
    if (drop > 0 && (v >> 64) == 0) {
        const uint64_t w = static_cast<uint64_t>(v);
        m = w / k_pow10[drop];
        status = (m * k_pow10[drop] != w) ? 1 : 0;
    } else if (drop > 0) {
        const decfixed::u128 p = decfixed::Pow10(drop);
        const decfixed::u128 q = v / p;
        status = (q * p != v) ? 1 : 0;
        m = static_cast<uint64_t>(q);
    } else {
        m = static_cast<uint64_t>(v) * k_pow10[-drop];
    }
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, digits - 1 - scale,
                decfixed::BinToBcd(m));
    return status;
}

TEST(FastPathDifferential, FromUnitsMatchesDivisionByScannedPower) {
    uint64_t state = 23;
    for (int i = 0; i < k_operands; ++i) {
        // 1 to 38 digits, now and then an exact power of ten or one below it.
        const int digits = 1 + static_cast<int>(Mix(state) % 38);
        const decfixed::u128 top = decfixed::Pow10(digits);
        decfixed::u128 v = ((static_cast<decfixed::u128>(Mix(state)) << 64) | Mix(state)) % top;
        switch (Mix(state) % 8) {
            case 0: v = top / 10; break;
            case 1: v = top - 1; break;
            case 2: v -= v % decfixed::Pow10(digits / 2); break;  // trailing zeros
            default: break;
        }
        const int scale = static_cast<int>(Mix(state) % 40);
        const bool negative = (Mix(state) & 1) != 0;
        ASSERT_EQ(decfixed::DigitCount(v), ScanDigitCount(v));
        TDecimal ours{}, earlier{};
        const TDecStatus status = decfixed::FromUnits(v, scale, negative, ours);
        ASSERT_EQ(status, FromUnitsByDivision(v, scale, negative, earlier));
        ASSERT_EQ(ours.m_mant, earlier.m_mant);
        ASSERT_EQ(ours.m_exp, earlier.m_exp);
        ASSERT_EQ(ours.m_kind, earlier.m_kind);
    }
}

// The finite division as it was: the quotient from the 128-bit library division.
TDecStatus DivideWide(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    uint64_t dividend = BcdToBin(a.m_mant);
    const uint64_t divisor = BcdToBin(b.m_mant);
    int32_t exp = a.m_exp - b.m_exp;
    if (b.m_mant > a.m_mant) {
        dividend *= 10;
        exp -= 1;
    }
    const UInt128 scaled = static_cast<UInt128>(dividend) * 100000000000000ULL;
    const uint64_t q = static_cast<uint64_t>(scaled / divisor);
    const bool sticky = static_cast<uint64_t>(scaled - static_cast<UInt128>(q) * divisor) != 0;
    const bool negative = (a.m_kind < 0) != (b.m_kind < 0);
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, exp, BinToBcd(q));
    return DecAlignLeading(sticky ? k_decStatusInexact : k_decStatusOk, out);
}

TEST(FastPathDifferential, DivisionMatchesWideDivision) {
    uint64_t state = 31;
    for (int i = 0; i < k_operands; ++i) {
        TDecimal a{}, b{};
        const uint64_t r = Mix(state);
        DecSetValue(a, (r & 1) ? -1 : 1, int32_t(r % 1001) - 500, RandomMantissa(state));
        DecSetValue(b, (r & 2) ? -1 : 1, int32_t((r >> 16) % 1001) - 500, RandomMantissa(state));
        // Now and then a raw dividend with a carry digit.
        if ((r >> 40) % 8 == 0) a.m_mant = (a.m_mant >> 4) | (uint64_t{1 + (r >> 44) % 9} << 60);
        TDecimal ours{}, earlier{};
        const TDecStatus status = DecDivFinite(a, b, ours);
        ASSERT_EQ(status, DivideWide(a, b, earlier)) << RawText(a) << " / " << RawText(b);
        ASSERT_EQ(ours.m_mant, earlier.m_mant) << RawText(a) << " / " << RawText(b);
        ASSERT_EQ(ours.m_exp, earlier.m_exp) << RawText(a) << " / " << RawText(b);
        ASSERT_EQ(ours.m_kind, earlier.m_kind) << RawText(a) << " / " << RawText(b);
    }
}

}  // namespace
