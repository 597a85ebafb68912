// The statistics apps' preparing, computing and keeping of their records' results.
#include "apps/stat_common/stat_results.h"

#include <algorithm>

#include "apps/stat_common/stat_block.h"
#include "graphing/equation_slot.h"

// Drives the computation of an app's records through the function pointers in TStatResults, with
// one record's results kept at a time. StatComputeResults handles the whole checked set and sets
// the valid bit; StatEnsureResults skips that work while the bit stands. StatTakeResults ensures
// first, then recomputes a single record if the kept results belong to another. The remaining
// functions turn a record's expression into values and write results into the block.
int StatComputeResults(const TStatResults& spec, TAppInstance* app, int* failing,
                       std::vector<std::vector<TDecimal>>* all) {
    if (failing) *failing = -1;
    if (int status = spec.prepareAll(app, failing)) return status;
    const std::uint32_t mask = spec.checkedMask(app);
    if (!mask) return k_statErrNoneChecked;
    // Every checked record is tested before the first is computed, so a shortage in a late record
    // is reported without computing the earlier ones.
    for (int n = 0; n < spec.records; ++n) {
        if (!((mask >> n) & 1)) continue;
        if (!spec.enoughPoints(app, n)) {
            if (failing) *failing = n;
            return k_statErrInsufficient;
        }
    }
    // Unchecked records keep an empty vector, which CStatTable relies on to leave them out of its
    // columns.
    if (all) all->assign(std::size_t(spec.records), {});
    int first = -1;
    std::vector<TDecimal> firstResults(std::size_t(spec.count));
    std::vector<TDecimal> results(std::size_t(spec.count));
    for (int n = 0; n < spec.records; ++n) {
        if (!((mask >> n) & 1)) continue;
        if (int status = spec.compute(app, n, results.data())) {
            if (failing) *failing = n;
            return status;
        }
        if (all) (*all)[std::size_t(n)] = results;
        if (first < 0) {
            first = n;
            firstResults = results;
        }
    }
    // Reached only when every checked record computed without error; a failure above returns
    // before the kept results or the valid bit are written here.
    spec.keep(app, first, firstResults.data());
    spec.setOption(app, spec.option(app) | spec.validBit);
    return 0;
}

int StatEnsureResults(const TStatResults& spec, TAppInstance* app, int* failing) {
    if (failing) *failing = -1;
    if (spec.option(app) & spec.validBit) return 0;
    return StatComputeResults(spec, app, failing, nullptr);
}

int StatTakeResults(const TStatResults& spec, TAppInstance* app, int n,
                    int (*owner)(TAppInstance*)) {
    int failing = -1;
    if (int status = StatEnsureResults(spec, app, &failing)) return status;
    if (n < 0) {
        const std::uint32_t mask = spec.checkedMask(app);
        for (int k = 0; k < spec.records && n < 0; ++k)
            if ((mask >> k) & 1) n = k;
    }
    if (n < 0) return k_statErrNoneChecked;
    // The owner is asked only after StatEnsureResults, because computing there makes the first
    // checked record the owner.
    if (owner(app) == n) return 0;
    std::vector<TDecimal> results(std::size_t(spec.count));
    if (int status = spec.compute(app, n, results.data())) return status;
    spec.keep(app, n, results.data());
    return 0;
}

bool StatSlotHasText(const TEquationSlot& slot) { return slot.Text() && slot.Text()[0]; }

int StatResolveSide(const TStatColumn* columns, const TEquationSlot& slot, char16_t letter,
                    bool& single, std::uint32_t& count, const TPackedDecimal*& values,
                    std::vector<TPackedDecimal>& own) {
    TStatResolved r;
    if (int status = StatResolveText(slot.Text(), letter, r)) return status;
    if (r.column >= 0) {
        const TStatColumn& c = columns[r.column];
        single = false;
        count = c.Count();
        // The pointer refers to the column's array and `own` stays unused, so it holds only while
        // that array is left alone.
        values = c.Values();
        return 0;
    }
    own = std::move(r.values);
    single = r.single;
    count = std::uint32_t(own.size());
    // The values now live in `own`, so the caller must keep that vector alive and unchanged while
    // using the pointer.
    values = own.empty() ? nullptr : own.data();
    return 0;
}

void StatPutResults(std::uint8_t* block, std::uint32_t offset, int n, const TDecimal* results,
                    int count) {
    StatBlockPutWord(block, offset, std::uint32_t(n));
    // The owner takes the first 4 bytes and each result 8 after it, so result 2 starts at offset +
    // 20.
    for (int k = 0; k < count; ++k) StatBlockPutPacked(block, offset + 4 + 8 * k, results[k]);
}
