// The real functions of the decimal library: trigonometry in four angle modes, logarithms,
// exponentials, hyperbolic functions, powers, n-th roots and the H.MMSS conversions. Kernels
// return unrounded values with a status; the rounded entry points end with DecNormalize.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// Angle modes, passed to every trigonometric routine.
inline constexpr int k_decAngleRadians = 0;
inline constexpr int k_decAngleDegrees = 1;
inline constexpr int k_decAngleGrads = 2;
inline constexpr int k_decAngleHms = 3;  // degrees written as H.MMSS

// Selectors of the trigonometric kernels.
inline constexpr int k_decTrigTan = 0;
inline constexpr int k_decTrigCot = 1;
inline constexpr int k_decTrigCos = 2;
inline constexpr int k_decTrigSin = 3;

// Mode bits of DecPowRaw.
inline constexpr int k_decPowInfinityRules = 1;
inline constexpr int k_decPowZeroZeroUndefined = 2;
// Small integer exponents by exact multiplication, rounded once (DecIntegerPowRaw); without
// it every exponent goes through e^(y ln|x|), as the numeric routines built on it expect.
inline constexpr int k_decPowExactIntegers = 4;

// ---- Kernels (unrounded; status 1 = inexact) -----------------------------------------------
// Every output record may be an input; only the flags, kind, exponent and mantissa of an
// output are written.

TDecStatus DecTrigKernel(const TDecimal& x, TDecimal& out, int selector, int mode);
TDecStatus DecArcTrigKernel(const TDecimal& x, TDecimal& out, int selector, int mode);

// ln x (lnp1 false) or ln(1 + u) for a prepared deficit (lnp1 true: u = |x| of a negative x
// above -0.1, or x / (1 + x)); negate flips the sign of the result.
TDecStatus DecLnKernel(bool lnp1, const TDecimal& x, TDecimal& out, bool negate);
TDecStatus DecLnFinite(const TDecimal& x, TDecimal& out);
TDecStatus DecLnp1Finite(const TDecimal& x, TDecimal& out);
TDecStatus DecLog10Finite(const TDecimal& x, TDecimal& out);
// x <- x / (1 - x/2): -ln(1 - x) of a small deficit, or e^x - 1 of a small remainder.
TDecStatus DecLnRemainder(TDecimal& x);
// x <- x / (1 + x).
TDecStatus DecDivOnePlus(TDecimal& x);
// e^x and e^x - 1 of a finite x; either output may be null.
TDecStatus DecExpKernel(const TDecimal& x, TDecimal* ex, TDecimal* exm1);
// Splits a non-negative x into k ln 10 + r: x <- r, returns k (saturated at 50000).
int32_t DecSplitLn10(TDecimal& x);

// The kernels with the NaN and infinity rules.
TDecStatus DecLn(const TDecimal& x, TDecimal& out);
TDecStatus DecLnp1Raw(const TDecimal& x, TDecimal& out);
TDecStatus DecLog10(const TDecimal& x, TDecimal& out);
TDecStatus DecExpRaw(const TDecimal& x, TDecimal* ex, TDecimal* exm1);

TDecStatus DecSinhCosh(const TDecimal& x, TDecimal* sinhOut, TDecimal* coshOut);
TDecStatus DecTanh(const TDecimal& x, TDecimal& out);
TDecStatus DecAsinh(const TDecimal& x, TDecimal& out);
TDecStatus DecAcosh(const TDecimal& x, TDecimal& out);
TDecStatus DecAtanh(const TDecimal& x, TDecimal& out);

TDecStatus DecPowRaw(const TDecimal& x, const TDecimal& y, TDecimal& out, int mode);
// x^n of a finite non-zero x led by a non-zero digit, 0 < |n| <= k_decIntegerPowMax, from the
// exact power rounded once to twelve digits (half even; the guard digits zero, so that
// DecNormalize keeps it), status 1 like the exponential road. -1, out untouched, for other
// operands, a power of ten, or a result exponent beyond the raw range.
inline constexpr int k_decIntegerPowMax = 64;
TDecStatus DecIntegerPowRaw(const TDecimal& x, int n, TDecimal& out);
// The same from the exact power alone, without the eighteen-digit road in front of it.
TDecStatus DecIntegerPowExactRaw(const TDecimal& x, int n, TDecimal& out);
TDecStatus DecNthRootRaw(const TDecimal& x, const TDecimal& n, TDecimal& out);
TDecStatus DecNthRootFinite(const TDecimal& x, const TDecimal& n, TDecimal& out);

// Degrees (or hours) <-> H.MMSS, and H.MMSS -> seconds.
TDecStatus DecToHms(TDecimal& out, const TDecimal& x);
TDecStatus DecFromHms(TDecimal& out, const TDecimal& x);
TDecStatus DecHmsToSeconds(TDecimal& out, const TDecimal& x);

// a - b with truncating alignment (DecAddTruncFinite with b negated).
TDecStatus DecSubTruncFinite(const TDecimal& a, const TDecimal& b, TDecimal& out, int mode);
// One digit on the 32-digit register (two words, low word first); a digit leaving the top
// is lost, zeros come in.
void DecBcd32ShiftLeft(uint64_t reg[2]);
void DecBcd32ShiftRight(uint64_t reg[2]);

// ---- Rounded entry points (the kernel, then DecNormalize with the kernel's status) ---------

TDecStatus DecSin(const TDecimal& x, TDecimal& out, int mode);
TDecStatus DecCos(const TDecimal& x, TDecimal& out, int mode);
TDecStatus DecTan(const TDecimal& x, TDecimal& out, int mode);
TDecStatus DecAcos(const TDecimal& x, TDecimal& out, int mode);
TDecStatus DecAcot(const TDecimal& x, TDecimal& out, int mode);
// The user's power operator: small integer exponents exact (mode bit 4 added).
TDecStatus DecPow(const TDecimal& x, const TDecimal& y, TDecimal& out);           // mode 1
TDecStatus DecPowStrict(const TDecimal& x, const TDecimal& y, TDecimal& out);     // mode 3
TDecStatus DecPowPlain(const TDecimal& x, const TDecimal& y, TDecimal& out);      // mode 0
TDecStatus DecPowUnrounded(const TDecimal& x, const TDecimal& y, TDecimal& out);  // mode 1, raw
TDecStatus DecNthRoot(const TDecimal& x, const TDecimal& n, TDecimal& out);
TDecStatus DecExpValueRaw(const TDecimal& x, TDecimal& out);
TDecStatus DecExpValue(const TDecimal& x, TDecimal& out);
TDecStatus DecExpRounded(const TDecimal& x, TDecimal& out);  // finite x only
TDecStatus DecExp(const TDecimal& x, TDecimal* ex, TDecimal* exm1);
TDecStatus DecLnp1(const TDecimal& x, TDecimal& out);
