// Solving one TVM value of the Finance app: from five values with P/YR, C/YR and the timing
// flag (the commands), or from the app's data block (SOLVE and DoFinance).
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// The five values in the order of the form's first fields.
enum : int { k_finSolveN = 0, k_finSolveIYR, k_finSolvePV, k_finSolvePMT, k_finSolveFV };
inline constexpr int k_finValueCount = 5;
// The status of a quantity outside 0-4 ("ER: Invalid input").
inline constexpr TDecStatus k_errInvalidTvmQuantity = 24;

// Solves values[which] from the other four; for I%YR the incoming values[1] seeds the rate
// iteration. On a status other than 0 or 1 values[which] is NaN.
TDecStatus FinSolve(int which, TDecimal values[k_finValueCount], const TDecimal& pyr,
                    const TDecimal& cyr, int timing);

// The same on the app's data: the solved value is stored only on success (status 0 or 1).
TDecStatus FinSolveBlock(std::uint8_t* block, int which, TDecimal& result);

// The byte offset of value `which` in the data block.
std::uint32_t FinValueOffset(int which);
