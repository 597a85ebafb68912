// The trigonometric regression fit y = a sin(b x + c) + d of the two-variable statistics app:
// estimates from the extremes and mid-level crossings, then Gauss-Newton steps on matrix
// objects.
#pragma once

#include "decimal/num_stat.h"

// At most this many Gauss-Newton updates.
inline constexpr int k_numSineFitUpdates = 8;

// Fits count elements (x, y) read through `value`; the elements are sorted by x first through
// `swap`. results[0..3] = a, b, c, d in the angle mode (0 radians, 1 degrees, 2 grads, 3 as
// degrees). 32 for fewer than 4 elements, 38 when the work matrices cannot be allocated; a
// failing matrix step (a singular normal matrix) ends the fit with its status, the results
// left at zero.
TDecStatus NumStatFitSine(void* data, void* context, int32_t count, TNumStatElement value,
                          TNumStatSwap swap, TDecimal results[4], int angleMode);
