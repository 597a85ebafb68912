// CasFloat packing, unpacking, conversions and the word-level tests.

#include "cas/cas_float.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"

namespace {

// Packs a decimal into two 32-bit words and converts it to and from TDecimal, integers, doubles
// and text. The high word holds the sign (set for positive), a ten-bit biased exponent and three
// 7-bit digit pairs; the low word holds six BCD digits above a tag byte. Finite values from each
// source pass through CasFloatFromDecimal, while comparisons and sign changes work on the words
// directly. A high word of 0 marks NaN.
constexpr uint32_t k_signBit = 0x80000000u;
constexpr int k_exponentBias = 512;

// The digit pair of nibbles (14 - 2k) and (13 - 2k) of a mantissa as a 0-99 number.
uint32_t DigitPair(uint64_t mant, int leadingNibble) {
    // Leading nibble 14 shifts by 52, leaving two BCD digits in the low byte: 0x47 becomes 47.
    return DecBcdToBinTable[(mant >> (4 * (leadingNibble - 1))) & 0xFF];
}

}  // namespace

void CasFloatToDecimal(uint32_t low, uint32_t high, TDecimal& out) {
    if (low == k_casFloatTag && high == k_casFloatPosInf.m_high) return DecSetInf(out, false);
    if (low == k_casFloatTag && high == k_casFloatNegInf.m_high) return DecSetInf(out, true);
    if (high == 0) return DecSetNaN(out);
    if (low == k_casFloatTag && high == k_casFloatZero.m_high) return DecSetZero(out, k_decFlagNormalized);
    const int32_t exp = static_cast<int32_t>((high >> 21) & 0x3FF) - k_exponentBias;
    // A 7-bit field can hold up to 127, so the remainder keeps the table index below 100.
    uint64_t mant = static_cast<uint64_t>(DecBinToBcdTable[((high >> 14) & 0x7F) % 100]) << 52;
    mant |= static_cast<uint64_t>(DecBinToBcdTable[((high >> 7) & 0x7F) % 100]) << 44;
    mant |= static_cast<uint64_t>(DecBinToBcdTable[(high & 0x7F) % 100]) << 36;
    mant |= static_cast<uint64_t>(low >> 8) << 12;
    DecSetValue(out, (high & k_signBit) ? k_decKindPositive : k_decKindNegative, exp, mant);
}

TCasFloat CasFloatFromDecimal(const TDecimal& x) {
    switch (x.m_kind) {
    case k_decKindPosInf: return k_casFloatPosInf;
    case k_decKindNegInf: return k_casFloatNegInf;
    case k_decKindNaN: return k_casFloatNaN;
    default: break;
    }
    const uint64_t m = x.m_mant;
    if (x.m_kind == k_decKindPositive && (m >> 32) == 0) return k_casFloatZero;
    // For 12.5 the exponent 1 is stored as 513 and the pairs are 12, 50 and 0.
    uint32_t high = x.m_kind == k_decKindPositive ? k_signBit : 0;
    high |= (static_cast<uint32_t>(x.m_exp + k_exponentBias) & 0x3FF) << 21;
    high |= DigitPair(m, 14) << 14;
    high |= DigitPair(m, 12) << 7;
    high |= DigitPair(m, 10);
    // Digits seven to twelve stay in BCD; the three nibbles below them are cut off, not rounded.
    const uint32_t low = k_casFloatTag | static_cast<uint32_t>((m >> 12) & 0xFFFFFF) << 8;
    return {low, high};
}

TCasFloat CasFloatFromLimbs(const uint32_t* limbs, int count, bool negative) {
    const TDecimal& top = DecConstTable[k_decConstUserMax];
    TDecimal sum, power, term, limb;
    DecSetZero(sum);
    TDecimal radix;
    DecFromInt32(1 << 28, radix);
    DecSetValue(power, k_decKindPositive, 0, k_decMantOne);
    TDecStatus sticky = 0;
    // Limbs are base 2^28, least significant first: {5, 2} gives 5 + 2 * 268435456 = 536870917.
    // The sign is applied after the magnitude is complete.
    for (int i = 0; i < count; ++i) {
        DecFromInt32(static_cast<int32_t>(limbs[i] & 0x0FFFFFFF), limb);
        sticky |= DecMulRaw(limb, power, term);
        sticky |= DecAddSubRaw(sum, term, sum, false);
        // Terms are never negative, so once the sum reaches the limit, higher limbs cannot bring
        // it back below.
        if (!DecLess(sum, top)) break;
        sticky |= DecMulRaw(power, radix, power);
    }
    DecNormalize(sticky & 1, sum);
    if (negative) DecNegateInPlace(sum);
    return CasFloatFromDecimal(sum);
}

TCasFloat CasFloatFromInt(int32_t n) {
    TDecimal d;
    return CasFloatFromDecimal(DecFromInt32(n, d));
}

TCasFloat CasFloatFromDouble(double d) {
    if (std::isnan(d)) return k_casFloatNaN;
    if (std::isinf(d)) return d > 0 ? k_casFloatPosInf : k_casFloatNegInf;
    char text[40];
    // Fourteen significant digits turn the double nearest 0.1 into "0.1", without its binary tail.
    std::snprintf(text, sizeof text, "%.14g", d);
    for (char* p = text; *p; ++p)
        if (*p == 'e') *p = 'E';
    return CasFloatParse(text, nullptr);
}

TCasFloat CasFloatParse(const char* text, const char** end) {
    TDecimal d;
    TDecStatus status = DecParse(text, d, end, false, '.', 0);
    if (!DecStatusOk(status)) return k_casFloatNaN;
    DecNormalize(status, d);
    return CasFloatFromDecimal(d);
}

int32_t CasFloatToInt(TCasFloat f) {
    TDecimal d;
    CasFloatToDecimal(f, d);
    return DecToInt32(d);
}

bool CasFloatLess(TCasFloat a, TCasFloat b) {
    if (a.m_high == 0 || b.m_high == 0) return false;
    const bool aNeg = !(a.m_high & k_signBit), bNeg = !(b.m_high & k_signBit);
    // With equal signs, the exponent sits above the digits, so comparing words compares
    // magnitudes; for two negatives the larger magnitude is the lesser value.
    if (aNeg != bNeg) return aNeg;
    const bool below = a.m_high < b.m_high || (a.m_high == b.m_high && a.m_low < b.m_low);
    const bool above = a.m_high > b.m_high || (a.m_high == b.m_high && a.m_low > b.m_low);
    return aNeg ? above : below;
}

bool CasFloatEqual(TCasFloat a, TCasFloat b) { return a.m_high != 0 && a == b; }

bool CasFloatIsHuge(TCasFloat a) {
    if (a == k_casFloatPosInf || a == k_casFloatNegInf) return true;
    // Exponent 499 with all twelve digits 9, either sign.
    return (a.m_high & 0x7FFFFFFFu) == ((499u + k_exponentBias) << 21 | 99u << 14 | 99u << 7 | 99u) &&
           a.m_low == (0x999999u << 8 | k_casFloatTag);
}

TCasFloat CasFloatOpNegate(TCasFloat a) {
    // Flipping the sign bit of NaN would make its high word nonzero, and zero must keep its one
    // pattern to compare equal.
    if (CasFloatIsNaN(a) || CasFloatIsZero(a)) return a;
    return {a.m_low, a.m_high ^ k_signBit};
}

TCasFloat CasFloatAbs(TCasFloat a) {
    if (CasFloatIsNaN(a)) return a;
    return {a.m_low, a.m_high | k_signBit};
}

int CasFloatSign(TCasFloat a) {
    if (CasFloatIsZero(a)) return 0;
    return (a.m_high & k_signBit) ? 1 : -1;
}
