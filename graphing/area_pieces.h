// What the signed area needs to know about a function on [a, b] besides its integral: where it
// jumps (a step), whether it blows up inside (a pole), and its one-sided limit at an end where
// it has no value. Functions are sampled, never analysed.
#pragma once

#include <vector>

#include "decimal/dec_types.h"
#include "decimal/num_solve.h"

enum class TGraphBreaks {
    k_none,      // continuous as far as sampling tells
    k_steps,     // finite jumps, at the points returned
    k_singular,  // a pole or an undefined point inside
};

// Looks for the jumps of f strictly inside [a, b] (either order): each is located to the
// decimals' resolution. Dense steps (several between two samples) are not all found.
TGraphBreaks GraphFindBreaks(TNumFunc f, void* user, const TDecimal& a, const TDecimal& b,
                             std::vector<TDecimal>& breaks);

// The integral of f from a to b as the sum of its integrals between consecutive breaks (sorted
// between a and b); false when a piece fails or its table does not settle.
bool GraphIntegratePieces(TNumFunc f, void* user, const TDecimal& tolerance, const TDecimal& a,
                          const TDecimal& b, std::vector<TDecimal> breaks, TDecimal& integral);

enum class TGraphLimit {
    k_value,     // f(end), or the limit f takes toward end from inside
    k_diverges,  // finite values near end that do not settle (|f| grows without bound)
    k_unusable,  // no finite value near end
};

// f at end, or its limit when approaching end from the side of inside.
TGraphLimit GraphEndpointLimit(TNumFunc f, void* user, const TDecimal& end, const TDecimal& inside,
                               TDecimal& value);
