// The decimal records every numeric routine works on: the 16-byte working value, the
// 8-byte stored form, the complex pair, the value kinds and the status codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A status: 0 none, 1 inexact (inside the raw layer also the sticky bit: non-zero digits
// were lost below the guard digits), anything else a calculator error number.
using TDecStatus = int32_t;

inline constexpr TDecStatus k_decStatusOk = 0;
inline constexpr TDecStatus k_decStatusInexact = 1;
inline constexpr TDecStatus k_decStatusUnderflow = 2;  // numbered; rounding flushes silently
inline constexpr TDecStatus k_decStatusOverflow = 3;   // numbered; rounding saturates silently
inline constexpr TDecStatus k_decStatusDivideByZero = 4;
inline constexpr TDecStatus k_decStatusZeroByZero = 5;
inline constexpr TDecStatus k_decStatusInfTimesZero = 6;
inline constexpr TDecStatus k_decStatusInfByInf = 7;
inline constexpr TDecStatus k_decStatusSqrtNegative = 8;
inline constexpr TDecStatus k_decStatusLogZero = 9;
inline constexpr TDecStatus k_decStatusLogNegative = 10;
inline constexpr TDecStatus k_decStatusFactorialNegative = 11;
inline constexpr TDecStatus k_decStatusArcTrigRange = 12;
inline constexpr TDecStatus k_decStatusPowOneToInf = 13;
inline constexpr TDecStatus k_decStatusPowNegativeToInf = 14;
inline constexpr TDecStatus k_decStatusPowInfToZero = 15;
inline constexpr TDecStatus k_decStatusPowInfToNonInteger = 16;
inline constexpr TDecStatus k_decStatusPowNegativeToNonInteger = 17;
inline constexpr TDecStatus k_decStatusArgumentOutOfBounds = 18;
inline constexpr TDecStatus k_decStatusInvalidExponent = 19;
inline constexpr TDecStatus k_decStatusTwoSeparators = 20;
inline constexpr TDecStatus k_decStatusNoDigits = 21;
inline constexpr TDecStatus k_decStatusSyntax = 22;
inline constexpr TDecStatus k_decStatusInvalidInput = 24;
inline constexpr TDecStatus k_decStatusUserAbort = 30;
inline constexpr TDecStatus k_decStatusInfiniteResult = 31;
inline constexpr TDecStatus k_decStatusInsufficientMemory = 38;
inline constexpr TDecStatus k_decStatusUndefinedResult = 56;
inline constexpr TDecStatus k_decStatusInvalidDimension = 57;
inline constexpr TDecStatus k_decStatusProbabilityRange = 59;

// Success is 0 or 1; every other status is an error number.
constexpr bool DecStatusOk(TDecStatus status) { return status == 0 || status == 1; }

// The kind byte: the sign and class of a value. Kind 3 is accepted as a positive finite
// value (negation and absolute value turn it into 1); no arithmetic produces it.
enum TDecKind : int8_t {
    k_decKindNaN = 0,
    k_decKindPositive = 1,
    k_decKindNegative = -1,
    k_decKindPosInf = 2,
    k_decKindNegInf = -2,
    k_decKindPositiveAlt = 3,
};

// Flags byte bits.
inline constexpr uint8_t k_decFlagNormalized = 1;  // every aligning or rounding step stores 1
inline constexpr uint8_t k_decFlagDms = 2;         // shown in degrees-minutes-seconds form

// The working value, little-endian, 16 bytes. Bytes 0 and 2 belong to the object header of a
// real-number object (type 0, reference count): the arithmetic never writes them into a result,
// so a live object can be a result record. The value is d.ddd... x 10^m_exp with the mantissa
// as sixteen BCD nibbles: nibble 15 a carry digit, nibble 14 the leading digit, nibbles 13..3
// the other 11 digits, nibbles 2..0 three guard digits.
struct TDecimal {
    uint8_t m_type;      // byte 0: always 0 (the real-number object type)
    uint8_t m_flags;     // byte 1
    uint8_t m_refCount;  // byte 2: untouched by the arithmetic
    int8_t m_kind;       // byte 3: a TDecKind
    int32_t m_exp;       // bytes 4-7
    uint64_t m_mant;     // bytes 8-15
};
static_assert(sizeof(TDecimal) == 16);
static_assert(std::is_standard_layout_v<TDecimal> && std::is_trivially_copyable_v<TDecimal>);
static_assert(offsetof(TDecimal, m_kind) == 3 && offsetof(TDecimal, m_exp) == 4 &&
              offsetof(TDecimal, m_mant) == 8);

// The stored form of cells and files: low word bits 0-11 the exponent (12-bit two's
// complement), bits 12-31 digits 12..8; high word bits 0-27 digits 7..1, bits 28-31 the sign
// nibble (0 positive, 9 negative, otherwise kind + 4).
struct TPackedDecimal {
    uint32_t m_low;
    uint32_t m_high;
};
static_assert(sizeof(TPackedDecimal) == 8);
static_assert(std::is_standard_layout_v<TPackedDecimal>);

// A complex value: real part first; as a language object its type byte is 3.
struct TDecComplex {
    TDecimal m_re;
    TDecimal m_im;
};
static_assert(sizeof(TDecComplex) == 32);
static_assert(std::is_standard_layout_v<TDecComplex> && offsetof(TDecComplex, m_im) == 16);

// The extended exponent range of the raw layer and the user range of rounded results.
inline constexpr int32_t k_decRawExpMax = 49999;
inline constexpr int32_t k_decRawExpMin = -49999;
inline constexpr int32_t k_decExpMax = 499;
inline constexpr int32_t k_decExpMin = -499;

// Value-field writers: they write the flags, kind, exponent and mantissa only (never bytes 0
// and 2), so they are safe on live objects.
constexpr void DecSetValue(TDecimal& out, int8_t kind, int32_t exp, uint64_t mant,
                           uint8_t flags = k_decFlagNormalized) {
    out.m_flags = flags;
    out.m_kind = kind;
    out.m_exp = exp;
    out.m_mant = mant;
}
// Copies x's value (flags byte included) into out; out may be x.
constexpr void DecCopyValue(TDecimal& out, const TDecimal& x) {
    DecSetValue(out, x.m_kind, x.m_exp, x.m_mant, x.m_flags);
}
// The canonical zero (kind 1, exponent 0, mantissa 0).
constexpr void DecSetZero(TDecimal& out, uint8_t flags = 0) {
    DecSetValue(out, k_decKindPositive, 0, 0, flags);
}
// The NaN operations produce (kind, exponent, mantissa and flags all 0).
constexpr void DecSetNaN(TDecimal& out) { DecSetValue(out, k_decKindNaN, 0, 0, 0); }
// The constructed infinity of a sign: exponent 49999, fifteen nines.
constexpr void DecSetInf(TDecimal& out, bool negative) {
    DecSetValue(out, negative ? k_decKindNegInf : k_decKindPosInf, k_decRawExpMax,
                0x0999999999999999ULL, 0);
}
