// Differential test of the rounded sum: DecAdd, DecSub, DecAddFinite and DecSubFiniteRounded
// take a one-pass path for twelve-digit operands, so the earlier chain (the raw sum, the
// aligning step, the rounding step) is kept here literally, and a million operand pairs must
// give the same 16 bytes and status.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

using dec_internal::BinToBcd;
using dec_internal::IsFiniteKind;
using dec_internal::IsNegativeKind;
using dec_internal::ShiftRightTrunc;

constexpr int k_operands = 1000000;
constexpr uint64_t k_pow11 = 100000000000ULL;
constexpr uint64_t k_pow12 = 1000000000000ULL;

// ---- The earlier chain, as it was ------------------------------------------------------

int8_t OldSignKind(bool negative) { return negative ? k_decKindNegative : k_decKindPositive; }

void OldAddSpecials(const TDecimal& a, const TDecimal& b, bool negB, TDecimal& out) {
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) {
        DecSetNaN(out);
    } else if (IsFiniteKind(b.m_kind)) {
        DecCopyValue(out, a);
    } else if (IsFiniteKind(a.m_kind)) {
        DecSetValue(out, negB ? k_decKindNegInf : k_decKindPosInf, b.m_exp, b.m_mant, b.m_flags);
    } else if ((a.m_kind < 0) == negB) {
        DecCopyValue(out, a);
    } else {
        DecSetNaN(out);
    }
}

TDecStatus OldAddSubFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract) {
    const bool negA = IsNegativeKind(a.m_kind);
    const bool negB = IsNegativeKind(b.m_kind) != subtract;
    if (a.m_mant == 0) {
        if (b.m_mant == 0) {
            DecSetZero(out, k_decFlagNormalized);
        } else {
            DecSetValue(out, OldSignKind(negB), b.m_exp, b.m_mant);
        }
        return k_decStatusOk;
    }
    if (b.m_mant == 0) {
        DecSetValue(out, OldSignKind(negA), a.m_exp, a.m_mant);
        return k_decStatusOk;
    }
    bool dropped = false;
    uint64_t mant;
    int32_t exp;
    bool negative;
    if (negA == negB) {
        const bool aLeads = a.m_exp >= b.m_exp;
        const TDecimal& lead = aLeads ? a : b;
        const TDecimal& other = aLeads ? b : a;
        mant = DecBcdAdd(lead.m_mant,
                         ShiftRightTrunc(other.m_mant, lead.m_exp - other.m_exp, dropped));
        exp = lead.m_exp;
        negative = negA;
    } else if (a.m_exp == b.m_exp) {
        const bool aLarger = a.m_mant >= b.m_mant;
        mant = aLarger ? DecBcdSub(b.m_mant, a.m_mant) : DecBcdSub(a.m_mant, b.m_mant);
        exp = a.m_exp;
        negative = aLarger ? negA : negB;
    } else {
        const bool aLeads = a.m_exp > b.m_exp;
        const TDecimal& lead = aLeads ? a : b;
        const TDecimal& other = aLeads ? b : a;
        const uint64_t shifted =
            ShiftRightTrunc(other.m_mant, lead.m_exp - other.m_exp - 1, dropped);
        mant = DecBcdSub(dropped ? DecBcdAdd(shifted, 1) : shifted, lead.m_mant << 4);
        exp = lead.m_exp - 1;
        negative = aLeads ? negA : negB;
    }
    DecSetValue(out, OldSignKind(negative), exp, mant);
    return OldAlignLeading(dropped ? k_decStatusInexact : k_decStatusOk, out);
}

TDecStatus OldAddSubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) {
        return OldAddSubFinite(a, b, out, subtract);
    }
    OldAddSpecials(a, b, IsNegativeKind(b.m_kind) != subtract, out);
    return k_decStatusOk;
}

TDecStatus OldAddSub(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract) {
    return OldNormalize(OldAddSubRaw(a, b, out, subtract), out);
}

// ---- Operands --------------------------------------------------------------------------

// A twelve-digit integer: all nines, one and a few units above, a lone 5 or 4 or 6 followed by
// zeros (sums that land on, or next to, a rounding midpoint when shifted into the guard
// digits), the same with a last unit, or random.
uint64_t TwelveDigits(uint64_t& state) {
    const uint64_t r = Mix(state);
    switch (r % 10) {
        case 0:
            return k_pow12 - 1 - (r >> 8) % 3;
        case 1:
            return k_pow11 + (r >> 8) % 3;
        case 2:
            return (4 + (r >> 8) % 3) * k_pow11;
        case 3:
            return (4 + (r >> 8) % 3) * k_pow11 + 1 + (r >> 16) % 2 * (k_pow11 / 2 - 2);
        case 4:
            return 5 * k_pow11 - 1;  // 4.99999999999
        default:
            return k_pow11 + (r >> 8) % (k_pow12 - k_pow11);
    }
}

// A mantissa: mostly the twelve-digit form rounded values have, sometimes with guard digits,
// leading zeros, a carry digit, zero, or a digit outside 0-9.
uint64_t RandomMantissa(uint64_t& state) {
    const uint64_t r = Mix(state);
    const uint64_t m12 = BinToBcd(TwelveDigits(state)) << 12;
    switch (r % 16) {
        case 0:
            return m12 | (r >> 20) % 0x1000 % 0x99A;  // guard digits (may be invalid)
        case 1:
            return BinToBcd(100000000000000ULL + (r >> 8) % 900000000000000ULL);
        case 2:
            return m12 >> (4 * (1 + (r >> 8) % 4));  // leading zeros
        case 3:
            return (m12 >> 4) | (uint64_t{1 + (r >> 8) % 9} << 60);  // a carry digit
        case 4:
            return 0;
        case 5: {  // one digit (the leading one included) set to A-F
            const int nibble = 3 + static_cast<int>((r >> 8) % 12);
            return (m12 & ~(0xFULL << (4 * nibble))) |
                   (uint64_t{10 + (r >> 16) % 6} << (4 * nibble));
        }
        default:
            return m12;
    }
}

// Exponent pairs: mostly the benchmark's, both near each other (cancellation, one-digit
// shifts), the edges of the user range, the raw range and beyond.
void RandomExponents(uint64_t& state, int32_t& ea, int32_t& eb) {
    const uint64_t r = Mix(state);
    const auto spread = [&](int width) {
        return static_cast<int32_t>((r >> 12) % (2 * width + 1)) - width;
    };
    switch (r % 8) {
        case 0:
            ea = static_cast<int32_t>((r >> 40) % 11) - 5 + ((r & 0x800) ? 497 : -497);
            eb = ea + spread(17);
            break;
        case 1:
            ea = static_cast<int32_t>((r >> 40) % 41) - 20;
            eb = ea + spread(1);
            break;
        case 2:
            ea = static_cast<int32_t>((r >> 40) % 120001) - 60000;
            eb = static_cast<int32_t>((r >> 12) % 120001) - 60000;
            break;
        case 3:
            ea = static_cast<int32_t>((r >> 40) % 41) - 20;
            eb = ea + spread(20);
            break;
        default:
            ea = static_cast<int32_t>((r >> 40) % 41) - 20;
            eb = static_cast<int32_t>((r >> 12) % 41) - 20;
            break;
    }
    if (r & 0x1000000) std::swap(ea, eb);
}

using TRounded = TDecStatus (*)(const TDecimal&, const TDecimal&, TDecimal&);

// The routine against the earlier chain, into a fresh record and over each operand in turn.
void ExpectSame(TRounded routine, const TDecimal& a, const TDecimal& b, bool subtract,
                const TDecimal& noise) {
    TDecimal earlier = noise, ours = noise;
    const TDecStatus expected = OldAddSub(a, b, earlier, subtract);
    ASSERT_EQ(routine(a, b, ours), expected)
        << RawText(a) << (subtract ? " - " : " + ") << RawText(b);
    ASSERT_TRUE(SameRecord(ours, earlier)) << RawText(a) << (subtract ? " - " : " + ") << RawText(b)
                                           << ": " << RawText(ours) << " vs " << RawText(earlier);
    for (int which = 0; which < 2; ++which) {
        TDecimal alias = which ? b : a;
        ASSERT_EQ(which ? routine(a, alias, alias) : routine(alias, b, alias), expected);
        TDecimal want = earlier;
        want.m_type = alias.m_type;
        want.m_refCount = alias.m_refCount;
        ASSERT_TRUE(SameRecord(alias, want)) << RawText(a) << " , " << RawText(b);
    }
}

// ---- The tests -------------------------------------------------------------------------

TEST(AddSubRoundedDiff, SumMatchesRawSumAlignedAndRounded) {
    uint64_t state = 53;
    int fast = 0;
    for (int i = 0; i < k_operands; ++i) {
        int32_t ea = 0, eb = 0;
        RandomExponents(state, ea, eb);
        const TDecimal a = Record(state, RandomKind(state, true, true), ea, RandomMantissa(state));
        const TDecimal b = Record(state, RandomKind(state, true, true), eb, RandomMantissa(state));
        const TDecimal noise = Record(state, 1, 0, 0);
        const bool subtract = (i & 2) != 0;
        ExpectSame(subtract ? DecSub : DecAdd, a, b, subtract, noise);
        if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) {
            ExpectSame(subtract ? DecSubFiniteRounded : DecAddFinite, a, b, subtract, noise);
            if ((a.m_mant & 0xF000000000000FFFULL) == 0 &&
                (b.m_mant & 0xF000000000000FFFULL) == 0 && (a.m_mant >> 56) && (b.m_mant >> 56))
                ++fast;
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(fast, k_operands / 4);  // the twelve-digit form is the common case
}

// x - x and its neighbours, every exponent difference from 0 to 17 at both signs, and the
// largest and smallest leading exponents the one-pass path takes and the first it leaves.
TEST(AddSubRoundedDiff, CancellationShiftsAndRangeEdges) {
    uint64_t state = 59;
    for (int i = 0; i < k_operands / 10; ++i) {
        const uint64_t r = Mix(state);
        const uint64_t ma = BinToBcd(TwelveDigits(state)) << 12;
        uint64_t mb = BinToBcd(TwelveDigits(state)) << 12;
        if (r % 4 == 0) mb = ma;
        if (r % 4 == 1) mb = DecBcdAdd(ma, (r & 0x10) ? 0x1000 : 0x2000) & 0x0FFFFFFFFFFFF000ULL;
        const int32_t edges[] = {0,   1,   -1,   20,   496,  497,  498,
                                 499, 500, -496, -497, -498, -499, -500};
        const int32_t ea = edges[(r >> 8) % (sizeof edges / sizeof edges[0])];
        const int32_t eb = ea - static_cast<int32_t>((r >> 16) % 18) * ((r & 0x20) ? 1 : -1);
        const TDecimal a = Record(state, (r & 0x40) ? -1 : 1, ea, ma);
        const TDecimal b = Record(state, (r & 0x80) ? -1 : 1, eb, mb);
        ExpectSame((r & 0x100) ? DecSub : DecAdd, a, b, (r & 0x100) != 0, Record(state, 1, 0, 0));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Cases worked by hand: a tie broken to even and by a sticky digit, a sum carrying into a new
// digit, the difference that borrows its leading digit, x - x, an operand lost in the other.
TEST(AddSubRoundedDiff, WorkedCases) {
    using dec_test::Dec;
    using dec_test::Text;
    struct TCase {
        const char* a;
        const char* b;
        bool subtract;
        const char* result;
        TDecStatus status;
    };
    const TCase cases[] = {
        {"1.00000000000", "5E-12", false, "1.00000000000E0", 0},              // tie, kept even
        {"1.00000000001", "5E-12", false, "1.00000000002E0", 1},              // tie, odd rounds up
        {"1.00000000000", "5.00000000001E-12", false, "1.00000000001E0", 1},  // sticky past tie
        {"1.00000000000", "4E-12", false, "1.00000000000E0", 0},              // guard digits only
        {"1.00000000000", "4.00000000001E-12", false, "1.00000000000E0", 1},  // and a lower one
        {"9.99999999999", "5E-12", false, "1.00000000000E1", 1},  // rounds into a new digit
        {"9.99999999999", "1.00000000000", false, "1.10000000000E1", 1},
        {"1.00000000000", "1E-20", true, "1.00000000000E0", 1},  // lost below
        {"1.00000000000", "1E-12", true, "9.99999999999E-1", 0},
        {"1.00000000000", "5E-13", true, "1.00000000000E0", 1},  // 0.9999999999995: tie, odd
        {"1.23456789012", "1.23456789012", true, "0", 0},
        {"-2.5", "2.5", false, "0", 0},
        {"9.99999999999E499", "9.99999999999E499", false, "9.99999999999E499", 1},  // saturates
    };
    for (const TCase& c : cases) {
        TDecimal out{};
        const TDecStatus status =
            c.subtract ? DecSub(Dec(c.a), Dec(c.b), out) : DecAdd(Dec(c.a), Dec(c.b), out);
        EXPECT_EQ(Text(out), c.result) << c.a << (c.subtract ? " - " : " + ") << c.b;
        EXPECT_EQ(status, c.status) << c.a << (c.subtract ? " - " : " + ") << c.b;
        EXPECT_EQ(out.m_flags, 1) << c.a;
    }
}

}  // namespace
