// The statistics engine of the one- and two-variable statistics apps: summary statistics over
// data read through an element callback, the regression fits and their predictions, and the
// sort and quartiles behind the box plot. The routines own no data and keep no state; all
// arithmetic is raw, and results are rounded only where stated (callers round what they show).
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "decimal/num_solve.h"

// Element i of the data set: a pointer to two consecutive values (one-variable data: the
// datum and its frequency or weight; two-variable data: x and y). The storage belongs to the
// callback and is read before the next call.
using TNumStatElement = const TDecimal* (*)(void* data, void* context, int32_t count,
                                            int32_t index);
// Exchanges elements i and j of the data set (sorting).
using TNumStatSwap = void (*)(void* data, void* context, int32_t i, int32_t j);

inline constexpr TDecStatus k_numStatusNoPolySolution = 26;  // "ER: No solution"
inline constexpr TDecStatus k_numStatusInsufficientData = 32;  // "ER: Insufficient statistics data"
inline constexpr TDecStatus k_numStatusBadWeight = 60;       // "ER: Weight/Frequency is < 0"

// One-variable pass types. Type 2 takes integer frequencies (60 for a fraction), type 3
// non-negative weights of any size; an app that speaks of "a value with a frequency" and
// allows fractional counts passes type 3.
enum TNumStatType : int32_t {
    k_numStatSecond = 0,       // the second value, each element counting 1
    k_numStatFirst = 1,        // the first value, each element counting 1
    k_numStatFrequency = 2,    // first value weighted by a non-negative integer frequency
    k_numStatWeight = 3,       // first value weighted by a non-negative weight
    k_numStatProducts = 4,     // the products first x second, each element counting 1
};

// The optional results of a one-variable pass, each written when not null.
struct TNumStatOneVarResults {
    TDecimal* m_sum = nullptr;
    TDecimal* m_sumSquares = nullptr;
    TDecimal* m_mean = nullptr;
    TDecimal* m_sampleDev = nullptr;       // s
    TDecimal* m_sampleVar = nullptr;
    TDecimal* m_populationDev = nullptr;   // sigma
    TDecimal* m_populationVar = nullptr;
    TDecimal* m_sumSqDev = nullptr;        // sum of squared deviations
    TDecimal* m_standardError = nullptr;   // s / sqrt(n)
    TDecimal* m_n = nullptr;               // count or weight total
};

// Statuses: 0/1; 32 when no element is used (n = 0) or, when a sample result is asked for,
// when n <= 1; 60 for a negative weight or a frequency that is not a non-negative integer.
// With logOfSecond the elements whose second value is <= 0 are skipped and the second value
// is replaced by its natural logarithm.
TDecStatus NumStatOneVarPass(void* data, void* context, int32_t count, TNumStatElement element,
                             int32_t type, const TNumStatOneVarResults& results,
                             bool logOfSecond);
TDecStatus NumStatOneVar(void* data, void* context, int32_t count, TNumStatElement element,
                         int32_t type, const TNumStatOneVarResults& results);

// ---- Fits ------------------------------------------------------------------------------------

// Fit types of the two-variable app.
enum TNumStatFit : int32_t {
    k_numFitLinear = 0,       // y = m x + b
    k_numFitLogarithmic = 1,  // y = m ln x + b
    k_numFitExponential = 2,  // y = b e^(m x)
    k_numFitPower = 3,        // y = b x^m
    k_numFitExponent = 4,     // y = b m^x
    k_numFitInverse = 5,      // y = m / x + b
    k_numFitLogistic = 6,
    k_numFitQuadratic = 7,
    k_numFitCubic = 8,
    k_numFitQuartic = 9,
    k_numFitTrigonometric = 10,
};

struct TNumStatFitResults {
    TDecimal* m_m = nullptr;
    TDecimal* m_b = nullptr;
    TDecimal* m_r = nullptr;
    TDecimal* m_r2 = nullptr;
    TDecimal* m_sampleCov = nullptr;
    TDecimal* m_populationCov = nullptr;
};

// Least squares on the linearised model of types 0-5; every result cleared first.
// 32 for fewer than two elements, fewer than two finite products, or (when m or b is asked
// for) all X equal; 24 for a type outside 0-5 or for data outside the model's domain
// (x <= 0 for types 1 and 3, y <= 0 for types 2-4, x = 0 for type 5).
TDecStatus NumStatFitLinearFamily(void* data, void* context, int32_t count,
                                  TNumStatElement element, int32_t type,
                                  const TNumStatFitResults& results);

// The model's value at x and its inverse at y (types 0-5; 24 for any other), rounded.
TDecStatus NumStatPredictY(int32_t type, const TDecimal& m, const TDecimal& b, const TDecimal& x,
                           TDecimal& out);
TDecStatus NumStatPredictX(int32_t type, const TDecimal& m, const TDecimal& b, TDecimal& out,
                           const TDecimal& y);

// Least-squares polynomial of degree 2-4 (in *degree) by the normal equations; coefficients
// constant term first (degree + 1 entries). `work` holds (degree + 2) x (degree + 2) values.
// A singular system lowers the degree (written back to *degree); below 2 the status is 26.
// 32 when the degree is below 2 or not below count, 24 when it is above 4.
TDecStatus NumStatFitPolynomial(void* data, void* context, int32_t count,
                                TNumStatElement element, TDecimal* coefficients, int32_t* degree,
                                TDecimal* work, TDecimal* r2);
// Horner's rule on coefficients given highest degree first, rounded.
TDecStatus NumPolyEval(int32_t count, const TDecimal* coefficients, const TDecimal& x,
                       TDecimal& out);
// Unrounded value of a polynomial whose coefficients are given constant term first.
TDecStatus NumPolyEvalAscending(int32_t count, const TDecimal* coefficients, const TDecimal& x,
                                TDecimal& out);
// x with polynomial(x) = y by the root finder from the guesses 0 and 0; abort (optional, with
// its own user data) is asked at every step of the search. Returns the root finder's status.
TDecStatus NumStatPredictXByRoot(int32_t count, const TDecimal* coefficients, const TDecimal& y,
                                 TDecimal& out, TNumStop abort, void* abortUser);

// Logistic model y = L / (1 + b e^(c x)); results[0..3] = L, b, c, 0. (The apps name the
// same three coefficients L, a, b: results[1] multiplies the exponential, results[2] is the
// rate in the exponent.) 24 when the smallest y
// is 0.1 or less; 32 with fewer than 4 usable elements or all x equal.
TDecStatus NumStatFitLogistic(void* data, void* context, int32_t count, TNumStatElement element,
                              TDecimal results[4]);
// L / (1 + b e^(c x)) from coefficients (L, b, c), unrounded.
TDecStatus NumStatPredictLogistic(const TDecimal coefficients[3], const TDecimal& x,
                                  TDecimal& out);
// a sin(b x + c) + d in the angle mode, unrounded.
TDecStatus NumStatPredictSine(const TDecimal coefficients[4], const TDecimal& x, TDecimal& out,
                              int angleMode);

// ---- Sorting and quartiles --------------------------------------------------------------------

// Sorts elements [0, count) by their first value through the swap callback: middle pivot,
// Hoare partition; recursion goes to the smaller part, so the depth stays below log2(count).
void NumStatQuickSort(void* data, void* context, int32_t count, TNumStatElement value,
                      TNumStatSwap swap);

// The frequency of element i (a pointer to one value), for outlier trimming.
using TNumStatFrequency = const TDecimal* (*)(void* data, void* context, int32_t count,
                                              int32_t index);

struct TNumStatSortRecord {
    void* m_data = nullptr;
    void* m_context = nullptr;
    int32_t m_sortCount = 0;               // elements to sort
    TNumStatElement m_sortValue = nullptr; // first value: the sort key
    TNumStatSwap m_swap = nullptr;
    int32_t m_n = 0;                       // number of values; trimming lowers it
    TNumStatElement m_value = nullptr;     // values for the statistics pass
    TDecimal* m_min = nullptr;
    TDecimal* m_q1 = nullptr;
    TDecimal* m_median = nullptr;
    TDecimal* m_q3 = nullptr;
    TDecimal* m_max = nullptr;
    const TDecimal* m_outlierFactor = nullptr;  // k: trims values beyond mean +- k s
    TNumStatFrequency m_frequency = nullptr;
    int32_t m_type = k_numStatFirst;       // type of the statistics pass for trimming
};

// Sorts, then gives minimum and maximum (before trimming) and the median and quartiles by
// the median of halves (the halves leave out the median element of an odd count) over the
// elements in sorted order. Quartiles are taken over elements, not over frequency-expanded
// data: a frequency only counts the elements that trimming drops. 32 for n = 0 or when
// trimming leaves nothing; 60 for a negative frequency, 3 for one of 2147483647 or more.
TDecStatus NumStatSortSummary(TNumStatSortRecord& record);

// The median of elements [start, end) of the sorted data (mean of the two middle ones for an
// even length, rounded).
TDecStatus NumStatMedianOfRange(const TNumStatSortRecord& record, int32_t start, int32_t end,
                                TDecimal& out);
