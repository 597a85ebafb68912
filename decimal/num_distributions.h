// Densities, cumulative and inverse cumulative functions of the normal, binomial, Poisson,
// chi-square, Student t and Fisher F distributions, and the regularised incomplete gamma and
// beta functions with their inverses on which they rest.
#pragma once

#include "decimal/dec_types.h"

// Statuses: 0 or 1 success, 24 invalid input (NaN written where the routine says), 31 a
// density infinite at 0. Results marked "raw" keep their guard digits: callers round.

// Steps after which an iteration with no bound of its own gives up with status 24: the
// normal tail's continued fraction (which converges within about 70 steps), the series and
// the continued fraction of the incomplete gamma (which need about 2 sqrt(a) steps when x is
// near a, so these caps end the chi-square and Poisson functions beyond a of about 1E9 instead
// of letting them run for minutes) and the bracket search of the inverse incomplete gamma.
inline constexpr int k_numNormalFractionCap = 1000;
inline constexpr int k_numIncGammaStepCap = 100000;
inline constexpr int k_numIncGammaBracketCap = 200;
// The Poisson density's product and the binomial coefficient's product stop with status 24
// beyond this many factors (a binomial coefficient with more than this many factors exceeds
// 2^200000, beyond the extended range; the Poisson product ends earlier once its result is
// below the user range, so the cap only guards).
inline constexpr int k_numProductCap = 200000;
// The inverse incomplete beta reflects its problem at most this many times; then it settles
// with what it has.
inline constexpr int k_numIncBetaReflectCap = 8;

// Normal density exp(-(x - mean)^2 / (2 sigma^2)) / sqrt(2 pi sigma^2), raw: note the third
// argument is the standard deviation. 24 when sigma <= 0 or the mean is not finite; a sigma
// of +Inf or NaN gives 0.
TDecStatus NumNormalPdf(const TDecimal& x, const TDecimal& mean, const TDecimal& sigma,
                        TDecimal& out);
// P(X > x) for X normal with the given mean and VARIANCE (not standard deviation), rounded.
// NaN arguments give NaN; variance < 0 gives 24; variance 0 gives 1 below the mean, else 0.
TDecStatus NumNormalUpperTail(const TDecimal& mean, const TDecimal& variance, const TDecimal& x,
                              TDecimal& out);
// The x with P(X <= x) = p, X normal with the given mean and VARIANCE (not the standard
// deviation: pass sigma^2), rounded. p outside [0, 1] gives 24; p = 0 and 1 give -Inf and
// +Inf (exponent 499, twelve nines) with status 0.
TDecStatus NumNormalIcdf(const TDecimal& mean, const TDecimal& variance, const TDecimal& p,
                         TDecimal& out);

// P(K = k), rounded. 24 when p is outside [0, 1], n <= 0, n < k, or n or k is no integer;
// a negative k gives 0.
TDecStatus NumBinomialPdf(const TDecimal& n, const TDecimal& p, const TDecimal& k, TDecimal& out);
// P(K <= k), rounded. 24 as for the density (n = 0 allowed), and for a negative k.
TDecStatus NumBinomialCdf(const TDecimal& n, const TDecimal& p, const TDecimal& k, TDecimal& out);
// C(n, k) for integers 0 < k < n, raw. 24 when the product would exceed the extended range.
TDecStatus NumBinomialCoef(const TDecimal& n, const TDecimal& k, TDecimal& out);

// e^-mu mu^c / c! for a Poisson variable of mean mu, c the whole part of k, raw: k = 0 gives
// e^-mu and every 0 < k < 2 gives mu e^-mu. 24 when mu <= 0, k < 0 or k > 2147483647.
TDecStatus NumPoissonPdf(const TDecimal& mu, const TDecimal& k, TDecimal& out);
// P(K <= k): e^-mu at k = 0, otherwise 1 - P(k + 1, mu) (a fractional k enters the incomplete
// gamma as it is), computed as Q(k + 1, mu); rounded. 24 when mu <= 0 or k < 0.
TDecStatus NumPoissonCdf(const TDecimal& mu, const TDecimal& k, TDecimal& out);

// Chi-square density, raw (x = 0: df 1 +Inf with status 31, df 2 0.5, df above 2 0).
TDecStatus NumChiSquarePdf(const TDecimal& df, const TDecimal& x, TDecimal& out);
// P(X <= x); 24 when df < 1, df is no integer or x <= 0.
TDecStatus NumChiSquareCdf(const TDecimal& df, const TDecimal& x, TDecimal& out);
// P(X > x) computed as the upper incomplete gamma itself, so that a small tail keeps its
// significant digits, raw; 24 as for the distribution function.
TDecStatus NumChiSquareUpperTail(const TDecimal& df, const TDecimal& x, TDecimal& out);
// The x with P(X <= x) = p, raw; 24 when p <= 0, p >= 1, df < 1 or df is no integer.
TDecStatus NumChiSquareIcdf(const TDecimal& df, const TDecimal& p, TDecimal& out);

// Student t density, raw; 24 when df <= 0.
TDecStatus NumStudentPdf(const TDecimal& df, const TDecimal& t, TDecimal& out);
// P(T <= t), rounded; 24 when df < 1 (df need not be an integer).
TDecStatus NumStudentCdf(const TDecimal& df, const TDecimal& t, TDecimal& out);
// P(|T| > |t|), rounded; 24 when df < 1.
TDecStatus NumStudentTwoTail(const TDecimal& df, const TDecimal& t, TDecimal& out);
// The t with P(T <= t) = p, raw; 24 when df < 1 or p is outside [0, 1].
TDecStatus NumStudentIcdf(const TDecimal& df, const TDecimal& p, TDecimal& out);

// F density (rounded), P(F <= x) (rounded) and its inverse (raw); d1 and d2 integers >= 1,
// x > 0 and p in [0, 1], else 24.
TDecStatus NumFisherPdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& x, TDecimal& out);
TDecStatus NumFisherCdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& x, TDecimal& out);
// P(F > x), computed directly so that a small tail keeps its significant digits; rounded;
// 24 as for the distribution function.
TDecStatus NumFisherUpperTail(const TDecimal& d1, const TDecimal& d2, const TDecimal& x,
                              TDecimal& out);
TDecStatus NumFisherIcdf(const TDecimal& d1, const TDecimal& d2, const TDecimal& p, TDecimal& out);

// b^a x^(a-1) e^(-bx) / gamma(a), raw; 24 when a <= 0, b <= 0 or x < 0; at x = 0: a < 1
// +Inf with status 31, a = 1 gives b, a > 1 gives 0.
TDecStatus NumGammaDensity(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out);

// The regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x), raw;
// x <= 0 or a < 0 give P = 0 and Q = 1, x = +Inf P = 1 and Q = 0; an underflow gives 0 with
// status 1; 24 beyond the step cap.
TDecStatus NumIncGammaLower(const TDecimal& a, const TDecimal& x, TDecimal& out);
TDecStatus NumIncGammaUpper(const TDecimal& a, const TDecimal& x, TDecimal& out);
// The x with P(a, x) = p, raw; 24 when p is 0 or 1 or outside. Status 1 when p > 0.5.
TDecStatus NumIncGammaInverse(const TDecimal& a, const TDecimal& p, TDecimal& out);

// The regularised incomplete beta function I_x(a, b), rounded; 24 (NaN) when a <= 0, b <= 0
// or x is outside [0, 1].
TDecStatus NumIncBeta(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out);
// 1 - I_x(a, b), rounded, computed as its own tail rather than subtracted from 1, so that a
// small value keeps 12 significant digits; xc is 1 - x, passed by callers that know it more
// exactly than 1 - x rounds. 24 (NaN) as for NumIncBeta.
TDecStatus NumIncBetaComplement(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                                const TDecimal& xc, TDecimal& out);
// The x with I_x(a, b) = y, raw: y <= 0 gives 0 and y > 1 gives 1.
TDecStatus NumIncBetaInverse(const TDecimal& a, const TDecimal& b, const TDecimal& y,
                             TDecimal& out);
// I_x(a, b) by its power series (b x <= 1, x <= 0.95), raw.
TDecStatus NumIncBetaSeries(const TDecimal& a, const TDecimal& b, const TDecimal& x, TDecimal& out);
// The two continued fractions of the incomplete beta (in x, and in x / (1 - x)), raw; at most
// 201 steps, then the last value with status 1.
TDecStatus NumIncBetaFraction(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                              TDecimal& out);
TDecStatus NumIncBetaFractionRatio(const TDecimal& a, const TDecimal& b, const TDecimal& x,
                                   TDecimal& out);

// The normal tail's continued fraction for |z| = a with phi = the density at z, for
// positive z (the upper tail) or negative z (1 minus it), stopping when a value repeats one
// of the two before it; after `cap` convergents status 24. Rounded.
TDecStatus NumNormalTailFraction(const TDecimal& a, const TDecimal& phi, bool negative,
                                 TDecimal& out, int cap = k_numNormalFractionCap);
// Q(a, x) by its continued fraction once e^ax is known (x >= 1, x >= a); after `cap` steps
// status 24. Raw.
TDecStatus NumIncGammaUpperFraction(const TDecimal& a, const TDecimal& x, const TDecimal& ax,
                                    TDecimal& out, int cap = k_numIncGammaStepCap);
