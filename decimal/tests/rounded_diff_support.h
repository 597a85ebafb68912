// Shared by the differential tests of the rounded arithmetic: the aligning and rounding steps
// as they were before the one-step paths (the earlier chains end in them), the operand mixer,
// and records whose unused bytes hold noise.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

namespace rounded_diff {

using dec_internal::IsFiniteKind;

// ---- The aligning and rounding steps, as they were ----------------------------------------

inline void OldClampRawRange(TDecimal& x) {
    if (x.m_exp > k_decRawExpMax) {
        x.m_kind = x.m_kind > 0 ? k_decKindPosInf : k_decKindNegInf;
    } else if (x.m_exp < k_decRawExpMin) {
        DecSetZero(x, k_decFlagNormalized);
    }
}

inline TDecStatus OldAlignLeading(TDecStatus status, TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    uint64_t m = x.m_mant;
    if (m >> 60) {
        if (m & 0xF) status = k_decStatusInexact;
        x.m_mant = m >> 4;
        x.m_exp += 1;
        OldClampRawRange(x);
        return status;
    }
    if (m == 0) {
        x.m_exp = 0;
        x.m_kind = k_decKindPositive;
        return status;
    }
    const int shift = __builtin_clzll(m) / 4 - 1;
    x.m_mant = m << (4 * shift);
    x.m_exp -= shift;
    OldClampRawRange(x);
    return status;
}

inline TDecStatus OldNormalize(TDecStatus status, TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    if (!IsFiniteKind(x.m_kind)) return status;
    uint64_t m = x.m_mant;
    int32_t exp = x.m_exp;
    const bool sticky = status == k_decStatusInexact;
    bool below = false;
    if (m >> 60) {
        below = (m & 0xF) != 0;
        m >>= 4;
        exp += 1;
    }
    if (m == 0) {
        DecSetZero(x, k_decFlagNormalized);
        return status;
    }
    const uint64_t guard = m & k_decMantGuardMask;
    const bool roundUp =
        guard > 0x500 || (guard == 0x500 && (sticky || below || (m & k_decMantUnit12) != 0));
    if (below) status = k_decStatusInexact;
    m &= ~k_decMantGuardMask;
    if (roundUp) {
        status = k_decStatusInexact;
        m = DecBcdAdd(m, k_decMantUnit12);
        if (m >> 60) {
            m = k_decMantOne;
            exp += 1;
        }
    }
    if (exp > k_decExpMax) {
        m = k_decMantMax12;
        exp = k_decExpMax;
    } else if (exp < k_decExpMin) {
        DecSetZero(x, k_decFlagNormalized);
        return status;
    }
    x.m_exp = exp;
    x.m_mant = m;
    return status;
}

// ---- Operands --------------------------------------------------------------------------

inline uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A kind byte: mostly finite (negative ones only with `signs`), sometimes NaN, an infinity or
// the alternative positive kind, and with `noKinds` sometimes a byte that is no kind at all.
inline int8_t RandomKind(uint64_t& state, bool signs, bool noKinds) {
    const uint64_t r = Mix(state);
    switch (r % 32) {
        case 0:
            return k_decKindNaN;
        case 1:
            return k_decKindPosInf;
        case 2:
            return k_decKindNegInf;
        case 3:
        case 4:
            return k_decKindPositiveAlt;
        case 5:
            if (noKinds) return static_cast<int8_t>(4 + (r >> 8) % 252);
            [[fallthrough]];
        default:
            return signs && (r & 0x100) ? k_decKindNegative : k_decKindPositive;
    }
}

// A record with the given value whose bytes 0 and 2 (never written by the arithmetic) and
// flags hold noise, so that a difference in any byte shows.
inline TDecimal Record(uint64_t& state, int8_t kind, int32_t exp, uint64_t mant) {
    const uint64_t r = Mix(state);
    TDecimal x{};
    x.m_type = static_cast<uint8_t>(r);
    x.m_refCount = static_cast<uint8_t>(r >> 8);
    DecSetValue(x, kind, exp, mant, static_cast<uint8_t>(r >> 16));
    return x;
}

inline bool SameRecord(const TDecimal& a, const TDecimal& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace rounded_diff
