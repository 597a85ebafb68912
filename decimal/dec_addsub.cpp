// Addition and subtraction: the exact-then-round-once sum of the raw layer, the truncating sum
// of the kernels, and their rounded forms.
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
        const uint64_t shifted = ShiftRightTrunc(other.m_mant, lead.m_exp - other.m_exp - 1, dropped);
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
    return DecNormalize(DecAddSubRaw(a, b, out, false), out);
}

TDecStatus DecSub(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecNormalize(DecAddSubRaw(a, b, out, true), out);
}

TDecStatus DecAddFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecNormalize(DecAddSubFinite(a, b, out, false), out);
}

TDecStatus DecSubFiniteRounded(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecNormalize(DecAddSubFinite(a, b, out, true), out);
}
