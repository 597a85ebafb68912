// Integer and fractional parts, floored remainders, rounding to digits, comparisons and
// predicates, sign operations and conversions between decimals and binary integers.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// ---- Integer and fractional parts, remainders (output may be an input) --------------------

TDecStatus DecIntPart(const TDecimal& x, TDecimal& out);  // toward zero
TDecStatus DecFracPart(const TDecimal& x, TDecimal& out);
TDecStatus DecCeiling(const TDecimal& x, TDecimal& out);
TDecStatus DecFloor(const TDecimal& x, TDecimal& out);
// Floored remainder: the result takes the divisor's sign.
TDecStatus DecFmod(const TDecimal& a, const TDecimal& b, TDecimal& out);
TDecStatus DecFmodFinite(const TDecimal& a, const TDecimal& b, TDecimal& out);
// Floored integer division; quotient and remainder must be distinct records.
TDecStatus DecIntDivRem(const TDecimal& a, const TDecimal& b, TDecimal& quotient,
                        TDecimal& remainder);

// Rounding flags: bit 0 counts n significant digits (else n places after the point, negative
// n rounding to tens, hundreds...); bit 1 truncates instead of rounding half away from zero.
inline constexpr int k_decRoundSignificant = 1;
inline constexpr int k_decRoundTruncate = 2;
TDecStatus DecRoundToDigits(const TDecimal& x, TDecimal& out, int n, int flags);
TDecStatus DecRoundTo(const TDecimal& x, int n, TDecimal& out, int flags);     // ROUND
TDecStatus DecTruncateTo(const TDecimal& x, int n, TDecimal& out, int flags);  // TRUNCATE
// Sets x to zero when it is negligible beside a non-zero reference (7 digits below it).
void DecZeroIfNegligible(TDecimal& x, const TDecimal& reference);

// ---- Comparisons and predicates (NaN compares false both ways) ----------------------------

bool DecLess(const TDecimal& a, const TDecimal& b);
bool DecLessEq(const TDecimal& a, const TDecimal& b);
bool DecGreater(const TDecimal& a, const TDecimal& b);
bool DecEqual(const TDecimal& a, const TDecimal& b);
bool DecNotEqual(const TDecimal& a, const TDecimal& b);
bool DecMagnitudeLess(const TDecimal& a, const TDecimal& b);
bool DecMagnitudeLessEq(const TDecimal& a, const TDecimal& b);
bool DecMagnitudeGreaterEq(const TDecimal& a, const TDecimal& b);
bool DecMagnitudeDiffers(const TDecimal& a, const TDecimal& b);
bool DecSameSign(const TDecimal& a, const TDecimal& b);
bool DecIsInteger(const TDecimal& x);
int DecIntParitySign(const TDecimal& x);  // -1 odd, 1 even or no units digit, 0 non-finite
bool DecIsZero(const TDecimal& x);
bool DecIsFinite(const TDecimal& x);
bool DecKindIsPositive(const TDecimal& x);
bool DecIsNaNExp1(const TDecimal& x);
bool DecIsPositive(const TDecimal& x);
bool DecGreaterThanOne(const TDecimal& x);
bool DecIsNonNegInteger(const TDecimal& x);
bool DecIsPositiveInteger(const TDecimal& x);
bool DecIsIntegerAboveOne(const TDecimal& x);
// DecStatusOk is in dec_types.h.

// DecMin gives b unless b is NaN or a < b; DecMax gives b unless b is NaN or b < a.
void DecMin(const TDecimal& a, const TDecimal& b, TDecimal& out);
void DecMax(const TDecimal& a, const TDecimal& b, TDecimal& out);

// ---- Sign operations -----------------------------------------------------------------------

void DecNegate(const TDecimal& x, TDecimal& out);
void DecAbs(const TDecimal& x, TDecimal& out);
void DecNegateInPlace(TDecimal& x);
void DecNegateKindInPlace(TDecimal& x);  // no special case for kind 3
int8_t DecAbsInPlace(TDecimal& x);       // returns the new kind

// ---- Conversions ---------------------------------------------------------------------------

TDecimal& DecFromInt32(int32_t v, TDecimal& out);
TDecimal& DecFromUInt32(uint32_t v, TDecimal& out);
// Up to 15 (unsigned: 14) digits exactly; longer integers keep their leading digits with the
// lost ones folded into the last digit, so that the later 12-digit rounding is the correct one.
TDecimal& DecFromInt64(int64_t v, TDecimal& out);
TDecimal& DecFromUInt64(uint64_t v, TDecimal& out);
int32_t DecToInt32(const TDecimal& x);  // toward zero, saturating
int32_t DecToInt32AwayFromZero(const TDecimal& x);
uint16_t DecToUInt16(const TDecimal& x);
uint64_t DecToUInt64(const TDecimal& x);  // the magnitude converts
int64_t DecToInt64(const TDecimal& x);
// A position in 1/128 pixel to a whole pixel: floor(x / 128 - 10), saturating.
int32_t NumSubPixelToPixel(const TDecimal& x);
