// Validity of decimal values and packed cells read from outside the calculator.

#include "decimal/dec_validate.h"

#include "decimal/dec_core.h"

namespace {

// Every one of the `nibbles` low nibbles of `bits` is a decimal digit.
bool IsBcd(uint64_t bits, int nibbles) {
    for (int i = 0; i < nibbles; ++i, bits >>= 4) {
        if ((bits & 15) > 9) return false;
    }
    return true;
}

bool IsFiniteKind(int8_t kind) {
    return kind == k_decKindPositive || kind == k_decKindNegative || kind == k_decKindPositiveAlt;
}

bool IsKnownKind(int8_t kind) {
    return IsFiniteKind(kind) || kind == k_decKindNaN || kind == k_decKindPosInf ||
           kind == k_decKindNegInf;
}

bool InUserRange(int32_t exp) { return exp >= k_decExpMin && exp <= k_decExpMax; }

constexpr int k_leadingShift = 56;  // nibble 14 of the working mantissa
constexpr uint32_t k_packedSignShift = 28;
constexpr uint32_t k_packedLeadingShift = 24;  // digit 1 in the high word

}  // namespace

bool DecIsValidValue(const TDecimal& x) {
    if (!IsKnownKind(x.m_kind)) return false;
    if ((x.m_mant & k_decMantCarryNibble) != 0 || !IsBcd(x.m_mant, 15)) return false;
    if (!IsFiniteKind(x.m_kind)) return true;
    if (x.m_mant == 0) return x.m_kind == k_decKindPositive && x.m_exp == 0;
    return ((x.m_mant >> k_leadingShift) & 15) != 0 && InUserRange(x.m_exp);
}

bool DecIsValidPacked(uint32_t low, uint32_t high) {
    const uint32_t sign = high >> k_packedSignShift;
    const bool finite = sign == 0 || sign == 9 || sign == 7;
    const bool special = sign == 4 || sign == 6 || sign == 2;
    if (!finite && !special) return false;
    if (!IsBcd(low >> 12, 5) || !IsBcd(high, 7)) return false;
    if (!finite) return true;
    const bool zeroDigits = (low >> 12) == 0 && (high & 0x0FFFFFFFu) == 0;
    if (zeroDigits) return low == 0 && high == 0;
    return ((high >> k_packedLeadingShift) & 15) != 0 && InUserRange(DecPackedExponent(low));
}
