// Differential tests of the product, the rounded quotient and square root: DecMul, DecMulRaw,
// DecMulFiniteRound, DecDiv and DecSqrt take a one-step binary path for twelve-digit operands,
// so the earlier chain (the truncated 15-digit mantissa product, quotient or root, the aligning
// step, the BCD rounding) is kept here literally, and a million operands must give the same 16
// bytes and status.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/tests/dec_test_support.h"
#include "decimal/tests/rounded_diff_support.h"

using dec_test::RawText;

namespace {

using rounded_diff::Mix;
using rounded_diff::OldAlignLeading;
using rounded_diff::OldNormalize;
using rounded_diff::RandomKind;
using rounded_diff::Record;
using rounded_diff::SameRecord;

using dec_internal::Bcd8ToBin;
using dec_internal::BcdToBin;
using dec_internal::BinToBcd;
using dec_internal::DivNarrow;
using dec_internal::IsFiniteKind;
using dec_internal::IsNegativeKind;
using dec_internal::UInt128;

constexpr int k_operands = 1000000;
constexpr uint64_t k_pow7 = 10000000ULL;
constexpr uint64_t k_pow14 = 100000000000000ULL;
constexpr uint64_t k_pow15 = 1000000000000000ULL;

// ---- The earlier chain, as it was ------------------------------------------------------

int8_t OldProductKind(const TDecimal& a, const TDecimal& b) {
    return IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind) ? k_decKindNegative
                                                                : k_decKindPositive;
}

TDecStatus OldMulMantissa(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    if (x.m_mant == 0 || y.m_mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return k_decStatusOk;
    }
    const uint64_t am = x.m_mant & ~k_decMantCarryNibble;
    const uint64_t a1 = Bcd8ToBin(am >> 28), a0 = Bcd8ToBin(am & 0x0FFFFFFFULL);
    const uint64_t b1 = Bcd8ToBin(y.m_mant >> 28), b0 = Bcd8ToBin(y.m_mant & 0x0FFFFFFFULL);
    const uint64_t mid = a1 * b0 + a0 * b1;
    const uint64_t low = (mid % k_pow7) * k_pow7 + a0 * b0;
    const uint64_t q = a1 * b1 + mid / k_pow7 + low / k_pow14;
    const bool sticky = low % k_pow14 != 0;
    DecSetValue(out, OldProductKind(x, y), x.m_exp + y.m_exp, BinToBcd(q));
    return sticky ? k_decStatusInexact : k_decStatusOk;
}

TDecStatus OldMulFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return OldAlignLeading(OldMulMantissa(a, b, out), out);
}

TDecStatus OldMulRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return OldMulFinite(a, b, out);
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return k_decStatusOk;
    }
    if ((IsFiniteKind(a.m_kind) && a.m_mant == 0) || (IsFiniteKind(b.m_kind) && b.m_mant == 0)) {
        DecSetNaN(out);
        return k_decStatusInfTimesZero;
    }
    DecSetInf(out, IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind));
    return k_decStatusOk;
}

TDecStatus OldMul(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return OldNormalize(OldMulRaw(a, b, out), out);
}

TDecStatus OldDivFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (b.m_mant == 0) {
        if (a.m_mant == 0) {
            DecSetNaN(out);
            return k_decStatusZeroByZero;
        }
        DecSetInf(out, IsNegativeKind(a.m_kind));
        return k_decStatusDivideByZero;
    }
    if (a.m_mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return k_decStatusOk;
    }
    uint64_t dividend = BcdToBin(a.m_mant);
    const uint64_t divisor = BcdToBin(b.m_mant);
    int32_t exp = a.m_exp - b.m_exp;
    if (b.m_mant > a.m_mant) {
        dividend *= 10;
        exp -= 1;
    }
    const UInt128 scaled = static_cast<UInt128>(dividend) * k_pow14;
    uint64_t q;
    bool sticky;
    if (static_cast<uint64_t>(scaled >> 64) < divisor) {
        uint64_t rest;
        q = DivNarrow(scaled, divisor, rest);
        sticky = rest != 0;
    } else {
        q = static_cast<uint64_t>(scaled / divisor);
        sticky = static_cast<uint64_t>(scaled - static_cast<UInt128>(q) * divisor) != 0;
    }
    DecSetValue(out, OldProductKind(a, b), exp, BinToBcd(q));
    return OldAlignLeading(sticky ? k_decStatusInexact : k_decStatusOk, out);
}

TDecStatus OldDivRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return OldDivFinite(a, b, out);
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return k_decStatusOk;
    }
    if (!IsFiniteKind(a.m_kind) && !IsFiniteKind(b.m_kind)) {
        DecSetNaN(out);
        return k_decStatusInfByInf;
    }
    if (IsFiniteKind(b.m_kind)) {
        DecSetInf(out, IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind));
    } else {
        DecSetZero(out, k_decFlagNormalized);
    }
    return k_decStatusOk;
}

TDecStatus OldDiv(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return OldNormalize(OldDivRaw(a, b, out), out);
}

uint64_t OldISqrtScaled(uint64_t mant, uint64_t scale) {
    const UInt128 n = static_cast<UInt128>(mant) * scale;
    uint64_t x = static_cast<uint64_t>(
        __builtin_sqrt(static_cast<double>(mant) * static_cast<double>(scale)));
    while (static_cast<UInt128>(x) * x > n) --x;
    while (static_cast<UInt128>(x + 1) * (x + 1) <= n) ++x;
    return x;
}

TDecStatus OldSqrtRaw(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf ||
        (IsFiniteKind(x.m_kind) && x.m_mant == 0)) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    if (IsNegativeKind(x.m_kind)) {
        DecSetNaN(out);
        return k_decStatusSqrtNegative;
    }
    uint64_t mant = BcdToBin(x.m_mant);
    const bool evenExp = (x.m_exp & 1) == 0;
    bool sticky = false;
    if (evenExp && (mant & 1)) {
        sticky = true;
        mant -= 1;
    }
    const uint64_t scale = evenExp ? k_pow14 : k_pow15;
    const uint64_t root = OldISqrtScaled(mant, scale);
    if (static_cast<UInt128>(root) * root != static_cast<UInt128>(mant) * scale) sticky = true;
    DecSetValue(out, k_decKindPositive, x.m_exp >> 1, BinToBcd(root));
    return sticky ? k_decStatusInexact : k_decStatusOk;
}

TDecStatus OldSqrt(const TDecimal& x, TDecimal& out) {
    return OldNormalize(OldSqrtRaw(x, out), out);
}

// ---- Operands --------------------------------------------------------------------------

constexpr uint64_t k_pow11 = 100000000000ULL;
constexpr uint64_t k_pow12 = 1000000000000ULL;

// A twelve-digit integer: its leading digits from a short factor (products and roots that
// end exactly on or next to a rounding midpoint), all nines, or random.
uint64_t TwelveDigits(uint64_t& state) {
    static const uint64_t k_factors[] = {1,   2,   3,   4,    5,    7,     8,     11,     15,
                                         16,  25,  32,  64,   75,   125,   128,   256,    375,
                                         512, 625, 999, 1024, 3125, 15625, 78125, 390625, 1953125};
    const uint64_t r = Mix(state);
    uint64_t n = 0;
    switch (r % 8) {
        case 0: {
            n = k_factors[(r >> 8) % (sizeof k_factors / sizeof k_factors[0])];
            while (n < k_pow11) n *= 10;
            const int nudge = static_cast<int>((r >> 20) % 5) - 2;  // -2 .. +2 units
            n += static_cast<uint64_t>(nudge);
            if (n < k_pow11) n = k_pow11;
            if (n >= k_pow12) n = k_pow12 - 1;
            break;
        }
        case 1:
            n = k_pow12 - 1 - (r >> 8) % 3;
            break;  // 999999999999 and just below
        case 2:
            n = k_pow11 + (r >> 8) % 3;
            break;  // 1.00000000000 and just above
        default:
            n = k_pow11 + (r >> 8) % (k_pow12 - k_pow11);
            break;
    }
    return n;
}

// A twelve-digit mantissa with one of its digits 1..11 set to A-F and its leading digit at
// most maxLead.
uint64_t StrayNibble(uint64_t& state, uint64_t maxLead) {
    const uint64_t r = Mix(state);
    const uint64_t m12 = BinToBcd(TwelveDigits(state)) << 12;
    const int nibble = 3 + static_cast<int>((r >> 8) % 11);
    const uint64_t lead = (m12 >> 56) > maxLead ? maxLead : (m12 >> 56);
    uint64_t m = (m12 & ~(0xFULL << 56)) | (lead << 56);
    return (m & ~(0xFULL << (4 * nibble))) | (uint64_t{10 + (r >> 16) % 6} << (4 * nibble));
}

// A mantissa: mostly the twelve-digit form rounded values have, sometimes with guard digits,
// leading zeros, a carry digit, zero, or a digit outside 0-9 (the core assumes valid BCD; a
// stray nibble must still not make the two paths part).
uint64_t RandomMantissa(uint64_t& state, uint64_t maxLead = 8) {
    const uint64_t r = Mix(state);
    const uint64_t m12 = BinToBcd(TwelveDigits(state)) << 12;
    switch (r % 16) {
        case 0:
            return m12 | (r >> 20) % 0x1000 % 0x99A;  // guard digits (may be invalid)
        case 1:
            return BinToBcd(k_pow14 + (r >> 8) % (9 * k_pow14));  // fifteen random digits
        case 2:
            return m12 >> (4 * (1 + (r >> 8) % 4));  // leading zeros
        case 3:
            return (m12 >> 4) | (uint64_t{1 + (r >> 8) % 9} << 60);  // a carry digit
        case 4:
            return 0;
        case 5:
            return StrayNibble(state, maxLead);
        default:
            return m12;
    }
}

// Mostly the benchmark's exponents, then the edges of the user range (where a carry or the
// rounding takes the result past 499 or below -499), the raw range and beyond.
int32_t RandomExponent(uint64_t& state) {
    const uint64_t r = Mix(state);
    switch (r % 8) {
        case 0:
            return static_cast<int32_t>((r >> 8) % 21) - 10 + ((r & 0x800) ? 499 : -499);
        case 1:
            return static_cast<int32_t>((r >> 8) % 11) - 5 + ((r & 0x800) ? 249 : -249);
        case 2:
            return static_cast<int32_t>((r >> 8) % 120001) - 60000;
        case 3:
            return static_cast<int32_t>((r >> 8) % 7) - 3 + ((r & 0x800) ? 49999 : -49999);
        default:
            return static_cast<int32_t>((r >> 8) % 41) - 20;
    }
}

// ---- The tests -------------------------------------------------------------------------

TEST(MulDivRoundedDiff, ProductMatchesTruncatedProductAlignedAndRounded) {
    uint64_t state = 41;
    int fast = 0;
    for (int i = 0; i < k_operands; ++i) {
        const TDecimal a = Record(state, RandomKind(state, true, false), RandomExponent(state),
                                  RandomMantissa(state));
        const TDecimal b = Record(state, RandomKind(state, true, false), RandomExponent(state),
                                  RandomMantissa(state));
        const TDecimal noise = Record(state, 1, 0, 0);
        TDecimal earlier = noise, ours = noise;
        const TDecStatus expected = OldMul(a, b, earlier);
        ASSERT_EQ(DecMul(a, b, ours), expected) << RawText(a) << " x " << RawText(b);
        ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << " x " << RawText(b) << ": "
                                               << RawText(ours) << " vs " << RawText(earlier);
        // The result written over an operand.
        TDecimal alias = (i & 1) ? a : b;
        ASSERT_EQ((i & 1) ? DecMul(alias, b, alias) : DecMul(a, alias, alias), expected);
        earlier.m_type = alias.m_type;
        earlier.m_refCount = alias.m_refCount;
        ASSERT_TRUE(SameRecord(alias, earlier)) << RawText(a) << " x " << RawText(b);
        // The raw product (15 digits truncated, aligned) has its own twelve-digit path.
        TDecimal raw = noise, rawEarlier = noise;
        const TDecStatus rawExpected = OldMulRaw(a, b, rawEarlier);
        ASSERT_EQ(DecMulRaw(a, b, raw), rawExpected) << RawText(a) << " x " << RawText(b);
        ASSERT_TRUE(SameRecord(raw, rawEarlier)) << RawText(a) << " x " << RawText(b) << ": "
                                                 << RawText(raw) << " vs " << RawText(rawEarlier);
        TDecimal rawAlias = (i & 1) ? b : a;
        ASSERT_EQ((i & 1) ? DecMulRaw(a, rawAlias, rawAlias) : DecMulRaw(rawAlias, b, rawAlias),
                  rawExpected);
        rawEarlier.m_type = rawAlias.m_type;
        rawEarlier.m_refCount = rawAlias.m_refCount;
        ASSERT_TRUE(SameRecord(rawAlias, rawEarlier)) << RawText(a) << " x " << RawText(b);
        if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) {
            TDecimal finite = noise, finiteEarlier = noise;
            const TDecStatus finiteExpected =
                OldNormalize(OldMulFinite(a, b, finiteEarlier), finiteEarlier);
            ASSERT_EQ(DecMulFiniteRound(a, b, finite), finiteExpected) << RawText(a);
            ASSERT_TRUE(SameRecord(finite, finiteEarlier)) << RawText(a) << " x " << RawText(b);
        }
        if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind) && (a.m_mant & 0xFFF) == 0 &&
            (b.m_mant & 0xFFF) == 0 && (a.m_mant >> 56) && (b.m_mant >> 56))
            ++fast;
    }
    EXPECT_GT(fast, k_operands / 4);  // the twelve-digit form is the common case
    // A stray nibble under a leading 9 takes the integer past 10^12 (the fast path must leave
    // it to the general one); the other factor leads with 1 so that the earlier product stays
    // inside its 16 digits.
    for (int i = 0; i < k_operands / 20; ++i) {
        const TDecimal a = Record(state, 1, RandomExponent(state), StrayNibble(state, 9));
        const TDecimal b = Record(state, -1, RandomExponent(state),
                                  BinToBcd(k_pow11 + Mix(state) % k_pow11) << 12);
        TDecimal earlier{}, ours{};
        ASSERT_EQ(DecMul(a, b, ours), OldMul(a, b, earlier)) << RawText(a) << " x " << RawText(b);
        ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << " x " << RawText(b);
        ASSERT_EQ(DecMulRaw(a, b, ours), OldMulRaw(a, b, earlier))
            << RawText(a) << " x " << RawText(b);
        ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << " x " << RawText(b);
    }
}

// Twelve-digit integers A >= B whose quotient lies exactly on a rounding midpoint:
// B = 2^12 5^j w and A = k w with k odd give A x 10^11 / B = k 5^(11 - j) / 2, an odd half.
bool MidpointQuotient(uint64_t& state, uint64_t& a, uint64_t& b) {
    const uint64_t r = Mix(state);
    const int j = 8 + static_cast<int>(r % 4);
    uint64_t base = 4096;
    for (int i = 0; i < j; ++i) base *= 5;
    const uint64_t wMin = (k_pow11 + base - 1) / base, wMax = (k_pow12 - 1) / base;
    const uint64_t w = wMin + (r >> 8) % (wMax - wMin + 1);
    const uint64_t kMin = base, kMax = (k_pow12 - 1) / w;
    if (kMin + 2 > kMax) return false;
    uint64_t k = (kMin + (r >> 24) % (kMax - kMin + 1)) | 1;
    if (k > kMax) k -= 2;
    b = base * w;
    a = k * w;
    return a >= b && a < k_pow12 && b >= k_pow11;
}

// The earlier division's quotient had to fit the 16 nibbles its conversion wrote: a divisor
// with leading zeros under a large dividend gives more, which it read out of its table for
// (such operands never reach the fast path; core_arith_test checks what the division gives
// for them now).
bool QuotientFitsSixteenDigits(uint64_t ma, uint64_t mb) {
    if (mb == 0) return true;
    const UInt128 dividend = static_cast<UInt128>(BcdToBin(ma)) * (mb > ma ? 10 : 1);
    return dividend * k_pow14 / BcdToBin(mb) < static_cast<UInt128>(k_pow15) * 10;
}

TEST(MulDivRoundedDiff, QuotientMatchesTruncatedQuotientAlignedAndRounded) {
    uint64_t state = 47;
    int fast = 0, ties = 0;
    for (int i = 0; i < k_operands; ++i) {
        const uint64_t r = Mix(state);
        uint64_t ma = RandomMantissa(state), mb = RandomMantissa(state);
        switch (r % 8) {
            case 0: {  // on a midpoint, kept part odd or even
                uint64_t a = 0, b = 0;
                if (MidpointQuotient(state, a, b)) {
                    ma = BinToBcd(a) << 12;
                    mb = BinToBcd(b) << 12;
                    ++ties;
                }
                break;
            }
            case 1: {  // an exact quotient of twelve digits or fewer: A = B x C / 10^11
                const uint64_t b = k_pow11 + (r >> 8) % (k_pow12 - k_pow11);
                const uint64_t c = 1 + (r >> 40) % 99999;  // a short quotient
                const UInt128 p = static_cast<UInt128>(b) * c;
                if (p % 100000 == 0) {
                    uint64_t a = static_cast<uint64_t>(p / 100000);
                    while (a >= k_pow12) a /= 10;  // digits lost: no longer exact, still fine
                    if (a >= k_pow11) {
                        ma = BinToBcd(a) << 12;
                        mb = BinToBcd(b) << 12;
                    }
                }
                break;
            }
            case 2:  // a divisor with a short binary or decimal factor: quotients that end
                     // inside or just past the guard digits
                mb = BinToBcd(TwelveDigits(state) / 1000 * 1000) << 12;
                break;
            default:
                break;
        }
        if (!QuotientFitsSixteenDigits(ma, mb)) continue;
        const TDecimal a = Record(state, RandomKind(state, true, false), RandomExponent(state), ma);
        const TDecimal b = Record(state, RandomKind(state, true, false), RandomExponent(state), mb);
        const TDecimal noise = Record(state, 1, 0, 0);
        TDecimal earlier = noise, ours = noise;
        const TDecStatus expected = OldDiv(a, b, earlier);
        ASSERT_EQ(DecDiv(a, b, ours), expected) << RawText(a) << " / " << RawText(b);
        ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << " / " << RawText(b) << ": "
                                               << RawText(ours) << " vs " << RawText(earlier);
        TDecimal alias = (i & 1) ? a : b;
        ASSERT_EQ((i & 1) ? DecDiv(alias, b, alias) : DecDiv(a, alias, alias), expected);
        earlier.m_type = alias.m_type;
        earlier.m_refCount = alias.m_refCount;
        ASSERT_TRUE(SameRecord(alias, earlier)) << RawText(a) << " / " << RawText(b);
        if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind) && (a.m_mant & 0xFFF) == 0 &&
            (b.m_mant & 0xFFF) == 0 && (a.m_mant >> 56) && (b.m_mant >> 56))
            ++fast;
    }
    EXPECT_GT(fast, k_operands / 4);
    EXPECT_GT(ties, k_operands / 20);
    // A stray nibble under a leading 9 takes an integer past 10^12, and with it the quotient's
    // 15 digits past 10^15 (dividend) or below 10^14 (divisor): left to the general path.
    for (int i = 0; i < k_operands / 20; ++i) {
        TDecimal a = Record(state, 1, RandomExponent(state), StrayNibble(state, 9));
        TDecimal b = Record(state, -1, RandomExponent(state),
                            BinToBcd(k_pow11 + Mix(state) % k_pow11) << 12);
        if (i & 1) std::swap(a, b);
        TDecimal earlier{}, ours{};
        ASSERT_EQ(DecDiv(a, b, ours), OldDiv(a, b, earlier)) << RawText(a) << " / " << RawText(b);
        ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << " / " << RawText(b);
    }
}

// x = m(m+1) / 10^k with m = -1 mod 5^k and 0 mod 2^k (or the other way round) has a root
// within 1/(8m) of the midpoint m + 1/2: the nearest a twelve-digit operand comes to a tie.
std::vector<uint64_t> NearMidpointRadicands(int k) {
    uint64_t two = 1, five = 1, ten = 1;
    for (int i = 0; i < k; ++i) two *= 2, five *= 5, ten *= 10;
    std::vector<uint64_t> out;
    for (uint64_t j = 1; j <= two; ++j) {
        for (const uint64_t m : {j * five - 1, j * five}) {
            if (m % two != 0 && (m + 1) % two != 0) continue;
            if (m % five != 0 && (m + 1) % five != 0) continue;
            const UInt128 s = static_cast<UInt128>(m) * (m + 1);
            if (s % ten != 0) continue;
            const UInt128 a = s / ten;
            if (a >= k_pow11 && a < k_pow12) out.push_back(static_cast<uint64_t>(a));
        }
    }
    return out;
}

TEST(MulDivRoundedDiff, SquareRootMatchesTruncatedRootRounded) {
    uint64_t state = 43;
    const std::vector<uint64_t> tiesEven = NearMidpointRadicands(11);  // S = A x 10^11
    const std::vector<uint64_t> tiesOdd = NearMidpointRadicands(12);   // S = A x 10^12
    ASSERT_FALSE(tiesEven.empty());
    ASSERT_FALSE(tiesOdd.empty());
    for (int i = 0; i < k_operands; ++i) {
        const uint64_t r = Mix(state);
        int32_t exp = RandomExponent(state);
        uint64_t mant = RandomMantissa(state, 9);
        switch (r % 8) {
            case 0: {  // exact squares and their neighbours
                const uint64_t j =
                    (exp & 1) ? 316228 + (r >> 8) % 683772 : 100000 + (r >> 8) % 216228;
                uint64_t a = (exp & 1) ? j * j : 10 * j * j;
                a += static_cast<uint64_t>(static_cast<int>((r >> 40) % 3) - 1);
                if (a >= k_pow11 && a < k_pow12) mant = BinToBcd(a) << 12;
                break;
            }
            case 1: {  // roots next to a midpoint
                const std::vector<uint64_t>& ties = (exp & 1) ? tiesOdd : tiesEven;
                const uint64_t a = ties[(r >> 8) % ties.size()] +
                                   static_cast<uint64_t>(static_cast<int>((r >> 40) % 3) - 1);
                if (a >= k_pow11 && a < k_pow12) mant = BinToBcd(a) << 12;
                break;
            }
            default:
                break;
        }
        const TDecimal x = Record(state, RandomKind(state, (r >> 50) % 8 == 0, false), exp, mant);
        const TDecimal noise = Record(state, 1, 0, 0);
        TDecimal earlier = noise, ours = noise;
        const TDecStatus expected = OldSqrt(x, earlier);
        ASSERT_EQ(DecSqrt(x, ours), expected) << RawText(x);
        ASSERT_TRUE(SameRecord(ours, earlier))
            << RawText(x) << ": " << RawText(ours) << " vs " << RawText(earlier);
        TDecimal alias = x;
        ASSERT_EQ(DecSqrt(alias, alias), expected) << RawText(x);
        earlier.m_type = alias.m_type;
        earlier.m_refCount = alias.m_refCount;
        ASSERT_TRUE(SameRecord(alias, earlier)) << RawText(x);
    }
}

// Cases worked by hand: ties of the product (an odd twelve-digit value times 5 or 1.5 ends in
// a lone 5), guard digits dropped without a sticky digit (exact, status 0), the carry out of
// 9.99999999999, the top root (sqrt(9.99999999999E1) lies 1.25E-13 of a unit below a midpoint).
TEST(MulDivRoundedDiff, WorkedCases) {
    using dec_test::Dec;
    using dec_test::Text;
    struct TCase {
        const char* a;
        const char* b;  // nullptr: the square root of a
        const char* result;
        TDecStatus status;
    };
    const TCase cases[] = {
        {"1.00000000001", "5", "5.00000000005E0", 0},
        {"3.00000000001", "5", "1.50000000000E1", 0},    // 15.000000000050: tie, kept even
        {"3.00000000003", "5", "1.50000000002E1", 1},    // 15.000000000150: tie, up to even
        {"1.00000000001", "1.5", "1.50000000002E0", 1},  // 1.500000000015: up to even
        {"1.00000000003", "1.5", "1.50000000004E0", 0},  // 1.500000000045: kept even
        {"1.00000000005", "1.5", "1.50000000008E0", 1},  // 1.500000000075: up to even
        {"1.00000000001", "1.00000000001", "1.00000000002E0", 1},  // 1.0000000000200000000001
        {"2.5", "2.5", "6.25000000000E0", 0},
        {"1.2345", "-1E-3", "-1.23450000000E-3", 0},
        {"9.99999999999", "9.99999999999", "9.99999999998E1", 1},
        {"-9.99999999999", "1.00000000001", "-1.00000000001E1", 1},
        {"9.99999999999E497", "9.99999999999", "9.99999999998E498", 1},
        {"9.99999999999E498", "9.99999999999", "9.99999999998E499", 1},
        {"9.99999999999E499", "9.99999999999", "9.99999999999E499", 1},  // saturates
        {"1E-250", "1E-250", "0", 0},
        {"3.16227766017E-250", "3.16227766017E-250", "1.00000000000E-499", 1},
        {"9.99999999999E1", nullptr, "9.99999999999E0", 1},
        {"9.99999999999", nullptr, "3.16227766017E0", 1},
        {"1.44E2", nullptr, "1.20000000000E1", 0},
        {"2", nullptr, "1.41421356237E0", 1},
        {"1.00000000001", nullptr, "1.00000000000E0", 1},
        {"1E-999", nullptr, "0", 1},  // 3.16227766017E-500, below the user range
        {"1E-998", nullptr, "1.00000000000E-499", 0},
    };
    for (const TCase& c : cases) {
        TDecimal out{};
        const TDecStatus status = c.b ? DecMul(Dec(c.a), Dec(c.b), out) : DecSqrt(Dec(c.a), out);
        EXPECT_EQ(Text(out, 12), c.result) << c.a << (c.b ? " x " : " sqrt ") << (c.b ? c.b : "");
        EXPECT_EQ(status, c.status) << c.a << (c.b ? " x " : " sqrt ") << (c.b ? c.b : "");
    }
}

// Quotients worked by hand: a tie kept even leaves the status 0 as exact guard digits dropped
// by rounding down do (1.00000000001 / 8 = 0.125000000001250), a tie rounded up and the
// largest quotient are inexact; results past the user range saturate or flush without it.
TEST(MulDivRoundedDiff, WorkedQuotients) {
    using dec_test::Dec;
    using dec_test::Text;
    struct TCase {
        const char* a;
        const char* b;
        const char* result;
        TDecStatus status;
    };
    const TCase cases[] = {
        {"1", "3", "3.33333333333E-1", 1},
        {"2", "-3", "-6.66666666667E-1", 1},
        {"-1", "-8", "1.25000000000E-1", 0},
        {"1.00000000001", "8", "1.25000000001E-1", 0},  // 0.125000000001250
        {"1.00000000003", "8", "1.25000000004E-1", 1},  // 0.125000000003750
        {"3.00000000001", "2", "1.50000000000E0", 0},   // 1.500000000005: tie, kept even
        {"3.00000000003", "2", "1.50000000002E0", 1},   // 1.500000000015: tie, up to even
        {"1.00000000001", "2", "5.00000000005E-1", 0},
        {"9.99999999999", "1", "9.99999999999E0", 0},
        {"9.99999999999", "1.00000000001", "9.99999999989E0", 1},  // 9.9999999998900000000011
        {"1", "9.99999999999", "1.00000000000E-1", 1},             // 0.100000000000100...
        {"6", "1.5", "4.00000000000E0", 0},
        {"1E250", "1E-249", "1.00000000000E499", 0},
        {"9.99999999999E499", "0.1", "9.99999999999E499", 0},  // saturates
        {"1E-250", "1E250", "0", 0},                           // flushes
        {"1E-499", "3", "0", 1},  // 3.33333333333E-500 flushes, inexact
    };
    for (const TCase& c : cases) {
        TDecimal out{};
        const TDecStatus status = DecDiv(Dec(c.a), Dec(c.b), out);
        EXPECT_EQ(Text(out, 12), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(status, c.status) << c.a << " / " << c.b;
    }
}

}  // namespace
