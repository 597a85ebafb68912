// Addition and subtraction: the exact-then-round-once sum of the raw layer, the truncating sum
// of the kernels, and their rounded forms.
#include <array>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

using namespace dec_internal;

namespace {

int8_t SignKind(bool negative) { return negative ? k_decKindNegative : k_decKindPositive; }

// The special-value rules shared by the sums: NaN wins, an infinity beats a finite value, equal
// infinities stay, opposite ones give NaN. negB is b's effective sign.
void AddSpecials(const TDecimal& a, const TDecimal& b, bool negB, TDecimal& out) {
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

// ---- The rounded sum of twelve-digit operands in one pass -----------------------------------

// Two finite values' mantissas with their leading digits in nibble 14 and zero guard digits.
// Both at once: a mantissa below 10^14 (nibble 14 zero) less one leading unit turns its
// nibble 15 to F, so one test of nibble 15 covers both conditions.
constexpr bool AreTwelveDigit(uint64_t ma, uint64_t mb) {
    return ((ma | mb | (ma - k_decMantOne) | (mb - k_decMantOne)) >> 60) == 0 &&
           ((ma | mb) & k_decMantGuardMask) == 0;
}

// 1 for the finite kinds (1, -1, 3), indexed by the kind byte.
constexpr auto k_finiteKind = [] {
    std::array<uint8_t, 256> t{};
    for (int k = 0; k < 256; ++k) t[k] = IsFiniteKind(static_cast<int8_t>(k)) ? 1 : 0;
    return t;
}();

// Bit 4k of the result is set when adding 6 to every nibble of m (nibble 15 zero) carries into
// nibble k: the lowest nibble above 9 always does, and without one no nibble carries.
constexpr uint64_t k_nibbleSixes = 0x0666666666666666ULL;
constexpr uint64_t k_nibbleLowBits = 0x1111111111111110ULL;
constexpr uint64_t NibbleCarries(uint64_t m) { return (m + k_nibbleSixes) ^ m ^ k_nibbleSixes; }

// m's low 4n bits (n = 0..14).
constexpr uint64_t LowDigits(uint64_t m, uint64_t n) { return m & ((1ULL << (4 * n)) - 1); }

// DecNormalize(DecAddSubRaw(a, b)) for two twelve-digit operands whose leading exponent lies in
// -497..497; false leaves out untouched for the general path. The steps are the general path's
// own BCD operations in the same order (so that any nibble gives the same digits), without
// what cannot apply here: both mantissas are non-zero, shifts are below 15 digits (a larger
// exponent difference has its own short step below), and the result's exponent stays within
// one of the leading one (two with digits outside 0-9), so the range clamps of the aligning
// and rounding steps never act. The cases that need more (equal exponents with opposite
// signs, a difference that loses its leading digits) are left to the general path. Once
// aligned, the leading digit is in nibble 14 and the rounding step is the general one: half to
// even on the guard digits, the dropped digits as the sticky bit.
inline bool AddSubRoundedFast(const TDecimal& a, const TDecimal& b, TDecimal& out,
                              TDecStatus& status, bool subtract) {
    const uint64_t ma = a.m_mant, mb = b.m_mant;
    if (!(k_finiteKind[static_cast<uint8_t>(a.m_kind)] &
          k_finiteKind[static_cast<uint8_t>(b.m_kind)]) ||
        !AreTwelveDigit(ma, mb))
        return false;
    // The exponent difference in 64 bits (any two 32-bit exponents), its size d.
    const int64_t diff = int64_t{a.m_exp} - b.m_exp;
    const bool aLeads = diff >= 0;
    const int32_t leadExp = aLeads ? a.m_exp : b.m_exp;
    if (static_cast<uint32_t>(leadExp) + 497U > 994U) return false;
    const bool negA = IsNegativeKind(a.m_kind);
    const bool negB = IsNegativeKind(b.m_kind) != subtract;
    const uint64_t lead = aLeads ? ma : mb;
    const uint64_t other = aLeads ? mb : ma;
    const uint64_t d = static_cast<uint64_t>(aLeads ? diff : -diff);
    const bool negative = aLeads ? negA : negB;
    if (d >= 15) {
        // The other operand lies wholly below the guard digits. A sum keeps the leading
        // mantissa (its guard digits zero), the lost digits setting the sticky bit; a
        // difference is the leading mantissa less at most ten units of its 16th digit, whose
        // guard digits then read 99x (lower digits zero or carried in, the sticky bit set)
        // and round back up to it. Either way: the leading operand, inexact. With a digit
        // outside 0-9 the borrow and the carry back would not cancel: left to the general path.
        if ((NibbleCarries(lead) & k_nibbleLowBits) != 0) return false;
        status = k_decStatusInexact;
        DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, leadExp, lead);
        return true;
    }
    uint64_t m;
    int32_t exp;
    bool dropped;
    if (negA == negB) {
        dropped = LowDigits(other, d) != 0;
        m = DecBcdAdd(lead, other >> (4 * d));
        exp = leadExp;
    } else {
        if (d == 0) return false;
        const uint64_t n = d - 1;
        dropped = LowDigits(other, n) != 0;
        const uint64_t shifted = other >> (4 * n);
        m = DecBcdSub(dropped ? DecBcdAdd(shifted, 1) : shifted, lead << 4);
        exp = leadExp - 1;
    }
    // The aligning step: a carry digit shifts in, its dropped digit joining the sticky bit.
    if (m >> 60) {
        dropped = dropped || (m & 0xF) != 0;
        m >>= 4;
        exp += 1;
    } else if ((m >> 56) == 0) {
        return false;  // leading zeros (or nothing) left
    }
    const uint64_t guard = m & k_decMantGuardMask;
    const bool roundUp =
        guard > 0x500 || (guard == 0x500 && (dropped || (m & k_decMantUnit12) != 0));
    m &= ~k_decMantGuardMask;
    if (roundUp) {
        m = DecBcdAdd(m, k_decMantUnit12);
        if (m >> 60) {
            m = k_decMantOne;
            exp += 1;
        }
    }
    status = roundUp || dropped ? k_decStatusInexact : k_decStatusOk;
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, exp, m);
    return true;
}

// The general rounded sum, out of line so that the fast path needs no registers saved.
[[gnu::noinline]] TDecStatus AddSubRoundedGeneral(const TDecimal& a, const TDecimal& b,
                                                  TDecimal& out, bool subtract) {
    return DecNormalize(DecAddSubRaw(a, b, out, subtract), out);
}

}  // namespace

TDecStatus DecAddSubFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract) {
    const bool negA = IsNegativeKind(a.m_kind);
    const bool negB = IsNegativeKind(b.m_kind) != subtract;
    if (a.m_mant == 0) {
        if (b.m_mant == 0) {
            DecSetZero(out, k_decFlagNormalized);
        } else {
            DecSetValue(out, SignKind(negB), b.m_exp, b.m_mant);
        }
        return k_decStatusOk;
    }
    if (b.m_mant == 0) {
        DecSetValue(out, SignKind(negA), a.m_exp, a.m_mant);
        return k_decStatusOk;
    }
    // The dropped digits of the shifted operand are carried as the sticky status, so that the
    // rounding that follows sees the exact sum: a round-half-up shift here would round twice.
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
        // The leading operand gains a digit (its leading digit moves into the carry nibble); the
        // other is shifted with its lost digits rounded up, so that the difference is the exact
        // one truncated and the sticky bit stands for the positive rest.
        const bool aLeads = a.m_exp > b.m_exp;
        const TDecimal& lead = aLeads ? a : b;
        const TDecimal& other = aLeads ? b : a;
        const uint64_t shifted =
            ShiftRightTrunc(other.m_mant, lead.m_exp - other.m_exp - 1, dropped);
        mant = DecBcdSub(dropped ? DecBcdAdd(shifted, 1) : shifted, lead.m_mant << 4);
        exp = lead.m_exp - 1;
        negative = aLeads ? negA : negB;
    }
    DecSetValue(out, SignKind(negative), exp, mant);
    return DecAlignLeading(dropped ? k_decStatusInexact : k_decStatusOk, out);
}

TDecStatus DecAddSubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) {
        return DecAddSubFinite(a, b, out, subtract);
    }
    AddSpecials(a, b, IsNegativeKind(b.m_kind) != subtract, out);
    return k_decStatusOk;
}

TDecStatus DecSubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecAddSubRaw(a, b, out, true);
}

TDecStatus DecSubFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecAddSubFinite(a, b, out, true);
}

TDecStatus DecAddTruncFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, int /*mode*/) {
    // Mode 3 only returned an exact zero early; the outcome is the same, so it needs no path.
    if (a.m_mant == 0) {
        DecCopyValue(out, b);
        return k_decStatusOk;
    }
    if (b.m_mant == 0) {
        DecCopyValue(out, a);
        return k_decStatusOk;
    }
    const bool negA = IsNegativeKind(a.m_kind);
    const bool negB = IsNegativeKind(b.m_kind);
    const bool aLeads = a.m_exp > b.m_exp || (a.m_exp == b.m_exp && a.m_mant >= b.m_mant);
    const TDecimal& lead = aLeads ? a : b;
    const TDecimal& other = aLeads ? b : a;
    const int diff = lead.m_exp - other.m_exp;
    const bool negative = aLeads ? negA : negB;
    if (diff >= 16) {
        DecCopyValue(out, lead);
        return k_decStatusInexact;
    }
    // Every shift here lowers the magnitude; the status reports the lost digits as sticky.
    bool dropped = false;
    uint64_t mant;
    int32_t exp = lead.m_exp;
    if (negA == negB) {
        mant = DecBcdAdd(lead.m_mant, ShiftRightTrunc(other.m_mant, diff, dropped));
    } else if (diff == 0) {
        mant = DecBcdSub(other.m_mant, lead.m_mant);
    } else {
        const uint64_t shifted = ShiftRightTrunc(other.m_mant, diff - 1, dropped);
        mant = DecBcdSub(dropped ? DecBcdAdd(shifted, 1) : shifted, lead.m_mant << 4);
        exp -= 1;
    }
    TDecStatus status = dropped ? k_decStatusInexact : k_decStatusOk;
    if (mant >> 60) {
        if (mant & 0xF) status = k_decStatusInexact;
        mant >>= 4;
        exp += 1;
        if (exp > k_decRawExpMax) {
            DecSetInf(out, negative);
            return status;
        }
    }
    if (mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return status;
    }
    const int shift = __builtin_clzll(mant) / 4 - 1;
    mant <<= 4 * shift;
    exp -= shift;
    if (exp < k_decRawExpMin) {
        DecSetZero(out, k_decFlagNormalized);
        return status;
    }
    DecSetValue(out, SignKind(negative), exp, mant);
    return status;
}

TDecStatus DecAddTruncRaw(const TDecimal& a, const TDecimal& b, TDecimal& out, int mode) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return DecAddTruncFinite(a, b, out, mode);
    AddSpecials(a, b, IsNegativeKind(b.m_kind), out);
    return k_decStatusOk;
}

TDecStatus DecAdd(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (AddSubRoundedFast(a, b, out, status, false)) return status;
    return AddSubRoundedGeneral(a, b, out, false);
}

TDecStatus DecSub(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (AddSubRoundedFast(a, b, out, status, true)) return status;
    return AddSubRoundedGeneral(a, b, out, true);
}

TDecStatus DecAddFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (AddSubRoundedFast(a, b, out, status, false)) return status;
    return DecNormalize(DecAddSubFinite(a, b, out, false), out);
}

TDecStatus DecSubFiniteRounded(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (AddSubRoundedFast(a, b, out, status, true)) return status;
    return DecNormalize(DecAddSubFinite(a, b, out, true), out);
}
