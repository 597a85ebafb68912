// The hypothesis tests and confidence intervals of the Inference app: Z and T tests and
// intervals for one or two means and Z tests and intervals for one or two proportions.
#pragma once

#include "decimal/dec_types.h"

// Every routine checks its inputs (status 24 when any fails: alpha and C strictly inside
// (0, 1); sigma and s > 0; counts n integers >= 1 for Z routines and >= 2 for T routines;
// success counts x integers with 0 <= x <= n; pi0 strictly inside (0, 1)), then writes
// consecutive, unrounded fields into `result` (fields it does not reach keep their values):
//
//   Z tests:     [0] accept flag, [1] Z, [2] sample statistic, [3] P, [4] critical z,
//                [5] critical bound 1, [6] critical bound 2, [7] standard error (two-sample
//                tests: the value 1)
//   T tests:     [0] accept flag, [1] t, [2] sample statistic, [3] P, [4] degrees of freedom,
//                [5] critical t, [6] bound 1, [7] bound 2, [8] the value 1
//   Z intervals: [0] critical z, [1] lower, [2] upper, then one mean: [3] standard error;
//                the others: [3] centre, [4] standard error
//   T intervals: [0] degrees of freedom, [1] critical t, [2] lower, [3] upper, then one mean:
//                [4] the value 1; two means: [4] centre, [5] the value 1
//
// The accept flag is 1 when alpha <= P: the null hypothesis is NOT rejected (accepted), 0
// when it is rejected. Alternative codes: 0 lower tail (<), 1 upper tail (>), 2 two-sided.
// Critical values: the inverse normal or t of alpha (code 0), 1 - alpha (code 1) or alpha/2
// (code 2), so negative for codes 0 and 2; bound 1 = base + crit SE, bound 2 = bound 1 or,
// two-sided, base - crit SE; the base is mu0 or pi0 for one sample and the observed difference
// for two. Intervals use crit of (1 - C)/2 (negative): lower = centre + crit SE.
// Status 59 when a proportion interval leaves (0, 1) (one proportion) or (-1, 1) (two), after
// writing the bounds; 24 also when the pooled proportion of a two-proportion test is 0 or 1
// (its standard error is 0).

inline constexpr int k_numAltLower = 0;
inline constexpr int k_numAltUpper = 1;
inline constexpr int k_numAltTwoSided = 2;

TDecStatus NumZTestOneMean(const TDecimal& mean, const TDecimal& n, const TDecimal& mu0,
                           const TDecimal& sigma, const TDecimal& alpha, int alternative,
                           TDecimal* result);
TDecStatus NumZTestTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& n1,
                            const TDecimal& n2, const TDecimal& sigma1, const TDecimal& sigma2,
                            const TDecimal& alpha, int alternative, TDecimal* result);
TDecStatus NumZTestOneProp(const TDecimal& x, const TDecimal& n, const TDecimal& pi0,
                           const TDecimal& alpha, int alternative, TDecimal* result);
TDecStatus NumZTestTwoProps(const TDecimal& x1, const TDecimal& x2, const TDecimal& n1,
                            const TDecimal& n2, const TDecimal& alpha, int alternative,
                            TDecimal* result);
TDecStatus NumTTestOneMean(const TDecimal& mean, const TDecimal& s, const TDecimal& n,
                           const TDecimal& mu0, const TDecimal& alpha, int alternative,
                           TDecimal* result);
TDecStatus NumTTestTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& s1,
                            const TDecimal& s2, const TDecimal& n1, const TDecimal& n2,
                            const TDecimal& alpha, bool pooled, int alternative,
                            TDecimal* result);

TDecStatus NumZIntOneMean(const TDecimal& mean, const TDecimal& n, const TDecimal& sigma,
                          const TDecimal& level, TDecimal* result);
TDecStatus NumZIntTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& n1,
                           const TDecimal& n2, const TDecimal& sigma1, const TDecimal& sigma2,
                           const TDecimal& level, TDecimal* result);
TDecStatus NumZIntOneProp(const TDecimal& x, const TDecimal& n, const TDecimal& level,
                          TDecimal* result);
TDecStatus NumZIntTwoProps(const TDecimal& x1, const TDecimal& x2, const TDecimal& n1,
                           const TDecimal& n2, const TDecimal& level, TDecimal* result);
TDecStatus NumTIntOneMean(const TDecimal& mean, const TDecimal& s, const TDecimal& n,
                          const TDecimal& level, TDecimal* result);
TDecStatus NumTIntTwoMeans(const TDecimal& mean1, const TDecimal& mean2, const TDecimal& s1,
                           const TDecimal& s2, const TDecimal& n1, const TDecimal& n2,
                           const TDecimal& level, bool pooled, TDecimal* result);

// The decision steps shared by the tests: P, the critical value and the accept flag of a
// statistic (z, or t with df degrees of freedom) for alpha and the alternative code.
TDecStatus NumZTestDecide(const TDecimal& z, const TDecimal& alpha, int alternative,
                          TDecimal& p, TDecimal& critical, TDecimal& accept);
TDecStatus NumTTestDecide(const TDecimal& df, const TDecimal& t, const TDecimal& alpha,
                          int alternative, TDecimal& p, TDecimal& critical, TDecimal& accept);
// The (negative) critical z of a confidence level C: the inverse normal of (1 - C)/2.
TDecStatus NumZCriticalForLevel(const TDecimal& level, TDecimal& critical);
// 0 < x < 1.
bool NumInOpenUnit(const TDecimal& x);
// x is an integer >= minimum (and finite).
bool NumIsCountAbove(const TDecimal& x, int minimum);
