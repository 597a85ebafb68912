// Differential test: the kernels hold their registers as binary integers with more digits than
// a 16-digit BCD word; here the same steps run literally on BCD words (15 decimals, units digit
// in nibble 15) with the core's BCD primitives. Both must agree to the literal registers'
// precision (their truncations at 1E-15 add up over the rotations), and after rounding to 12
// digits in nearly every case: where they differ, the literal words have lost a digit that the
// wider registers keep.
#include <gtest/gtest.h>

#include <cstdio>

#include "decimal/dec_core.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"

namespace {

constexpr uint64_t k_one = 0x1000000000000000ULL;  // 1 with the units digit in nibble 15

uint64_t Shr(uint64_t m, int digits) { return digits >= 16 ? 0 : m >> (4 * digits); }

// A BCD word with the units digit in nibble 15, times 10^-scale, as an aligned TDecimal.
TDecimal FromWord(uint64_t w, int scale) {
    TDecimal x{};
    DecSetValue(x, k_decKindPositive, -1 - scale, w);
    DecAlignLeading(0, x);
    return x;
}

// tan theta for 1E-3 <= theta < pi/4 (radians), the steps done literally.
TDecimal LiteralTan(const TDecimal& theta) {
    // Pseudo-division: at level k the remainder word holds theta_rem * 10^k.
    uint64_t w = theta.m_exp == -1 ? theta.m_mant << 4 : Shr(theta.m_mant, -2 - theta.m_exp);
    unsigned q[8] = {};
    int first = 8;
    for (int k = 1; k <= 7; ++k) {
        const uint64_t t = DecAtanTable[7 - k];
        while (w >= t) {
            w = DecBcdSub(t, w);
            ++q[k];
        }
        if (q[k] != 0 && first == 8) first = k;
        w <<= 4;
    }
    // w = r * 10^8; Y carries s extra digits.
    const int s = first - 1;
    uint64_t x = k_one;
    uint64_t y = Shr(w, 8 - s);
    for (int k = 7; k >= first; --k) {
        for (unsigned i = 0; i < q[k]; ++i) {
            const uint64_t xOld = x;
            x = DecBcdSub(Shr(y, s + k), x);
            y = DecBcdAdd(y, Shr(xOld, k - s));
        }
    }
    x = DecBcdSub(1, x);
    TDecimal r;
    DecDivFinite(FromWord(y, s), FromWord(x, 0), r);
    return r;
}

// ln x for 1 < x < 10: the deficit u = (x - 1)/x, pseudo-multiplication in deficit form, the
// remainder term and the table sum, done literally.
TDecimal LiteralLn(const TDecimal& x) {
    TDecimal u;
    DecAddTruncFinite(x, DecConstTable[k_decConstMinusOne], u, 0);
    DecDivFinite(u, x, u);
    const int s = -u.m_exp - 1;
    uint64_t v = u.m_mant;  // u * 10^s
    unsigned q[8] = {};
    for (int j = s; j <= 7; ++j) {
        const uint64_t step = Shr(k_one, j - s);
        for (;;) {
            const uint64_t grown = DecBcdAdd(v, Shr(v, j));
            if (grown < step) break;
            v = DecBcdSub(step, grown);
            ++q[j];
        }
    }
    TDecimal d = FromWord(v, s);
    DecLnRemainder(d);
    // Sum of q_j L_j 10^-j from j = 7 up, on a word with the units digit in nibble 15.
    uint64_t sum = 0;
    for (int j = 7; j >= 0; --j) {
        if (q[j] != 0) sum = DecBcdAdd(sum, Shr(DecMantMulDigit(DecLnTable[7 - j], q[j]), j));
    }
    TDecimal r;
    DecAddTruncFinite(FromWord(sum, 0), d, r, 0);
    return r;
}

// |a - b| in units of 1E-15, the last digit of the literal registers (rounded up).
int64_t AbsUnits15(const TDecimal& a, const TDecimal& b) {
    TDecimal diff;
    DecSubRaw(a, b, diff);
    if (diff.m_mant == 0) return 0;
    int64_t d = 0;
    for (int n = 14; n >= 0; --n) d = d * 10 + ((diff.m_mant >> (4 * n)) & 15);
    const int shift = diff.m_exp + 1;  // d counts units of 10^(exp - 14)
    if (shift > 0) return 1000000;
    for (int i = 0; i < -shift && d != 0; ++i) d = (d + 9) / 10;
    return d;
}

// A spread of arguments: 12-digit mantissas from a fixed linear congruential sequence.
TDecimal Argument(uint64_t& seed, int exp) {
    uint64_t mant = 0;
    for (int n = 14; n >= 3; --n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        uint64_t digit = (seed >> 33) % 10;
        if (n == 14 && digit == 0) digit = 1;
        mant |= digit << (4 * n);
    }
    TDecimal x{};
    DecSetValue(x, k_decKindPositive, exp, mant);
    return x;
}

struct TDiffCount {
    int m_total = 0;
    int m_sameRounded = 0;
    int64_t m_worst15 = 0;
};

template <typename FKernel, typename FLiteral>
TDiffCount Compare(FKernel kernel, FLiteral literal, const int* exps, int nExps) {
    TDiffCount c;
    uint64_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        const TDecimal x = Argument(seed, exps[i % nExps]);
        TDecimal mine{};
        kernel(x, mine);
        TDecimal lit = literal(x);
        const int64_t u = AbsUnits15(mine, lit);
        if (u > c.m_worst15) c.m_worst15 = u;
        TDecimal a = mine, b = lit;
        DecNormalize(1, a);
        DecNormalize(1, b);
        ++c.m_total;
        if (DecEqual(a, b)) ++c.m_sameRounded;
    }
    return c;
}

TEST(FuncLiteralDiff, TangentKernelAgreesWithTheLiteralBcdSteps) {
    const int exps[] = {-1, -2};
    const TDiffCount c = Compare(
        [](const TDecimal& x, TDecimal& r) {
            TDecimal t = x;
            if (t.m_exp == -1 && t.m_mant > 0x0785398163397448ULL) t.m_mant = 0x0785000000000000ULL;
            DecTrigKernel(t, r, k_decTrigTan, k_decAngleRadians);
        },
        [](const TDecimal& x) {
            TDecimal t = x;
            if (t.m_exp == -1 && t.m_mant > 0x0785398163397448ULL) t.m_mant = 0x0785000000000000ULL;
            return LiteralTan(t);
        },
        exps, 2);
    std::printf("tan: %d arguments, %d identical after rounding, worst %lld units of 1E-15\n",
                c.m_total, c.m_sameRounded, static_cast<long long>(c.m_worst15));
    EXPECT_LE(c.m_worst15, 100);  // at most ~63 steps, each truncating once or twice
    EXPECT_GE(c.m_sameRounded * 100, c.m_total * 98);
}

TEST(FuncLiteralDiff, LogarithmKernelAgreesWithTheLiteralBcdSteps) {
    const int exps[] = {0};
    const TDiffCount c = Compare([](const TDecimal& x, TDecimal& r) { DecLnFinite(x, r); },
                                 [](const TDecimal& x) { return LiteralLn(x); }, exps, 1);
    std::printf("ln: %d arguments, %d identical after rounding, worst %lld units of 1E-15\n",
                c.m_total, c.m_sameRounded, static_cast<long long>(c.m_worst15));
    EXPECT_LE(c.m_worst15, 100);  // at most ~63 steps, each truncating once or twice
    EXPECT_GE(c.m_sameRounded * 100, c.m_total * 98);
}

}  // namespace
