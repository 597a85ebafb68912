// Aligning the leading digit, the one rounding step, and stepping by one unit of the last digit.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

using namespace dec_internal;

namespace {

// Keeps an aligned value inside the raw range: above it the infinity of its sign, below it zero.
void ClampRawRange(TDecimal& x) {
    if (x.m_exp > k_decRawExpMax) {
        x.m_kind = x.m_kind > 0 ? k_decKindPosInf : k_decKindNegInf;
    } else if (x.m_exp < k_decRawExpMin) {
        DecSetZero(x, k_decFlagNormalized);
    }
}

}  // namespace

TDecStatus DecAlignLeading(TDecStatus status, TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    uint64_t m = x.m_mant;
    if (m >> 60) {  // a carry digit: shift it in, the dropped digit feeding the sticky bit
        if (m & 0xF) status = k_decStatusInexact;
        x.m_mant = m >> 4;
        x.m_exp += 1;
        ClampRawRange(x);
        return status;
    }
    if (m == 0) {
        x.m_exp = 0;
        x.m_kind = k_decKindPositive;
        return status;
    }
    const int shift = __builtin_clzll(m) / 4 - 1;  // leading zero digits below nibble 15
    x.m_mant = m << (4 * shift);
    x.m_exp -= shift;
    ClampRawRange(x);
    return status;
}

TDecStatus DecNormalize(TDecStatus status, TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    if (!IsFiniteKind(x.m_kind)) return status;
    uint64_t m = x.m_mant;
    int32_t exp = x.m_exp;
    const bool sticky = status == k_decStatusInexact;
    bool below = false;  // non-zero digits lie below the guard digits
    if (m >> 60) {
        // Shift the carry digit in by truncation and keep what fell off as sticky, so that the
        // value is rounded once.
        below = (m & 0xF) != 0;
        m >>= 4;
        exp += 1;
    }
    if (m == 0) {
        DecSetZero(x, k_decFlagNormalized);
        return status;
    }
    const uint64_t guard = m & k_decMantGuardMask;
    const bool roundUp = guard > 0x500 ||
                         (guard == 0x500 && (sticky || below || (m & k_decMantUnit12) != 0));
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

void DecNormalizeArray(TDecStatus status, TDecimal* values, size_t count) {
    for (size_t i = 0; i < count; ++i) DecNormalize(status, values[i]);
}

void DecStepMagnitudeUp(TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    const uint64_t m = DecBcdAdd(x.m_mant, k_decMantUnit12);
    if ((m >> 60) == 0) {
        x.m_mant = m;
        return;
    }
    if (x.m_exp == k_decExpMax) {  // past the largest user value
        x.m_exp = k_decRawExpMax;
        x.m_mant = k_decMantFifteenNines;
        return;
    }
    x.m_mant = m >> 4;
    x.m_exp += 1;
}

void DecStepMagnitudeDown(TDecimal& x) {
    x.m_flags = k_decFlagNormalized;
    const uint64_t m = DecBcdSub(k_decMantUnit12, x.m_mant);
    if ((m >> 56) != 0) {
        x.m_mant = m;
        return;
    }
    if (x.m_exp == k_decExpMin) {
        DecSetZero(x, k_decFlagNormalized);
        return;
    }
    x.m_mant = k_decMantMax12;
    x.m_exp -= 1;
}

void DecNextAfter(TDecimal& x, int up) {
    if (!IsFiniteKind(x.m_kind)) return;  // NaN and the infinities have no neighbour to step to
    if (x.m_mant == 0) {
        DecSetValue(x, up ? k_decKindPositive : k_decKindNegative, k_decRawExpMin, k_decMantOne);
        return;
    }
    const bool positive = x.m_kind > 0;
    if (positive == (up != 0)) {
        DecStepMagnitudeUp(x);
    } else {
        DecStepMagnitudeDown(x);
    }
}
