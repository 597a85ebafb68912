// The decimal number core: BCD mantissa primitives, aligning and the one rounding step, the
// raw (guard-digit, extended-range) and rounded arithmetic, packing, and the shared constants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

// ---- Constants ---------------------------------------------------------------------------

// A constant record (bytes 0 and 2 zero).
constexpr TDecimal DecMakeConst(int8_t kind, int32_t exp, uint64_t mant, uint8_t flags = 0) {
    return TDecimal{0, flags, 0, kind, exp, mant};
}

inline constexpr uint64_t k_decMantOne = 0x0100000000000000ULL;       // 1.00000000000000
inline constexpr uint64_t k_decMantMax12 = 0x0999999999999000ULL;     // 9.99999999999
inline constexpr uint64_t k_decMantFifteenNines = 0x0999999999999999ULL;
inline constexpr uint64_t k_decMantCarryNibble = 0xF000000000000000ULL;
inline constexpr uint64_t k_decMantGuardMask = 0x0000000000000FFFULL;
inline constexpr uint64_t k_decMantUnit12 = 0x1000ULL;  // one unit of the twelfth digit

// Indices into DecConstTable.
enum TDecConstIndex : int {
    k_decConstZero = 0,
    k_decConstHalf = 1,
    k_decConstMinusOne = 2,
    k_decConstOne = 3,
    k_decConstOneAndHalf = 4,
    k_decConstTwo = 5,
    k_decConstMinusTwo = 6,
    k_decConstThree = 7,
    k_decConstMinusThree = 8,
    k_decConstFour = 9,
    k_decConstFive = 10,
    k_decConstSix = 11,
    k_decConstSeven = 12,
    k_decConstEight = 13,
    k_decConstNine = 14,
    k_decConstMinusFour = 15,
    k_decConstMinusFive = 16,
    k_decConstMinusSix = 17,
    k_decConstMinusSeven = 18,
    k_decConstMinusEight = 19,
    k_decConstMinusNine = 20,
    k_decConstMinusTen = 21,
    k_decConstTen = 22,
    k_decConstEleven = 23,
    k_decConstFifty = 24,
    k_decConstSixty = 25,
    k_decConstThirtySixHundred = 26,
    k_decConstPosInf = 27,
    k_decConstNegInf = 28,
    k_decConstRawMax = 29,
    k_decConstRawTiny = 30,
    k_decConstRawMaxNegative = 31,
    k_decConstRawTinyNegative = 32,
    k_decConstNaN = 33,
    k_decConstNaNExp1 = 34,
    k_decConstMaxBelowTop = 35,
    k_decConstPosInfUser = 36,
    k_decConstNegInfUser = 37,
    k_decConstUserMax = 38,
    k_decConstUserTiny = 39,
    k_decConstUserMaxNegative = 40,
    k_decConstUserTinyNegative = 41,
    k_decConstCount = 42,
    // Earlier names of entries 30-32 and 39-41, kept for callers written against them.
    k_decConstRawMinPositive = k_decConstRawTiny,
    k_decConstRawMinNegative = k_decConstRawMaxNegative,
    k_decConstRawMaxNegativeTiny = k_decConstRawTinyNegative,
    k_decConstUserMinPositive = k_decConstUserTiny,
    k_decConstUserMinNegative = k_decConstUserMaxNegative,
    k_decConstUserMaxNegativeTiny = k_decConstUserTinyNegative,
};

// The 42 shared read-only values, all with flags byte 0.
inline constexpr TDecimal DecConstTable[k_decConstCount] = {
    DecMakeConst(1, 0, 0),                                  // 0
    DecMakeConst(1, -1, 0x0500000000000000ULL),             // 0.5
    DecMakeConst(-1, 0, k_decMantOne),                      // -1
    DecMakeConst(1, 0, k_decMantOne),                       // 1
    DecMakeConst(1, 0, 0x0150000000000000ULL),              // 1.5
    DecMakeConst(1, 0, 0x0200000000000000ULL),              // 2
    DecMakeConst(-1, 0, 0x0200000000000000ULL),             // -2
    DecMakeConst(1, 0, 0x0300000000000000ULL),              // 3
    DecMakeConst(-1, 0, 0x0300000000000000ULL),             // -3
    DecMakeConst(1, 0, 0x0400000000000000ULL),              // 4
    DecMakeConst(1, 0, 0x0500000000000000ULL),              // 5
    DecMakeConst(1, 0, 0x0600000000000000ULL),              // 6
    DecMakeConst(1, 0, 0x0700000000000000ULL),              // 7
    DecMakeConst(1, 0, 0x0800000000000000ULL),              // 8
    DecMakeConst(1, 0, 0x0900000000000000ULL),              // 9
    DecMakeConst(-1, 0, 0x0400000000000000ULL),             // -4
    DecMakeConst(-1, 0, 0x0500000000000000ULL),             // -5
    DecMakeConst(-1, 0, 0x0600000000000000ULL),             // -6
    DecMakeConst(-1, 0, 0x0700000000000000ULL),             // -7
    DecMakeConst(-1, 0, 0x0800000000000000ULL),             // -8
    DecMakeConst(-1, 0, 0x0900000000000000ULL),             // -9
    DecMakeConst(-1, 1, k_decMantOne),                      // -10
    DecMakeConst(1, 1, k_decMantOne),                       // 10
    DecMakeConst(1, 1, 0x0110000000000000ULL),              // 11
    DecMakeConst(1, 1, 0x0500000000000000ULL),              // 50
    DecMakeConst(1, 1, 0x0600000000000000ULL),              // 60
    DecMakeConst(1, 3, 0x0360000000000000ULL),              // 3600
    DecMakeConst(2, 49999, k_decMantFifteenNines),          // +Inf
    DecMakeConst(-2, 49999, k_decMantFifteenNines),         // -Inf
    DecMakeConst(1, 49999, k_decMantFifteenNines),          // +9.99999999999999E49999
    DecMakeConst(1, -49999, k_decMantOne),                  // +1E-49999
    DecMakeConst(-1, 49999, k_decMantFifteenNines),         // -9.99999999999999E49999
    DecMakeConst(-1, -49999, k_decMantOne),                 // -1E-49999
    DecMakeConst(0, 0, 0),                                  // NaN
    DecMakeConst(0, 1, 0),                                  // NaN with exponent 1
    DecMakeConst(1, 498, k_decMantMax12),                   // 9.99999999999E498
    DecMakeConst(2, 499, k_decMantMax12),                   // +Inf, exponent 499
    DecMakeConst(-2, 499, k_decMantMax12),                  // -Inf, exponent 499
    DecMakeConst(1, 499, k_decMantMax12),                   // 9.99999999999E499
    DecMakeConst(1, -499, k_decMantOne),                    // 1E-499
    DecMakeConst(-1, 499, k_decMantMax12),                  // -9.99999999999E499
    DecMakeConst(-1, -499, k_decMantOne),                   // -1E-499
};

// Further shared constants that are not entries of the table.
inline constexpr TDecimal k_dec128 = DecMakeConst(1, 2, 0x0128000000000000ULL);
inline constexpr TDecimal k_decMinus128 = DecMakeConst(-1, 2, 0x0128000000000000ULL);
inline constexpr TDecimal k_decOneOver128 = DecMakeConst(1, -3, 0x0781250000000000ULL);  // 0.0078125

inline constexpr TPackedDecimal DecPackedZero = {0, 0};
inline constexpr TPackedDecimal DecPackedOne = {0, 0x01000000};
// Packed complex pairs (real part, imaginary part).
inline constexpr TPackedDecimal DecPackedComplexZero[2] = {{0, 0}, {0, 0}};
inline constexpr TPackedDecimal DecPackedComplexOne[2] = {{0, 0x01000000}, {0, 0}};

// Entry n (0..99) is the packed BCD byte of n.
inline constexpr std::array<uint8_t, 100> DecBinToBcdTable = [] {
    std::array<uint8_t, 100> t{};
    for (int n = 0; n < 100; ++n) t[n] = static_cast<uint8_t>((n / 10) << 4 | (n % 10));
    return t;
}();
// Indexed by a packed BCD byte b up to 0x99: 10 x high nibble + low nibble.
inline constexpr std::array<uint8_t, 154> DecBcdToBinTable = [] {
    std::array<uint8_t, 154> t{};
    for (int b = 0; b < 154; ++b) t[b] = static_cast<uint8_t>(10 * (b >> 4) + (b & 15));
    return t;
}();

// ---- Mantissa primitives (64-bit words of sixteen BCD nibbles, valid BCD assumed) --------

// a + b; a carry out of nibble 15 is lost.
uint64_t DecBcdAdd(uint64_t a, uint64_t b);
// b - a (the second operand minus the first); callers guarantee b >= a.
uint64_t DecBcdSub(uint64_t a, uint64_t b);
// m shifted right by n digits, plus one unit when the last dropped digit is 5 or more.
uint64_t DecBcdShiftRightRound(uint64_t m, int n);
// m shifted right by n digits, plus one unit when any dropped digit is non-zero.
uint64_t DecBcdShiftRightCeil(uint64_t m, int n);
// 15 rounds of schoolbook division: returns 15 quotient digits; the remainder (shifted one
// digit left after the last round) is left in `remainder`. Needs remainder < 10 x divisor.
uint64_t DecBcdLongDivide(uint64_t& remainder, uint64_t divisor);
// 32-digit x - y (two words each, low word first): when no borrow leaves the top digit the
// difference is stored in x and 0 returned; otherwise x is unchanged and 1 returned.
int DecBcd32SubNoBorrow(const uint64_t y[2], uint64_t x[2]);
// m x d with the digit d given as the bit set `bits` (1: m, 2: 2m, 4: 4m, 8: 8m).
uint64_t DecMantMulDigit(uint64_t m, unsigned bits);
// Nibbles up to and including the last non-zero one, counted from nibble 15 down (0 for 0).
int DecMantDigitCount(uint64_t m);
// The packed BCD of n < 100,000,000; larger n gives all ones.
uint32_t DecUIntToBcd(uint32_t n);

// ---- Aligning and rounding -----------------------------------------------------------------

// Moves the leading digit to nibble 14 (shifting a carry digit out, with sticky), turns a zero
// mantissa into the canonical zero and an exponent beyond +-49999 into an infinity or zero.
TDecStatus DecAlignLeading(TDecStatus status, TDecimal& x);
// The one rounding of the system: half to even on the guard digits, an incoming status 1
// acting as the sticky bit; saturates above 1E500 and flushes below 1E-499 silently.
TDecStatus DecNormalize(TDecStatus status, TDecimal& x);
// DecNormalize with the one incoming status over count consecutive values, in place.
void DecNormalizeArray(TDecStatus status, TDecimal* values, size_t count);

// ---- Raw arithmetic: guard digits kept, range +-49999, status 1 = sticky ------------------
// Every output record may be one of the inputs.

TDecStatus DecAddSubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract);
TDecStatus DecAddSubFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, bool subtract);
TDecStatus DecSubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecSubFinite(const TDecimal& a, const TDecimal& b, TDecimal& out);
// a + b whose magnitude never exceeds the exact one (kernels and remainders); mode 3 only
// returns an exact zero early, with the same outcome.
TDecStatus DecAddTruncRaw(const TDecimal& a, const TDecimal& b, TDecimal& out, int mode);
TDecStatus DecAddTruncFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, int mode);
TDecStatus DecMulRaw(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecMulFinite(const TDecimal& a, const TDecimal& b, TDecimal& out);
// The top 16 digits of the mantissa product (a product of 10 or more leaves a carry digit),
// sign and exponent sum; status 1 when digits were lost. Not aligned.
TDecStatus DecMulMantissa(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecDivRaw(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecDivFinite(const TDecimal& a, const TDecimal& b, TDecimal& out);
// The square root truncated to 15 significant digits.
TDecStatus DecSqrtRaw(const TDecimal& x, TDecimal& out);
TDecStatus DecHalveRaw(const TDecimal& x, TDecimal& out);
TDecStatus DecDoubleRaw(const TDecimal& x, TDecimal& out);
TDecStatus DecHalve(const TDecimal& x, TDecimal& out);
TDecStatus DecDouble(const TDecimal& x, TDecimal& out);

// One unit of the twelfth digit toward +Inf (up != 0) or -Inf, in place.
void DecNextAfter(TDecimal& x, int up);
void DecStepMagnitudeUp(TDecimal& x);
void DecStepMagnitudeDown(TDecimal& x);

// ---- Rounded arithmetic: the raw operation, then DecNormalize with its status -------------

TDecStatus DecAdd(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecSub(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecMul(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecDiv(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecSqrt(const TDecimal& x, TDecimal& out);
TDecStatus DecAddFinite(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecSubFiniteRounded(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecMulFiniteRound(const TDecimal& a, const TDecimal& b, TDecimal& out);

// ---- Packing -------------------------------------------------------------------------------

// Normalises a copy of x and packs it.
TPackedDecimal DecPack(const TDecimal& x);
// Writes bytes 0, 1 and 3-15 of out (type 0, flags 1); byte 2 is left untouched.
void DecUnpack(uint32_t low, uint32_t high, TDecimal& out);
inline void DecUnpack(const TPackedDecimal& p, TDecimal& out) { DecUnpack(p.m_low, p.m_high, out); }
// The sign-extended 12-bit exponent of a packed low word.
constexpr int32_t DecPackedExponent(uint32_t low) {
    return static_cast<int32_t>(low << 20) >> 20;
}
