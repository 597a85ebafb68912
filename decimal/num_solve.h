// The numeric root finder and integrator over a real function of one real variable that the
// caller supplies as a callback with an opaque user-data pointer (FNROOT, the Solve app, the
// graph tools, the statistics fits). They know nothing of objects or the evaluator.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// The function: writes f(x) into out. A value that is not a finite number may be written as
// NaN, an infinity or any huge value; the routines treat it as "undefined at x".
//
// Contract note: the callback takes (x, user data, out). Callers that think of it as
// (context, x, out) wrap their function; the user data is passed through unchanged.
using TNumFunc = void (*)(const TDecimal& x, void* user, TDecimal& out);

// Progress of the root finder: the current pair in ascending order with their values, and the
// call count (1, 2, ...). Returning true stops the search with status 30.
using TNumRootProgress = bool (*)(const TDecimal& low, const TDecimal& high,
                                  const TDecimal& fLow, const TDecimal& fHigh, void* user,
                                  int32_t count);

// A stop test for long computations (the ON key): true ends the computation with status 30.
using TNumStop = bool (*)(void* user);

inline constexpr TDecStatus k_numStatusNoSolution = 39;     // "ER: No solution found"
inline constexpr TDecStatus k_numStatusBadGuess = 40;       // "ER: Bad Guess(es)"
inline constexpr TDecStatus k_numStatusExtremum = 41;       // "ER: Extremum found"
inline constexpr TDecStatus k_numStatusConstant = 42;       // "ER: Constant function"
inline constexpr TDecStatus k_numStatusPole = 43;           // "ER: Pole found"
inline constexpr TDecStatus k_numStatusGap = 44;            // "ER: Gap found"

// The root finder evaluates the function at most this many times; a search that has not ended
// by then gives status 39 with the current pair, so that no function makes it run forever.
inline constexpr int32_t k_numRootEvaluationCap = 20000;

// Finds a root from one or two guesses. Both outputs are set to 0 first.
//   0   root found: f(root) is 0, or root and other are adjacent decimals across a sign
//       change with root the end of smaller |f|;
//   30  the progress callback asked to stop;
//   39  no solution: the minimum search ran out toward the end of the range, or the search
//       reached k_numRootEvaluationCap evaluations (root and other hold the last pair);
//   40  bad guesses: the function is undefined at both (root, other = the two points);
//   41  extremum: the minimum search ended at a local extremum of |f| (the pair around it);
//   42  constant function: root = -9.99999999999E499, other = +9.99999999999E499;
//   43  pole: a sign change between adjacent decimals whose |f| grows toward them;
//   44  gap: the function is undefined between two points of opposite sign (root is the one
//       of smaller |f|).
TDecStatus NumSolveRoot(const TDecimal& guess1, const TDecimal& guess2, TNumFunc func,
                        TNumRootProgress progress, void* user, TDecimal& root, TDecimal& other);

// Integrates f from a to b to the relative tolerance tol (clamped to [1E-12, 1]) by Romberg
// extrapolation of the trapezoid rule on the cubic substitution of [a, b] (15 levels at
// most, 2^16 - 1 samples). Status 0 with the integral and, when errorEstimate is given,
// |b - a| x (mean magnitude) x tol, negated when the table did not converge; status 31 at
// the first sample that is not a finite number; status 30 when stop (optional, called every
// few samples with the same user data) asks to end. a = b gives 0 without calling f.
TDecStatus NumIntegrate(TNumFunc func, void* user, const TDecimal& tol, const TDecimal& a,
                        const TDecimal& b, TDecimal& integral, TDecimal* errorEstimate,
                        TNumStop stop = nullptr);
