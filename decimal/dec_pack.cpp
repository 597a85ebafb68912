// The 8-byte stored form: the twelve digits where they sit in the working mantissa, the sign
// nibble in place of the carry digit and the 12-bit exponent in place of the guard digits.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

using namespace dec_internal;

TPackedDecimal DecPack(const TDecimal& x) {
    TDecimal v = x;
    DecNormalize(k_decStatusOk, v);
    uint32_t sign;
    switch (v.m_kind) {
        case k_decKindPositive: sign = 0; break;
        case k_decKindNegative: sign = 9; break;
        default: sign = static_cast<uint32_t>(v.m_kind + 4) & 0xF; break;
    }
    const uint64_t digits = v.m_mant & 0x0FFFFFFFFFFFF000ULL;
    return TPackedDecimal{
        static_cast<uint32_t>(digits) | (static_cast<uint32_t>(v.m_exp) & 0xFFF),
        static_cast<uint32_t>(digits >> 32) | sign << 28,
    };
}

void DecUnpack(uint32_t low, uint32_t high, TDecimal& out) {
    const uint32_t sign = high >> 28;
    int8_t kind;
    switch (sign) {
        case 0: kind = k_decKindPositive; break;
        case 9: kind = k_decKindNegative; break;
        default: kind = static_cast<int8_t>(static_cast<int>(sign) - 4); break;
    }
    out.m_type = 0;
    DecSetValue(out, kind, DecPackedExponent(low),
                (static_cast<uint64_t>(high & 0x0FFFFFFF) << 32) | (low & 0xFFFFF000U));
}
