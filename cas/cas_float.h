// CasFloat: a 12-digit calculator decimal packed into two 32-bit words, the host-side float
// of the computer-algebra bridge, with its conversions, arithmetic and word-level tests.
// Pure routines on the decimal library: no state, no allocation, no giac.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// Low word: bits 0-7 the tag 21, bits 8-31 digits 12..7 (BCD). High word: bits 0-6, 7-13 and
// 14-20 the digit pairs 5-6, 3-4 and 1-2 as numbers 0-99, bits 21-30 exponent + 512, bit 31
// set for a non-negative value.
struct TCasFloat {
    uint32_t m_low;
    uint32_t m_high;
};
inline bool operator==(TCasFloat a, TCasFloat b) { return a.m_low == b.m_low && a.m_high == b.m_high; }
inline bool operator!=(TCasFloat a, TCasFloat b) { return !(a == b); }

inline constexpr uint32_t k_casFloatTag = 21;
inline constexpr TCasFloat k_casFloatNaN = {k_casFloatTag, 0};
inline constexpr TCasFloat k_casFloatZero = {k_casFloatTag, 0x80000000u};
inline constexpr TCasFloat k_casFloatPosInf = {k_casFloatTag, 0xFFE00000u};
inline constexpr TCasFloat k_casFloatNegInf = {k_casFloatTag, 0x7FE00000u};

// ---- Conversions ------------------------------------------------------------------------

// Unpacks into out; bytes 0 and 2 (object type and count) of out are not written.
void CasFloatToDecimal(uint32_t low, uint32_t high, TDecimal& out);
inline void CasFloatToDecimal(TCasFloat f, TDecimal& out) { CasFloatToDecimal(f.m_low, f.m_high, out); }
// Packs an already rounded decimal; guard digits are dropped, not rounded.
TCasFloat CasFloatFromDecimal(const TDecimal& x);
// The value of 28-bit limbs, least significant first, rounded once to 12 digits; the sum
// stops growing once it reaches the largest decimal.
TCasFloat CasFloatFromLimbs(const uint32_t* limbs, int count, bool negative);
TCasFloat CasFloatFromInt(int32_t n);
// The double cut to 14 significant digits ("%.14g"), then rounded to 12.
TCasFloat CasFloatFromDouble(double d);
// DecParse with '.' and no grouping, then the one rounding step. `end` may be null.
TCasFloat CasFloatParse(const char* text, const char** end);
// Truncation toward zero, saturating at the 32-bit limits; NaN gives 0.
int32_t CasFloatToInt(TCasFloat f);

// ---- Arithmetic (each rounds once; a float step never fails) ------------------------------

TCasFloat CasFloatAdd(TCasFloat a, TCasFloat b);
TCasFloat CasFloatSub(TCasFloat a, TCasFloat b);
TCasFloat CasFloatMul(TCasFloat a, TCasFloat b);
TCasFloat CasFloatDiv(TCasFloat a, TCasFloat b);
TCasFloat CasFloatPow(TCasFloat a, TCasFloat b);
inline TCasFloat CasFloatOpAdd(TCasFloat a, TCasFloat b) { return CasFloatAdd(a, b); }
inline TCasFloat CasFloatOpSub(TCasFloat a, TCasFloat b) { return CasFloatSub(a, b); }
inline TCasFloat CasFloatOpMul(TCasFloat a, TCasFloat b) { return CasFloatMul(a, b); }
inline TCasFloat CasFloatOpDiv(TCasFloat a, TCasFloat b) { return CasFloatDiv(a, b); }
inline TCasFloat CasFloatOpPow(TCasFloat a, TCasFloat b) { return CasFloatPow(a, b); }
TCasFloat CasFloatInverse(TCasFloat a);
TCasFloat CasFloatSqrt(TCasFloat a);
TCasFloat CasFloatGamma(TCasFloat a);
// n places after the point; a negative n keeps -n significant digits. Not rounded again.
TCasFloat CasFloatRound(TCasFloat a, int n);
TCasFloat CasFloatFloor(TCasFloat a);
TCasFloat CasFloatCeiling(TCasFloat a);
// Angle mode 0 radians, 1 degrees.
TCasFloat CasFloatSin(TCasFloat a, int angleMode);
TCasFloat CasFloatCos(TCasFloat a, int angleMode);
TCasFloat CasFloatTan(TCasFloat a, int angleMode);
TCasFloat CasFloatAsin(TCasFloat a, int angleMode);
TCasFloat CasFloatAcos(TCasFloat a, int angleMode);
TCasFloat CasFloatAtan(TCasFloat a, int angleMode);
TCasFloat CasFloatTanh(TCasFloat a);
TCasFloat CasFloatAsinh(TCasFloat a);
TCasFloat CasFloatAcosh(TCasFloat a);
TCasFloat CasFloatAtanh(TCasFloat a);
TCasFloat CasFloatLn(TCasFloat a);
TCasFloat CasFloatLog10(TCasFloat a);
TCasFloat CasFloatAlog10(TCasFloat a);
// Angle of (x, y) and length of (x, y): packed without rounding (the 12th digit truncated);
// a status other than 0 or 1 gives NaN. The status is returned through `status`.
TCasFloat CasFloatAtan2(TCasFloat x, TCasFloat y, int angleMode, TDecStatus& status);
TCasFloat CasFloatHypot(TCasFloat x, TCasFloat y, TDecStatus& status);

// ---- Tests and signs on the packed words ------------------------------------------------

bool CasFloatLess(TCasFloat a, TCasFloat b);
bool CasFloatEqual(TCasFloat a, TCasFloat b);
inline bool CasFloatIsZero(TCasFloat a) { return a == k_casFloatZero; }
inline bool CasFloatIsNaN(TCasFloat a) { return a.m_high == 0; }
bool CasFloatIsHuge(TCasFloat a);
TCasFloat CasFloatOpNegate(TCasFloat a);
TCasFloat CasFloatAbs(TCasFloat a);
int CasFloatSign(TCasFloat a);
