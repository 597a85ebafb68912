// How both statistics apps prepare their five records and compute, keep and hand over their
// results: the loops are the same, the records' own steps come from the app.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_types.h"

struct TAppInstance;
struct TEquationSlot;

// Errors of the computation.
inline constexpr int k_statErrInsufficient = 32;
inline constexpr int k_statErrNoneChecked = 61;
inline constexpr int k_statErrSizeNotEqual = 62;

// An app's records and their steps.
struct TStatResults {
    int records;             // 5
    int count;               // results of one record
    std::uint32_t validBit;  // the option bit: the kept results are valid
    std::uint32_t (*option)(TAppInstance*);
    void (*setOption)(TAppInstance*, std::uint32_t);
    std::uint32_t (*checkedMask)(TAppInstance*);
    int (*prepareAll)(TAppInstance*, int* failing);
    // Whether prepared record n has the points its computation needs.
    bool (*enoughPoints)(TAppInstance*, int n);
    int (*compute)(TAppInstance*, int n, TDecimal* results);
    void (*keep)(TAppInstance*, int n, const TDecimal* results);
};

// Prepares, then computes every checked record; the first one's results are kept and results
// valid set. `all` (optional) receives each checked record's results, indexed by record.
// 0 or the error code, with *failing the record to blame (-1 when none).
int StatComputeResults(const TStatResults& spec, TAppInstance* app, int* failing,
                       std::vector<std::vector<TDecimal>>* all);
// Results valid, computing when needed.
int StatEnsureResults(const TStatResults& spec, TAppInstance* app, int* failing);
// Makes the kept results record n's (n < 0: the first checked record's), computing them when
// another record owns them. `owner` is the kept results' record.
int StatTakeResults(const TStatResults& spec, TAppInstance* app, int n,
                    int (*owner)(TAppInstance*));

// Runs `prepare` on records 0 … count - 1, stopping at the first error (*failing its record).
template <class TState>
int StatPrepareEach(TAppInstance* app, TState& state, int count, int* failing,
                    int (*prepare)(TAppInstance*, TState&, int n)) {
    for (int n = 0; n < count; ++n) {
        if (int status = prepare(app, state, n)) {
            if (failing) *failing = n;
            return status;
        }
    }
    return 0;
}

// Whether a slot holds an expression.
bool StatSlotHasText(const TEquationSlot& slot);

// One side of a record from its expression: a column's own array (named with `letter`), or
// the values the expression gives, kept in `own`.
int StatResolveSide(const TStatColumn* columns, const TEquationSlot& slot, char16_t letter,
                    bool& single, std::uint32_t& count, const TPackedDecimal*& values,
                    std::vector<TPackedDecimal>& own);

// Writes record n's `count` results and their owner into the block at `offset`.
void StatPutResults(std::uint8_t* block, std::uint32_t offset, int n, const TDecimal* results,
                    int count);
