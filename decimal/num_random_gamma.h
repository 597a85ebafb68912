// The decimal random generator and its seeding, factorials, combinations and permutations,
// and the gamma and log-gamma functions that the distributions build on.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// The default seed 3308353309995003, stored by the first draw from an unset seed.
inline constexpr uint64_t k_numRandDefaultSeed = 0x3308353309995003ULL;

// The next random number in the open interval (0, 1), never 0 and never 1 (so DecToInt32 of
// N times it is a uniform index 0 .. N - 1): the seed becomes seed x 2851130928467 mod 10^15
// and the result is that over 10^15 truncated to 12 digits. `seedWords` points at the
// caller's two seed words (the settings block's), low 32 bits first; the 64-bit value holds
// sixteen BCD digits, both words 0 meaning no seed yet (the draw first stores the default
// seed). The seed advances on every draw. Status 0.
TDecStatus NumRandom(TDecimal& out, uint32_t* seedWords);

// The seed RANDSEED(x) stores: x's digits shifted by its exponent, followed by the exponent's
// tens and units digits and the digit 1 (every such seed ends in 1); zero gives the default.
uint64_t NumRandSeed(const TDecimal& x);

// x! rounded: the exact product (correctly rounded to 12 digits) for integers 0..253,
// gamma(x + 1) for other values; above 253.119055437 +9.99999999999E499, negative integers
// +-9.99999999999E499 by parity (status 0); NaN gives NaN.
TDecStatus NumFactorial(const TDecimal& x, TDecimal& out);

// gamma(x + 1) by a continued fraction in place, unrounded; for x above 6 only.
TDecStatus NumGammaSeries(TDecimal& x);

// C(n, k), or P(n, k) when `permutations` is set, rounded; note the order k, n. Status 24
// for negative or non-integer arguments, n < k or n >= 1E12; an overflowing result saturates
// to 9.99999999999E499 without an error.
TDecStatus NumCombPerm(const TDecimal& k, const TDecimal& n, TDecimal& out, bool permutations);

// gamma(x) over the whole axis, unrounded (extended range: beyond 1776.46837006500 +Inf,
// exponent 49999). Poles give the infinity whose sign NumGammaSign gives.
TDecStatus NumGamma(const TDecimal& x, TDecimal& out);
// ln|gamma(x)|, unrounded; poles and x >= 1E1000 give +Inf.
TDecStatus NumLnGamma(const TDecimal& x, TDecimal& out);

// c[0] x^n + c[1] x^(n-1) + ... + c[n] (n + 1 coefficients), unrounded.
TDecStatus NumPolyHorner(const TDecimal& x, const TDecimal* c, int n, TDecimal& out);
// x^n + c[0] x^(n-1) + ... + c[n-1] (n coefficients, monic), unrounded.
TDecStatus NumPolyMonic(const TDecimal& x, const TDecimal* c, int n, TDecimal& out);

// The sign of gamma at x: 0 for NaN and -Inf, +1 for x > 0, at a pole +1 when |x| is even and
// -1 when odd, otherwise the sign of gamma between the poles.
int NumGammaSign(const TDecimal& x);
// gamma(x) for x > 13 by Stirling's formula with a correction series, unrounded.
TDecStatus NumGammaStirling(const TDecimal& x, TDecimal& out);
// z / (x P(x)) for |x| <= 0.03125: gamma near its pole at 0, scaled by z.
TDecStatus NumGammaNearZero(const TDecimal& x, const TDecimal& z, TDecimal& out);
// ln gamma(x) for x >= 13 by Stirling's series, unrounded.
TDecStatus NumLnGammaStirling(const TDecimal& x, TDecimal& out);
