// Time value of money: solving the annuity equation for N, I%YR, PV, PMT or FV, and the
// amortization of a range of payments, for the Finance app and its commands.
#pragma once

#include "decimal/dec_types.h"

// The equation, with the periodic rate i, v = (1 + i)^-N and the timing S (0 payments at the
// end of each period, 1 at the beginning): PV + PMT (1 + i S)(1 - v)/i + FV v = 0, or
// PV + PMT N + FV = 0 when i = 0. i is (I%YR/100)/(P/YR) when P/YR = C/YR, otherwise
// (1 + I%YR/(100 C/YR))^(C/YR / P/YR) - 1.
//
// Statuses: 0 or 1 success; 2 underflow; 3 overflow; 23 P/YR or C/YR not a positive integer;
// 24 an input that is not a finite number; 25 I%YR <= -100; 26 no solution; 27 many or no
// solutions; 29 invalid N or payment number; 30 stopped by the caller; 31 infinite result.
// Each solver writes its result rounded to 12 digits, or NaN on failure.

inline constexpr TDecStatus k_numTvmUnderflow = 2;
inline constexpr TDecStatus k_numTvmOverflow = 3;
inline constexpr TDecStatus k_numTvmInvalidPyr = 23;
inline constexpr TDecStatus k_numTvmInvalidRate = 25;
inline constexpr TDecStatus k_numTvmNoSolution = 26;
inline constexpr TDecStatus k_numTvmManyOrNoSolutions = 27;
inline constexpr TDecStatus k_numTvmInvalidN = 29;
inline constexpr TDecStatus k_numTvmUserAbort = 30;
inline constexpr TDecStatus k_numTvmInfiniteResult = 31;

// The rate iteration gives up with status 26 after this many steps (extreme rates of several
// hundred percent a period converge within about 500).
inline constexpr int k_numTvmRateStepCap = 1000;
// Amortization ranges ending beyond this payment (or asking more than 10 places) use the
// closed form instead of simulating each rounded payment.
inline constexpr int k_numTvmSimulatedPayments = 480;

// Asked before every step of the rate iteration with the step count and the current periodic
// rate; true stops the iteration with status 30.
using TTvmStopFn = bool (*)(int step, const TDecimal& rate);
// Called for each row of an amortization table with the caller's data, the first and last
// payment of the row, the balance after it and the row's principal and interest parts; a
// status other than 0 or 1 ends the table with that status.
using TTvmRowFn = TDecStatus (*)(void* userData, const TDecimal& first, const TDecimal& last,
                                 const TDecimal& balance, const TDecimal& principal,
                                 const TDecimal& interest);

// Each solver takes (N, I%YR, PV, PMT, FV, P/YR, C/YR, S) with its result in its own place.
TDecStatus NumTvmSolveN(TDecimal& n, const TDecimal& iyr, const TDecimal& pv, const TDecimal& pmt,
                        const TDecimal& fv, const TDecimal& pyr, const TDecimal& cyr, int timing);
// I%YR comes in as the seed of the iteration (its value is replaced by the result). The
// odd-period mode for a fractional N: 0 none, 1 compound interest over the odd period, 2
// simple interest over it. stop may be null. After stepCap steps the iteration ends with 26.
TDecStatus NumTvmSolveIYR(const TDecimal& n, TDecimal& iyr, const TDecimal& pv,
                          const TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                          const TDecimal& cyr, int timing, TTvmStopFn stop, int oddMode,
                          int stepCap = k_numTvmRateStepCap);
TDecStatus NumTvmSolvePV(const TDecimal& n, const TDecimal& iyr, TDecimal& pv,
                         const TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                         const TDecimal& cyr, int timing);
TDecStatus NumTvmSolvePMT(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                          TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                          const TDecimal& cyr, int timing);
TDecStatus NumTvmSolveFV(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                         const TDecimal& pmt, TDecimal& fv, const TDecimal& pyr,
                         const TDecimal& cyr, int timing);

// The principal and interest parts of payments first .. first + count - 1 (cut at N), NOT
// (first, last): `first` must be an integer in 1..N and `count` an integer >= 1 (else 29).
// Payments are simulated with the payment and every balance rounded to `places` decimals up
// to payment 480; beyond, or with more than 10 places, the closed form is used. On return
// `first` holds the range's last payment number and `pv` the balance after the range; the
// parts are rounded to 12 digits (not to the places: the caller formats them).
TDecStatus NumTvmAmortize(TDecimal& first, const TDecimal& count, const TDecimal& n,
                          const TDecimal& iyr, TDecimal& pv, const TDecimal& pmt,
                          const TDecimal& pyr, const TDecimal& cyr, int timing,
                          TDecimal& principal, TDecimal& interest, int places);
// Walks the schedule from payment `first` in rows of `count` payments up to N, calling `row`
// for each; does nothing without a row callback.
TDecStatus NumTvmAmortizeTable(const TDecimal& first, const TDecimal& count, const TDecimal& n,
                               const TDecimal& iyr, const TDecimal& pv, const TDecimal& pmt,
                               const TDecimal& pyr, const TDecimal& cyr, int timing, int places,
                               TTvmRowFn row, void* userData);

// Internal steps, exposed for the tests and the app's own checks.
// The input check (the solved quantity passed as 0) and the periodic rate i.
TDecStatus NumTvmCheckInputs(const TDecimal& n, const TDecimal& iyr, const TDecimal& pv,
                             const TDecimal& pmt, const TDecimal& fv, const TDecimal& pyr,
                             const TDecimal& cyr, TDecimal& rate);
TDecStatus NumTvmPeriodicRate(const TDecimal& iyr, const TDecimal& pyr, const TDecimal& cyr,
                              TDecimal& rate);
// v = (1 + i)^(+-n) (negative: true for -n), v - 1 from the same exponential, and (v - 1)/i
// (+-n when i = 0). Status 3 when v overflows, 2 when it underflows to 0.
TDecStatus NumTvmFactors(const TDecimal& rate, const TDecimal& n, bool negative, TDecimal& v,
                         TDecimal& vMinusOne, TDecimal& factor);
// The balance owed after k payments (k < 1: -PV), unrounded.
TDecStatus NumTvmBalance(const TDecimal& k, const TDecimal& rate, const TDecimal& pv,
                         const TDecimal& pmt, int timing, TDecimal& out);

// x / 100 and x * 100 in place (exponent -2 or +2): below the extended range zero, above it
// the infinity of x's sign.
void DecDiv100(TDecimal& x);
void DecMul100(TDecimal& x);
