// The word-parallel and binary fast paths of the core against straightforward digit-by-digit
// implementations kept here: BCD add and subtract, the 32-digit subtraction, the digit-serial
// product, long division, the five-times square root, and an exact 128-bit reference for sums
// of 15-digit operands rounded once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/tests/dec_test_support.h"

using dec_test::RawText;
using dec_test::Text;

namespace {

__extension__ typedef unsigned __int128 UInt128;

struct TRandom {
    uint64_t m_state;
    uint64_t Next() {  // splitmix64
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // n random BCD digits from nibble 0 up; sometimes long runs of 0 or 9 to reach the carries.
    uint64_t Digits(int n) {
        const int style = Below(4);
        uint64_t m = 0;
        for (int i = 0; i < n; ++i) {
            uint64_t d = static_cast<uint64_t>(Below(10));
            if (style == 1 && Below(4)) d = 9;
            if (style == 2 && Below(4)) d = 0;
            m |= d << (4 * i);
        }
        return m;
    }
    // An aligned 15-digit mantissa, guard digits included.
    uint64_t Mantissa() { return (static_cast<uint64_t>(1 + Below(9)) << 56) | Digits(14); }
};

int Nibble(uint64_t m, int i) { return static_cast<int>((m >> (4 * i)) & 0xF); }

uint64_t RefBcdAdd(uint64_t a, uint64_t b) {
    uint64_t r = 0;
    int carry = 0;
    for (int i = 0; i < 16; ++i) {
        int d = Nibble(a, i) + Nibble(b, i) + carry;
        carry = d >= 10;
        r |= static_cast<uint64_t>(d - 10 * carry) << (4 * i);
    }
    return r;
}

uint64_t RefBcdSub(uint64_t a, uint64_t b) {  // b - a
    uint64_t r = 0;
    int borrow = 0;
    for (int i = 0; i < 16; ++i) {
        int d = Nibble(b, i) - Nibble(a, i) - borrow;
        borrow = d < 0;
        r |= static_cast<uint64_t>(d + 10 * borrow) << (4 * i);
    }
    return r;
}

// The digit-serial product: per digit of a, shift the accumulator right with sticky and add
// the multiples of b chosen by the digit's bits.
TDecStatus RefMulMantissa(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    const uint64_t b2 = RefBcdAdd(b.m_mant, b.m_mant);
    const uint64_t b4 = RefBcdAdd(b2, b2);
    const uint64_t b8 = RefBcdAdd(b4, b4);
    uint64_t acc = 0;
    bool sticky = false;
    for (int i = 0; i < 15; ++i) {
        if (acc & 0xF) sticky = true;
        acc >>= 4;
        const int d = Nibble(a.m_mant, i);
        if (d & 1) acc = RefBcdAdd(acc, b.m_mant);
        if (d & 2) acc = RefBcdAdd(acc, b2);
        if (d & 4) acc = RefBcdAdd(acc, b4);
        if (d & 8) acc = RefBcdAdd(acc, b8);
    }
    DecSetValue(out, (a.m_kind < 0) != (b.m_kind < 0) ? -1 : 1, a.m_exp + b.m_exp, acc);
    return sticky ? 1 : 0;
}

TDecStatus RefDivFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    uint64_t rem = a.m_mant;
    int32_t exp = a.m_exp - b.m_exp;
    if (b.m_mant > a.m_mant) {
        rem <<= 4;
        exp -= 1;
    }
    const uint64_t q = DecBcdLongDivide(rem, b.m_mant);
    DecSetValue(out, (a.m_kind < 0) != (b.m_kind < 0) ? -1 : 1, exp, q);
    return DecAlignLeading(rem != 0 ? 1 : 0, out);
}

// The five-times method: subtract 5, 15, 25, ... scaled, from 5m.
TDecStatus RefSqrt(const TDecimal& x, TDecimal& out) {
    const uint64_t m = x.m_mant;
    uint64_t rem = RefBcdAdd(RefBcdAdd(RefBcdAdd(m, m), RefBcdAdd(m, m)), m);
    bool sticky = false;
    if ((x.m_exp & 1) == 0) {
        sticky = (rem & 0xF) != 0;
        rem >>= 4;
    }
    uint64_t trial = 0x0050000000000000ULL;
    uint64_t increment = 0x0100000000000000ULL;
    uint64_t adjust = 0x04B0000000000000ULL;
    for (;;) {
        while (rem >= trial) {
            rem = RefBcdSub(trial, rem);
            trial = RefBcdAdd(trial, increment);
        }
        if (adjust == 5) break;
        adjust = (adjust >> 4) | (adjust & 1);
        trial -= adjust;
        rem <<= 4;
        increment >>= 4;
    }
    DecSetValue(out, 1, x.m_exp >> 1, trial);
    return rem != 0 || sticky ? 1 : 0;
}

uint64_t BcdToUInt(uint64_t m) {
    uint64_t v = 0;
    for (int i = 15; i >= 0; --i) v = v * 10 + static_cast<uint64_t>(Nibble(m, i));
    return v;
}

// The radicand, in units of the 15th digit squared, that the digit method works on: M x 10^14
// for an even exponent (an odd M losing its last unit with the dropped digit of 5M), M x 10^15
// for an odd one.
UInt128 Radicand(const TDecimal& x) {
    uint64_t m = BcdToUInt(x.m_mant);
    if ((x.m_exp & 1) == 0) return static_cast<UInt128>(m - (m & 1)) * 100000000000000ULL;
    return static_cast<UInt128>(m) * 1000000000000000ULL;
}

int s_overshoots = 0;

// Known difference: the last round of the digit method subtracts trial values without their
// trailing 5, and where the radicand lies just below a square its last digit comes out one
// too high (sqrt(1.00000000000003E34) gives ...001E17 for the truncated ...000E17). The core
// returns the truncated root, so that the single rounding sees the true root; everywhere else
// the two agree digit for digit.
void CheckRoot(const TDecimal& x) {
    TDecimal fast{};
    TDecimal ref{};
    const TDecStatus fastStatus = DecSqrtRaw(x, fast);
    const TDecStatus refStatus = RefSqrt(x, ref);
    const uint64_t refRoot = BcdToUInt(ref.m_mant);
    if (static_cast<UInt128>(refRoot) * refRoot > Radicand(x)) {
        ++s_overshoots;
        ASSERT_EQ(BcdToUInt(fast.m_mant), refRoot - 1) << "sqrt " << RawText(x);
        ASSERT_EQ(fastStatus, 1);
        return;
    }
    ASSERT_EQ(fastStatus, refStatus) << "sqrt " << RawText(x);
    ASSERT_EQ(RawText(fast), RawText(ref)) << "sqrt " << RawText(x);
}

TEST(DecimalFastPaths, BcdAddSubtractMatchDigitLoops) {
    TRandom rng{1};
    for (int i = 0; i < 200000; ++i) {
        const uint64_t a = rng.Digits(16);
        const uint64_t b = rng.Digits(16);
        ASSERT_EQ(DecBcdAdd(a, b), RefBcdAdd(a, b)) << std::hex << a << " " << b;
        const uint64_t lo = a < b ? a : b;
        const uint64_t hi = a < b ? b : a;
        ASSERT_EQ(DecBcdSub(lo, hi), RefBcdSub(lo, hi)) << std::hex << lo << " " << hi;
    }
}

TEST(DecimalFastPaths, Bcd32SubtractMatchesDigitLoop) {
    TRandom rng{2};
    for (int i = 0; i < 50000; ++i) {
        uint64_t x[2] = {rng.Digits(16), rng.Digits(16)};
        const uint64_t y[2] = {rng.Digits(16), rng.Below(3) ? rng.Digits(16) : x[1]};
        const uint64_t before[2] = {x[0], x[1]};
        uint64_t expect[2] = {0, 0};
        int borrow = 0;
        for (int d = 0; d < 32; ++d) {
            const int w = d / 16;
            const int n = d % 16;
            int v = Nibble(x[w], n) - Nibble(y[w], n) - borrow;
            borrow = v < 0;
            expect[w] |= static_cast<uint64_t>(v + 10 * borrow) << (4 * n);
        }
        ASSERT_EQ(DecBcd32SubNoBorrow(y, x), borrow);
        ASSERT_EQ(x[0], borrow ? before[0] : expect[0]);
        ASSERT_EQ(x[1], borrow ? before[1] : expect[1]);
    }
}

TEST(DecimalFastPaths, MantissaPrimitives) {
    EXPECT_EQ(DecMantMulDigit(0x0123456789012345ULL, 7), 0x0864197523086415ULL);
    EXPECT_EQ(DecMantMulDigit(0x0999999999999999ULL, 9), 0x8999999999999991ULL);
    EXPECT_EQ(DecMantDigitCount(0), 0);
    EXPECT_EQ(DecMantDigitCount(0x0100000000000000ULL), 2);
    EXPECT_EQ(DecMantDigitCount(0x0100000000000001ULL), 16);
    EXPECT_EQ(DecUIntToBcd(0), 0u);
    EXPECT_EQ(DecUIntToBcd(99999999), 0x99999999u);
    EXPECT_EQ(DecUIntToBcd(12345678), 0x12345678u);
    EXPECT_EQ(DecUIntToBcd(100000000), 0xFFFFFFFFu);
    EXPECT_EQ(DecBcdShiftRightRound(0x0123456789012345ULL, 0), 0x0123456789012345ULL);
    EXPECT_EQ(DecBcdShiftRightRound(0x0123456789012345ULL, 1), 0x0012345678901235ULL);
    EXPECT_EQ(DecBcdShiftRightRound(0x0999999999999999ULL, 2), 0x0010000000000000ULL);
    EXPECT_EQ(DecBcdShiftRightRound(0x0123456789012345ULL, 4), 0x0000012345678901ULL);
    EXPECT_EQ(DecBcdShiftRightCeil(0x0123456789012000ULL, 3), 0x0000123456789012ULL);
    EXPECT_EQ(DecBcdShiftRightCeil(0x0123456789012001ULL, 3), 0x0000123456789013ULL);
    EXPECT_EQ(DecBcdShiftRightCeil(0x0100000000000000ULL, 20), 1u);
    uint64_t rem = 0x0100000000000000ULL;
    EXPECT_EQ(DecBcdLongDivide(rem, 0x0300000000000000ULL), 0x33333333333333ULL);  // 0.333...
    EXPECT_EQ(rem, 0x1000000000000000ULL);
}

TEST(DecimalFastPaths, ProductQuotientAndRootMatchDigitMethods) {
    TRandom rng{3};
    for (int i = 0; i < 100000; ++i) {
        TDecimal a{};
        TDecimal b{};
        DecSetValue(a, rng.Below(2) ? 1 : -1, rng.Below(2001) - 1000, rng.Mantissa());
        DecSetValue(b, rng.Below(2) ? 1 : -1, rng.Below(2001) - 1000,
                    rng.Below(8) ? rng.Mantissa() : (a.m_mant & ~0xFFFULL) | rng.Digits(3));
        TDecimal fast{};
        TDecimal ref{};
        ASSERT_EQ(DecMulMantissa(a, b, fast), RefMulMantissa(a, b, ref)) << RawText(a) << RawText(b);
        ASSERT_EQ(fast.m_mant, ref.m_mant) << RawText(a) << " x " << RawText(b);
        ASSERT_EQ(fast.m_exp, ref.m_exp);
        ASSERT_EQ(fast.m_kind, ref.m_kind);
        ASSERT_EQ(DecDivFinite(a, b, fast), RefDivFinite(a, b, ref)) << RawText(a) << RawText(b);
        ASSERT_EQ(RawText(fast), RawText(ref)) << RawText(a) << " / " << RawText(b);
        a.m_kind = 1;
        CheckRoot(a);
    }
    // exact squares, their neighbours, and radicands just below a square
    for (uint64_t r = 1; r < 40000; r += 1 + r / 64) {
        for (uint64_t k : {uint64_t{r}, uint64_t{r * 10000000000ULL + 1}, uint64_t{31622776601683ULL + r}}) {
            const UInt128 square = static_cast<UInt128>(k) * k;
            for (int delta = -2; delta <= 2; ++delta) {
                UInt128 v = square + delta;
                while (v >= 1000000000000000ULL) v /= 10;  // keep the leading 15 digits
                if (v == 0) continue;
                int digits = 0;
                for (UInt128 t = v; t; t /= 10) ++digits;
                uint64_t mant = 0;
                for (int d = 0; d < digits; ++d, v /= 10) {
                    mant |= static_cast<uint64_t>(v % 10) << (4 * (15 - digits + d));
                }
                TDecimal x{};
                DecSetValue(x, 1, digits - 1 + static_cast<int>(r % 3), mant);
                CheckRoot(x);
            }
        }
    }
    EXPECT_GT(s_overshoots, 0);  // the known difference does occur in this sample
}

// |value| = coefficient x 10^exp, the exact sum of two 15-digit operands, rounded once to 12
// digits half to even, as text.
std::string RoundedExactSum(const TDecimal& a, const TDecimal& b, bool subtract) {
    auto bin = [](uint64_t m) {
        uint64_t v = 0;
        for (int i = 15; i >= 0; --i) v = v * 10 + static_cast<uint64_t>(Nibble(m, i));
        return v;
    };
    const int32_t low = a.m_exp < b.m_exp ? a.m_exp : b.m_exp;
    auto scaled = [&](const TDecimal& x) {
        UInt128 v = bin(x.m_mant);
        for (int32_t i = low; i < x.m_exp; ++i) v *= 10;
        return v;
    };
    const UInt128 va = scaled(a);
    const UInt128 vb = scaled(b);
    const bool negA = a.m_kind < 0;
    const bool negB = (b.m_kind < 0) != subtract;
    UInt128 sum;
    bool negative;
    if (negA == negB) {
        sum = va + vb;
        negative = negA;
    } else if (va >= vb) {
        sum = va - vb;
        negative = negA;
    } else {
        sum = vb - va;
        negative = negB;
    }
    if (sum == 0) return "0";
    char buffer[40];
    int length = 0;
    for (UInt128 v = sum; v; v /= 10) buffer[length++] = static_cast<char>('0' + int(v % 10));
    std::string digits(buffer, static_cast<size_t>(length));
    std::reverse(digits.begin(), digits.end());
    int32_t exp = low - 14 + static_cast<int32_t>(digits.size()) - 1;
    if (digits.size() > 12) {
        std::string kept = digits.substr(0, 12);
        const std::string rest = digits.substr(12);
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) !=
                                                                   std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        if (above || (tie && (kept[11] - '0') % 2 == 1)) {
            int i = 11;
            while (i >= 0 && kept[i] == '9') kept[i--] = '0';
            if (i < 0) {
                kept.assign(12, '0');
                kept[0] = '1';
                ++exp;
            } else {
                ++kept[i];
            }
        }
        digits = kept;
    }
    digits.resize(12, '0');
    return std::string(negative ? "-" : "") + digits[0] + "." + digits.substr(1) + "E" +
           std::to_string(exp);
}

TEST(DecimalFastPaths, SumsOfFifteenDigitOperandsRoundOnce) {
    TRandom rng{4};
    for (int i = 0; i < 200000; ++i) {
        TDecimal a{};
        TDecimal b{};
        const int32_t ea = rng.Below(41) - 20;
        DecSetValue(a, rng.Below(2) ? 1 : -1, ea, rng.Mantissa());
        DecSetValue(b, rng.Below(2) ? 1 : -1, ea - rng.Below(18), rng.Mantissa());
        if (rng.Below(2)) std::swap(a, b);
        const bool subtract = rng.Below(2);
        TDecimal out{};
        ASSERT_TRUE(DecStatusOk(subtract ? DecSub(a, b, out) : DecAdd(a, b, out)));
        ASSERT_EQ(Text(out), RoundedExactSum(a, b, subtract))
            << RawText(a) << (subtract ? " - " : " + ") << RawText(b);
    }
}

}  // namespace
