// Solving one TVM value of the Finance app.
#include "apps/finance/fin_solve.h"

#include "apps/finance/fin_data.h"
#include "decimal/num_tvm.h"
#include "decimal/num_value.h"

// Maps a value's index to its solver and to its place in the data block. FinSolve works in place
// on an array of five, and FinSolveBlock wraps it by loading that array from the block and writing
// back the one solved value. The index is not checked here, so callers must pass 0 to 4.
std::uint32_t FinValueOffset(int which) {
    static constexpr std::uint32_t k_offsets[k_finValueCount] = {k_finN, k_finIYR, k_finPV,
                                                                 k_finPMT, k_finFV};
    return k_offsets[which];
}

TDecStatus FinSolve(int which, TDecimal v[k_finValueCount], const TDecimal& pyr,
                    const TDecimal& cyr, int timing) {
    TDecimal& out = v[which];
    switch (which) {
        case k_finSolveN:
            return NumTvmSolveN(out, v[1], v[2], v[3], v[4], pyr, cyr, timing);
        case k_finSolveIYR:
            return NumTvmSolveIYR(v[0], out, v[2], v[3], v[4], pyr, cyr, timing, nullptr, 0);
        case k_finSolvePV:
            return NumTvmSolvePV(v[0], v[1], out, v[3], v[4], pyr, cyr, timing);
        case k_finSolvePMT:
            return NumTvmSolvePMT(v[0], v[1], v[2], out, v[4], pyr, cyr, timing);
        case k_finSolveFV:
            return NumTvmSolveFV(v[0], v[1], v[2], v[3], out, pyr, cyr, timing);
        default:
            return k_errInvalidTvmQuantity;
    }
}

TDecStatus FinSolveBlock(std::uint8_t* block, int which, TDecimal& result) {
    // The index must be checked before it selects an array element or an offset.
    if (which < 0 || which >= k_finValueCount) return k_errInvalidTvmQuantity;
    TDecimal v[k_finValueCount];
    for (int k = 0; k < k_finValueCount; ++k) FinGet(block, FinValueOffset(k), v[k]);
    TDecStatus st =
        FinSolve(which, v, FinGet(block, k_finPYR), FinGet(block, k_finCYR), FinTiming(block));
    // The caller gets the solver's output even on failure, while the block then keeps its old
    // value.
    result = v[which];
    if (st == 0 || st == 1) FinSet(block, FinValueOffset(which), result);
    return st;
}
