// Matrix numerics on matrix objects: element-wise arithmetic, products and powers, inverse
// and determinant, norms, cross and dot products, trace, transpose, equality, insertion and
// removal, the augmented-system reduction of the linear solver, and the noise clean-up that
// squares off results differing from a round value only in their last digits.
//
// Result places: a routine taking `TQVObj** result` creates the result when *result is null
// (status 38 when memory runs out) and stores it there; an existing *result must already
// have the shape and complex flag the routine would create (else 57) and is overwritten.
// On failure a result the routine created is released and *result set back to null; a
// result the caller passed is left to the caller. Statuses: 0 (1 inexact) success, 4 a
// singular matrix, 24 invalid input, 27 many or no solutions, 30 interrupted (the break
// key), 38 memory, 57 dimension; a failing decimal division passes its own status on.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "decimal/num_solve.h"
#include "language/obj.h"

// The noise threshold value "none": lower than any exponent, so the clean-up never applies.
inline constexpr int32_t k_numNoThreshold = static_cast<int32_t>(0xC0000000u);
// The augmented system has many or no solutions.
inline constexpr TDecStatus k_numStatusManySolutions = 27;

// ---- Noise clean-up ------------------------------------------------------------------------

// Packs v; with a threshold, a value whose exponent is below it packs as zero, a value whose
// 8th-10th digits are 999 (more digits following) rounds up at the 7th digit, and one whose
// 8th-10th digits are 000 loses its 11th and 12th digits.
TPackedDecimal DecPackClean(const TDecimal& v, int32_t threshold);
// Both parts rounded, then each packed with DecPackClean.
void DecComplexPackClean(const TDecComplex& v, int32_t threshold, TPackedDecimal out[2]);
// The same clean-up on an unpacked value, rounded in place.
void DecCleanInPlace(TDecimal& v, int32_t threshold);
// The largest exponent of the non-zero cells minus 11 when all those exponents lie within 5
// of each other; k_numNoThreshold otherwise, for a matrix of zeros, or when clean is false.
int32_t NumMatrixNoiseThreshold(const TQVObj* a, bool clean);

// The pivot of column k: the row from k down whose cell has the largest magnitude (squared
// modulus for complex cells); among equal magnitudes the last row wins.
int32_t NumMatrixPivotRow(const TQVObj* a, int32_t k, TDecimal& pivot);
int32_t NumMatrixPivotRowComplex(const TQVObj* a, TDecComplex& pivot, int32_t k);

// ---- Element-wise operations ---------------------------------------------------------------

TDecStatus NumMatrixNegate(const TQVObj* a, TQVObj** result);
TDecStatus NumMatrixAdd(const TQVObj* a, const TQVObj* b, TQVObj** result);
TDecStatus NumMatrixSub(const TQVObj* a, const TQVObj* b, TQVObj** result);
TDecStatus NumMatrixScale(const TQVObj* a, const TDecimal& s, TQVObj** result);
TDecStatus NumMatrixScaleComplex(const TQVObj* a, const TDecComplex& s, TQVObj** result);
TDecStatus NumMatrixDivScalar(const TQVObj* a, const TDecimal& s, TQVObj** result);
TDecStatus NumMatrixDivComplex(const TQVObj* a, const TDecComplex& s, TQVObj** result);

// Frobenius norm; largest column and row sums of absolute values (moduli); rounded.
TDecimal NumMatrixNorm(const TQVObj* a);
TDecimal NumMatrixColNorm(const TQVObj* a);
TDecimal NumMatrixRowNorm(const TQVObj* a);

// Cross product of two vectors of 2 or 3 elements into a 3-element vector.
TDecStatus NumVectorCross(const TQVObj* a, const TQVObj* b, TQVObj** result);
// Sum of element products, from the last element to the first, rounded; no conjugation.
// The real form refuses complex operands (57).
TDecStatus NumVectorDot(const TQVObj* a, const TQVObj* b, TDecimal& out);
TDecStatus NumVectorDotComplex(const TQVObj* a, const TQVObj* b, TDecComplex& out);
// Sum of the diagonal of a square matrix (the real form refuses complex cells: 57).
TDecStatus NumMatrixTrace(const TQVObj* a, TDecimal& out);
TDecStatus NumMatrixTraceComplex(const TQVObj* a, TDecComplex& out);
// Columns x rows, dimension kind 2 even for a vector; no conjugation.
TDecStatus NumMatrixTranspose(const TQVObj* a, TQVObj** result);
// Same shape and values (a real matrix equals a complex one with zero imaginary parts).
bool NumMatrixEqual(const TQVObj* a, const TQVObj* b);

// ---- Products, powers, inverse, determinant -----------------------------------------------

// Interruption: the product, the power, the inverse, the determinant and the reduction ask
// the break key (ON, through the evaluator's host) before each row or pivot step and end with
// status 30 (k_decStatusUserAbort) when it is down; a result they created is released.
//
// Noise thresholds: a product is cleaned by the smaller of its operands' thresholds, lowered
// to the scale of the products when both operands lie below 1; an inverse by the scale of its
// own cells (it scales as 1/A), while its elimination cleans by the operand's scale, which
// makes a matrix singular to 12 digits answer status 4.

// Matrix x matrix, matrix x vector, vector x matrix (a vector x a vector is 57).
TDecStatus NumMatrixMul(const TQVObj* a, const TQVObj* b, TQVObj** result, bool clean);
// B^-1 x A.
TDecStatus NumMatrixDivide(const TQVObj* a, const TQVObj* b, TQVObj** result, bool clean);
// A^n for an integer n of any size (24 for a non-integer n or a non-square A); n = 0 gives
// the identity even for a singular A, a negative n the power of the inverse. A huge n takes
// one squaring per binary digit (about 1660 for 1E499); stop (optional, with its user data;
// without it the break key) is asked before each row of each product and ends the
// computation with status 30.
TDecStatus NumMatrixPower(const TQVObj* a, const TDecimal& n, TQVObj** result, bool clean,
                          TNumStop stop = nullptr, void* stopUser = nullptr);
// Gauss-Jordan with partial pivoting; 4 for a singular matrix.
TDecStatus NumMatrixInverse(const TQVObj* a, TQVObj** result, bool clean);
// Determinant: exact (rounded once) for a matrix of integers whose minors fit 128 bits,
// otherwise by elimination with partial pivoting (0 for a singular matrix, status 0). The
// real form refuses a complex matrix (57).
TDecStatus NumMatrixDet(const TQVObj* a, TDecimal& out, bool clean);
TDecStatus NumMatrixDetComplex(const TQVObj* a, TDecComplex& out, bool clean);
// Reduction of an n x (n + 1) augmented system: status 0 with the identity and the solution
// column, or 27 with the zero rows, then the rows of zero coefficients, moved to the bottom.
TDecStatus NumMatrixRref(const TQVObj* system, TQVObj** result, bool clean);

// ---- Shape ------------------------------------------------------------------------------------

// Zero rows [rowFirst, rowEnd) and columns [colFirst, colEnd) inserted into the result
// (an end of 0 appends `first` rows or columns). For a vector the column arguments must be 0
// (else 24) and the rows are element positions.
TDecStatus NumMatrixInsert(const TQVObj* a, int32_t rowFirst, int32_t rowEnd, int32_t colFirst,
                           int32_t colEnd, TQVObj** result);
// Rows [rowFirst, rowEnd) and columns [colFirst, colEnd) removed (first -1: none in that
// direction; indices clamped). Nothing left gives a 1 x 1 zero matrix.
TDecStatus NumMatrixRemove(const TQVObj* a, int32_t rowFirst, int32_t rowEnd, int32_t colFirst,
                           int32_t colEnd, TQVObj** result);
